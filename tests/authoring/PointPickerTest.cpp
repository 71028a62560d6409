#include "authoring/PointPicker.h"

#include "AuthoringFixture.h"

namespace tessaro::testing {
namespace {

using authoring::PickerMode;
using authoring::PointList;
using authoring::PointPicker;
using Confirm = PointPicker::Confirm;

class PointPickerTest : public AuthoringFixture {
protected:
    void SetUp() override {
        AuthoringFixture::SetUp();
        // A section with nine points, to check more than seven at once.
        db().exec("insert into tab_fgmc (id, n, bh) values ('KLMNOQ', 'Section K2', 6)");
        for (int i = 1; i <= 9; ++i)
            db().exec("insert into tab_rule (ftid, id, sn) values ('KLMNOQ000" + std::to_string(i) +
                      "', 'KLMNOQ', '第" + std::to_string(i) + "条  ')");
    }

    int entryIndex(const std::string& id) {
        for (int i = 0; i < static_cast<int>(picker->entries().size()); ++i)
            if (picker->entries()[i].id == id)
                return i;
        return -1;
    }

    void open(const PointList& list, PickerMode mode = PickerMode::Entry) {
        store = std::make_unique<store::PointCatalogueStore>(*module);
        picker = std::make_unique<PointPicker>(*store, mode, list.ftids(),
                                               static_cast<int>(list.size()));
        picker->show();
    }

    PointList attached(int count) {
        PointList list;
        for (int i = 1; i <= count; ++i)
            list.append("KLMNOQ000" + std::to_string(i), "line");
        return list;
    }

    std::unique_ptr<store::PointCatalogueStore> store;
    std::unique_ptr<PointPicker> picker;
};

TEST_F(PointPickerTest, OffersTopEntriesAndSectionsInCatalogueOrder) {
    open({});
    std::vector<std::string> ids;
    for (const auto& entry : picker->entries())
        ids.push_back(entry.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"AB", "ABCDEF", "ABCDEG", "KL", "KLMNOP", "KLMNOQ"}));
    EXPECT_EQ(picker->entryIndex(), 0);
    EXPECT_EQ(picker->confirm(), Confirm::NothingChecked);
    EXPECT_EQ(picker->refusal(Confirm::NothingChecked), "请选择对应考点，退出请按关闭按钮！");
}

struct LimitCase {
    int attached;
    int newlyChecked;
    Confirm expected;
};

