// The store classes on their own: what each writes and reads, beyond the routines of the data
// module that delegate to them.
#include "BankFixture.h"
#include "store/PaperStore.h"
#include "store/PlanSettingsStore.h"
#include "store/QuestionStore.h"
#include "store/Schema.h"
#include "store/StudyLogStore.h"
#include "store/SyllabusStore.h"

namespace tessaro::testing {
namespace {

class StoreClasses : public BankFixture {
protected:
    /// A question's answer columns, note and time-out mark in one line.
    std::string state(const std::string& id) {
        return textAt("select coalesce(E2_1,'-')||'|'||coalesce(E2,'-')||'|'||coalesce(E1,'-')||"
                      "'|'||E3||'|'||E4||'|'||F1||'|'||coalesce(A14,'-')||'|'||"
                      "coalesce(csbs,'-') from tab_answ where A1 = '" +
                      id + "'");
    }
};

TEST_F(StoreClasses, QuestionWritesTouchTheirColumnsOnly) {
    addSampleTree();
    addQuestion("Q1", "A", "100101", 61);
    addQuestion("Q2", "B", "100101", 61);
    store::QuestionStore questions(*module);
    questions.storeAnswer("Q1", {"C", "C", "2026-05-20", 1, -3});
    EXPECT_EQ(state("Q1"), "C|C|2026-05-20|1|-3|0|-|-");
    questions.saveNote("Q1", "note");
    questions.markTimeUp("Q1");
    EXPECT_EQ(state("Q1"), "C|C|2026-05-20|1|-3|0|note|Y");
    questions.clearRunAnswer("Q1");
    EXPECT_EQ(state("Q1"), "|C|2026-05-20|1|-3|0|note|Y");
    questions.setVoided("Q1", true);
    EXPECT_EQ(state("Q1"), "|zero|2026-05-20|1|-3|1|note|Y");
    questions.setVoided("Q1", false);
    EXPECT_EQ(state("Q1"), "|zero|2026-05-20|1|-3|0|note|Y");
    questions.storeAnswer("Q2", {"B", "B", "2026-05-20", 1, 0});
    questions.clearRunAnswers();
    EXPECT_EQ(intAt("select count(*) from tab_answ where E2_1 <> ''"), 0);
    EXPECT_EQ(textAt("select E2 from tab_answ where A1 = 'Q2'"), "B");
}

TEST_F(StoreClasses, ChapterListsBindTheChapterAndReadEveryRow) {
    addSampleTree();
    addQuestion("Q1", "A", "100101", 61);
    addQuestion("Q2", "A", "200101", 61);
    addQuestion("Q3", "A", "100101", 66);
    store::QuestionStore questions(*module);
    std::vector<std::string> ids;
    questions.readList(store::QuestionStore::chapterList(store::ChapterList::New, "10"),
                       [&](const store::Statement& row) { ids.push_back(row.text(0)); });
    EXPECT_EQ(ids, (std::vector<std::string>{"Q1", "Q3"}));
    ids.clear();
    questions.readList(store::QuestionStore::chapterList(store::ChapterList::New, "10' or '1'='1"),
                       [&](const store::Statement& row) { ids.push_back(row.text(0)); });
    EXPECT_TRUE(ids.empty()) << "the code is a value, never SQL";
}

TEST_F(StoreClasses, TypeTablesInCodeOrderAndInTableOrder) {
    db().exec("insert into tab_tx3 (A1, B1, B2, B3, time) values (66, '多选', 1, 2, 1.5), "
              "(61, '单选', 1, 1, 1)");
    store::PlanSettingsStore settings(*module);
    const auto byCode = settings.typesByCode(3);
    const auto inTable = settings.typesInTableOrder(3);
    ASSERT_EQ(byCode.size(), 2u);
    ASSERT_EQ(inTable.size(), 2u);
    EXPECT_EQ(byCode[0].code, 61);
    EXPECT_EQ(byCode[0].name, "单选");
    EXPECT_EQ(inTable[0].code, 66);
    EXPECT_DOUBLE_EQ(inTable[0].minutes, 1.5);
}

TEST_F(StoreClasses, PlanRowIsOptional) {
    store::PlanSettingsStore settings(*module);
    db().exec("delete from tab_plan");
    EXPECT_FALSE(settings.studyPlan());
    EXPECT_FALSE(settings.examDate());
    db().exec("insert into tab_plan (PlanMark, PlanAmount, PlanTime, ExamDate) "
              "values (1, 50, 90, '2026-10-24')");
    const auto plan = settings.studyPlan();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->planMark, 1);
    EXPECT_EQ(plan->planAmount, 50);
    EXPECT_EQ(plan->planTime, 90);
    EXPECT_EQ(settings.examDate(), "2026-10-24");
}

TEST_F(StoreClasses, StudyTimeCountsOnADayWithoutAnswers) {
    store::StudyLogStore log(*module);
    log.addStudyTime("2026-05-20", 0);
    EXPECT_FALSE(log.day("2026-05-20")) << "no time, no row";
    log.addStudyTime("2026-05-20", 65);
    auto day = log.day("2026-05-20");
    ASSERT_TRUE(day) << "reading without answering is study time too";
    EXPECT_EQ(day->answers, 0);
    EXPECT_EQ(day->studyTime, "00:01:05");
    log.logAnswer("2026-05-20", true, true, 1);
    log.addStudyTime("2026-05-20", 60);
    day = log.day("2026-05-20");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->answers, 1);
    EXPECT_EQ(day->studyTime, "00:02:05");
    EXPECT_EQ(textAt("select A3||'/'||B1||'/'||B2||'/'||A4 from tab_rz"), "1/1/1/0.00");
}

