#include "import/Importer.h"

#include "BankChecker.h"
#include "DemoBankFixture.h"
#include "import/Readers.h"
#include "store/QuestionStore.h"
#include "store/SearchIndex.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tessaro::importing {
namespace {

using testing::DemoBankFixture;

std::vector<std::string> problems(store::Database& db) {
    std::vector<std::string> out;
    for (const auto& problem : bank::checkBank(db))
        out.push_back(problem.describe());
    return out;
}

class ImporterTest : public DemoBankFixture<> {
protected:
    std::int64_t count(const std::string& sql) { return module->db().scalarInt(sql).value_or(-1); }

    /// A label that names exactly one point of the demo catalogue.
    std::string uniqueLabel() {
        return module->db()
            .scalarText("select trim(sn) from tab_rule group by trim(sn) having count(*) = 1 "
                        "order by 1 limit 1")
            .value_or("");
    }

    std::string templateText() {
        return "题型,题干,选项A,选项B,选项C,答案,解析,章节,考点\n"
               "单选,导入的第一题,甲,乙,丙,B,第一题的解析,,010101002\n"
               "多选,导入的第二题,甲,乙,丙,AC,,,\"010101002," +
               uniqueLabel() +
               "\"\n"
               "判断,导入的第三题,,,,对,,,\n"
               "填空,导入的第四题,,,,起止时间,,,\n"
               "简答,导入的第五题,,,,参考答案,,,\n"
               "单选,坏题,甲,乙,,,,,\n"
               "单选,考点不存在,甲,乙,,A,,,不存在的考点\n";
    }
};

TEST_F(ImporterTest, PreviewCountsByTypeAndNamesEveryRefusal) {
    Importer importer(*module);
    const ParseResult parsed = readBytes(templateText(), Format::Csv);
    const Preview preview = importer.preview(parsed, {});
    EXPECT_EQ(preview.questions, 5);
    EXPECT_EQ(preview.duplicates, 0);
    ASSERT_EQ(preview.chapters.size(), 1u);
    EXPECT_EQ(preview.chapters[0].code, "");
    EXPECT_EQ(preview.chapters[0].name, kDefaultChapterName);
    EXPECT_EQ(preview.chapters[0].byType.at(61), 1);
    EXPECT_EQ(preview.chapters[0].byType.at(21), 1);
    ASSERT_EQ(preview.refusals.size(), 2u);
    EXPECT_EQ(preview.refusals[0].text(), "第 7 行：单选题没有标出正确答案");
    EXPECT_EQ(preview.refusals[1].text(), "第 8 行：考点“不存在的考点”不在考点目录中");
    EXPECT_EQ(count("select count(*) from tab_answ where F1 = 2"), 0) << "a preview writes nothing";
}

TEST_F(ImporterTest, ImportsIntoTheLearnersOwnSubjectWithEveryCounter) {
    const std::int64_t before = count("select count(*) from tab_answ");
    const int entryNumber = store::QuestionStore(*module).maxLearnerNumber();
    Importer importer(*module);
    const auto outcome = importer.run(readBytes(templateText(), Format::Csv), {}, false);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.imported, 5);
    EXPECT_EQ(count("select count(*) from tab_answ"), before + 5);
    EXPECT_EQ(count("select count(*) from tab_answ where F1 = 2 and A1 glob 'USI[0-9]*'"), 5);
    EXPECT_EQ(problems(module->db()), std::vector<std::string>{});
    const std::string subject =
        module->db()
            .scalarText("select C1 from tab_kmmc where C2 = '我的题库' and length(C1) = 1")
            .value_or("");
    ASSERT_FALSE(subject.empty());
    EXPECT_EQ(count("select C3 from tab_kmmc where C1 = '" + subject + "'"), 5);
    EXPECT_EQ(count("select count(*) from tab_kmmc where C2 = '导入的试题' and length(C1) = 6"), 1);
    EXPECT_EQ(
        count("select A13 from tab_answ a join tab_exer e on e.A1 = a.A1 where A2 = '起止时间'"),
        21);
    EXPECT_EQ(store::QuestionStore(*module).maxLearnerNumber(), entryNumber)
        << "the entry window's numbers are not used up by an import";
    if (store::SearchIndex(module->db()).exists()) {
        EXPECT_FALSE(store::SearchIndex(module->db()).search("导入的第三题").questions.empty());
    }
}