class PickerLimitTest : public PointPickerTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PickerLimitTest, TenPerQuestionCountingThoseAttached) {
    // The attached points lie in another section, so the pre-check shows none of them here.
    PointList list;
    for (int i = 0; i < GetParam().attached; ++i)
        list.append("P" + std::to_string(i), "line");
    open(list);
    picker->chooseEntry(entryIndex("KLMNOQ"));
    for (int i = 0; i < GetParam().newlyChecked; ++i)
        picker->setChecked(i, true);
    EXPECT_EQ(picker->confirm(), GetParam().expected);
    if (GetParam().expected == Confirm::TooMany) {
        EXPECT_EQ(picker->refusal(Confirm::TooMany), "对应考点最多不能超过10条，已有考点" +
                                                         std::to_string(GetParam().attached) +
                                                         "条！");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PickerLimitTest,
    ::testing::Values(LimitCase{3, 7, Confirm::Accepted}, LimitCase{3, 8, Confirm::TooMany},
                      LimitCase{0, 9, Confirm::Accepted}, LimitCase{7, 3, Confirm::Accepted},
                      LimitCase{7, 4, Confirm::TooMany}, LimitCase{9, 1, Confirm::Accepted},
                      LimitCase{10, 1, Confirm::TooMany}));

TEST_F(PointPickerTest, PreCheckShowsAttachedPointsOnlyAfterAChoice) {
    const PointList list = attached(2);
    open(list);
    picker->chooseEntry(entryIndex("KLMNOQ"));
    ASSERT_EQ(picker->articles().size(), 9u);
    EXPECT_TRUE(picker->articles()[0].shown);
    EXPECT_TRUE(picker->articles()[1].shown);
    EXPECT_FALSE(picker->articles()[0].picked);
    EXPECT_EQ(picker->articles()[0].sn, "第1条");
    // Pre-checked points are not added again: 2 attached + 4 new make 6.
    for (int i = 2; i < 6; ++i)
        picker->setChecked(i, true);
    EXPECT_EQ(picker->checkedCount(), 6);
    EXPECT_EQ(picker->addedCount(), 4);
    EXPECT_EQ(picker->confirm(), Confirm::Accepted);
}

TEST_F(PointPickerTest, PointsAlreadyAttachedDoNotCountAgainstTheLimit) {
    // Four points of the section attached, three more elsewhere: three new ones make ten.
    PointList list = attached(4);
    for (int i = 0; i < 3; ++i)
        list.append("P" + std::to_string(i), "line");
    open(list);
    picker->chooseEntry(entryIndex("KLMNOQ"));
    picker->setChecked(4, true);
    EXPECT_EQ(picker->confirm(), Confirm::Accepted) << "a fifth point of the same section";
    picker->setChecked(0, false); // unticking an attached one adds nothing
    picker->setChecked(0, true);
    picker->setChecked(5, true);
    picker->setChecked(6, true);
    EXPECT_EQ(picker->addedCount(), 3);
    EXPECT_EQ(picker->confirm(), Confirm::Accepted);
    picker->setChecked(7, true);
    EXPECT_EQ(picker->confirm(), Confirm::TooMany);
    EXPECT_EQ(picker->refusal(Confirm::TooMany), "对应考点最多不能超过10条，已有考点7条！");
}

TEST_F(PointPickerTest, FirstEntryShownOnOpeningIsNotPreChecked) {
    db().exec("insert into tab_rule (ftid, id, sn) values ('AB0000000001', 'AB', '总则')");
    PointList list;
    list.append("AB0000000001", "line");
    open(list);
    ASSERT_EQ(picker->entries()[0].id, "AB");
    ASSERT_EQ(picker->articles().size(), 1u);
    EXPECT_FALSE(picker->articles()[0].shown);
    picker->chooseEntry(entryIndex("KL"));
    picker->chooseEntry(0);
    EXPECT_TRUE(picker->articles()[0].shown);
    open(list, PickerMode::None);
    picker->chooseEntry(0);
    EXPECT_FALSE(picker->articles()[0].shown);
}

TEST_F(PointPickerTest, MergeSkipsAttachedPointsAndKeepsListOrder) {
    PointList list = attached(1);
    open(list);
    picker->chooseEntry(entryIndex("KLMNOQ"));
    picker->setChecked(0, true); // already attached
    picker->setChecked(4, true);
    picker->setChecked(2, true);
    ASSERT_EQ(picker->confirm(), Confirm::Accepted);
    picker->mergeInto(list);
    EXPECT_EQ(list.ftids(), (std::vector<std::string>{"KLMNOQ0001", "KLMNOQ0003", "KLMNOQ0005"}));
    EXPECT_EQ(list.lines()[1], "Section K2[第3条]");
}

TEST_F(PointPickerTest, ChecksAreLostWhenAnotherEntryIsChosen) {
    PointList list;
    open(list);
    picker->chooseEntry(entryIndex("KLMNOQ"));
    picker->setChecked(0, true);
    picker->chooseEntry(entryIndex("ABCDEF"));
    picker->chooseEntry(entryIndex("KLMNOQ"));
    EXPECT_EQ(picker->checkedCount(), 0);
    picker->mergeInto(list);
    EXPECT_TRUE(list.empty());
}

TEST(PointListTest, RemovesFromBothListsAndKnowsWhenFull) {
    PointList list;
    for (int i = 0; i < 10; ++i)
        list.append("F" + std::to_string(i), "L" + std::to_string(i));
    EXPECT_TRUE(list.full());
    list.remove(3);
    list.remove(42);
    EXPECT_FALSE(list.full());
    EXPECT_EQ(list.ftids()[3], "F4");
    EXPECT_EQ(list.lines()[3], "L4");
    EXPECT_FALSE(list.contains("F3"));
}

} // namespace
} // namespace tessaro::testing
