// Reading a paper table with the bank rows its document needs.
#include "store/PaperExportReader.h"

#include "BankFixture.h"
#include "ExportSamples.h"
#include "export/PaperSequence.h"
#include "export/RecordingSink.h"
#include "store/Schema.h"

#include <gtest/gtest.h>

namespace exporting = tessaro::exporting;
namespace richtext = tessaro::richtext;
namespace store = tessaro::store;
namespace support = tessaro::testing;
using support::textBlob;

namespace {

// Sets up one paper table, tab_exam3, with a group member, a single question and a multiple
// question, plus the rows each one's document needs: type names, catalogue sources, articles,
// contents, stems and explanations.
class PaperExportReaderTest : public support::BankFixture {
protected:
    // tab_cj ties tab_exam3 to its title. tab_tx1 holds the types read with the 1 passed to
    // read(). The blanks around ' 多选题 ' and after '第12条  ' are there to be trimmed on reading.
    void SetUp() override {
        BankFixture::SetUp();
        store::schema::createPaperTable(db(), "tab_exam3");
        db().exec(R"(
            insert into tab_cj (A1, A3, A3_1, D1) values ('tab_exam3', '2026年05月20日试卷[3]', 3, '2026-05-20');
            insert into tab_tx1 (A1, B1, B2, B3, time) values (66, ' 多选题 ', 30, 2, 1), (61, '单选题', 50, 1, 1);
            insert into tab_fgmc (id, n, bh) values ('ABCD', '建设工程质量管理条例', 1), ('AB', '顶层', 2);
            insert into tab_rule (ftid, id, sn, n) values ('ABCD01000001', 'ABCD01', '第12条  ', x'e69da1e69687');
        )");
        // Q...02 has knowledge points in K3 and K5 with K4 empty. Q...01 has one only in K4. The
        // group member has none.
        addRow("Q30010100002", 66, "ACD", "ABCD01000001", "", "KLMN01000001");
        addRow("Q30010100001", 61, "B", "", "ABCD01000001", "");
        addRow("G300101000000001-01", 61, "A", "", "", "");
        // Q...01's explanation is an empty blob, which must read as no explanation. The stem in
        // tab_title is keyed by the group id G300101000000001, without the member's "-01" suffix.
        db().exec(R"(
            update tab_exam3 set jx = x'e8a7a3e69e90' where A1 = 'Q30010100002';
            update tab_exam3 set jx = x'' where A1 = 'Q30010100001';
            insert into tab_exer (A1, A15) values ('Q30010100002', x'e9a298'), ('Q30010100001', x'e5a5bd');
            insert into tab_title (A1, A15) values ('G300101000000001', x'e69d90e69699');
        )");
    }

    // The bind indexes follow the column list: 1 is A1 (id), 2 is A2 (key), 3 is A13 (type) and
    // 4–6 are K3–K5. A10 and F1 are fixed for every row.
    void addRow(const std::string& id, int type, const std::string& key, const std::string& k3,
                const std::string& k4, const std::string& k5) {
        db().prepare("insert into tab_exam3 (A1, A2, A13, K3, K4, K5, A10, F1) values (?, ?, ?, "
                     "?, ?, ?, '300101', 0)")
            .bind(1, id)
            .bind(2, key)
            .bind(3, type)
            .bind(4, k3)
            .bind(5, k4)
            .bind(6, k5)
            .run();
    }

