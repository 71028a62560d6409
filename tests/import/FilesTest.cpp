// Whole files: Moodle XML with pictures, Excel workbooks, and hostile files that must be refused.
#include "export/ZipWriter.h"
#include "import/Readers.h"
#include "import/RichContent.h"
#include "import/XlsxWriter.h"
#include "richtext/Document.h"
#include "store/QuestionTypes.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace tessaro::importing {
namespace {

namespace fs = std::filesystem;
namespace t = store::types;

constexpr const char* kPngBase64 = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                                   "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

class Folder {
public:
    Folder() {
        std::random_device random;
        m_path = fs::temp_directory_path() / ("tessaro-import-" + std::to_string(random()));
        fs::create_directories(m_path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path file(const std::string& name) const { return m_path / name; }
    fs::path write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }

private:
    fs::path m_path;
};

int pictures(const richtext::Document& document) {
    int count = 0;
    for (const auto& block : document.blocks)
        if (const auto* p = std::get_if<richtext::Paragraph>(&block))
            for (const auto& run : p->runs)
                count += run.kind == richtext::Run::Kind::Picture ? 1 : 0;
    return count;
}

std::string moodleQuiz(const std::string& pictureBase64) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
  <question type="category"><category><text>$course$/演示</text></category></question>
  <question type="multichoice">
    <name><text>图示</text></name>
    <questiontext format="html">
      <text><![CDATA[<p>图中是哪种图？</p><p><img src="@@PLUGINFILE@@/chart.png" alt=""></p>]]></text>
      <file name="chart.png" path="/" encoding="base64">)") +
           pictureBase64 + R"(</file>
    </questiontext>
    <generalfeedback format="html"><text>这是甘特图。</text></generalfeedback>
    <single>true</single>
    <answer fraction="0" format="html"><text>网络图</text></answer>
    <answer fraction="100" format="html"><text>甘特图</text></answer>
  </question>
  <question type="multichoice">
    <name><text>多选</text></name>
    <questiontext format="html"><text>选出两个</text></questiontext>
    <single>false</single>
    <answer fraction="50"><text>甲</text></answer>
    <answer fraction="50"><text>乙</text></answer>
    <answer fraction="-100"><text>丙</text></answer>
  </question>
  <question type="truefalse">
    <questiontext format="moodle_auto_format"><text>项目是临时的。</text></questiontext>
    <answer fraction="100"><text>true</text></answer>
    <answer fraction="0"><text>false</text></answer>
  </question>
  <question type="shortanswer">
    <questiontext format="html"><text>项目的两个特征？</text></questiontext>
    <answer fraction="100"><text>临时性和独特性</text></answer>
  </question>
  <question type="essay">
    <questiontext format="html"><text>论述。</text></questiontext>
  </question>
  <question type="matching">
    <questiontext format="html"><text>配对</text></questiontext>
  </question>
</quiz>
)";
}

TEST(MoodleXml, EveryTypeWithItsPictureAndLines) {
    const ParseResult result = readMoodleXml(moodleQuiz(kPngBase64));
    ASSERT_TRUE(result.readable()) << result.fileError;
    ASSERT_EQ(result.items.size(), 5u);
    const ImportItem& picture = result.items[0];
    EXPECT_EQ(picture.type, t::kSingleChoice);
    EXPECT_EQ(picture.key, "B");
    EXPECT_EQ(picture.line, 4);
    EXPECT_EQ(plainOf(picture.stem), "图中是哪种图？");
    EXPECT_EQ(pictures(picture.stem), 1);
    ASSERT_TRUE(picture.explanation);
    EXPECT_EQ(plainOf(*picture.explanation), "这是甘特图。");
    EXPECT_EQ(result.items[1].type, t::kMultipleChoice);
    EXPECT_EQ(result.items[1].key, "AB");
    EXPECT_EQ(result.items[2].type, t::kTrueFalse);
    EXPECT_EQ(result.items[2].key, "A");
    EXPECT_EQ(result.items[3].type, t::kShortAnswer);
    EXPECT_NE(plainOf(*result.items[3].explanation).find("临时性和独特性"), std::string::npos);
    EXPECT_EQ(result.items[4].type, t::kShortAnswer);
    ASSERT_EQ(result.refusals.size(), 1u);
    EXPECT_EQ(result.refusals[0].reason, "不能导入“matching”类型的题目");
}

TEST(MoodleXml, APictureThatIsNotOneRefusesItsQuestion) {
    const ParseResult result =
        readMoodleXml(moodleQuiz(encodeBase64({'n', 'o', 't', ' ', 'p', 'n', 'g'})));
    ASSERT_TRUE(result.readable());
    EXPECT_EQ(result.items.size(), 4u);
    ASSERT_EQ(result.refusals.size(), 2u);
    EXPECT_EQ(result.refusals[0].line, 4);
    EXPECT_EQ(result.refusals[0].reason, "图片“chart.png”不是 PNG 或 JPEG 图片");
}

