#include "Countdown.h"

#include <charconv>
#include <chrono>

namespace tessaro::planning {

namespace {

std::optional<std::chrono::sys_days> parseIsoDate(std::string_view text) {
    // "YYYY-MM-DD", optionally followed by a time, as dates are stored with or without one.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int year = 0;
    unsigned month = 0, day = 0;
    auto number = [&](std::size_t at, std::size_t length, auto& out) {
        const auto* first = text.data() + at;
        const auto [end, ec] = std::from_chars(first, first + length, out);
        return ec == std::errc() && end == first + length;
    };
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date);
}

} // namespace

std::optional<int> daysBetween(std::string_view fromIso, std::string_view toIso) {
    const auto from = parseIsoDate(fromIso);
    const auto to = parseIsoDate(toIso);
    if (!from || !to)
        return std::nullopt;
    return static_cast<int>((*to - *from).count());
}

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
