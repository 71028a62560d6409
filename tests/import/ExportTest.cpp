#include "DemoBankFixture.h"
#include "export/RecordingSink.h"
#include "import/ExportChoices.h"
#include "import/Exporter.h"
#include "import/Importer.h"
#include "import/Readers.h"
#include "import/RichContent.h"
#include "import/XlsxWriter.h"
#include "store/BookmarkStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace tessaro::importing {
namespace {

using testing::DemoBankFixture;

/// One question as the round trip must keep it.
struct Kept {
    int type;
    std::string key, stem, options, explanation;
    bool operator==(const Kept&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Kept& k) {
    return out << k.type << " [" << k.key << "] " << k.stem << " | " << k.options << " | "
               << k.explanation;
}

Kept kept(const ImportItem& item) {
    std::string options;
    for (const auto& option : item.options)
        options += plainOf(option) + ";";
    return {item.type, item.key, plainOf(item.stem), options,
            item.explanation ? plainOf(*item.explanation) : ""};
}

std::vector<Kept> keptAll(const std::vector<ImportItem>& items) {
    std::vector<Kept> out;
    for (const auto& item : items)
        out.push_back(kept(item));
    return out;
}

const std::string kQuestions =
    "题型,题干,选项A,选项B,选项C,选项D,答案,解析\n"
    "单选,项目的特征是（　）。,临时性,重复性,长期性,,A,项目是临时的：有开始也有结束。\n"
    "多选,下列属于项目的有（　）。,搬迁办公楼,每日盘点,开发新产品,发放工资,AC,\n"
    "判断,项目的成果也是临时的。,,,,,错,成果往往长期存在。\n"
    "简答,简述项目的两个特征。,,,,,临时性和独特性,{答案} 见教材第一章\n";

class ExportTest : public DemoBankFixture<> {
protected:
    void SetUp() override {
        DemoBankFixture::SetUp();
        parsed = readBytes(kQuestions, Format::Csv);
        ASSERT_EQ(parsed.refusals.size(), 0u);
        const auto outcome = Importer(*module).run(parsed, {}, false);
        ASSERT_EQ(outcome.error, "");
        chapter = module->db()
                      .scalarText("select A10 from tab_answ where A1 glob 'USI[0-9]*' limit 1")
                      .value_or("");
        ASSERT_FALSE(chapter.empty());
    }
    std::vector<store::ExportRow> chapterRows() {
        store::ExportFilter filter;
        filter.kind = store::ExportFilter::Kind::Chapter;
        filter.chapterPrefix = chapter;
        return store::QuestionStore(*module).exportRows(filter);
    }

