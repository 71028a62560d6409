#include "question/ReadAloud.h"

#include <gtest/gtest.h>

namespace tessaro::question {
namespace {

std::vector<std::uint8_t> rtf(std::string_view body) {
    const std::string text = std::string("{\\rtf1\\ansi\\ansicpg936 ") + std::string(body) + "}";
    return {text.begin(), text.end()};
}

using Lines = std::vector<std::string>;

TEST(ReadAloudTest, ReadsTheQuestionThenAfterAnsweringTheVerdictAndExplanation) {
    QuestionContent content;
    content.id = "Q1";
    content.text = rtf("Which is right?\\par A. one\\par\\par B. two\\par   \\par C. three");
    content.jx = rtf("Because of rule 3.\\par See chapter 2.");
    QuestionContent grouped = content;
    grouped.grouped = true;
    grouped.heading = rtf("Case: a shop sells goods.");
    QuestionContent noExplanation = content;
    noExplanation.jx.reset();
    QuestionContent blankExplanation = content;
    blankExplanation.jx = rtf("  ");

    const Comparison wrong{"很遗憾，做错了，请继续努力！", "A", "B"};
    const Comparison selfGraded{"恭喜你，做对了！", "", ""};
    const Lines question = {"Which is right?", "A. one", "B. two", "C. three"};
    const Lines afterWrong = {"很遗憾，做错了，请继续努力！", "你的答案：A", "正确答案：B"};
    const Lines explanation = {"解析：", "Because of rule 3.", "See chapter 2."};
    const auto join = [](std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };

    struct Case {
        const char* what;
        ReadingMaterial material;
        Lines expected;
    };
    const Case cases[] = {
        {"before answering: question and options only", {&content, std::nullopt}, question},
        {"after a wrong answer", {&content, wrong}, join({question, afterWrong, explanation})},
        {"self-graded: no answers to read",
         {&content, selfGraded},
         join({question, {"恭喜你，做对了！"}, explanation})},
        {"grouped: the stem first",
         {&grouped, std::nullopt},
         join({{"Case: a shop sells goods."}, question})},
        {"no explanation stored", {&noExplanation, wrong}, join({question, afterWrong})},
        {"a blank explanation is not announced",
         {&blankExplanation, wrong},
         join({question, afterWrong})},
        {"no question shown", {nullptr, std::nullopt}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readingSequence(c.material), c.expected) << c.what;
}

TEST(ReadAloudTest, ReadsChineseTextOfTheBank) {
    QuestionContent content;
    content.text = rtf("\\'c4\\'e3\\'ba\\'c3\\par A\\'a3\\'ae\\'ca\\'c7");
    EXPECT_EQ(readingSequence({&content, std::nullopt}), (Lines{"你好", "A．是"}));
}

} // namespace
} // namespace tessaro::question
