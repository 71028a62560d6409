#include "ExamForecast.h"

#include "ForecastModel.h"
#include "exam/PaperComposition.h"
#include "store/AnswerHistoryStore.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/PaperStore.h"
#include "store/PlanSettingsStore.h"
#include "store/ReviewStore.h"
#include "store/SyllabusStore.h"
#include "store/Text.h"
#include "store/WriteMark.h"

#include <algorithm>
#include <map>

namespace tessaro::forecast {

ExamForecast::ExamForecast(store::DataModule& module) : m_module(module) {}

ExamForecast::~ExamForecast() = default;

namespace {

/// The tally last made, and the bank and day it was made for: a home menu that comes back with
/// nothing written meanwhile is shown the same figures without another pass over the bank.
struct KeptTally {
    store::WriteMark mark;
    std::string today;
    std::shared_ptr<const HistoryTally> tally;
};

std::shared_ptr<const HistoryTally> tallyOf(store::DataModule& module, const std::string& today) {
    auto tally = std::make_shared<HistoryTally>(today);
    // Recall probabilities speak for the learner once the model is fitted to their answers.
    const store::ReviewSettings memory = store::ReviewStore::settings(module.db());
    if (memory.parameters != store::fsrs::kDefaultParameters)
        tally->useMemoryModel(memory);
    store::AnswerHistoryStore(module).visitQuestions(
        [&](const store::AnswerState& question) { tally->add(question); });
    return tally;
}

} // namespace

const HistoryTally& ExamForecast::tally() {
    if (!m_tally) {
        static KeptTally kept;
        const auto mark = store::writeMark(m_module.db());
        std::string today = store::today();
        if (!kept.tally || kept.mark != mark || kept.today != today) {
            kept.tally = tallyOf(m_module, today);
            kept.mark = mark;
            kept.today = std::move(today);
        }
        m_tally = kept.tally;
    }
    return *m_tally;
}

KindForecast ExamForecast::forecast(int kind) {
    store::PlanSettingsStore settings(m_module);
    return ForecastModel::forecast(kind, settings.paperTypes(kind), settings.examLimits().leastMark,
                                   tally());
}

void ExamForecast::nameChapters(KindForecast& forecast) {
    store::SyllabusStore syllabus(m_module);
    for (WeakChapter& chapter : forecast.weakChapters)
        if (const auto name = syllabus.name(chapter.code))
            chapter.name = store::trimBlanks(*name);
}

std::optional<int>
ExamForecast::kindOfContents(const std::vector<std::pair<int, std::string>>& contents) {
    return exam::PaperComposition::kindOfContents(contents);
}

long long ExamForecast::answeredInPools(int kind) {
    long long answered = 0;
    for (const exam::PaperDraw& draw : exam::PaperComposition::of(kind).draws)
        for (const HistoryCell* cell : tally().cellsBelow(draw.typeCode, draw.chapterPrefix))
            answered += cell->answered;
    return answered;
}

std::optional<int> ExamForecast::homeKind() {
    store::PaperStore papers(m_module);
    for (const store::PaperRecord& record : papers.records()) {
        if (!record.score || !papers.hasPaperTable(record.table))
            continue;
        if (record.kind)
            return record.kind;
        if (const auto kind = kindOfContents(papers.typesAndChapters(record.table)))
            return kind;
    }
    std::optional<int> best;
    long long most = 0;
    for (int kind = 1; kind <= 5; ++kind) {
        const long long answered = answeredInPools(kind);
        if (answered > most) {
            most = answered;
            best = kind;
        }
    }
    return best;
}

std::string ExamForecast::kindTitle(int kind) {
    return exam::paperKindTitle(m_module, kind);
}

} // namespace tessaro::forecast
