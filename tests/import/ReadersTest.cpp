#include "import/Readers.h"

#include "import/Decoding.h"
#include "import/ItemRules.h"
#include "import/RichContent.h"
#include "richtext/PlainText.h"
#include "store/QuestionTypes.h"

#include <gtest/gtest.h>

namespace tessaro::importing {
namespace {

namespace t = store::types;

/// What one entry of a file should become: a question (type, key, options, stem text and,
/// when given, a piece of the explanation) or a refusal at a line with a reason.
struct Expect {
    Expect(int type, std::string key, int options, std::string stem,
           std::string explanationPart = {})
        : type(type), key(std::move(key)), options(options), stem(std::move(stem)),
          explanationPart(std::move(explanationPart)) {}
    int type;
    std::string key;
    int options;
    std::string stem;
    std::string explanationPart; ///< empty: the explanation is not looked at
};

struct ReadCase {
    const char* name;
    Format format;
    std::string text;
    std::vector<Expect> items;
    std::vector<Refusal> refusals;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.name;
}

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, EntriesAndRefusals) {
    const ReadCase& c = GetParam();
    const ParseResult result = readBytes(c.text, c.format);
    ASSERT_TRUE(result.readable()) << result.fileError;
    ASSERT_EQ(result.items.size(), c.items.size());
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const ImportItem& item = result.items[i];
        const Expect& e = c.items[i];
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(item.type, e.type);
        EXPECT_EQ(item.key, e.key);
        EXPECT_EQ(static_cast<int>(item.options.size()), e.options);
        EXPECT_EQ(plainOf(item.stem), e.stem);
        if (!e.explanationPart.empty()) {
            ASSERT_TRUE(item.explanation.has_value());
            EXPECT_NE(plainOf(*item.explanation).find(e.explanationPart), std::string::npos)
                << plainOf(*item.explanation);
        }
    }
    ASSERT_EQ(result.refusals.size(), c.refusals.size());
    for (std::size_t i = 0; i < c.refusals.size(); ++i) {
        EXPECT_EQ(result.refusals[i].line, c.refusals[i].line) << result.refusals[i].reason;
        EXPECT_EQ(result.refusals[i].reason, c.refusals[i].reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gift, ReadTest,
    ::testing::Values(
        ReadCase{"SingleChoice",
                 Format::Gift,
                 "项目的特征是{~长期 =临时 ~重复}\n",
                 {{t::kSingleChoice, "B", 3, "项目的特征是"}},
                 {}},
        ReadCase{"WeightedMultiple",
                 Format::Gift,
                 "// 注释行\n::标题::选出正确的{~%50%甲 ~%50%乙 ~%-100%丙}\n",
                 {{t::kMultipleChoice, "AB", 3, "选出正确的"}},
                 {}},
        ReadCase{"TrueFalseForms",
                 Format::Gift,
                 "对吗{T}\n\n错吗{FALSE}\n\n真吗{TRUE}\n\n假吗{F}\n",
                 {{t::kTrueFalse, "A", 0, "对吗"},
                  {t::kTrueFalse, "B", 0, "错吗"},
                  {t::kTrueFalse, "A", 0, "真吗"},
                  {t::kTrueFalse, "B", 0, "假吗"}},
                 {}},
        ReadCase{"ShortAnswerIsSelfAssessed",
                 Format::Gift,
                 "什么是项目？{=临时性的工作}\n",
                 {{t::kShortAnswer, "1", 0, "什么是项目？", "参考答案：\n临时性的工作"}},
                 {}},
        ReadCase{"FeedbackIntoExplanation",
                 Format::Gift,
                 "选一个{=甲#对了 ~乙#不对 ####甲是正确的}\n",
                 {{t::kSingleChoice, "A", 2, "选一个", "甲是正确的\nA：对了\nB：不对"}},
                 {}},
        ReadCase{"Escapes",
                 Format::Gift,
                 "1 \\= 1 \\{真\\}\\: 对吗{T}\n",
                 {{t::kTrueFalse, "A", 0, "1 = 1 {真}: 对吗"}},
                 {}},
        ReadCase{"HtmlText",
                 Format::Gift,
                 "[html]<p>第一段</p><p><b>第二</b>段</p>{T}\n",
                 {{t::kTrueFalse, "A", 0, "第一段\n第二段"}},
                 {}},
        ReadCase{"MarkdownText",
                 Format::Gift,
                 "[markdown]这是**重点**{F}\n",
                 {{t::kTrueFalse, "B", 0, "这是重点"}},
                 {}},
        ReadCase{"BlankInsideIsFillIn",
                 Format::Gift,
                 "项目有明确的{=起止时间}和独特的成果。\n",
                 {{t::kFillInBlank, "起止时间", 0, "项目有明确的____和独特的成果。"}},
                 {}},
        ReadCase{"EssayIsSelfAssessed",
                 Format::Gift,
                 "论述项目管理的意义。{}\n",
                 {{t::kShortAnswer, "1", 0, "论述项目管理的意义。"}},
                 {}},
        ReadCase{"AnswersOverSeveralLines",
                 Format::Gift,
                 "\n\n选一个{\n  =甲\n  ~乙\n\n  ~丙\n}\n",
                 {{t::kSingleChoice, "A", 3, "选一个"}},
                 {}},
        ReadCase{"Malformed",
                 Format::Gift,
                 "没有答案的题\n\n"       // line 1
                 "单选{~甲 ~乙}\n\n"      // line 3
                 "数值{#3.14}\n\n"        // line 5
                 "没有结尾{=甲 ~乙\n\n\n" // line 7, runs to the end
                 ,
                 {},
                 {{1, "没有用“{}”标出答案"},
                  {3, "单选题没有标出正确答案"},
                  {5, "数值题不能导入"},
                  {7, "答案部分缺少结尾的“}”"}}},
        ReadCase{"TooManyOptionsAndMatching",
                 Format::Gift,
                 "七个{=1 ~2 ~3 ~4 ~5 ~6 ~7}\n\n配对{=甲 -> 1 =乙 -> 2}\n\n好题{T}\n",
                 {{t::kTrueFalse, "A", 0, "好题"}},
                 {{1, "单选题有 7 个选项，最多 6 个"}, {3, "配对题不能导入"}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Aiken, ReadTest,
    ::testing::Values(
        ReadCase{"TwoQuestions",
                 Format::Aiken,
                 "项目的特征是？\nA) 长期\nB) 临时\nANSWER: B\n\n下列正确的是？\nA. 甲\nB. 乙\nC. "
                 "丙\nANSWER: C\n",
                 {{t::kSingleChoice, "B", 2, "项目的特征是？"},
                  {t::kSingleChoice, "C", 3, "下列正确的是？"}},
                 {}},
        ReadCase{"SeveralLettersAreMultiple",
                 Format::Aiken,
                 "选两个\nA) 甲\nB) 乙\nC) 丙\nANSWER: A,C\n",
                 {{t::kMultipleChoice, "AC", 3, "选两个"}},
                 {}},
        ReadCase{"Malformed",
                 Format::Aiken,
                 "没有答案行\nA) 甲\nB) 乙\n\n"                // line 1
                 "答案不在选项中\nA) 甲\nB) 乙\nANSWER: D\n\n" // line 5
                 "字母乱序\nA) 甲\nC) 丙\nANSWER: A\n\n"       // line 10
                 "好题\nA) 甲\nB) 乙\nANSWER: a\n",            // line 15
                 {{t::kSingleChoice, "A", 2, "好题"}},
                 {{1, "没有“ANSWER:”答案行"},
                  {5, "答案 D 不在选项之中"},
                  {10, "第 12 行的选项字母 C 不合顺序"}}}),
    [](const auto& info) { return std::string(info.param.name); });

const std::string kHeader = "题型,题干,选项A,选项B,选项C,选项D,答案,解析,章节,考点\n";

INSTANTIATE_TEST_SUITE_P(
    Template, ReadTest,
    ::testing::Values(
        ReadCase{"EveryTypeAndAnswerForm",
                 Format::Csv,
                 kHeader + "单选,题一,甲,乙,丙,丁,B,解析一,,\n"
                           "多选题,题二,甲,乙,丙,,\"A,C\",,,\n"
                           "多选,题三,甲,乙,丙,,A;B,,,\n"
                           "多选,题四,甲,乙,丙,,BC,,,\n"
                           "判断题,题五,,,,,对,,,\n"
                           "判断,题六,,,,,错误,,,\n"
                           "填空,题七,,,,,起止时间,,,\n"
                           "简答题,题八,,,,,参考的答案,,,\n",
                 {{t::kSingleChoice, "B", 4, "题一", "解析一"},
                  {t::kMultipleChoice, "AC", 3, "题二"},
                  {t::kMultipleChoice, "AB", 3, "题三"},
                  {t::kMultipleChoice, "BC", 3, "题四"},
                  {t::kTrueFalse, "A", 0, "题五"},
                  {t::kTrueFalse, "B", 0, "题六"},
                  {t::kFillInBlank, "起止时间", 0, "题七"},
                  {t::kShortAnswer, "1", 0, "题八", "参考的答案"}},
                 {}},
        ReadCase{
            "QuotedCellOverLines",
            Format::Csv,
            kHeader +
                "单选,\"第一行\n第二行，带\"\"引号\"\"\",甲,乙,,,A,,,\n判断,下一题,,,,,对,,,\n",
            {{t::kSingleChoice, "A", 2, "第一行\n第二行，带\"引号\""},
             {t::kTrueFalse, "A", 0, "下一题"}},
            {}},
        ReadCase{"Malformed",
                 Format::Csv,
                 kHeader + "单选,没有答案,甲,乙,,,,,,\n"      // line 2
                           "问卷,题型不认识,,,,,A,,,\n"       // line 3
                           "单选,答案不是字母,甲,乙,,,X,,,\n" // line 4
                           "判断,判断答案不对,,,,,也许,,,\n"  // line 5
                           "多选,只有一个答案,甲,乙,,,A,,,\n" // line 6
                           ",没有题型,,,,,A,,,\n"             // line 7
                           "单选,选项有空,甲,,丙,,A,,,\n",    // line 8
                 {},
                 {{2, "单选题没有标出正确答案"},
                  {3, "题型“问卷”无法识别"},
                  {4, "答案“X”不是选项字母"},
                  {5, "判断题的答案“也许”应是“对”或“错”"},
                  {6, "多选题至少要有两个正确答案"},
                  {7, "没有填写题型"},
                  {8, "选项 B 是空的"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateEncoding, Utf8WithAndWithoutBomAndGb18030ReadAlike) {
    const std::string text = kHeader + "单选,项目的特征是（　）,临时性,长期性,,,A,项目是临时的,,\n";
    const auto gb = toGb18030(text);
    ASSERT_TRUE(gb.has_value());
    ASSERT_NE(*gb, text);
    for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, *gb}) {
        const ParseResult result = readBytes(bytes, detectFormat(bytes, "list.csv"));
        ASSERT_TRUE(result.readable()) << result.fileError;
        ASSERT_EQ(result.items.size(), 1u);
        EXPECT_EQ(plainOf(result.items[0].stem), "项目的特征是（　）");
        EXPECT_EQ(plainOf(result.items[0].options[0]), "临时性");
        EXPECT_EQ(result.items[0].key, "A");
    }
}

struct DetectCase {
    const char* name;
    std::string bytes;
    const char* file;
    Format format;
};

class DetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTest, ByContentFirst) {
    EXPECT_EQ(detectFormat(GetParam().bytes, GetParam().file), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectTest,
    ::testing::Values(
        DetectCase{"Zip", std::string("PK\x03\x04rest", 8), "a.dat", Format::Xlsx},
        DetectCase{"XmlDeclaration", "<?xml version=\"1.0\"?><quiz/>", "a.txt", Format::MoodleXml},
        DetectCase{"TemplateHeaderInTxt", kHeader, "a.txt", Format::Csv},
        DetectCase{"GiftInTxt", "题{T}", "a.txt", Format::Gift},
        DetectCase{"AikenInTxt", "题\nA) 甲\nB) 乙\nANSWER: A\n", "a.txt", Format::Aiken},
        DetectCase{"CsvByExtension", "a,b\n", "a.CSV", Format::Csv},
        DetectCase{"Unknown", "随便写的文字", "a.txt", Format::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerForms, ChoiceAndTrueFalseKeys) {
    const std::pair<const char*, const char*> choices[] = {
        {"A", "A"}, {"ac", "AC"}, {"C,A", "AC"}, {"A;C", "AC"}, {"A、C", "AC"}, {"A，C", "AC"}};
    for (const auto& [text, key] : choices)
        EXPECT_EQ(choiceKey(text).value_or("?"), key) << text;
    for (const char* bad : {"", "G", "1", "A-C"})
        EXPECT_FALSE(choiceKey(bad).has_value()) << bad;
    for (const char* yes : {"对", "正确", "√", "T", "true", "是"})
        EXPECT_EQ(trueFalseKey(yes).value_or("?"), "A") << yes;
    for (const char* no : {"错", "错误", "×", "F", "FALSE", "否"})
        EXPECT_EQ(trueFalseKey(no).value_or("?"), "B") << no;
    EXPECT_FALSE(trueFalseKey("也许").has_value());
}

} // namespace
} // namespace tessaro::importing
