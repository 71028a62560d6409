// The review log in the open CSV form: written from a bank, fitted and replayed by the
// command-line tool.
#include "ReviewLogCsv.h"

#include "BankBuilder.h"
#include "BankTestSupport.h"
#include "SourceReader.h"
#include "store/Database.h"
#include "store/ReviewOptimizer.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace tessaro::bank {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string output;
};

ToolRun run(const std::vector<std::string>& args) {
    std::string command = "'" + std::string(TESSARO_BANK_TOOL) + "'";
    for (const auto& arg : args)
        command += " '" + arg + "'";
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

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

constexpr std::int64_t kDay = 24LL * 3600 * 1000;
/// 2026-05-20 09:00 in Shanghai (UTC+8): 01:00 UTC.
constexpr std::int64_t kStart = 1779238800000LL;

TEST(ReviewLogCsvTest, TheLogIsWrittenInTheFsrsToolsForm) {
    test::TempDir dir;
    const std::string bank = dir.file("b.sqlite").string();
    buildBank(readSource(dir.write("bank.yaml", test::minimalSource())), bank);
    {
        store::Database db(bank, store::Database::Mode::ReadWrite);
        auto st = db.prepare("insert into tab_revlog (qid, ms, day, grade, dur, src) values "
                             "(?1, ?2, '2026-05-20', ?3, ?4, 1)");
        for (const auto& [id, ms, grade, dur] :
             std::vector<std::tuple<std::string, std::int64_t, int, int>>{
                 {"Q2", kStart, 1, 5000},
                 {"Q1", kStart + 1000, 3, 0},
                 {"Q2", kStart + 2000, 3, 7000},
                 {"Q2", kStart + kDay, 3, 4000}}) {
            st.bind(1, id).bind(2, ms).bind(3, grade).bind(4, dur);
            st.run();
        }
    }
    const ToolRun out = run({"revlog", bank});
    ASSERT_EQ(out.status, 0) << out.output;
    // Q1 is card 1, Q2 card 2; state 0 first, 3 after a wrong answer, 2 after a right one.
    EXPECT_EQ(out.output, "card_id,review_time,review_rating,review_state,review_duration\n"
                          "2,1779238800000,1,0,5000\n"
                          "1,1779238801000,3,0,0\n"
                          "2,1779238802000,3,3,7000\n"
                          "2,1779325200000,3,2,4000\n");
    EXPECT_EQ(run({"revlog", bank, dir.file("log.csv").string()}).status, 0);
    std::ifstream file(dir.file("log.csv"));
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), out.output);
}

