// Update files whose stamps and table names are right but whose contents are not: each is
// refused whole before anything is merged, with the first reason and its row, and the bank is
// left byte for byte as it was. Learner fields in a file are never merged.
#include "PageDamage.h"
#include "UpgradeFiles.h"
#include "store/Backups.h"
#include "store/DataModule.h"
#include "upgrade/BankUpgrader.h"

#include <chrono>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tessaro::upgrade {
namespace {

using store::Database;
using namespace test;

class HostileUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        m_bank = m_dir.path() / "bank" / "bank.sqlite";
        copyFile(demoBank(), m_bank);
        m_file = m_dir.path() / "update.sqlite";
        copyFile(exampleUpdate(), m_file);
    }

    void spoil(const std::string& sql) {
        Database db(m_file.string(), Database::Mode::ReadWrite);
        db.exec(sql);
    }

    UpgradeOutcome apply() {
        store::DataModule module(m_bank);
        EXPECT_TRUE(module.Connected()) << module.connectError();
        BankUpgrader upgrader(module.db());
        const UpgradeOutcome outcome = upgrader.ApplyUpgrade(m_file.string());
        m_error = upgrader.lastError();
        return outcome;
    }

    TempDir m_dir;
    fs::path m_bank, m_file;
    std::string m_error;
};

struct Hostile {
    const char* name;
    std::string sql;    ///< turns the example update into the hostile file
    std::string reason; ///< a piece of the reason the refusal gives
};

void PrintTo(const Hostile& hostile, std::ostream* os) {
    *os << hostile.name;
}

