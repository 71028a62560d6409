#pragma once

#include <cstdint>

namespace tessaro::question {

/// The commands a question run offers on the question on screen.
enum class RunCommand : std::uint8_t {
    Previous,    ///< "上一题"
    Next,        ///< "下一题"
    Answer,      ///< "答案": the comparison with the key
    Explanation, ///< "解析"
    Points,      ///< "考点"
    Note,        ///< "笔记"
    Void,        ///< "题目作废" / "本题作废" and "取消作废"
    Bookmark,    ///< "收藏" and "取消收藏"
    Input        ///< the answer pages take input
};

/// A set of run commands.
class RunCommands {
public:
    constexpr RunCommands() = default;
    constexpr RunCommands with(RunCommand command, bool on = true) const {
        RunCommands result = *this;
        if (on)
            result.m_bits |= bit(command);
        return result;
    }
    constexpr bool has(RunCommand command) const { return (m_bits & bit(command)) != 0; }
    constexpr bool operator==(const RunCommands&) const = default;

private:
    static constexpr std::uint16_t bit(RunCommand command) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(command));
    }
    std::uint16_t m_bits = 0;
};

/// What a run's commands depend on, as values.
struct RunState {
    int current = 0;             ///< record on screen, counted from 1; 0 before the first
    int size = 0;                ///< records in the run
    bool revealed = false;       ///< the key may be shown: answered, checked, reviewed, recited
    bool selfAssessed = false;   ///< the question on screen is graded by the learner
    bool hasExplanation = false; ///< the question on screen has an explanation
    bool hasPoints = false;      ///< the question on screen names a knowledge point
    bool voidable = false;       ///< the run lets the learner void questions now
    bool answerable = true;      ///< the run takes answers now
    bool paused = false;         ///< the run stands still: only leaving it is offered
};

/// The commands enabled in a state: moving while not paused and not at an end; the key, the
/// explanation and the points once revealed and present; voiding where the run allows it;
/// notes and bookmarks while not paused; input while answerable and not paused.
constexpr RunCommands enabledCommands(const RunState& s) {
    const bool onQuestion = s.current >= 1 && s.current <= s.size;
    const bool shown = onQuestion && s.revealed;
    return RunCommands{}
        .with(RunCommand::Previous, !s.paused && s.current >= 2)
        .with(RunCommand::Next, !s.paused && s.current >= 1 && s.current < s.size)
        .with(RunCommand::Answer, shown && !s.selfAssessed)
        .with(RunCommand::Explanation, shown && s.hasExplanation)
        .with(RunCommand::Points, shown && s.hasPoints)
        .with(RunCommand::Note, !s.paused)
        .with(RunCommand::Void, onQuestion && s.voidable)
        .with(RunCommand::Bookmark, onQuestion && !s.paused)
        .with(RunCommand::Input, s.answerable && !s.paused);
}

} // namespace tessaro::question
