// Every write of an indexed text leaves the index equal to a fresh build, in the write's own
// transaction; a write that goes around the index is reported by the check.
#include "SearchTestBank.h"
#include "store/BankUpgrade.h"
#include "store/QuestionStore.h"
#include "store/QuestionWriter.h"
#include "store/Schema.h"
#include "store/SearchIndex.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

using store::SearchIndex;

bool finds(SearchIndex& index, const std::string& words, const std::string& id) {
    const auto results = index.search(words);
    return std::any_of(results.questions.begin(), results.questions.end(),
                       [&](const auto& hit) { return hit.id == id; }) ||
           std::any_of(results.articles.begin(), results.articles.end(),
                       [&](const auto& hit) { return hit.ftid == id; });
}

class SearchWrites;

struct WriteCase {
    const char* name;
    std::function<void(SearchWrites&)> write;
    std::string foundWords, foundId; ///< found after the write
    std::string goneWords, goneId;   ///< no longer found there after the write
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class SearchWrites : public SearchBank, public ::testing::WithParamInterface<WriteCase> {
public:
    store::DataModule& dataModule() { return *module; }
    store::Database& bank() { return db(); }
    std::filesystem::path updateFile() { return dir / "update.sqlite"; }
};

void enterQuestion(SearchWrites& t) {
    store::NewQuestion q;
    q.id = "US0001";
    q.answer = "A";
    q.optionCount = 4;
    q.chapter = "100101";
    q.type = 61;
    q.points = {"ABCDEF0002"};
    q.content = rtfOf("新录入的题目：股权转让协议的效力");
    q.explanation = rtfOf("自行添加的解析");
    store::QuestionWriter(t.dataModule()).insertQuestion(q);
}

void editQuestion(SearchWrites& t) {
    store::QuestionWriter writer(t.dataModule());
    auto q = writer.loadQuestion("Q1");
    ASSERT_TRUE(q);
    q->content = rtfOf("修改后的题目：清算组的职权");
    q->explanation.reset();
    writer.saveEdit(*q);
}

void editStem(SearchWrites& t) {
    store::QuestionWriter writer(t.dataModule());
    auto q = writer.loadQuestion("G000000000000001-2");
    ASSERT_TRUE(q);
    q->stem = rtfOf("新的案例材料：合伙企业的入伙");
    writer.saveEdit(*q);
}

void writeNote(SearchWrites& t) {
    store::QuestionStore(t.dataModule()).saveNote("Q3", "笔记里写着抵押登记");
}

void clearNote(SearchWrites& t) {
    store::QuestionStore(t.dataModule()).saveNote("Q2", "");
}

void upgrade(SearchWrites& t) {
    {
        store::Database update(t.updateFile().string(), store::Database::Mode::ReadWriteCreate);
        store::schema::createUpdateFile(update);
        update.exec("insert into tab_sj (sjbs, cpbs) values ('UPD1', 'P');"
                    "insert into tab_answ (A1, A2, A2_1, A10, A13, F1, A14) "
                    "values ('U1', 'A', 4, '100101', 61, 0, '升级题的笔记：重整计划');");
        update.prepare("insert into tab_exer (A1, A15, jx) values ('U1', ?, ?)")
            .bind(1, rtfOf("升级带来的新题：破产管理人的职责"))
            .bind(2, rtfOf(""))
            .run();
        update
            .prepare("insert into tab_rule (ftid, id, sn, n) "
                     "values ('ABCDEF0009', 'ABCDEF', '9', ?)")
            .bind(1, rtfOf("升级条文：破产重整的申请"))
            .run();
    }
    store::BankUpgrade merge(t.bank());
    ASSERT_TRUE(merge.open(t.updateFile())) << merge.lastError();
    ASSERT_TRUE(merge.merge(merge.identity())) << merge.lastError();
}

TEST_P(SearchWrites, IndexEqualsFreshBuildAfterTheWrite) {
    SearchIndex index(db());
    index.build();
    GetParam().write(*this);
    EXPECT_EQ(index.differences(), std::vector<std::string>{});
    EXPECT_TRUE(finds(index, GetParam().foundWords, GetParam().foundId));
    if (!GetParam().goneWords.empty())
        EXPECT_FALSE(finds(index, GetParam().goneWords, GetParam().goneId));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SearchWrites,
    ::testing::Values(
        WriteCase{"Entry", enterQuestion, "股权转让", "US0001", "", ""},
        WriteCase{"EntryExplanation", enterQuestion, "添加的解析", "US0001", "", ""},
        WriteCase{"Edit", editQuestion, "清算组", "Q1", "三十日", "Q1"},
        WriteCase{"EditDropsExplanation", editQuestion, "清算组的", "Q1", "Deadline", "Q1"},
        WriteCase{"EditStem", editStem, "合伙企业", "G000000000000001-1", "增加注册资本",
                  "G000000000000001-1"},
        WriteCase{"Note", writeNote, "抵押登记", "Q3", "", ""},
        WriteCase{"NoteCleared", clearNote, "股东", "G000000000000001-1", "混淆", "Q2"},
        WriteCase{"UpgradeQuestion", upgrade, "破产管理人", "U1", "", ""},
        // A note is the learner's own: an update file's note is never merged, so never indexed.
        WriteCase{"UpgradeTakesNoNote", upgrade, "破产管理人", "U1", "重整计划", "U1"},
        WriteCase{"UpgradeArticle", upgrade, "破产重整", "ABCDEF0009", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SearchWrites, BankWithoutIndexStaysWithoutOne) {
    GetParam().write(*this);
    EXPECT_FALSE(SearchIndex(db()).exists());
}

class SearchCheck : public SearchBank {};

TEST_F(SearchCheck, WritesAroundTheIndexAreReported) {
    SearchIndex index(db());
    index.build();
    setTexts("Q2", "绕过索引写入的题目", "");
    setNote("Q3", "绕过索引的笔记");
    const auto found = index.differences();
    EXPECT_EQ(found.size(), 2u); // Q2's text changed, Q3's note is new
    index.questionChanged("Q2");
    index.noteChanged("Q3");
    EXPECT_TRUE(index.differences().empty());
}

TEST_F(SearchCheck, AnIndexOutOfStepWithItsTextsIsReported) {
    SearchIndex index(db());
    index.build();
    // Removes Q1's text from the full-text index alone, behind the texts' back.
    db().exec("insert into search_text (search_text, rowid, body) select 'delete', id, body "
              "from search_doc where kind = 1 and ref = 'Q1'");
    const auto found = index.differences();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found.front().find("does not match"), std::string::npos);
}

TEST_F(SearchCheck, FailedWriteLeavesTheIndexAsItWas) {
    SearchIndex index(db());
    index.build();
    store::EditableQuestion missing;
    missing.id = "NOPE";
    missing.content = rtfOf("不存在的题目");
    EXPECT_THROW(store::QuestionWriter(*module).saveEdit(missing), store::DbError);
    EXPECT_TRUE(index.differences().empty());
    EXPECT_FALSE(finds(index, "不存在的题目", "NOPE"));
}

} // namespace
} // namespace tessaro::testing
