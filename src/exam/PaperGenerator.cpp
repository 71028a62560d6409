#include "PaperGenerator.h"

#include "store/DataModule.h"
#include "store/PlanSettingsStore.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>

namespace tessaro::exam {

namespace {

const char* const kTableError = "建立数据表时发生错误！";
const char* const kNoQuestions = "没有发现题目！";
const char* const kDrawError = "提取数据时发生错误！";

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

/// Today's local date as "2005年03月08日".
std::string chineseDate(store::Clock::TimePoint now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d年%02d月%02d日", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday);
    return buffer;
}

} // namespace

PaperGenerator::PaperGenerator(store::DataModule& module) : m_module(module), m_store(module) {}

void PaperGenerator::say(const std::string& text) {
    if (progress)
        progress(text);
}

std::string PaperGenerator::paperTitle(int kind, int number) {
    return chineseDate(store::Clock::current().now()) + paperKindTitle(m_module, kind) + "[" +
           std::to_string(number) + "]";
}

PaperResult PaperGenerator::CreatePaper(int kind) {
    const PaperComposition& composition = PaperComposition::of(kind);
    say("正在初始化数据...");
    PaperResult result;
    try {
        // Record, table and questions stand or fall together: a failure leaves nothing behind.
        store::Transaction tx(m_module.db());
        const store::PaperNumbering numbering = m_store.nextPaper();
        result.paper = {numbering.table, paperTitle(kind, numbering.number), numbering.number};
        m_store.addRecord({result.paper.table,
                           result.paper.title,
                           numbering.number,
                           store::today(),
                           {},
                           {},
                           kind});
        say("正在建立数据表...");
        m_store.createPaperTable(result.paper.table);
        say("正在整理数据...");
        result.error = kDrawError;
        store::QuestionStore questions(m_module);
        if (!questions.hasExamPool(composition.poolChapters)) {
            result.error = kNoQuestions;
            return result;
        }
        // Each draw reads the ids it chooses from; only the drawn questions are copied whole.
        for (const auto& type : store::PlanSettingsStore(m_module).paperTypes(kind)) {
            if (type.count <= 0)
                continue;
            for (const PaperDraw& draw : composition.drawsFor(type.code))
                m_store.insertQuestions(
                    result.paper.table,
                    drawFrom(questions.drawCandidates(composition.poolChapters, draw.typeCode,
                                                      draw.chapterPrefix),
                             draw.count));
        }
        tx.commit();
        result.error.clear();
    } catch (const store::DbError&) {
        if (result.error.empty())
            result.error = kTableError;
    }
    return result;
}

std::vector<std::string> PaperGenerator::DrawRandom(const std::vector<store::PoolQuestion>& pool,
                                                    int typeCode, int count,
                                                    const std::string& prefix) {
    std::vector<std::string> candidates;
    for (const store::PoolQuestion& question : pool)
        if (question.type == typeCode && startsWith(question.chapter, prefix))
            candidates.push_back(question.id);
    return drawFrom(candidates, count);
}

std::vector<std::string> PaperGenerator::drawFrom(const std::vector<std::string>& candidates,
                                                  int count) {
    if (candidates.empty() || count <= 0)
        return {};
    m_random.reseed(store::Clock::current().now());
    std::vector<std::string> ids;
    for (int position : pickPositions(static_cast<int>(candidates.size()), count))
        ids.push_back(candidates[position - 1]);
    return ids;
}

std::vector<int> PaperGenerator::pickPositions(int rows, int count) {
    // Position rows (the most-answered question) is never offered unless it is the only one.
    const int offered = rows >= 2 ? rows - 1 : 1;
    std::vector<int> picked;
    if (count >= offered) {
        for (int p = 1; p <= offered; ++p)
            picked.push_back(p);
        return picked;
    }
    std::set<int> taken;
    while (static_cast<int>(picked.size()) < count) {
        const int p = static_cast<int>(m_random.Random(static_cast<std::uint32_t>(rows - 1))) + 1;
        if (taken.insert(p).second)
            picked.push_back(p);
    }
    return picked;
}

} // namespace tessaro::exam
