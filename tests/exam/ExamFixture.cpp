#include "ExamFixture.h"

#include "question/AnswerCodec.h"

#include <cstdio>

namespace tessaro::exam {

void ExamFixture::SetUp() {
    BankFixture::SetUp();
    db().exec(R"(
        insert into tab_kmmc (C1, C1_1, C2, bh) values
          ('3', '第三科', 'Subject three', 1), ('30', '第一篇', 'Part', 2),
          ('3001', '第一章', 'Chapter group', 3), ('300101', '第一节', 'Chapter', 4),
          ('300102', '第二节', 'Chapter', 5),
          ('4', '第四科', 'Subject four', 6), ('40', '第一篇', 'Part', 7),
          ('4001', '第一章', 'Chapter group', 8), ('400101', '第一节', 'Chapter', 9),
          ('xx', 'xx', 'hidden', 10);
        insert into tab_fgmc (id, n, bh) values ('AB', 'Top A', 1), ('ABCDEF', 'Section A1', 2);
        insert into tab_rule (ftid, id, sn) values ('ABCDEF0001', 'ABCDEF', '1');
        insert into tab_tx1 (A1, B1, B2, B3, time) values
          (61, '单选', 50, 1, 1.0), (66, '多选', 30, 2, 1.5), (71, '简答', 0, 10, 8.0);
        insert into tab_tx2 (A1, B1, B2, B3, time) values
          (71, '简答', 6, 10, 8.0), (61, '单选', 0, 1, 1.0), (66, '多选', 0, 2, 1.5);
        insert into tab_sj (sjbs, cpbs) values ('', 'TEST');
    )");
    setPlan(60, 9000);
}

std::vector<std::string> ExamFixture::addPool(const std::string& prefix, int type, int count,
                                              const std::string& chapter) {
    std::vector<std::string> ids;
    for (int i = 1; i <= count; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "%s%04d", prefix.c_str(), i);
        addQuestion(id, type == 71 ? "1" : "A", chapter, type, {"ABCDEF0001"});
        ids.push_back(id);
    }
    return ids;
}

void ExamFixture::addFullKind1Bank() {
    addPool("S", 61, 51, "300101");
    addPool("M", 66, 31, "300102");
}

void ExamFixture::setPlan(int leastMark, int examTime) {
    db().exec("delete from tab_plan");
    db().prepare("insert into tab_plan (PlanMark, PlanAmount, PlanTime, ExamDate, LeastMark, "
                 "ExamTime) values (0, 60, 90, '2026-10-16', ?, ?)")
        .bind(1, leastMark)
        .bind(2, examTime)
        .run();
}

void ExamFixture::openNewPaper(ExamSession& session) {
    PaperGenerator generator(*module);
    const PaperResult result = generator.CreatePaper(1);
    ASSERT_TRUE(result.ok()) << result.error;
    paper = result.paper;
    session.OpenPaper(paper.table, paper.title, PaperMode::New, 0, "0:00:00");
    ASSERT_TRUE(session.LoadPaper()) << session.loadError();
    session.start();
}

void ExamFixture::answer(ExamSession& session, int question, const std::string& text) {
    session.select(question);
    const auto& row = session.row(question);
    session.setPageState(question::RestoreAnswer(session.page(), row.A2_1, text));
}

void ExamFixture::answerFirst(ExamSession& session, int n, int wrong) {
    for (int q = 1; q <= n; ++q)
        answer(session, q, q <= wrong ? "B" : session.row(q).A2);
}

} // namespace tessaro::exam