class HostileFile : public HostileUpdate, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileFile, IsRefusedWholeAndTheBankIsAsItWas) {
    spoil(GetParam().sql);
    const std::string bankBefore = readBytes(m_bank);
    const std::string fileBefore = readBytes(m_file);
    const UpgradeOutcome outcome = apply();
    EXPECT_EQ(outcome, UpgradeOutcome::Refused) << m_error;
    EXPECT_NE(m_error.find(GetParam().reason), std::string::npos) << m_error;
    EXPECT_TRUE(readBytes(m_bank) == bankBefore);
    EXPECT_TRUE(readBytes(m_file) == fileBefore);
    // Refused before the snapshot: nothing was written beside the bank either.
    EXPECT_TRUE(store::backups::list(store::backups::folderFor(m_bank.parent_path())).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Upgrade, HostileFile,
    ::testing::Values(
        Hostile{"TextThatIsNotRtf",
                "update tab_exer set A15 = cast('plain words' as blob) where A1 = 'U5202010002'",
                "tab_exer [U5202010002]"},
        Hostile{"ExplanationThatIsNotRtf",
                "update tab_exer set jx = x'00ff00ff' where A1 = 'U5202010001'",
                "tab_exer [U5202010001]"},
        Hostile{"NullQuestionId", "update tab_answ set A1 = NULL where A1 = 'U5202010003'",
                "tab_answ"},
        Hostile{"NullContentId", "update tab_exer set A1 = NULL where A1 = 'U5202010003'",
                "tab_exer"},
        Hostile{"BlobQuestionId",
                "update tab_answ set A1 = x'5535' where A1 = 'U5202010003';"
                "update tab_exer set A1 = x'5535' where A1 = 'U5202010003'",
                "tab_answ [blob]"},
        Hostile{"ChapterThatDoesNotExist",
                "update tab_answ set A10 = '529999' where A1 = 'U5202010001'",
                "tab_answ [U5202010001]"},
        Hostile{"PointThatDoesNotExist",
                "update tab_answ set K4 = '020199999' where A1 = 'U5202010001'",
                "tab_answ [U5202010001]"},
        Hostile{"PointAfterAGap",
                "update tab_answ set K3 = NULL, K4 = '020106001' where A1 = 'U5202010001'",
                "tab_answ [U5202010001]"},
        Hostile{"UnknownQuestionType", "update tab_answ set A13 = 5 where A1 = 'U5202010001'",
                "tab_answ [U5202010001]"},
        Hostile{"ChoiceWithSevenOptions", "update tab_answ set A2_1 = 7 where A1 = 'U5202010001'",
                "tab_answ [U5202010001]"},
        Hostile{"EmptyKey", "update tab_answ set A2 = '' where A1 = 'U5202010001'",
                "tab_answ [U5202010001]"},
        Hostile{"QuestionWithoutContent", "delete from tab_exer where A1 = 'U5202010003'",
                "tab_answ [U5202010003]"},
        Hostile{"ContentWithoutQuestion",
                "insert into tab_exer (A1, A15) values ('U5202010009', x'7B5C727466317D')",
                "tab_exer [U5202010009]"},
        Hostile{"LearnerQuestionId",
                "update tab_answ set A1 = 'US5202010003' where A1 = 'U5202010003';"
                "update tab_exer set A1 = 'US5202010003' where A1 = 'U5202010003'",
                "tab_answ [US5202010003]"},
        Hostile{"QuestionIdTooLong",
                "update tab_answ set A1 = 'U52020100030000000000000' where A1 = 'U5202010003';"
                "update tab_exer set A1 = 'U52020100030000000000000' where A1 = 'U5202010003'",
                "tab_answ [U52020100030000000000000]"},
        Hostile{"HugeChapterCode",
                "insert into tab_kmmc (C1, C2, bh) values (printf('5%.*c', 200000, '1'), 'x', 1)",
                "tab_kmmc"},
        Hostile{"HugeChapterCodeOfAQuestion",
                "update tab_answ set A10 = printf('5%.*c', 200000, '2') "
                "where A1 = 'U5202010001'",
                "tab_answ [U5202010001]"},
        Hostile{"ChapterWithoutParent",
                "insert into tab_kmmc (C1, C2, bh) values ('5999', '无上级', 1)",
                "tab_kmmc [5999]"},
        Hostile{"ChapterNameTooLong",
                "update tab_kmmc set C2 = printf('%.*c', 5000, 'x') where C1 = '5202'",
                "tab_kmmc [5202]"},
        Hostile{"PointWithoutEntry",
                "update tab_rule set id = '020199', ftid = '020199001' where ftid = '020106001';"
                "update tab_answ set K3 = '020199001' where K3 = '020106001'",
                "tab_rule [020199001]"},
        Hostile{"EntryWithoutTop", "insert into tab_fgmc (id, n, bh) values ('990101', 'x', 1)",
                "tab_fgmc [990101]"},
        Hostile{"ArticleThatIsNotRtf",
                "update tab_rule set n = cast('plain' as blob) where ftid = '020106001'",
                "tab_rule [020106001]"},
        Hostile{"ViewInPlaceOfATable",
                "alter table tab_rule rename to rules; create view tab_rule as select * from rules",
                "update files do not hold"},
        Hostile{"ViewThatRecursesForever",
                "alter table tab_rule rename to rules; create view tab_rule as "
                "with recursive r(n) as (select 1 union all select n + 1 from r) "
                "select rules.* from rules, r",
                "update files do not hold"},
        Hostile{"Trigger",
                "create trigger t after insert on tab_sj begin delete from tab_answ; end",
                "trigger"},
        Hostile{"VirtualTable", "create virtual table extra using fts5(body)", "extra"},
        Hostile{"GeneratedColumn", "alter table tab_fgmc add column g text as (n || n)",
                "tab_fgmc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileUpdate, DamagedIndexPagesAreRefused) {
    {
        Database db(m_file.string(), Database::Mode::ReadWrite);
        // Enough questions for the index of tab_answ to take pages of its own.
        db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                "insert into tab_answ (A1, A2, A2_1, A10, A13, F1, K3) "
                "select printf('U520201%04d', 100 + i), 'A', 2, '520201', 61, 0, '020106001' "
                "from n;"
                "insert into tab_exer (A1, A15) select A1, x'7B5C727466317D' from tab_answ "
                "where A1 not in (select A1 from tab_exer)");
    }
    testing::spoilRootPage(m_file, "ix_answ_a10");
    const std::string bankBefore = readBytes(m_bank);
    EXPECT_EQ(apply(), UpgradeOutcome::Refused) << m_error;
    EXPECT_TRUE(readBytes(m_bank) == bankBefore);
}

TEST_F(HostileUpdate, LearnerFieldsAreTakenFromTheBanksDefaults) {
    spoil("update tab_answ set E1 = '2026-01-01', E2 = 'B', E2_1 = 'B', E3 = 9, E4 = -3, "
          "F1 = 1, A14 = 'a note', csbs = 'Y', ecount = 4;"
          "update tab_kmmc set C4 = 3, D1 = 7, D2 = 2, C6 = '71.43';"
          "update tab_rule set q1 = 2, q2 = 5, q4 = 1;"
          "update tab_fgmc set q1 = 2, q2 = 5, q4 = 1");
    ASSERT_EQ(apply(), UpgradeOutcome::Upgraded) << m_error;
    Database db(m_bank.string(), Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalarInt("select count(*) from tab_answ where A1 like 'U520201%' and "
                           "(E3 <> 0 or E4 <> 0 or F1 <> 0 or E1 is not null or E2 is not null "
                           "or E2_1 is not null or A14 is not null or csbs is not null "
                           "or ecount <> 0)"),
              0);
    EXPECT_EQ(db.scalarInt("select count(*) from tab_kmmc where C1 in ('5202', '520201') and "
                           "(C4 <> 0 or D1 <> 0 or D2 <> 0 or C6 <> '0')"),
              0);
    EXPECT_EQ(bankProblems(m_bank), "");
}

TEST_F(HostileUpdate, TheFirstReasonNamesItsRow) {
    spoil("update tab_answ set A10 = '529999' where A1 = 'U5202010002';"
          "update tab_answ set A10 = '529998' where A1 = 'U5202010003'");
    EXPECT_EQ(apply(), UpgradeOutcome::Refused);
    EXPECT_NE(m_error.find("tab_answ [U5202010002]"), std::string::npos) << m_error;
    EXPECT_EQ(m_error.find("U5202010003"), std::string::npos) << m_error;
}

} // namespace
} // namespace tessaro::upgrade
