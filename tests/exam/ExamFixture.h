#pragma once

#include "BankFixture.h"
#include "exam/ExamSession.h"
#include "exam/PaperGenerator.h"

#include <string>
#include <vector>

namespace tessaro::exam {

/// A small bank for mock papers: subject 3 (kinds 1 and 3) and 4 (kind 2) with questions of a
/// type in a chapter, the type tables of kinds 1 and 2, and a plan row.
class ExamFixture : public testing::BankFixture {
protected:
    void SetUp() override;

    /// Adds `count` questions "<prefix>0001".. of a type in a chapter, keyed "A" for choice types.
    std::vector<std::string> addPool(const std::string& prefix, int type, int count,
                                     const std::string& chapter);
    /// Kind 1 drawing 61 × 50 (1 mark) and 66 × 30 (2 marks) from pools of 51 and 31: an
    /// 80-question paper.
    void addFullKind1Bank();
    void setPlan(int leastMark, int examTime);
    /// Creates a kind-1 paper and opens it for answering; the session starts.
    void openNewPaper(ExamSession& session);
    /// Answers question q (on screen afterwards) with the text as the answer page takes it.
    void answer(ExamSession& session, int question, const std::string& text);
    /// Answers the first n questions: right ones with the key, the rest with a wrong letter.
    void answerFirst(ExamSession& session, int n, int wrong = 0);

    NewPaper paper;
};

} // namespace tessaro::exam
