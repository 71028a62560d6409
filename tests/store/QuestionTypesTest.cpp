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
};

class QuestionTypesTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(QuestionTypesTest, PageSelfAssessmentAndOptions) {
    const TypeCase& c = GetParam();
    EXPECT_EQ(TypePage(c.code), c.page);
    EXPECT_EQ(isSelfAssessed(c.code), c.selfAssessed);
    EXPECT_EQ(isChoiceType(c.code), c.choice);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, QuestionTypesTest,
    ::testing::Values(TypeCase{61, kSingle, false, true}, TypeCase{66, kMultiple, false, true},
                      TypeCase{71, kSelfAssessed, true, false},
                      TypeCase{72, kSelfAssessed, true, false},
                      TypeCase{73, kSelfAssessed, true, false},
                      TypeCase{74, kSelfAssessed, true, false}, TypeCase{70, kNoPage, false, false},
                      TypeCase{31, kTrueFalse, false, false}, TypeCase{21, kFillIn, false, false},
                      TypeCase{75, kNoPage, false, false}, TypeCase{0, kNoPage, false, false}));

TEST(QuestionTypesList, CodesAreDistinctAndPagesExist) {
    std::set<int> codes;
    for (const QuestionType& type : kQuestionTypes) {
        EXPECT_TRUE(codes.insert(type.code).second) << type.code;
        EXPECT_TRUE(type.page == kNoPage || (type.page >= 0 && type.page < kPageCount));
        EXPECT_EQ(type.selfAssessed, type.page == kSelfAssessed) << type.code;
        EXPECT_FALSE(type.name.empty());
    }
}

} // namespace
} // namespace tessaro::store
