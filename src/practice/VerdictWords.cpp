/*
 * Maps a question's verdict to the short word on its number button and to the sentence shown after
 * checking; an unanswered question gives 未做 and an empty sentence.
 */
#include "VerdictWords.h"

namespace tessaro::practice {

std::string verdictWords(question::Verdict verdict) {
    switch (verdict) {
    case question::Verdict::Right:
        return "做对";
    case question::Verdict::Wrong:
        return "做错";
    case question::Verdict::Unanswered:
        break;
    }
    return "未做";
}

std::string verdictLine(question::Verdict verdict) {
    switch (verdict) {
    case question::Verdict::Right:
        return "恭喜你，做对了！";
    case question::Verdict::Wrong:
        return "很遗憾，做错了，请继续努力！";
    case question::Verdict::Unanswered:
        break;
    }
    return {};
}

} // namespace tessaro::practice
