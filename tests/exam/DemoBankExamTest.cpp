// Every paper kind drawn from the shipped demo bank and sat through the exam session; the bank
// checks clean afterwards.
#include "BankChecker.h"
#include "DemoBankFixture.h"
#include "exam/ExamSession.h"
#include "exam/PaperGenerator.h"
#include "question/AnswerRecorder.h"
#include "question/AnswerCodec.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/JetSql.h"
#include "store/PlanSettingsStore.h"
#include "store/QuestionStore.h"
#include "store/QuestionTypes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace tessaro::exam {
namespace {

namespace fs = std::filesystem;

class DemoBankExamTest : public tessaro::testing::DemoBankFixture<::testing::TestWithParam<int>> {
protected:
    store::Database& db() { return module->db(); }
    std::vector<std::string> ids(const std::string& sql, const std::vector<std::string>& params) {
        auto st = db().prepare(sql);
        for (std::size_t i = 0; i < params.size(); ++i)
            st.bind(static_cast<int>(i) + 1, params[i]);
        std::vector<std::string> out;
        while (st.step())
            out.push_back(st.text(0));
        return out;
    }
    /// The questions a draw filters, least-answered first.
    std::vector<std::string> drawPool(const PaperDraw& draw) {
        return ids(
            "select A1 from tab_answ where A13 = ? and A10 like ? and F1 <> 1 "
            "order by E3, A1",
            {std::to_string(draw.typeCode), store::jet::likePattern(draw.chapterPrefix + "*")});
    }
    QuestionRow bankRow(const std::string& id) {
        QuestionRow row;
        store::QuestionStore(*module).readQuestion(
            id, [&](const store::Statement& st) { row = question::readQuestionRow(st); });
        return row;
    }
    std::vector<PaperDraw> activeDraws(int kind) {
        std::vector<PaperDraw> draws;
        for (const auto& type : store::PlanSettingsStore(*module).paperTypes(kind))
            if (type.count > 0)
                for (const PaperDraw& draw : PaperComposition::of(kind).drawsFor(type.code))
                    draws.push_back(draw);
        return draws;
    }

    store::ManualClock clock = store::ManualClock::atLocalDate(2026, 5, 20);
    store::ScopedClock scope{clock};
};

TEST_P(DemoBankExamTest, DrawsTheCompositionAndSitsThePaper) {
    const int kind = GetParam();
    const auto draws = activeDraws(kind);
    ASSERT_FALSE(draws.empty());
    // In every pool one question is practised twice, which makes it the most answered, and,
    // where the pool can spare it, one more is voided; neither may be drawn.
    question::AnswerRecorder recorder(*module);
    std::set<std::string> never;
    for (const PaperDraw& draw : draws) {
        auto pool = drawPool(draw);
        ASSERT_GE(static_cast<int>(pool.size()), draw.count + 1)
            << "the demo bank keeps one question more than a paper draws";
        QuestionRow practised = bankRow(pool[0]);
        recorder.RecordAnswer(practised, practised.A2);
        recorder.RecordAnswer(practised, practised.A2 + "X");
        never.insert(pool[0]);
        if (static_cast<int>(pool.size()) >= draw.count + 2) {
            QuestionRow voided = bankRow(pool[1]);
            recorder.setVoided(voided, true);
            never.insert(pool[1]);
        }
    }
    const auto logged = [&](const char* column) {
        return db()
            .scalarInt(std::string("select ifnull(sum(") + column + "), 0) from tab_rz")
            .value_or(-1);
    };
    const auto answeredInBank = [&] {
        return db().scalarInt("select count(*) from tab_answ where E3 > 0").value_or(-1);
    };
    const auto answersBefore = logged("A2"), wrongBefore = logged("A3");
    const auto answeredBefore = answeredInBank();

    PaperGenerator generator(*module);
    const PaperResult result = generator.CreatePaper(kind);
    ASSERT_TRUE(result.ok()) << result.error;
    const std::string table = result.paper.table;
    {
        auto record = db().prepare("select PaperKind from tab_cj where A1 = ?");
        record.bind(1, table);
        ASSERT_TRUE(record.step());
        EXPECT_EQ(record.integer(0), kind) << "the record knows its kind";
    }
    const auto drawn = ids("select A1 from " + table, {});
    const std::set<std::string> unique(drawn.begin(), drawn.end());
    EXPECT_EQ(unique.size(), drawn.size());
    for (const std::string& id : never)
        EXPECT_FALSE(unique.count(id)) << id;
    for (const PaperDraw& draw : draws) {
        auto st = db().prepare("select count(*) from " + table + " where A13 = ? and A10 like ?");
        st.bind(1, draw.typeCode).bind(2, store::jet::likePattern(draw.chapterPrefix + "*"));
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.integer(0), draw.count)
            << "type " << draw.typeCode << " from " << draw.chapterPrefix;
    }

    ExamSession session(*module, kind);
    session.notify = [](const Notice& n) { ADD_FAILURE() << n.text; };
    session.OpenPaper(table, result.paper.title, PaperMode::New, 0, "0:00:00");
    ASSERT_TRUE(session.LoadPaper()) << session.loadError();
    session.start();
    int answered = 0, wrong = 0;
    for (int q = 1; q <= session.questionCount(); ++q) {
        session.select(q);
        const QuestionRow& row = session.row(q);
        const bool giveWrong = q == 1 && session.page() == store::kSingle;
        session.setPageState(question::RestoreAnswer(
            session.page(), row.A2_1, giveWrong ? (row.A2 == "A" ? "B" : "A") : row.A2));
        ++answered;
        wrong +=
            giveWrong || question::CaptureAnswer(session.page(), session.pageState()) != row.A2;
    }
    clock.advance(std::chrono::minutes(30));
    const HandInStep step = session.handIn();
    if (step.kind == HandInStep::Ask) {
        ASSERT_EQ(session.answerHandIn(1), PaperOutcome::Marked);
        session.start();
        const bool below = session.belowPass();
        EXPECT_EQ(session.closeReview(), below ? PaperOutcome::Discarded : PaperOutcome::Closed);
        EXPECT_EQ(db().hasTable(table), !below);
    } else {
        ADD_FAILURE() << "every question was answered, yet the paper was not asked about";
    }

    EXPECT_EQ(logged("A2") - answersBefore, answered);
    EXPECT_EQ(logged("A3") - wrongBefore, wrong);
    EXPECT_EQ(answeredInBank() - answeredBefore, answered);
    for (const auto& problem : bank::checkBank(db()))
        ADD_FAILURE() << problem.describe();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DemoBankExamTest, ::testing::Values(1, 2, 3, 4, 5));

} // namespace
} // namespace tessaro::exam