TEST_F(StoreClasses, SyllabusHidesThePlaceholderRowAndKeepsTheTreeOrder) {
    addSampleTree();
    db().exec("update tab_kmmc set jx = x'7b5c727466317d' where C1 = '1001'");
    store::SyllabusStore syllabus(*module);
    const auto rows = syllabus.chapters();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front().C1, "1");
    EXPECT_EQ(rows.back().C1, "200101");
    EXPECT_EQ(rows.back().level(), 6);
    EXPECT_TRUE(syllabus.guidance("1001"));
    EXPECT_FALSE(syllabus.guidance("100101"));
    EXPECT_FALSE(syllabus.heading("9"));
    const auto names = syllabus.subjectNames();
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(names.at(2), "Subject two");
}

/// Every copied column with its storage type, as "type:value" joined by "|".
std::string typedRow(const std::string& from, const std::string& id) {
    std::string columns;
    for (const char* column : {"a1", "a2", "a2_1", "k3", "k4", "k5", "k12", "a10", "a13", "a14",
                               "e1", "e2", "e2_1", "e3", "e4", "jx", "csbs", "f1"})
        columns += std::string(columns.empty() ? "" : "||'|'||") + "typeof(" + column +
                   ")||':'||quote(" + column + ")";
    return "select " + columns + " from " + from + " where a1 = '" + id + "'";
}

TEST_F(StoreClasses, PapersCopyBankQuestionsValueForValue) {
    addSampleTree();
    addQuestion("Q1", "AC", "100101", 66, {"P1", "P2"});
    addQuestion("Q2", "B", "100101", 61);
    addQuestion("Q3", "A", "100101", 61);
    db().exec("update tab_answ set A14 = 'note', E1 = '2026-05-19', E2 = 'b', E2_1 = 'B', E3 = 2, "
              "E4 = -1, csbs = 'Y', K12 = NULL where A1 = 'Q1';"
              "update tab_exer set jx = NULL where A1 = 'Q2';"
              "delete from tab_exer where A1 = 'Q3'");
    store::schema::createPaperTable(db(), "tab_exam1");
    store::PaperStore(*module).insertQuestions("tab_exam1", {"Q1", "Q2", "Q3", "Q1"});
    EXPECT_EQ(intAt("select count(*) from tab_exam1"), 2) << "once each, none without content";
    for (const char* id : {"Q1", "Q2"})
        EXPECT_EQ(textAt(typedRow("tab_exam1", id)),
                  textAt(typedRow("tab_answ a join tab_exer b using (A1)", id)))
            << id;
}

TEST_F(StoreClasses, PaperScoreAddsTheMarksOfRightAnswersByType) {
    db().exec("insert into tab_tx1 (A1, B1, B2, B3) values (61, 'single', 10, 1), "
              "(66, 'multiple', 10, 2)");
    store::schema::createPaperTable(db(), "tab_exam1");
    db().exec("insert into tab_exam1 (A1, A2, A13, E2_1) values "
              "('Q1', 'A', 61, 'a'), ('Q2', 'A', 61, 'B'), ('Q3', 'AC', 66, 'AC'),"
              "('Q4', 'AC', 66, ''), ('Q5', 'A', 99, 'A'), ('Q6', 'BD', 66, 'bd')");
    EXPECT_EQ(store::PaperStore(*module).score("tab_exam1", 1), 5.0)
        << "Q1 (case-blind), Q3 and Q6; the type 99 has no marks";
    EXPECT_EQ(store::PaperStore(*module).score("tab_exam1", 2), 0.0) << "kind 2 lists no types";
}

} // namespace
} // namespace tessaro::testing