    ParseResult parsed;
    std::string chapter;
};

TEST_F(ExportTest, GiftTemplateAndWorkbookReadBackAsTheSameQuestions) {
    const auto rows = chapterRows();
    ASSERT_EQ(rows.size(), 4u);
    const auto original = keptAll(parsed.items);
    const ParseResult gift = readBytes(giftText(rows), Format::Gift);
    EXPECT_TRUE(gift.refusals.empty());
    EXPECT_EQ(keptAll(gift.items), original);
    const std::string csv = templateCsv(rows);
    EXPECT_EQ(detectFormat(csv, "book.csv"), Format::Csv);
    const ParseResult table = readBytes(csv, Format::Csv);
    EXPECT_TRUE(table.refusals.empty());
    EXPECT_EQ(keptAll(table.items), original);
    for (const auto& item : table.items)
        EXPECT_EQ(item.chapter, kDefaultChapterName) << "the chapter column names the chapter";

    const auto folder = std::filesystem::temp_directory_path() /
                        ("tessaro-export-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    ASSERT_EQ(writeXlsx(folder / "book.xlsx", templateTable(rows)), "");
    const ParseResult workbook = readFile(folder / "book.xlsx");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(keptAll(workbook.items), original);
}

TEST_F(ExportTest, TheWrongBookTakesTheWrongListAndPlacesTheAnswers) {
    module->db().exec("update tab_answ set E4 = -3, E1 = '2026-05-01' where A1 in "
                      "(select A1 from tab_answ where A1 glob 'USI[0-9]*' order by A1 limit 2);"
                      "update tab_answ set E4 = -1, E1 = '2026-05-19' where A1 in "
                      "(select A1 from tab_answ where A1 glob 'USI[0-9]*' order by A1 limit 1 "
                      "offset 2)");
    struct FilterCase {
        int worst;
        std::string since;
        std::size_t count;
    };
    for (const FilterCase& c : {FilterCase{-1, "", 3}, FilterCase{-3, "", 2},
                                FilterCase{-1, "2026-05-10", 1}, FilterCase{-3, "2026-05-10", 0}}) {
        store::ExportFilter filter;
        filter.chapterPrefix = chapter;
        filter.worstMastery = c.worst;
        filter.since = c.since;
        EXPECT_EQ(store::QuestionStore(*module).exportRows(filter).size(), c.count)
            << c.worst << " " << c.since;
    }
    store::ExportFilter wrong;
    wrong.chapterPrefix = chapter;
    const auto rows = store::QuestionStore(*module).exportRows(wrong);
    ASSERT_EQ(rows.size(), 3u);

    exporting::RecordingSink after;
    playWrongBook(after, "错题本", rows, AnswerPlacement::AfterPageBreak);
    const auto& steps = after.steps();
    const auto pageBreak = std::find(steps.begin(), steps.end(), "page break");
    ASSERT_NE(pageBreak, steps.end());
    EXPECT_EQ(steps.front(), "text:错题本（共 3 道）");
    const auto firstAnswer = std::find(steps.begin(), steps.end(), "text:1．答案：A");
    EXPECT_GT(firstAnswer, pageBreak) << "answers follow the page break";

    exporting::RecordingSink beside;
    playWrongBook(beside, "错题本", rows, AnswerPlacement::BesideEachQuestion);
    const auto& besideSteps = beside.steps();
    EXPECT_EQ(std::find(besideSteps.begin(), besideSteps.end(), "page break"), besideSteps.end());
    const auto answer = std::find(besideSteps.begin(), besideSteps.end(), "text:答案：A");
    const auto second =
        std::find_if(besideSteps.begin(), besideSteps.end(),
                     [](const std::string& s) { return s.starts_with("text:2．"); });
    ASSERT_NE(answer, besideSteps.end());
    EXPECT_LT(answer, second) << "the first answer stands before the second question";
}

TEST_F(ExportTest, BookmarksExportTheMarkedQuestionsWhereverTheyStand) {
    store::ExportFilter filter;
    filter.kind = store::ExportFilter::Kind::Bookmarks;
    EXPECT_TRUE(store::QuestionStore(*module).exportRows(filter).empty()) << "nothing marked";
    // Two imported questions and one of the shipped bank, of another chapter; and a mark of a
    // question that is gone, which exports nothing.
    const std::string shipped =
        module->db()
            .scalarText("select A1 from tab_answ where A10 <> '" + chapter + "' order by A1")
            .value_or("");
    ASSERT_FALSE(shipped.empty());
    store::BookmarkStore marks(*module);
    std::vector<std::string> own;
    for (const auto& row : chapterRows())
        own.push_back(row.id);
    ASSERT_GE(own.size(), 2u);
    for (const std::string& id : {own[0], own[1], shipped, std::string("GONE")})
        marks.setMarked(id, true);

    const auto ids = [](const std::vector<store::ExportRow>& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows)
            out.push_back(row.id);
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<std::string> all{own[0], own[1], shipped};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(ids(store::QuestionStore(*module).exportRows(filter)), all);
    filter.chapterPrefix = chapter;
    EXPECT_EQ(ids(store::QuestionStore(*module).exportRows(filter)),
              (std::vector<std::string>{own[0], own[1]}));

    // Importing more questions leaves the marks where they are.
    ASSERT_EQ(Importer(*module).run(parsed, {}, true).error, "");
    EXPECT_EQ(marks.ids().size(), 3u);
    EXPECT_EQ(ids(store::QuestionStore(*module).exportRows(filter)),
              (std::vector<std::string>{own[0], own[1]}));

    exporting::RecordingSink book;
    playWrongBook(book, "收藏", store::QuestionStore(*module).exportRows(filter),
                  AnswerPlacement::AfterPageBreak);
    EXPECT_EQ(book.steps().front(), "text:收藏（共 2 道）");
}

TEST_F(ExportTest, SavingMakesANewFileAndRefusesAnEmptyList) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tessaro-export-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    ExportRequest request;
    request.folder = folder;
    request.filter.chapterPrefix = chapter;
    EXPECT_EQ(exportQuestions(*module, request).saved.error, "没有符合条件的题目");
    request.filter.kind = store::ExportFilter::Kind::Own;
    for (const char* ext : {".docx", ".csv", ".gift", ".xlsx"}) {
        request.extension = ext;
        const auto result = exportQuestions(*module, request);
        EXPECT_TRUE(result.saved.ok()) << ext << ": " << result.saved.error;
        EXPECT_EQ(result.questions, 4);
        EXPECT_TRUE(std::filesystem::exists(result.saved.file)) << ext;
    }
    std::filesystem::remove_all(folder);
}

/// What the export window's choices ask of the exporter, and what it refuses before writing.
struct ChoiceCase {
    const char* name;
    ExportChoices choices;
    std::string problem;
    store::ExportFilter::Kind kind;
    int worst;
    std::string since, extension;
};

class ExportChoicesTest : public ::testing::TestWithParam<ChoiceCase> {};

ExportChoices chosen(ExportChoices::What what, std::string chapter = {},
                     std::optional<std::string> since = {}, int times = 1,
                     ExportChoices::Format format = ExportChoices::Format::Docx,
                     std::string name = "错题本", std::filesystem::path folder = "/tmp/out") {
    ExportChoices c;
    c.what = what;
    c.chapter = std::move(chapter);
    c.since = std::move(since);
    c.wrongTimes = times;
    c.format = format;
    c.name = std::move(name);
    c.folder = std::move(folder);
    return c;
}

TEST_P(ExportChoicesTest, BecomeTheRequestOrAreRefused) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(problemWith(c.choices), c.problem);
    if (!c.problem.empty())
        return;
    const ExportRequest request = requestFor(c.choices);
    EXPECT_EQ(request.filter.kind, c.kind);
    EXPECT_EQ(request.filter.chapterPrefix, c.choices.chapter);
    EXPECT_EQ(request.filter.worstMastery, c.worst);
    EXPECT_EQ(request.filter.since, c.since);
    EXPECT_EQ(request.extension, c.extension);
    EXPECT_EQ(request.stem, c.choices.name);
    EXPECT_EQ(request.folder, c.choices.folder);
}

using What = ExportChoices::What;
using Format = ExportChoices::Format;
using Kind = store::ExportFilter::Kind;

INSTANTIATE_TEST_SUITE_P(
    Window, ExportChoicesTest,
    ::testing::Values(
        ChoiceCase{"whole_wrong_book", chosen(What::WrongBook), "", Kind::Wrong, -1, "", ".docx"},
        // the first wrong answer sets the mastery score to -3, each later one takes one off
        ChoiceCase{"wrong_three_times_since", chosen(What::WrongBook, "1001", "2026-05-01", 3), "",
                   Kind::Wrong, -5, "2026-05-01", ".docx"},
        ChoiceCase{"chapter_to_template", chosen(What::Chapter, "100101", {}, 1, Format::Xlsx), "",
                   Kind::Chapter, -1, "", ".xlsx"},
        ChoiceCase{"own_to_gift", chosen(What::Own, "", {}, 1, Format::Gift), "", Kind::Own, -1, "",
                   ".gift"},
        ChoiceCase{"bookmarks_of_a_part", chosen(What::Bookmarks, "1001"), "", Kind::Bookmarks, -1,
                   "", ".docx"},
        ChoiceCase{"chapter_without_one", chosen(What::Chapter), "请选择要导出的章节。",
                   Kind::Chapter, 0, "", ""},
        ChoiceCase{"not_a_day", chosen(What::WrongBook, "", "2026-02-30"),
                   "日期应写作 2027-06-01 这样的形式。", Kind::Wrong, 0, "", ""},
        ChoiceCase{"blank_name", chosen(What::WrongBook, "", {}, 1, Format::Csv, "  "),
                   "请填写文件名。", Kind::Wrong, 0, "", ""},
        ChoiceCase{"no_folder", chosen(What::WrongBook, "", {}, 1, Format::Csv, "错题本", ""),
                   "请选择保存文件的文件夹。", Kind::Wrong, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaro::importing
