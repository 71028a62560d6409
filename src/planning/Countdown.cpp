#include "Countdown.h"

namespace tessaro::planning {

CountdownDisplay countdownFor(std::optional<int> daysLeft) {
    if (!daysLeft)
        return {"尚未设定考试日期", "", false, {}};
    if (*daysLeft < 0)
        return {"考试已结束！", "", false, {}};
    if (*daysLeft == 0)
        return {"祝考试成功！", "", false, {}};
    const std::string number = *daysLeft < 1000 ? std::to_string(*daysLeft) : "999";
    return {"距离考试还有", number, true, *daysLeft > 7 ? kCountdownGreen : kCountdownRed};
}

} // namespace tessaro::planning
