#include "authoring/NewQuestionId.h"

#include "AuthoringFixture.h"
#include "store/QuestionWriter.h"

namespace tessaro::testing {
namespace {

using authoring::NewQuestionId;
using authoring::paddedNumber;

struct NumberCase {
    int highest; ///< number of the learner question already stored, 0 for none
    std::string expected;
};

class NewQuestionIdTest : public AuthoringFixture,
                          public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NewQuestionIdTest, FollowsTheHighestNumber) {
    if (GetParam().highest > 0)
        addQuestion(authoring::learnerQuestionId("100101", 61, 4, GetParam().highest), "A",
                    "100101", 61);
    store::QuestionWriter writer(*module);
    const auto id = NewQuestionId(writer, "100101", 66, 4);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, "US100101664" + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NewQuestionIdTest,
                         ::testing::Values(NumberCase{0, "00001"}, NumberCase{998, "00999"},
                                           NumberCase{999, "1000"}, NumberCase{9998, "9999"}));

TEST_F(AuthoringFixture, TheTenThousandthQuestionIsRefused) {
    addQuestion("US10010161" + paddedNumber(9999), "A", "100101", 61);
    store::QuestionWriter writer(*module);
    EXPECT_FALSE(NewQuestionId(writer, "100101", 61, 4));
}

TEST_F(AuthoringFixture, IdsNotEndingInDigitsArePassedOver) {
    addQuestion("US100101614" + paddedNumber(12), "A", "100101", 61);
    addQuestion("USER-NOTE-ABCD", "A", "100101", 61);
    store::QuestionWriter writer(*module);
    EXPECT_EQ(NewQuestionId(writer, "100101", 61, 4).value_or(""),
              "US100101614" + paddedNumber(13));
}

TEST_F(AuthoringFixture, ATakenIdIsNeverGivenAgain) {
    // A lower-case learner id with a higher number is passed over by "U" but taken all the same.
    addQuestion("US100101614" + paddedNumber(3), "A", "100101", 61);
    addQuestion("us100101614" + paddedNumber(4), "A", "100101", 61);
    store::QuestionWriter writer(*module);
    const auto id = NewQuestionId(writer, "100101", 61, 4);
    ASSERT_TRUE(id);
    EXPECT_FALSE(writer.questionExists(*id));
    EXPECT_EQ(*id, "US100101614" + paddedNumber(5));
}

TEST(PaddedNumber, LastFourCharactersReadBackAsTheNumber) {
    for (int n : {1, 7, 42, 123, 999, 1000, 4321, 9999}) {
        const std::string padded = paddedNumber(n);
        EXPECT_EQ(std::stoi(padded.substr(padded.size() - 4)), n);
        EXPECT_EQ(padded.size(), n < 1000 ? 5u : 4u);
    }
}

} // namespace
} // namespace tessaro::testing
