#include "QuestionStore.h"

#include "ChapterPrefix.h"
#include "DataModule.h"
#include "JetSql.h"

#include <algorithm>

namespace tessaro::store {

std::optional<QuestionStore::Text> QuestionStore::questionText(std::string_view id) {
    Statement& st = m_module.cached("select A15, jx from tab_exer where a1 = ?");
    st.bind(1, id);
    std::optional<Text> found;
    if (st.step()) {
        found.emplace();
        found->text = st.blob(0);
        if (!st.isNull(1))
            found->explanation = st.blob(1);
    }
    st.reset();
    return found;
}

std::optional<Blob> QuestionStore::groupStem(std::string_view groupId) {
    Statement& st = m_module.cached("select A15 from tab_title where A1=:A1");
    st.bind(1, groupId);
    std::optional<Blob> stem;
    if (st.step())
        stem = st.blob(0);
    st.reset();
    return stem;
}

namespace {

std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

QuestionListQuery QuestionStore::chapterList(ChapterList list, const std::string& chapterCode) {
    const std::string head = std::string("select ") + kQuestionColumns + " from tab_answ where " +
                             chapterPrefix("A10", "?1", "?2") + " ";
    std::string sql;
    switch (list) {
    case ChapterList::New:
        sql = head + "and (E2 = '' or E2 is null)  and (f1<>1)  order by a13,a10,xx,a1";
        break;
    case ChapterList::NewInChapterOrder:
        sql = head + "and (E2 = '' or E2 is null)  and (f1<>1)  order by a13,a10,xx";
        break;
    case ChapterList::Wrong:
        sql = head + "and (E4 < 0)  and (f1<>1) order by a13,e3,e4,e1,xx,a1";
        break;
    case ChapterList::Review:
        // Answered questions only: E2 must hold an answer (or "zero" for a voided one).
        sql = head + "and (E2 <> '' and E2 is not null) order by a13,e3,e4,e1,xx,a1";
        break;
    }
    return {sql, {std::to_string(characterCount(chapterCode)), chapterCode}};
}

QuestionListQuery QuestionStore::pointList(const std::string& pointId) {
    // One equality per column, so that each column's index serves its part.
    std::string where;
    for (int k = 3; k <= 12; ++k)
        where += (k == 3 ? "k" : " or k") + std::to_string(k) + " = ?1";
    return {std::string("select ") + kQuestionColumns + " from tab_answ where " + where +
                " order by a1",
            {pointId}};
}

std::optional<QuestionPoints> QuestionStore::questionPoints(const std::string& questionId) {
    auto st =
        m_module.db().prepare("select k3,k4,k5,k6,k7,k8,k9,k10,k11,k12 from tab_answ where a1 = ?");
    st.bind(1, questionId);
    if (!st.step())
        return std::nullopt;
    QuestionPoints points;
    for (int i = 0; i < 10; ++i)
        points[i] = st.optionalText(i);
    return points;
}

void QuestionStore::readList(const QuestionListQuery& query,
                             const std::function<void(const Statement&)>& readRow) {
    auto list = m_module.db().prepare(jet::translate(query.sql));
    for (std::size_t i = 0; i < query.params.size(); ++i)
        list.bind(static_cast<int>(i) + 1, query.params[i]);
    while (list.step())
        readRow(list);
}

void QuestionStore::clearRunAnswers() {
    // Only rows holding an answer need clearing (NULL means "not answered" just as '' does);
    // the index of answered rows finds them without visiting the others.
    m_module.db().exec("Update tab_answ set E2_1= '' where E2_1 > ''");
}

void QuestionStore::storeAnswer(std::string_view id, const History& history) {
    m_module
        .cached("update tab_answ set E2_1 = ?1, E2 = ?2, E1 = ?3, E3 = ?4, E4 = ?5 where A1 = ?6")
        .bind(1, history.E2_1)
        .bind(2, history.E2)
        .bind(3, history.E1)
        .bind(4, history.E3)
        .bind(5, history.E4)
        .bind(6, id)
        .run();
}

void QuestionStore::clearRunAnswer(std::string_view id) {
    m_module.cached("update tab_answ set E2_1 = '' where A1 = ?").bind(1, id).run();
}

void QuestionStore::setVoided(std::string_view id, bool voided) {
    if (voided)
        m_module.cached("update tab_answ set F1 = 1, E2 = 'zero' where A1 = ?").bind(1, id).run();
    else
        m_module.cached("update tab_answ set F1 = 0 where A1 = ?").bind(1, id).run();
}

void QuestionStore::saveNote(std::string_view id, std::string_view note) {
    m_module.cached("update tab_answ set A14 = ? where A1 = ?").bind(1, note).bind(2, id).run();
}

void QuestionStore::markTimeUp(std::string_view id) {
    m_module.cached("update tab_answ set csbs = 'Y' where A1 = ?").bind(1, id).run();
}

} // namespace tessaro::store