TEST(ReviewLogCsvTest, ReplayGivesEveryReviewsStateInInputOrder) {
    test::TempDir dir;
    // Card 7: wrong, right the same day, right two days later; card 8 between them.
    const fs::path csv =
        dir.write("log.csv", "card_id,review_time,review_rating,review_state,review_duration\n"
                             "7,1779238800000,1,0,0\n"
                             "8,1779238801000,3,0,0\n"
                             "7,1779238900000,3,1,0\n"
                             "7,1779411600000,3,2,0\n");
    const ToolRun out = run({"fsrs", "replay", csv.string(), "--retention", "0.9"});
    ASSERT_EQ(out.status, 0) << out.output;
    const auto lines = linesOf(out.output);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "card_id,review_time,stability,difficulty,retrievability,interval");
    const store::fsrs::Scheduler model(store::fsrs::kDefaultParameters, 0.9, 36500);
    const store::fsrs::Memory a = model.first(1), b = model.next(a, 0, 3), c = model.next(b, 2, 3),
                              d = model.first(3);
    char expected[200];
    std::snprintf(expected, sizeof expected, "7,1779238800000,%.6f,%.6f,,%d", a.stability,
                  a.difficulty, model.interval(a.stability));
    EXPECT_EQ(lines[1], expected);
    std::snprintf(expected, sizeof expected, "8,1779238801000,%.6f,%.6f,,%d", d.stability,
                  d.difficulty, model.interval(d.stability));
    EXPECT_EQ(lines[2], expected);
    std::snprintf(expected, sizeof expected, "7,1779238900000,%.6f,%.6f,1.000000,%d", b.stability,
                  b.difficulty, model.interval(b.stability));
    EXPECT_EQ(lines[3], expected);
    std::snprintf(expected, sizeof expected, "7,1779411600000,%.6f,%.6f,%.6f,%d", c.stability,
                  c.difficulty, model.recall(2, b.stability), model.interval(c.stability));
    EXPECT_EQ(lines[4], expected);

    // Other parameters and a higher retention change the states and shorten the intervals.
    store::fsrs::Parameters w = store::fsrs::kDefaultParameters;
    w[2] = 5.0;
    std::string list;
    for (double x : w)
        list += (list.empty() ? "" : ",") + std::to_string(x);
    const auto other = linesOf(
        run({"fsrs", "replay", csv.string(), "--params", list, "--retention", "0.97"}).output);
    ASSERT_EQ(other.size(), 5u);
    EXPECT_NE(other[2], lines[2]);
    EXPECT_EQ(other[2].substr(0, 16), "8,1779238801000,");
    EXPECT_TRUE(other[2].starts_with("8,1779238801000,5.000000,"));

    EXPECT_EQ(run({"fsrs", "replay", csv.string(), "--params", "1,2,3"}).status, 2);
    EXPECT_EQ(run({"fsrs", "replay", csv.string(), "--retention", "2"}).status, 2);
    const fs::path bad = dir.write("bad.csv", "card,time\n1,2\n");
    const ToolRun refused = run({"fsrs", "replay", bad.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("card_id, review_time and review_rating"), std::string::npos)
        << refused.output;
    const fs::path badRow = dir.write("row.csv", "card_id,review_time,review_rating\n1,x,3\n");
    EXPECT_NE(run({"fsrs", "fit", badRow.string()}).output.find("line 2"), std::string::npos);
}

TEST(ReviewLogCsvTest, FitPrintsParametersAndBothLosses) {
    test::TempDir dir;
    // A learner following FSRS-6 with a long first stability, answering around the due days.
    store::fsrs::Parameters truth = store::fsrs::kDefaultParameters;
    truth[2] = 6.0;
    const store::fsrs::Scheduler model(truth);
    std::mt19937 random(4);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::string csv = "card_id,review_time,review_rating,review_state,review_duration\n";
    for (int card = 1; card <= 150; ++card) {
        std::int64_t day = card % 30;
        store::fsrs::Memory m = model.first(3);
        csv += std::to_string(card) + "," + std::to_string(kStart + day * kDay) + ",3,0,0\n";
        for (int k = 0; k < 6; ++k) {
            const int wait = model.interval(m.stability);
            day += wait;
            const int grade = uniform(random) < model.recall(wait, m.stability) ? 3 : 1;
            csv += std::to_string(card) + "," + std::to_string(kStart + day * kDay) + "," +
                   std::to_string(grade) + ",2,0\n";
            m = model.next(m, wait, grade);
        }
    }
    const ToolRun out = run({"fsrs", "fit", dir.write("log.csv", csv).string()});
    ASSERT_EQ(out.status, 0) << out.output;
    const auto lines = linesOf(out.output);
    ASSERT_GE(lines.size(), 3u);
    const auto parameters = parseParameterList(lines[0]);
    ASSERT_TRUE(parameters) << lines[0];
    EXPECT_GT((*parameters)[2], 3.5) << "the first right answer lasts longer than the default";
    double defaults = 0, fitted = 0;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "log loss: defaults %lf, fit %lf", &defaults, &fitted),
              2)
        << lines[1];
    EXPECT_LT(fitted, defaults);
    EXPECT_TRUE(lines[2].starts_with("RMSE (bins): defaults ")) << lines[2];
}

} // namespace
} // namespace tessaro::bank
