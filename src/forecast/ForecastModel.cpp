#include "ForecastModel.h"

#include "ForecastRules.h"
#include "exam/PaperComposition.h"

#include <algorithm>
#include <map>

namespace tessaro::forecast {

namespace {

/// Questions a draw brings from a pool of `pool`: the most-answered question is held back
/// unless it is the only one, and a short pool gives what it offers.
int drawnQuestions(int count, long long pool) {
    if (pool <= 0 || count <= 0)
        return 0;
    const long long offered = pool >= 2 ? pool - 1 : 1;
    return static_cast<int>(std::min<long long>(count, offered));
}

struct DrawWork {
    DrawForecast draw;
    std::vector<const HistoryCell*> cells;
    std::vector<double> chapterAccuracy;
    long long pool = 0;
};

DrawWork forecastDraw(const exam::PaperDraw& draw, int marksEach, double learner,
                      const HistoryTally& tally) {
    DrawWork work;
    work.cells = tally.cellsBelow(draw.typeCode, draw.chapterPrefix);
    double weight = 0, right = 0;
    for (const HistoryCell* cell : work.cells) {
        work.pool += cell->questions;
        weight += cell->weight;
        right += cell->weightedRight;
    }
    const double typeLevel = ForecastModel::shrink(learner, weight, right);
    double accuracy = 0;
    for (const HistoryCell* cell : work.cells) {
        const double p = ForecastModel::shrink(typeLevel, cell->weight, cell->weightedRight);
        work.chapterAccuracy.push_back(p);
        accuracy += static_cast<double>(cell->questions) * p;
    }
    work.draw = {draw.typeCode,
                 draw.chapterPrefix,
                 drawnQuestions(draw.count, work.pool),
                 marksEach,
                 typeLevel,
                 weight,
                 rules::kPriorStrength / (rules::kPriorStrength + weight)};
    if (work.pool > 0)
        work.draw.accuracy = accuracy / static_cast<double>(work.pool);
    return work;
}

std::vector<WeakChapter> weakChapters(const std::vector<DrawWork>& draws) {
    std::map<std::string, WeakChapter> chapters;
    std::map<std::string, double> marksAt; // Σ n·B3·N_c/N: the chapter's expected marks at stake
    for (const DrawWork& work : draws) {
        if (work.pool == 0)
            continue;
        for (std::size_t i = 0; i < work.cells.size(); ++i) {
            const HistoryCell& cell = *work.cells[i];
            WeakChapter& chapter = chapters[cell.chapter];
            chapter.code = cell.chapter;
            const double stake = work.draw.questions * work.draw.marksEach *
                                 static_cast<double>(cell.questions) / work.pool;
            chapter.expectedLoss += stake * (1.0 - work.chapterAccuracy[i]);
            marksAt[cell.chapter] += stake;
            chapter.answered += cell.answered;
            chapter.onWrongList += cell.onWrongList;
            chapter.unanswered += cell.unanswered();
        }
    }
    std::vector<WeakChapter> out;
    for (auto& [code, chapter] : chapters) {
        const double stake = marksAt[code];
        chapter.accuracy = stake > 0 ? 1.0 - chapter.expectedLoss / stake : 0.0;
        out.push_back(std::move(chapter));
    }
    std::stable_sort(out.begin(), out.end(), [](const WeakChapter& a, const WeakChapter& b) {
        return a.expectedLoss > b.expectedLoss;
    });
    return out;
}

} // namespace

double ForecastModel::shrink(double priorMean, double weight, double weightedRight) {
    return (rules::kPriorStrength * priorMean + weightedRight) / (rules::kPriorStrength + weight);
}

double ForecastModel::learnerLevel(const HistoryTally& tally) {
    return (1.0 + tally.total().weightedRight) / (2.0 + tally.total().weight);
}

KindForecast ForecastModel::forecast(int kind,
                                     const std::vector<store::PlanSettingsStore::PaperType>& types,
                                     int leastMark, const HistoryTally& tally) {
    const exam::PaperComposition& composition = exam::PaperComposition::of(kind);
    const double learner = learnerLevel(tally);
    KindForecast result;
    result.kind = kind;
    result.passMark = leastMark;
    std::vector<DrawWork> draws;
    for (const auto& type : types) {
        if (type.count <= 0)
            continue;
        for (const exam::PaperDraw& draw : composition.drawsFor(type.code)) {
            DrawWork work = forecastDraw(draw, type.marks, learner, tally);
            const DrawForecast& d = work.draw;
            const double strength = rules::kPriorStrength + d.evidence;
            result.distribution = result.distribution.plus(ScoreDistribution::betaBinomial(
                d.questions, d.accuracy * strength, (1.0 - d.accuracy) * strength, d.marksEach));
            result.paperMarks += d.questions * d.marksEach;
            result.evidence += d.evidence;
            result.draws.push_back(d);
            draws.push_back(std::move(work));
        }
    }
    result.expected = result.distribution.mean();
    result.low = result.distribution.quantile(rules::kIntervalLow);
    result.high = result.distribution.quantile(rules::kIntervalHigh);
    result.passProbability = result.distribution.probabilityAtLeast(leastMark);
    result.enoughHistory = result.evidence >= rules::kMinimumEvidence;
    result.weakChapters = weakChapters(draws);
    return result;
}

} // namespace tessaro::forecast
