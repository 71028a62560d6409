// The order of a paper's document, checked on the recording sink.
#include "export/PaperSequence.h"

#include "ExportSamples.h"
#include "export/RecordingSink.h"

#include <gtest/gtest.h>

namespace exporting = tessaro::exporting;
namespace richtext = tessaro::richtext;
namespace store = tessaro::store;
namespace support = tessaro::testing;
using support::textBlob;

namespace {

using Steps = std::vector<std::string>;

// The content is always set, so a question built without content holds textBlob("") rather than
// nothing.
store::ExportQuestion question(std::string id, int type, std::string answer,
                               std::string content = {}) {
    store::ExportQuestion q;
    q.id = std::move(id);
    q.type = type;
    q.answer = std::move(answer);
    q.content = textBlob(content);
    return q;
}

// Every point shares one fixed id. Only the label, the optional source and the article vary.
store::ExportPoint point(std::string label, std::optional<std::string> source,
                         std::string article) {
    return {"AB0101000001", std::move(label), std::move(source), textBlob(article)};
}

// The RecordingSink turns each call into a step string: "text:…", "paste:…", "paragraph" or "page
// break".
Steps played(const store::PaperExportData& paper) {
    exporting::RecordingSink sink;
    exporting::PaperSequence(paper, sink).play();
    return sink.steps();
}

/// Title and the three paragraph ends after it.
Steps opening(const std::string& title) {
    return {"text:" + title, "paragraph", "paragraph", "paragraph"};
}

// The answers part starts on a new page with its heading, followed by the same three paragraph
// ends as the opening.
Steps answersHeading() {
    return {"page break", "text:答案：", "paragraph", "paragraph", "paragraph"};
}

Steps joined(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// name labels the generated test, paper is the input and expected is the full step list the
// sequence must record.
struct SequenceCase {
    const char* name;
    store::PaperExportData paper;
    Steps expected;
};

std::string caseName(const ::testing::TestParamInfo<SequenceCase>& info) {
    return info.param.name;
}

std::vector<SequenceCase> sequenceCases() {
    std::vector<SequenceCase> cases;

    // One type: one heading, numbered 一、, counts and marks from the type table. Single
    // questions have no stem paragraph, whatever the length of their ids.
    store::PaperExportData oneType{"试卷", {{61, {"单选题", 50, 2}}}, {}};
    oneType.questions = {question("Q3001010001", 61, "A", "甲"),
                         question("Q30010100002", 61, "C", "乙")};
    // 50 questions × 2 marks gives the heading's total of 100.
    cases.push_back(
        {"OneTypeOneHeading", oneType,
         joined({opening("试卷"),
                 {"text:一、单选题[共50题，每题2分，总计100分]", "paragraph", "text:1、",
                  "paste:甲", "paragraph", "text:2、", "paste:乙", "paragraph"},
                 answersHeading(),
                 {"text:第1题", "paragraph", "text:试题答案：A", "paragraph", "text:第2题",
                  "paragraph", "text:试题答案：C", "paragraph"}})});

    // A type missing from the table: "未知题型" with count and marks 0, and no answer line.
    store::PaperExportData unknown{"T", {}, {question("Q30010100001", 99, "A", "丙")}};
    // Type 99 has no entry in types, so the heading falls back to the unknown name with zeros.
    cases.push_back({"UnknownType", unknown,
                     joined({opening("T"),
                             {"text:一、未知题型[共0题，每题0分，总计0分]", "paragraph", "text:1、",
                              "paste:丙", "paragraph"},
                             answersHeading(),
                             {"text:第1题", "paragraph"}})});

    // Empty rich texts and a group member whose stem is missing paste nothing, but the
    // paragraph ends after them stay; an explanation of blanks still gets its heading.
    store::PaperExportData empty{"T", {{61, {"单选题", 1, 1}}}, {}};
    // No stem is set here. It is the G…-NN group id that brings the stem paragraph end after the
    // heading, unlike the Q ids in the first case.
    auto member = question("G300101000000001-01", 61, "B");
    member.explanation = textBlob("{\\rtf1\\ansi }");
    empty.questions = {member};
    cases.push_back({"EmptyRichTextsAndMissingStem", empty,
                     joined({opening("T"),
                             {"text:一、单选题[共1题，每题1分，总计1分]", "paragraph", "paragraph",
                              "text:1、", "paragraph"},
                             answersHeading(),
                             {"text:第1题", "paragraph", "text:试题答案：B", "paragraph",
                              "text:试题解析：", "paragraph", "paragraph"}})});

    // A group member's stem comes first, in a paragraph of its own.
    store::PaperExportData group{"T", {{66, {"多选题", 1, 2}}}, {}};
    // The stem is pasted between the heading's paragraph end and the question number, then ends
    // its own paragraph.
    auto withStem = question("G300101000000001-02", 66, "ABD", "问题");
    withStem.stem = textBlob("背景材料");
    group.questions = {withStem};
    cases.push_back({"GroupStem", group,
                     joined({opening("T"),
                             {"text:一、多选题[共1题，每题2分，总计2分]", "paragraph",
                              "paste:背景材料", "paragraph", "text:1、", "paste:问题", "paragraph"},
                             answersHeading(),
                             {"text:第1题", "paragraph", "text:试题答案：ABD", "paragraph"}})});

    // Subjective questions: no answer line, but explanation and knowledge points; a point
    // without a catalogue source gives its label and "；" only, a missing point "；".
    store::PaperExportData subjective{"T", {{71, {"案例分析", 2, 20}}}, {}};
    // The key "1" is never printed for type 71. The heading reads 2 × 20 = 40. The three points
    // cover a full point, a point with no source, and an all-empty point that gives a lone "；".
    auto essay = question("Q10010100001", 71, "1", "论述");
    essay.explanation = textBlob("解析文字");
    essay.hasPoints = true;
    essay.points = {point("第5条", "建筑法", "条文一"), point("第6条", std::nullopt, "条文二"),
                    point("", std::nullopt, "")};
    subjective.questions = {essay};
    cases.push_back(
        {"SubjectiveWithPoints", subjective,
         joined({opening("T"),
                 {"text:一、案例分析[共2题，每题20分，总计40分]", "paragraph", "text:1、",
                  "paste:论述", "paragraph"},
                 answersHeading(),
                 {"text:第1题", "paragraph", "text:试题解析：", "paragraph", "paste:解析文字",
                  "paragraph", "text:考点：", "paragraph", "text:建筑法 第5条；", "paragraph",
                  "paste:条文一", "paragraph", "text:第6条；", "paragraph", "paste:条文二",
                  "paragraph", "text:；", "paragraph", "paragraph"}})});

    // True or false: "A" reads 正确, "B" reads 错误.
    store::PaperExportData judge{"T", {{31, {"判断题", 2, 1}}}, {}};
    // Two questions of type 31 check that "A" is shown as 正确 and "B" as 错误.
    judge.questions = {question("Q30010100001", 31, "A", "对吗"),
                       question("Q30010100002", 31, "B", "错吗")};
    cases.push_back({"TrueOrFalse", judge,
                     joined({opening("T"),
                             {"text:一、判断题[共2题，每题1分，总计2分]", "paragraph", "text:1、",
                              "paste:对吗", "paragraph", "text:2、", "paste:错吗", "paragraph"},
                             answersHeading(),
                             {"text:第1题", "paragraph", "text:试题答案：正确", "paragraph",
                              "text:第2题", "paragraph", "text:试题答案：错误", "paragraph"}})});
    return cases;
}

class PaperSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(PaperSequenceTest, PlaysTheTextsInOrder) {
    EXPECT_EQ(played(GetParam().paper), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Papers, PaperSequenceTest, ::testing::ValuesIn(sequenceCases()), caseName);

// Seven types in ascending code order. The ids built from type % 10 repeat (11, 31, 61 and 71 all
// give Q30010100001), so the headings cannot depend on unique ids.
TEST(PaperSequence, SectionsAreNumberedOneToFiveThenDashes) {
    store::PaperExportData paper{"T", {}, {}};
    for (int type : {11, 14, 31, 61, 66, 71, 72}) {
        paper.types[type] = {"题型" + std::to_string(type), 1, 1};
        paper.questions.push_back(question("Q3001010000" + std::to_string(type % 10), type, "A"));
    }
    Steps headings;
    for (const std::string& step : played(paper))
        if (step.find("[共") != std::string::npos)
            headings.push_back(step.substr(5, step.find("[共") - 5));
    EXPECT_EQ(headings, (Steps{"一、题型11", "二、题型14", "三、题型31", "四、题型61", "五、题型66",
                               "--题型71", "--题型72"}));
}

// Three questions of one type produce exactly one heading step.
TEST(PaperSequence, EachTypeIsHeadedOnceAtItsFirstQuestion) {
    store::PaperExportData paper{"T", {{61, {"单选题", 3, 1}}}, {}};
    for (int i = 1; i <= 3; ++i)
        paper.questions.push_back(question("Q3001010000" + std::to_string(i), 61, "A"));
    const Steps steps = played(paper);
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                            [](const std::string& s) { return s.find("[共") != s.npos; }),
              1);
}

// richPaper's explanation must be pasted as its plain text. Its table cells must come out
// separated by a tab, as in "工作\t工期".
TEST(PaperSequence, PastesRichTextAsItsText) {
    const Steps steps = played(support::richPaper());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "paste:依据进度计划的编制要求。"), steps.end());
    const auto question = std::find_if(steps.begin(), steps.end(), [](const std::string& s) {
        return s.starts_with("paste:项目经理");
    });
    ASSERT_NE(question, steps.end());
    EXPECT_NE(question->find("工作\t工期"), std::string::npos) << *question;
}

} // namespace