    store::PaperExportData read() { return store::PaperExportReader(*module).read("tab_exam3", 1); }
};

// The rows were inserted as Q...02, Q...01, G...-01, so the expected order checks that the reader
// orders them itself instead of keeping insertion order. The blanks around the type name must be
// trimmed.
TEST_F(PaperExportReaderTest, ReadsTitleTypesAndQuestionsInPaperOrder) {
    const auto paper = read();
    EXPECT_EQ(paper.title, "2026年05月20日试卷[3]");
    ASSERT_EQ(paper.types.size(), 2u);
    EXPECT_EQ(paper.types.at(66).name, "多选题");
    EXPECT_EQ(paper.types.at(66).count, 30);
    EXPECT_EQ(paper.types.at(66).marks, 2);
    std::vector<std::string> ids;
    for (const auto& q : paper.questions)
        ids.push_back(q.id);
    EXPECT_EQ(ids,
              (std::vector<std::string>{"G300101000000001-01", "Q30010100001", "Q30010100002"}));
    EXPECT_EQ(paper.questions[2].answer, "ACD");
    EXPECT_EQ(paper.questions[2].type, 66);
}

// Question 0 is the group member. Its stem comes from tab_title through the group id. It has no
// tab_exer row, so its content is empty rather than failing.
TEST_F(PaperExportReaderTest, ReadsContentStemsAndExplanations) {
    const auto paper = read();
    EXPECT_EQ(paper.questions[0].stem, textBlob("材料"));
    EXPECT_TRUE(paper.questions[0].content.empty()); // no tab_exer row
    EXPECT_EQ(paper.questions[1].content, textBlob("好"));
    EXPECT_FALSE(paper.questions[1].stem.has_value());
    EXPECT_FALSE(paper.questions[1].explanation.has_value()); // empty counts as none
    EXPECT_EQ(paper.questions[2].explanation, textBlob("解析"));
}

// The rule row's blanks are trimmed into the label. tab_fgmc holds both 'ABCD' and 'AB', and the
// point must take the 'ABCD' entry. KLMN01000001 has no tab_rule row, so it keeps its id but has
// an empty label, no source and an empty article.
TEST_F(PaperExportReaderTest, ReadsPointsFromK3OnlyWhenK3HoldsOne) {
    const auto paper = read();
    // K3 empty: no points part, even though K4 names one.
    EXPECT_FALSE(paper.questions[1].hasPoints);
    const auto& points = paper.questions[2].points;
    ASSERT_TRUE(paper.questions[2].hasPoints);
    ASSERT_EQ(points.size(), 2u); // K3 and K5; the empty K4 is skipped
    EXPECT_EQ(points[0].id, "ABCD01000001");
    EXPECT_EQ(points[0].label, "第12条");
    EXPECT_EQ(points[0].sourceName, "建设工程质量管理条例");
    EXPECT_EQ(points[0].article, textBlob("条文"));
    EXPECT_EQ(points[1].id, "KLMN01000001"); // neither article nor source
    EXPECT_EQ(points[1].label, "");
    EXPECT_FALSE(points[1].sourceName.has_value());
    EXPECT_TRUE(points[1].article.empty());
}

// A question type with no row in the type table is left out of types instead of getting a default
// entry.
TEST_F(PaperExportReaderTest, AMissingTypeTableRowLeavesTheTypeOut) {
    db().exec("delete from tab_tx1 where A1 = 61");
    EXPECT_FALSE(read().types.contains(61));
}

// tab_answ exists but is not a paper table, while tab_exam9 does not exist. Both are refused with
// DbError.
TEST_F(PaperExportReaderTest, RefusesNamesThatAreNotPaperTables) {
    store::PaperExportReader reader(*module);
    EXPECT_THROW(reader.read("tab_answ", 1), store::DbError);
    EXPECT_THROW(reader.read("tab_exam9", 1), store::DbError); // no such table
}

// Plays the bank paper end to end. The group member's stem comes before its number. Q...01 gets no
// explanation heading because its blob was empty. Q...02's K3 point gives source, label and
// article, and the K5 point with no rule gives a bare "；".
TEST_F(PaperExportReaderTest, PlaysTheBankPaperInOrder) {
    exporting::RecordingSink sink;
    const auto paper = read();
    exporting::PaperSequence(paper, sink).play();
    const std::vector<std::string> expected = {"text:2026年05月20日试卷[3]",
                                               "paragraph",
                                               "paragraph",
                                               "paragraph",
                                               "text:一、单选题[共50题，每题1分，总计50分]",
                                               "paragraph",
                                               "paste:材料",
                                               "paragraph",
                                               "text:1、",
                                               "paragraph",
                                               "text:2、",
                                               "paste:好",
                                               "paragraph",
                                               "text:二、多选题[共30题，每题2分，总计60分]",
                                               "paragraph",
                                               "text:3、",
                                               "paste:题",
                                               "paragraph",
                                               "page break",
                                               "text:答案：",
                                               "paragraph",
                                               "paragraph",
                                               "paragraph",
                                               "text:第1题",
                                               "paragraph",
                                               "text:试题答案：A",
                                               "paragraph",
                                               "text:第2题",
                                               "paragraph",
                                               "text:试题答案：B",
                                               "paragraph",
                                               "text:第3题",
                                               "paragraph",
                                               "text:试题答案：ACD",
                                               "paragraph",
                                               "text:试题解析：",
                                               "paragraph",
                                               "paste:解析",
                                               "paragraph",
                                               "text:考点：",
                                               "paragraph",
                                               "text:建设工程质量管理条例 第12条；",
                                               "paragraph",
                                               "paste:条文",
                                               "paragraph",
                                               "text:；",
                                               "paragraph",
                                               "paragraph"};
    EXPECT_EQ(sink.steps(), expected);
}

} // namespace
