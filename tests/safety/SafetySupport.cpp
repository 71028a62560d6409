#include "SafetySupport.h"

#include "BankChecker.h"
#include "practice/ChapterNavigator.h"
#include "practice/PracticeSession.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tessaro::safety {

DemoCopy::DemoCopy() {
    std::random_device random;
    m_dir = fs::temp_directory_path() / ("tessaro-safety-" + std::to_string(random()));
    fs::create_directories(m_dir);
    m_bank = m_dir / "bank.sqlite";
    fs::copy_file(TESSARO_DEMO_BANK, m_bank);
}

DemoCopy::~DemoCopy() {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

namespace {

std::string answerFor(const practice::PracticeSession& session, std::mt19937& random,
                      double wrongChance) {
    const question::QuestionRow& row = *session.currentRow();
    if (session.page() != question::kSingle ||
        std::uniform_real_distribution<>(0, 1)(random) >= wrongChance)
        return row.A2;
    return row.A2 == "A" ? "B" : "A";
}

} // namespace

int practiseEveryChapter(store::DataModule& module, int mode, std::mt19937& random,
                         double wrongChance) {
    practice::ChapterNavigator navigator(module);
    navigator.refresh();
    int given = 0;
    for (int i = 0; i < static_cast<int>(navigator.rows().size()); ++i) {
        navigator.setCurrent(i);
        if (navigator.startPractice(static_cast<practice::PracticeMode>(mode)) !=
            practice::ChapterNavigator::Start::Ready)
            continue;
        practice::PracticeSession session(module, practice::PracticeOptions::chapter(), 1, {});
        if (!session.LoadQuestionList(navigator.practiceList()))
            continue;
        session.start();
        for (;;) {
            const std::string answer = answerFor(session, random, wrongChance);
            session.setPageState(
                question::RestoreAnswer(session.page(), session.currentRow()->A2_1, answer));
            ++given;
            if (!session.nextEnabled())
                break;
            session.nextQuestion();
        }
        session.close();
    }
    return given;
}

std::vector<std::string> bankProblems(const fs::path& bank) {
    store::Database db(bank.string(), store::Database::Mode::ReadOnly);
    std::vector<std::string> out;
    for (const auto& problem : bank::checkBank(db))
        out.push_back(problem.describe());
    return out;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::int64_t answersIn(const fs::path& bank) {
    store::Database db(bank.string(), store::Database::Mode::ReadWrite);
    return db.scalarInt("select sum(E3) from tab_answ").value_or(0);
}

} // namespace tessaro::safety
