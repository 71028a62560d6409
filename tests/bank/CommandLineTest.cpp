// The tessaro-bank program: exit status and messages a publisher sees.
#include "BankTestSupport.h"
#include "PageDamage.h"
#include "SnapshotFiles.h"
#include "store/DataModule.h"
#include "store/SearchIndex.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaro::bank {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string output;
};

std::string quoted(const std::string& arg) {
    return "'" + arg + "'";
}

ToolRun run(const std::vector<std::string>& args) {
    std::string command = quoted(TESSARO_BANK_TOOL);
    for (const auto& arg : args)
        command += " " + quoted(arg);
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ToolRun result{-1, {}};
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(CommandLineTest, ImportsWithRefusalsByLineDryRunAndExports) {
    test::TempDir dir;
    const fs::path source = dir.write("bank.yaml", test::minimalSource());
    const std::string bank = dir.file("b.sqlite").string();
    ASSERT_EQ(run({"build", source.string(), bank}).status, 0);
    const fs::path gift = dir.write("q.gift", "好题{T}\n\n坏题{~甲 ~乙}\n\n另一道{=甲 ~乙}\n");
    const fs::path empty = dir.write("none.gift", "坏题{~甲 ~乙}\n");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {{"import", gift.string(), "--bank", bank, "--dry-run"},
         0,
         "3: 单选题没有标出正确答案\n可以导入 2 道题（试运行，未写入）\n"},
        {{"import", empty.string(), "--bank", bank, "--dry-run"},
         1,
         "1: 单选题没有标出正确答案\n可以导入 0 道题（试运行，未写入）\n"},
        {{"import", gift.string(), "--bank", bank, "--chapter", "100101"},
         0,
         "3: 单选题没有标出正确答案\n导入 2 道题\n"},
        {{"import", gift.string(), "--bank", bank, "--chapter", "100101"},
         1,
         "3: 单选题没有标出正确答案\n跳过 2 道与章节中已有题目相同的题\n没有可以导入的试题\n"
         "导入 0 道题\n"},
        {{"check", bank}, 0, ""},
        {{"export", "--bank", bank, "--own", "--to", dir.file("own.gift").string()},
         0,
         "导出 2 道题到 " + dir.file("own.gift").string() + "\n"},
        {{"export", "--bank", bank, "--wrong", "--to", dir.file("wrong.docx").string()},
         1,
         "没有符合条件的题目\n"},
    };
    for (const Case& c : cases) {
        const ToolRun result = run(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[0] << " " << result.output;
        EXPECT_EQ(result.output, c.output) << c.args[0];
    }
}

TEST(CommandLineTest, BuildsChecksDumpsAndRebuilds) {
    test::TempDir dir;
    const fs::path source = dir.write("bank.yaml", test::minimalSource());
    const std::string bank = dir.file("b.sqlite").string();
    EXPECT_EQ(run({"build", source.string(), bank}).status, 0);
    const ToolRun check = run({"check", bank});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "");
    EXPECT_EQ(run({"dump", bank, dir.file("d.yaml").string()}).status, 0);
    EXPECT_EQ(run({"build", dir.file("d.yaml").string(), dir.file("c.sqlite").string()}).status, 0);
    const fs::path update = dir.write("update.yaml", R"(format: 1
product: {id: TEST-PRODUCT, release: TEST-2}
subjects:
  - {code: "3", name: 新科目, children: [{code: "30", name: 新部分, children: [{code: "3001", name: 新节,
      children: [{code: "300101", name: 新章, questions: [{type: 71, text: 新题}]}]}]}]}
)");
    EXPECT_EQ(run({"update", update.string(), dir.file("u.sqlite").string()}).status, 0);
    // Grouped questions cannot travel in an update.
    EXPECT_EQ(run({"update", source.string(), dir.file("v.sqlite").string()}).status, 1);
}

TEST(CommandLineTest, CheckListsProblemsAndFails) {
    test::TempDir dir;
    const std::string bank = dir.file("b.sqlite").string();
    ASSERT_EQ(run({"build", dir.write("bank.yaml", test::minimalSource()).string(), bank}).status,
              0);
    {
        store::Database db(bank, store::Database::Mode::ReadWrite);
        db.exec("update tab_kmmc set C3 = 0 where C1 = '100102'; delete from tab_title");
    }
    const ToolRun check = run({"check", bank});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.output.find("tab_kmmc [100102]: C3 is 0 but 1"), std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find("tab_answ [G100101000000001-01]"), std::string::npos)
        << check.output;
    EXPECT_NE(check.output.find("problem(s)"), std::string::npos);
}

