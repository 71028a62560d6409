#include "AnswerRecorder.h"

#include "store/AnswerRule.h"
#include "store/Clock.h"
#include "store/QuestionStore.h"
#include "store/ReviewStore.h"

namespace tessaro::question {

PointLists pointLists(const QuestionRow& row) {
    PointLists lists;
    for (const std::string& point : row.K) {
        if (point.empty())
            break;
        lists.points.push_back(point);
        lists.sections.push_back(point.substr(0, 6));
        lists.tops.push_back(point.substr(0, 2));
    }
    return lists;
}

store::AnswerFlags answerFlags(const QuestionRow& row, const std::string& answer,
                               const std::string& today) {
    store::AnswerFlags flags;
    flags.firstToday = row.E1 == today ? 1 : 2;
    flags.wrongNow = store::isRightAnswer(answer, row.A2) ? 1 : 2;
    flags.previouslyWrong =
        store::isRightAnswer(row.E2.value_or(""), row.A2) && !row.neverAnswered() ? 1 : 2;
    flags.firstEver = row.neverAnswered() ? 2 : 1;
    return flags;
}

namespace {

/// The row after the history rule has counted a changed answer: E4 and E3 move.
void applyHistory(QuestionRow& row, bool right) {
    if (row.neverAnswered())
        row.E4 = right ? 0 : -3;
    else if (!right)
        row.E4 -= 1;
    else if (row.E4 < 0)
        row.E4 += 1;
    row.E3 += 1;
}

} // namespace

void AnswerRecorder::RecordAnswer(QuestionRow& row, const std::string& answer) {
    store::Database& db = m_module.db();
    store::Transaction tx(db);
    if (answer.empty()) {
        store::QuestionStore(m_module).clearRunAnswer(row.A1);
        tx.commit();
        row.E2_1.clear();
        return;
    }
    QuestionRow updated = row;
    if (answer != row.E2_1) {
        applyHistory(updated, store::isRightAnswer(answer, row.A2));
        CountAnswer(row, answer);
        scheduleReview(row.A1, store::isRightAnswer(answer, row.A2));
    }
    storeAnswer(updated, answer);
    tx.commit();
    row = std::move(updated);
}

void AnswerRecorder::CountAnswer(const QuestionRow& row, const std::string& answer) {
    const store::AnswerFlags flags = answerFlags(row, answer, store::today());
    m_module.LogAnswer(flags.firstToday, flags.wrongNow, flags.previouslyWrong);
    m_module.CountChapterAnswer(row.A10, flags.firstEver, flags.wrongNow);
    if (const PointLists lists = pointLists(row); !lists.points.empty())
        m_module.CountPointAnswer(lists.points, lists.sections, lists.tops, flags.firstEver,
                                  flags.wrongNow);
}

bool AnswerRecorder::RecordInBank(const std::string& id, const std::string& answer) {
    std::optional<QuestionRow> bank;
    store::QuestionStore(m_module).readQuestion(
        id, [&](const store::Statement& st) { bank = readQuestionRow(st); });
    if (!bank)
        return false;
    scheduleReview(id, store::isRightAnswer(answer, bank->A2));
    applyHistory(*bank, store::isRightAnswer(answer, bank->A2));
    storeAnswer(*bank, answer);
    return true;
}

void AnswerRecorder::questionShown() {
    m_shown = store::Clock::current().now();
}

void AnswerRecorder::scheduleReview(const std::string& id, bool right) {
    using namespace std::chrono;
    const std::int64_t took =
        m_shown ? duration_cast<milliseconds>(store::Clock::current().now() - *m_shown).count() : 0;
    store::ReviewStore(m_module).record(id, store::gradeOf(right), m_source, took);
}

void AnswerRecorder::storeAnswer(QuestionRow& row, const std::string& answer) {
    row.E2_1 = answer;
    row.E2 = answer;
    row.E1 = store::today();
    store::QuestionStore(m_module).storeAnswer(row.A1,
                                               {row.E2_1, *row.E2, *row.E1, row.E3, row.E4});
}

void AnswerRecorder::setVoided(QuestionRow& row, bool voided) {
    store::Transaction tx(m_module.db());
    store::QuestionStore(m_module).setVoided(row.A1, voided);
    tx.commit();
    row.F1 = voided ? 1 : 0;
    if (voided)
        row.E2 = "zero";
    else if (row.E3 == 0)
        row.E2.reset();
}

} // namespace tessaro::question