std::vector<std::vector<std::string>> templateRows() {
    return {{"题型", "题干", "选项A", "选项B", "选项C", "答案", "解析"},
            {"单选题", "项目 & <组织>", "甲", "乙", "丙", "C", "解析"},
            {"判断", "项目是临时的", "", "", "", "正确", ""},
            {"单选", "没有答案", "甲", "乙", "", "", ""}};
}

TEST(Xlsx, RowsAreSheetRows) {
    Folder folder;
    ASSERT_EQ(writeXlsx(folder.file("a.xlsx"), templateRows()), "");
    const ParseResult result = readFile(folder.file("a.xlsx"));
    ASSERT_TRUE(result.readable()) << result.fileError;
    ASSERT_EQ(result.items.size(), 2u);
    EXPECT_EQ(plainOf(result.items[0].stem), "项目 & <组织>");
    EXPECT_EQ(result.items[0].key, "C");
    EXPECT_EQ(result.items[0].line, 2);
    EXPECT_EQ(result.items[1].key, "A");
    ASSERT_EQ(result.refusals.size(), 1u);
    EXPECT_EQ(result.refusals[0].text(), "第 4 行：单选题没有标出正确答案");
}

/// A hostile file and the words its refusal must hold.
struct HostileCase {
    const char* name;
    std::function<fs::path(const Folder&)> make;
    const char* words;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
    return out << c.name;
}

class HostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTest, RefusedWithAReason) {
    Folder folder;
    const fs::path file = GetParam().make(folder);
    const ParseResult result = readFile(file);
    EXPECT_FALSE(result.readable());
    EXPECT_NE(result.fileError.find(GetParam().words), std::string::npos) << result.fileError;
    EXPECT_TRUE(result.items.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileTest,
    ::testing::Values(
        HostileCase{"TruncatedZip",
                    [](const Folder& f) {
                        const fs::path whole = f.file("whole.xlsx");
                        EXPECT_EQ(writeXlsx(whole, templateRows()), "");
                        std::ifstream in(whole, std::ios::binary);
                        std::string bytes((std::istreambuf_iterator<char>(in)), {});
                        return f.write("cut.xlsx", bytes.substr(0, bytes.size() / 2));
                    },
                    "不是完整的 Excel 工作簿"},
        HostileCase{"EntityBomb",
                    [](const Folder& f) {
                        // The classic "billion laughs": ten levels of ten references each.
                        std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n"
                                          "<!ENTITY l0 \"哈哈哈哈哈哈哈哈\">\n";
                        for (int level = 1; level <= 10; ++level) {
                            std::string body;
                            for (int i = 0; i < 10; ++i)
                                body += "&l" + std::to_string(level - 1) + ";";
                            xml += "<!ENTITY l" + std::to_string(level) + " \"" + body + "\">\n";
                        }
                        xml += "]>\n<quiz><question type=\"truefalse\"><questiontext><text>&l10;"
                               "</text></questiontext></question></quiz>\n";
                        return f.write("bomb.xml", xml);
                    },
                    "DOCTYPE"},
        HostileCase{"HundredMegabytes",
                    [](const Folder& f) {
                        const fs::path path = f.write("big.txt", "题{T}\n");
                        fs::resize_file(path, 100ull << 20);
                        return path;
                    },
                    "超过了 64 MB"},
        HostileCase{"TenThousandCsvColumns",
                    [](const Folder& f) {
                        std::string line = "题型,题干,答案";
                        for (int i = 0; i < 10000; ++i)
                            line += ",x";
                        return f.write("wide.csv", line + "\n单选,题,A\n");
                    },
                    "超过 64 列"},
        HostileCase{"TenThousandSheetColumns",
                    [](const Folder& f) {
                        std::vector<std::vector<std::string>> rows = templateRows();
                        rows[1].resize(10000, "x");
                        EXPECT_EQ(writeXlsx(f.file("wide.xlsx"), rows), "");
                        return f.file("wide.xlsx");
                    },
                    "超过 64 列"},
        HostileCase{
            "ZipThatIsNoWorkbook",
            [](const Folder& f) {
                EXPECT_EQ(exporting::writeZip(f.file("other.xlsx"), {{"a.txt", "hello"}}), "");
                return f.file("other.xlsx");
            },
            "没有工作表"},
        HostileCase{"NotText",
                    [](const Folder& f) {
                        return f.write("binary.txt", std::string("\x80\xFF\xFE\x00\x81", 5));
                    },
                    "无法识别文件格式"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::importing
