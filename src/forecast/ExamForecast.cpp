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

#include <algorithm>
#include <map>

namespace tessaro::forecast {

ExamForecast::ExamForecast(store::DataModule& module) : m_module(module) {}

ExamForecast::~ExamForecast() = default;

const HistoryTally& ExamForecast::tally() {
    if (!m_tally) {
        auto tally = std::make_unique<HistoryTally>(store::today());
        // Recall probabilities speak for the learner once the model is fitted to their answers.
        const store::ReviewSettings memory = store::ReviewStore::settings(m_module.db());
        if (memory.parameters != store::fsrs::kDefaultParameters)
            tally->useMemoryModel(memory);
        store::AnswerHistoryStore(m_module).visitQuestions(
            [&](const store::AnswerState& question) { tally->add(question); });
        m_tally = std::move(tally);
    }
    return *m_tally;
}

KindForecast ExamForecast::forecast(int kind) {
    store::PlanSettingsStore settings(m_module);
    return ForecastModel::forecast(kind, settings.paperTypes(kind), settings.examLimits().leastMark,
                                   tally());
}

void ExamForecast::nameChapters(KindForecast& forecast) {
    std::map<std::string, std::string> names;
    for (const store::ChapterRow& row : store::SyllabusStore(m_module).chapters())
        names[row.C1] = store::trimBlanks(row.C2);
    for (WeakChapter& chapter : forecast.weakChapters)
        if (const auto found = names.find(chapter.code); found != names.end())
            chapter.name = found->second;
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