TEST_F(ImporterTest, TheSameFileTwiceFindsDuplicatesInItsChapter) {
    Importer importer(*module);
    const ParseResult parsed = readBytes(templateText(), Format::Csv);
    ASSERT_EQ(importer.run(parsed, {}, false).imported, 5);
    const Preview again = importer.preview(parsed, {});
    EXPECT_EQ(again.questions, 5);
    EXPECT_EQ(again.duplicates, 5);
    ASSERT_EQ(again.chapters.size(), 1u);
    EXPECT_FALSE(again.chapters[0].code.empty()) << "the chapter made the first time is reused";
    EXPECT_EQ(importer.run(parsed, {}, false).error, "没有可以导入的试题");
    EXPECT_EQ(importer.run(parsed, {}, true).imported, 5);
    EXPECT_EQ(count("select count(*) from tab_answ where F1 = 2"), 10);
    EXPECT_EQ(problems(module->db()), std::vector<std::string>{});
}

TEST_F(ImporterTest, IntoAChosenChapterAndByTheFilesOwnChapterColumn) {
    Importer importer(*module);
    const std::string text = "题型,题干,选项A,选项B,答案,章节\n"
                             "单选,进第一章,甲,乙,A,\n"
                             "单选,进第二章,甲,乙,A,项目经理的角色\n"
                             "单选,进新章,甲,乙,A,我自己的章\n";
    const std::int64_t chapter1 = count("select C3 from tab_kmmc where C1 = '100101'");
    const std::int64_t chapter2 = count("select C3 from tab_kmmc where C1 = '100102'");
    const auto outcome = importer.run(readBytes(text, Format::Csv), {"100101"}, false);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(count("select C3 from tab_kmmc where C1 = '100101'"), chapter1 + 1);
    EXPECT_EQ(count("select C3 from tab_kmmc where C1 = '100102'"), chapter2 + 1);
    EXPECT_EQ(count("select C3 from tab_kmmc where C2 = '我自己的章'"), 1);
    EXPECT_EQ(problems(module->db()), std::vector<std::string>{});
}

TEST_F(ImporterTest, ACancelledImportLeavesTheFileAsItWas) {
    const auto path = bank->file();
    auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    bank->close();
    const std::string before = bytes();
    {
        store::DataModule reopened(path);
        ASSERT_TRUE(reopened.Connected());
        std::string gift;
        for (int i = 0; i < 1000; ++i)
            gift += "第 " + std::to_string(i) + " 题{T}\n\n";
        const auto outcome = Importer(reopened).run(readBytes(gift, Format::Gift), {}, false,
                                                    [](int done, int) { return done < 500; });
        EXPECT_EQ(outcome.imported, 0);
        EXPECT_EQ(outcome.error, "导入已取消，题库没有改动");
    }
    EXPECT_EQ(bytes(), before);
}

TEST_F(ImporterTest, TenThousandQuestionsFitInOneChapter) {
    std::string gift;
    for (int i = 0; i < 10000; ++i)
        gift += "第 " + std::to_string(i) + " 题{=甲 ~乙}\n\n";
    const auto outcome = Importer(*module).run(readBytes(gift, Format::Gift), {}, false);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.imported, 10000);
    EXPECT_EQ(count("select count(distinct A1) from tab_answ where A1 glob 'USI[0-9]*'"), 10000);
    EXPECT_EQ(problems(module->db()), std::vector<std::string>{});
}

} // namespace
} // namespace tessaro::importing