TEST(CommandLineTest, ReportsABadSourceByFileAndLine) {
    test::TempDir dir;
    std::string source = test::minimalSource();
    source.replace(source.find("answer: ACD"), 11, "answer: ACE");
    const fs::path file = dir.write("bank.yaml", source);
    const ToolRun build = run({"build", file.string(), dir.file("b.sqlite").string()});
    EXPECT_EQ(build.status, 1);
    EXPECT_EQ(build.output.rfind(file.string() + ":", 0), 0u) << build.output;
    EXPECT_FALSE(fs::exists(dir.file("b.sqlite")));
}

TEST(CommandLineTest, GeneratesAndRejectsBadUsage) {
    test::TempDir dir;
    const std::string bank = dir.file("g.sqlite").string();
    EXPECT_EQ(
        run({"generate", bank, "--questions", "500", "--chapters", "100", "--points", "50"}).status,
        0);
    EXPECT_EQ(run({"check", bank}).status, 0);
    EXPECT_EQ(run({"generate", bank, "--questions", "many"}).status, 2);
    EXPECT_EQ(run({"frobnicate"}).status, 2);
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("tessaro-bank check BANK"), std::string::npos);
    EXPECT_EQ(run({"check"}).status, 2);
    EXPECT_EQ(run({"check", dir.file("missing.sqlite").string()}).status, 1);
}

TEST(CommandLineTest, EveryCommandAnswersHelpAndWritesNothing) {
    test::TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    for (const char* command :
         {"build", "update", "dump", "check", "generate", "backup", "restore", "upgrade"}) {
        const ToolRun help = run({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_NE(help.output.find("usage:"), std::string::npos) << command;
    }
    EXPECT_EQ(run({"generate", "out.sqlite", "--questions", "10", "--colour", "red"}).status, 2);
    EXPECT_EQ(run({"check", "--verbose"}).status, 2);
    EXPECT_EQ(run({"generate", "-q", "10"}).status, 2);
    EXPECT_TRUE(fs::is_empty(dir.path())) << "a refused or help call wrote a file";
    fs::current_path(before);
}

TEST(CommandLineTest, BackupAndRestoreABank) {
    test::TempDir dir;
    const std::string bank = dir.file("b.sqlite").string();
    ASSERT_EQ(run({"build", dir.write("bank.yaml", test::minimalSource()).string(), bank}).status,
              0);
    const ToolRun backup = run({"backup", bank, dir.file("snapshots").string()});
    ASSERT_EQ(backup.status, 0) << backup.output;
    const std::string snapshot = backup.output.substr(0, backup.output.find('\n'));
    ASSERT_TRUE(fs::exists(snapshot)) << snapshot;
    {
        store::Database db(bank, store::Database::Mode::ReadWrite);
        db.exec("delete from tab_plan");
    }
    const ToolRun restore = run({"restore", snapshot, bank});
    EXPECT_EQ(restore.status, 0) << restore.output;
    EXPECT_EQ(run({"check", bank}).status, 0);
    EXPECT_EQ(run({"restore", dir.write("junk.sqlite", "not a bank").string(), bank}).status, 1);
    EXPECT_EQ(run({"check", bank}).status, 0) << "a refused restore changed the bank";
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The text after "kept as " on a line of the output, up to the line's end.
std::string keptPath(const std::string& output) {
    const std::string marker = "kept as ";
    const auto at = output.find(marker);
    if (at == std::string::npos)
        return {};
    const auto begin = at + marker.size();
    return output.substr(begin, output.find('\n', begin) - begin);
}

TEST(CommandLineTest, RestoreRefusesADamagedSnapshotAndKeepsTheBankItReplaces) {
    test::TempDir dir;
    const std::string bank = dir.file("b.sqlite").string();
    ASSERT_EQ(run({"build", dir.write("bank.yaml", test::minimalSource()).string(), bank}).status,
              0);
    const ToolRun backup = run({"backup", bank, dir.file("snapshots").string()});
    ASSERT_EQ(backup.status, 0) << backup.output;
    const std::string snapshot = backup.output.substr(0, backup.output.find('\n'));
    const fs::path damaged = dir.file("damaged.sqlite");
    fs::copy_file(snapshot, damaged);
    testing::spoilSnapshot(damaged, "tab_exer");
    {
        store::Database db(bank, store::Database::Mode::ReadWrite);
        db.exec("update tab_plan set PlanMark = 77");
    }
    const std::string before = bytesOf(bank);
    const ToolRun refused = run({"restore", damaged.string(), bank});
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("damaged"), std::string::npos) << refused.output;
    EXPECT_TRUE(bytesOf(bank) == before) << "a damaged snapshot was put over the bank";

    const ToolRun restored = run({"restore", snapshot, bank});
    ASSERT_EQ(restored.status, 0) << restored.output;
    const std::string kept = keptPath(restored.output);
    ASSERT_FALSE(kept.empty()) << restored.output;
    ASSERT_TRUE(fs::exists(kept)) << kept;
    store::Database old(kept, store::Database::Mode::ReadOnly);
    EXPECT_EQ(old.scalarInt("select PlanMark from tab_plan"), 77);
    EXPECT_EQ(run({"check", bank}).status, 0);
}

/// Leaves a hot journal beside a bank, as a program killed in the middle of a write in the
/// rollback-journal mode does (the first opening of a bank, or a migration).
void leaveHotJournal(const std::string& bank) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store::Database db(bank, store::Database::Mode::ReadWrite);
        db.exec("pragma journal_mode = delete; pragma cache_size = 2; begin;"
                "update tab_exer set jx = zeroblob(60000);");
        _exit(0); // killed before the commit: the changed pages are in the file
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GT(fs::file_size(bank + "-journal"), 0u);
}

TEST(CommandLineTest, CheckBackupAndDumpRecoverAHotJournalFirst) {
    test::TempDir dir;
    const std::string bank = dir.file("b.sqlite").string();
    ASSERT_EQ(run({"build", dir.write("bank.yaml", test::minimalSource()).string(), bank}).status,
              0);
    const std::string sound = bytesOf(bank);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", bank},
          std::vector<std::string>{"backup", bank, dir.file("snapshots").string()},
          std::vector<std::string>{"dump", bank, dir.file("d.yaml").string()}}) {
        leaveHotJournal(bank);
        const ToolRun result = run(args);
        EXPECT_EQ(result.status, 0) << args[0] << ": " << result.output;
        EXPECT_FALSE(fs::exists(bank + "-journal")) << args[0];
        EXPECT_TRUE(bytesOf(bank) == sound) << args[0] << " left the interrupted write in place";
    }
}

