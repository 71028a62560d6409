#include "AnswerRecorder.h"

#include "store/Clock.h"

namespace tessaro::practice {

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
    flags.wrongNow = answer == row.A2 ? 1 : 2;
    flags.previouslyWrong = row.E2.value_or("") == row.A2 && !row.neverAnswered() ? 1 : 2;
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
        m_module.cached("update tab_answ set E2_1 = '' where A1 = ?").bind(1, row.A1).run();
        tx.commit();
        row.E2_1.clear();
        return;
    }
    QuestionRow updated = row;
    if (answer != row.E2_1) {
        applyHistory(updated, answer == row.A2);
        CountAnswer(row, answer);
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
    store::Statement& read =
        m_module.cached(std::string("select ") + kQuestionColumns + " from tab_answ where A1 = ?");
    read.bind(1, id);
    if (!read.step())
        return false;
    QuestionRow bank = readQuestionRow(read);
    read.reset();
    applyHistory(bank, answer == bank.A2);
    storeAnswer(bank, answer);
    return true;
}

void AnswerRecorder::storeAnswer(QuestionRow& row, const std::string& answer) {
    row.E2_1 = answer;
    row.E2 = answer;
    row.E1 = store::today();
    m_module
        .cached("update tab_answ set E2_1 = ?1, E2 = ?2, E1 = ?3, E3 = ?4, E4 = ?5 where A1 = ?6")
        .bind(1, row.E2_1)
        .bind(2, *row.E2)
        .bind(3, *row.E1)
        .bind(4, row.E3)
        .bind(5, row.E4)
        .bind(6, row.A1)
        .run();
}

void AnswerRecorder::setVoided(QuestionRow& row, bool voided) {
    store::Transaction tx(m_module.db());
    if (voided)
        m_module.cached("update tab_answ set F1 = 1, E2 = 'zero' where A1 = ?")
            .bind(1, row.A1)
            .run();
    else
        m_module.cached("update tab_answ set F1 = 0 where A1 = ?").bind(1, row.A1).run();
    tx.commit();
    row.F1 = voided ? 1 : 0;
    if (voided)
        row.E2 = "zero";
}

} // namespace tessaro::practice
