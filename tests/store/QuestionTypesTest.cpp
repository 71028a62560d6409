#include "store/QuestionTypes.h"

#include <gtest/gtest.h>
#include <set>

namespace tessaro::store {
namespace {

struct TypeCase {
    int code;
    int page;
    bool selfAssessed;
    bool choice;
    AnswerLine exportLine;
};

class QuestionTypesTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(QuestionTypesTest, PageSelfAssessmentAndOptions) {
    const TypeCase& c = GetParam();
    EXPECT_EQ(TypePage(c.code), c.page);
    EXPECT_EQ(isSelfAssessed(c.code), c.selfAssessed);
    EXPECT_EQ(isChoiceType(c.code), c.choice);
    EXPECT_EQ(questionType(c.code).exportLine, c.exportLine);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, QuestionTypesTest,
    // Every type without a page of its own is graded by the learner on the 会/不会 page, so no
    // question ever shows a page it cannot be answered on.
    ::testing::Values(TypeCase{61, kSingle, false, true, AnswerLine::Letters},
                      TypeCase{66, kMultiple, false, true, AnswerLine::Letters},
                      TypeCase{71, kSelfAssessed, true, false, AnswerLine::None},
                      TypeCase{72, kSelfAssessed, true, false, AnswerLine::None},
                      TypeCase{73, kSelfAssessed, true, false, AnswerLine::None},
                      TypeCase{74, kSelfAssessed, true, false, AnswerLine::None},
                      TypeCase{11, kSelfAssessed, true, false, AnswerLine::None},
                      TypeCase{14, kSelfAssessed, true, false, AnswerLine::None},
                      TypeCase{64, kSelfAssessed, true, false, AnswerLine::None},
                      TypeCase{70, kSelfAssessed, true, false, AnswerLine::None},
                      TypeCase{31, kTrueFalse, false, false, AnswerLine::TrueFalse},
                      TypeCase{21, kFillIn, false, false, AnswerLine::Letters},
                      TypeCase{75, kSelfAssessed, true, false, AnswerLine::None},
                      TypeCase{0, kSelfAssessed, true, false, AnswerLine::None}));

TEST(QuestionTypesList, CodesAreDistinctAndPagesExist) {
    std::set<int> codes;
    for (const QuestionType& type : kQuestionTypes) {
        EXPECT_TRUE(codes.insert(type.code).second) << type.code;
        EXPECT_TRUE(type.page >= 0 && type.page < kPageCount);
        EXPECT_EQ(type.learnerGrades, type.page == kSelfAssessed) << type.code;
        EXPECT_EQ(type.learnerGrades, type.keys == KeyForm::Grade) << type.code;
        EXPECT_FALSE(type.name.empty());
    }
}

} // namespace
} // namespace tessaro::store