TEST(CommandLineTest, CheckFindsAMissingOrDamagedSearchIndex) {
    test::TempDir dir;
    const std::string bank = dir.file("b.sqlite").string();
    ASSERT_EQ(run({"build", dir.write("bank.yaml", test::minimalSource()).string(), bank}).status,
              0);
    const fs::path damaged = dir.file("damaged.sqlite");
    {
        store::Database db(bank, store::Database::Mode::ReadWrite);
        store::SearchIndex(db).build();
    }
    fs::copy_file(bank, damaged);
    EXPECT_EQ(run({"check", bank}).status, 0);
    {
        store::Database db(bank, store::Database::Mode::ReadWrite);
        db.exec("drop table search_text");
    }
    const ToolRun missing = run({"check", bank});
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("search_text"), std::string::npos) << missing.output;
    {
        store::Database db(damaged.string(), store::Database::Mode::ReadWrite);
        db.exec("delete from search_text_data where id > 10");
    }
    const ToolRun spoilt = run({"check", damaged.string()});
    EXPECT_EQ(spoilt.status, 1) << spoilt.output;
    EXPECT_NE(spoilt.output.find("search index"), std::string::npos) << spoilt.output;
}

TEST(CommandLineTest, UpgradeMergesAsTheWindowDoesAndRefusesWithItsReason) {
    test::TempDir dir;
    const std::string bank = dir.file("bank/bank.sqlite").string();
    const std::string update = dir.file("update.sqlite").string();
    const std::string hostile = dir.file("hostile.sqlite").string();
    fs::create_directories(dir.file("bank"));
    ASSERT_EQ(run({"build", test::demoSource().string(), bank}).status, 0);
    ASSERT_EQ(
        run({"update",
             (test::demoSource().parent_path().parent_path() / "examples" / "update.yaml").string(),
             update})
            .status,
        0);
    // Opened once as the program opens it, so that only a merge changes its bytes.
    ASSERT_TRUE(store::DataModule(bank).Connected());
    fs::copy_file(update, hostile);
    store::Database(hostile, store::Database::Mode::ReadWrite)
        .exec("update tab_exer set A15 = cast('plain words' as blob) where A1 = 'U5202010002'");
    const std::string before = bytesOf(bank);
    const ToolRun refused = run({"upgrade", hostile, bank});
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("升级文件有误，没有升级"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("表 tab_exer，行 U5202010002，列 A15"), std::string::npos)
        << refused.output;
    EXPECT_TRUE(bytesOf(bank) == before) << "a refused upgrade changed the bank";

    const ToolRun upgraded = run({"upgrade", update, bank});
    EXPECT_EQ(upgraded.status, 0) << upgraded.output;
    EXPECT_NE(upgraded.output.find("升级成功！"), std::string::npos) << upgraded.output;
    EXPECT_FALSE(fs::is_empty(dir.file("bank/backups"))) << "no snapshot before the merge";
    const ToolRun check = run({"check", bank});
    EXPECT_EQ(check.status, 0) << check.output;
    const ToolRun again = run({"upgrade", update, bank});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("您已升级过了！"), std::string::npos) << again.output;
}

} // namespace
} // namespace tessaro::bank
