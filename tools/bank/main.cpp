// tessaro-bank: builds, checks and dumps question banks and update files from their sources.
#include "BankBuilder.h"
#include "BankChecker.h"
#include "BankDumper.h"
#include "ImportCommands.h"
#include "ReviewLogCsv.h"
#include "SourceError.h"
#include "SourceReader.h"
#include "SourceWriter.h"
#include "SyntheticBank.h"
#include "store/Backups.h"
#include "store/BankLocation.h"
#include "store/BankRecovery.h"
#include "store/DataModule.h"
#include "store/Database.h"
#include "upgrade/BankUpgrader.h"
#include "upgrade/UpgradeReport.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

using namespace tessaro;
namespace fs = std::filesystem;

constexpr std::string_view kUsage = R"(usage:
  tessaro-bank build SOURCE OUT     build a question bank from a source file
  tessaro-bank update SOURCE OUT    build an update file from a source file
  tessaro-bank dump BANK OUT        write a bank back as a source file
  tessaro-bank check BANK           list every problem in a bank
  tessaro-bank generate OUT [--questions N] [--chapters N] [--points N] [--seed N]
                                    build a synthetic bank of that size
  tessaro-bank backup [BANK [OUT]]  take a consistent snapshot of a bank, also one in use
                                    (default: the learner's bank, into its backups folder)
  tessaro-bank restore BACKUP [BANK]
                                    replace a bank (default: the learner's) with a snapshot
                                    that passes every check; the bank it replaces is kept
  tessaro-bank upgrade UPDATE [BANK]
                                    merge an update file into a bank (default: the
                                    learner's) as the program's upgrade window does
  tessaro-bank revlog BANK [OUT]    write the review log as CSV (default: to the terminal)
  tessaro-bank fsrs fit CSV         fit the 21 memory-model parameters to a review log
  tessaro-bank fsrs replay CSV [--params P1,...,P21] [--retention R] [--max-interval N]
                                    the memory state after every review of a review log
  tessaro-bank import FILE --bank BANK [--chapter CODE] [--dry-run] [--add-duplicates]
                                    add the questions of a GIFT, Aiken, Moodle XML, .xlsx or
                                    .csv file as the learner's own; each refused entry is
                                    listed as "LINE: reason"
  tessaro-bank export --bank BANK --to FILE [--wrong | --chapter CODE | --own | --bookmarks]
                                    the wrong-question book (.docx) or questions as the
                                    import template (.csv, .xlsx) or GIFT (.gift, .txt); with
                                    --bookmarks the bookmarked questions
Every command answers --help. check, backup and dump first roll back what an interrupted write
left beside the bank, unless the program has the bank open.
)";

int usage() {
    std::cerr << kUsage;
    return 2;
}

int build(const std::string& source, const std::string& out, bank::BankOutput output) {
    bank::buildBank(bank::readSource(source), out, output);
    return 0;
}

/// Rolls back a journal or folds a log an interrupted write left beside the bank, which a
/// read-only connection cannot do; false, having said why, when that is not possible.
bool settled(const std::string& path) {
    if (const std::string error = store::recovery::settle(path); !error.empty()) {
        std::cerr << "tessaro-bank: " << error << "\n";
        return false;
    }
    return true;
}

int dump(const std::string& path, const std::string& out) {
    if (!settled(path))
        return 1;
    store::Database db(path, store::Database::Mode::ReadOnly);
    bank::writeSource(bank::dumpBank(db), out);
    return 0;
}

int check(const std::string& path) {
    if (!settled(path))
        return 1;
    store::Database db(path, store::Database::Mode::ReadOnly);
    const auto problems = bank::checkBank(db);
    for (const auto& problem : problems)
        std::cout << problem.describe() << "\n";
    if (problems.empty())
        return 0;
    std::cerr << path << ": " << problems.size() << " problem(s)\n";
    return 1;
}

bool number(std::string_view text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

int generate(const std::vector<std::string>& args) {
    bank::SyntheticOptions options;
    for (size_t i = 1; i < args.size(); i += 2) {
        int value = 0;
        if (i + 1 >= args.size() || !number(args[i + 1], value))
            return usage();
        if (args[i] == "--questions")
            options.questions = value;
        else if (args[i] == "--chapters")
            options.chapterRows = value;
        else if (args[i] == "--points")
            options.points = value;
        else if (args[i] == "--seed")
            options.seed = static_cast<std::uint32_t>(value);
        else
            return usage();
    }
    bank::generateSyntheticBank(args[0], options);
    return 0;
}

fs::path learnersBank() {
    return store::location::userBank(store::location::userDataDir());
}

int backup(const std::vector<std::string>& args) {
    const fs::path bank = args.empty() ? learnersBank() : fs::path(args[0]);
    const fs::path folder =
        args.size() > 1 ? fs::path(args[1])
                        : store::backups::folderFor(args.empty() ? store::location::userDataDir()
                                                                 : bank.parent_path());
    if (!settled(bank.string()))
        return 1;
    const auto outcome = store::backups::takeOfFile(bank, folder);
    if (!outcome.error.empty()) {
        std::cerr << "tessaro-bank: " << outcome.error << "\n";
        return 1;
    }
    std::cout << outcome.file.string() << "\n";
    return 0;
}

int restore(const std::vector<std::string>& args) {
    const fs::path bank = args.size() > 1 ? fs::path(args[1]) : learnersBank();
    const auto outcome = store::backups::restore(args[0], bank);
    if (!outcome.error.empty()) {
        std::cerr << "tessaro-bank: " << outcome.error << "\n";
        if (!outcome.kept.empty())
            std::cerr << "the bank as it was is kept as " << outcome.kept.string() << "\n";
        return 1;
    }
    std::cout << "restored " << bank.string() << " from " << args[0] << "\n";
    if (!outcome.kept.empty())
        std::cout << "the bank it replaced is kept as " << outcome.kept.string() << "\n";
    return 0;
}

std::atomic<bool> g_interrupted{false};

extern "C" void onInterrupt(int) {
    g_interrupted = true;
}

/// The upgrade window's merge: the same checks, the same snapshot first, the same messages.
/// Ctrl+C cancels it, leaving the bank as it was.
int upgradeBank(const std::vector<std::string>& args) {
    const fs::path bank = args.size() > 1 ? fs::path(args[1]) : learnersBank();
    store::DataModule module(bank);
    if (!module.Connected()) {
        std::cerr << "tessaro-bank: " << module.connectError() << "\n";
        return 1;
    }
    upgrade::BankUpgrader upgrader(module.db());
    upgrader.stop = &g_interrupted;
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    const upgrade::UpgradeOutcome outcome = upgrader.ApplyUpgrade(args[0]);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const upgrade::UpgradeReport report = upgrade::reportFor(outcome, upgrader.finding());
    const bool upgraded = outcome == upgrade::UpgradeOutcome::Upgraded;
    (upgraded ? std::cout : std::cerr) << report.text << "\n";
    if (!upgrader.lastError().empty())
        std::cerr << "tessaro-bank: " << upgrader.lastError() << "\n";
    return upgraded ? 0 : 1;
}

bool plainArguments(const std::vector<std::string>& args);

int revlog(const std::vector<std::string>& args) {
    store::Database db(args[0], store::Database::Mode::ReadOnly);
    if (args.size() == 1) {
        bank::writeReviewLogCsv(db, std::cout);
        return 0;
    }
    std::ofstream out(args[1], std::ios::binary);
    if (!out) {
        std::cerr << "tessaro-bank: cannot write " << args[1] << "\n";
        return 1;
    }
    bank::writeReviewLogCsv(db, out);
    return out.good() ? 0 : 1;
}

std::vector<bank::CsvReview> readCsv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return bank::readReviewLogCsv(in);
}

int fsrsCommand(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "fit" && plainArguments({args[1]})) {
        bank::printFit(readCsv(args[1]), std::cout);
        return 0;
    }
    if (args.size() < 2 || args[0] != "replay" || !plainArguments({args[1]}))
        return usage();
    store::fsrs::Parameters parameters = store::fsrs::kDefaultParameters;
    double retention = 0.9;
    int maximumInterval = 36500;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return usage();
        const std::string& value = args[i + 1];
        if (args[i] == "--params") {
            const auto parsed = bank::parseParameterList(value);
            if (!parsed) {
                std::cerr << "tessaro-bank: --params needs 21 numbers inside their bounds\n";
                return 2;
            }
            parameters = *parsed;
        } else if (args[i] == "--retention") {
            retention = std::strtod(value.c_str(), nullptr);
            if (!(retention > 0 && retention < 1))
                return usage();
        } else if (args[i] == "--max-interval") {
            if (!number(value, maximumInterval) || maximumInterval < 1)
                return usage();
        } else {
            return usage();
        }
    }
    bank::printReplay(readCsv(args[1]), parameters, retention, maximumInterval, std::cout);
    return 0;
}

