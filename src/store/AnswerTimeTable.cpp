#include "AnswerTimeTable.h"

namespace tessaro::store {

int AnswerTimeTable::intervalFor(int typeCode) const {
    for (std::size_t i = 0; i < typeCodes.size() && i < intervals.size(); ++i)
        if (typeCodes[i] == typeCode)
            return intervals[i];
    return kDefaultInterval;
}

} // namespace tessaro::store
