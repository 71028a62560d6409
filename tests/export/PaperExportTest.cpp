// Exporting a paper of a bank to a document file.
#include "export/PaperExport.h"

#include "BankFixture.h"
#include "ExportSamples.h"
#include "store/Schema.h"

#include <gtest/gtest.h>

namespace exporting = tessaro::exporting;
namespace richtext = tessaro::richtext;
namespace store = tessaro::store;
namespace support = tessaro::testing;

namespace {

// Builds a bank with one paper table, tab_exam1, holding a single question. Its types are in
// tab_tx2, which is read with the kind 2 that exportTo passes.
class PaperExportTest : public support::BankFixture {
protected:
    void SetUp() override {
        BankFixture::SetUp();
        store::schema::createPaperTable(db(), "tab_exam1");
        db().exec(R"(
            insert into tab_cj (A1, A3, A3_1, D1) values ('tab_exam1', '2026年05月20日试卷[1]', 1, '2026-05-20');
            insert into tab_tx2 (A1, B1, B2, B3, time) values (61, '单选题', 50, 1, 1);
            insert into tab_exam1 (A1, A2, A13, A10, F1) values ('Q30010100001', 'A', 61, '300101', 0);
            insert into tab_exer (A1, A15) values ('Q30010100001', x'e9a298');
        )");
    }

    // Exports the given table with kind 2 into the temporary folder.
    exporting::SaveResult exportTo(const std::string& table = "tab_exam1") {
        return exporting::exportPaper(*module, {table, 2, folder.path()});
    }

    support::TemporaryFolder folder;
};

// The file is named after the tab_cj title. The heading's total of 50 is 50 questions × 1 mark,
// taken from tab_tx2.
TEST_F(PaperExportTest, WritesADocumentNamedAfterThePaperTitle) {
    const auto result = exportTo();
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.file, folder.path() / "2026年05月20日试卷[1].docx");
    const auto parts = support::readZip(result.file);
    ASSERT_TRUE(parts.contains("word/document.xml"));
    EXPECT_NE(parts.at("word/document.xml").find("一、单选题[共50题，每题1分，总计50分]"),
              std::string::npos);
}

// The first export already holds the bare name, so the second takes " (2)" and both files stay.
TEST_F(PaperExportTest, ASecondExportGetsANumberedName) {
    ASSERT_TRUE(exportTo().ok());
    const auto second = exportTo();
    ASSERT_TRUE(second.ok()) << second.error;
    EXPECT_EQ(second.file.filename(), "2026年05月20日试卷[1] (2).docx");
    EXPECT_EQ(folder.names().size(), 2u);
}

// tab_exam2 has no table and tab_answ is not a paper table. Kind 9 and a missing folder also fail.
// None of the failures may leave a file in the folder.
TEST_F(PaperExportTest, FailuresComeBackAsErrorsAndLeaveNoFile) {
    for (const char* table : {"tab_exam2", "tab_answ"})
        EXPECT_FALSE(exportTo(table).ok()) << table;
    EXPECT_FALSE(exporting::exportPaper(*module, {"tab_exam1", 9, folder.path()}).ok());
    EXPECT_FALSE(exporting::exportPaper(*module, {"tab_exam1", 2, folder.path() / "gone"}).ok());
    EXPECT_TRUE(folder.names().empty());
}

} // namespace