bool isHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h" || arg == "help";
}

/// An argument that looks like an option where a file name belongs is refused rather than
/// taken as a file name: "generate --help" must not write a bank called "--help".
bool plainArguments(const std::vector<std::string>& args) {
    return std::none_of(args.begin(), args.end(),
                        [](const std::string& arg) { return arg.starts_with("-"); });
}

int run(const std::string& command, const std::vector<std::string>& args) {
    if ((isHelp(command) && args.empty()) ||
        std::any_of(args.begin(), args.end(), [](const std::string& a) { return isHelp(a); })) {
        std::cout << kUsage;
        return 0;
    }
    if (command == "generate" && !args.empty() && plainArguments({args[0]}))
        return generate(args);
    if (command == "fsrs")
        return fsrsCommand(args);
    if (command == "import")
        return bank::importCommand(args);
    if (command == "export")
        return bank::exportCommand(args);
    if (!plainArguments(args))
        return usage();
    if (command == "build" && args.size() == 2)
        return build(args[0], args[1], bank::BankOutput::Bank);
    if (command == "update" && args.size() == 2)
        return build(args[0], args[1], bank::BankOutput::Update);
    if (command == "dump" && args.size() == 2)
        return dump(args[0], args[1]);
    if (command == "check" && args.size() == 1)
        return check(args[0]);
    if (command == "backup" && args.size() <= 2)
        return backup(args);
    if (command == "restore" && (args.size() == 1 || args.size() == 2))
        return restore(args);
    if (command == "upgrade" && (args.size() == 1 || args.size() == 2))
        return upgradeBank(args);
    if (command == "revlog" && (args.size() == 1 || args.size() == 2))
        return revlog(args);
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    try {
        return run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    } catch (const bank::SourceError& error) {
        std::cerr << error.what() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "tessaro-bank: " << error.what() << "\n";
    }
    return 1;
}
