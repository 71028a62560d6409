#include "ChartSeries.h"

namespace tessaro::planning {

Rgb chapterColour(std::size_t position) {
    const std::uint64_t value = 255 + 80000 * static_cast<std::uint64_t>(position);
    return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>((value >> 16) & 0xFF)};
}

std::int64_t progressPercent(std::int64_t answered, std::int64_t questions) {
    return questions == 0 ? 0 : answered * 100 / questions;
}

ChartSeries chartSeries(const std::vector<store::ChartChapter>& chapters) {
    ChartSeries series;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const auto& chapter = chapters[i];
        const Rgb colour = chapterColour(i);
        series.distribution.push_back({chapter.name, chapter.questions, colour});
        series.answered.push_back({chapter.name, chapter.answers, kAnsweredColour});
        series.wrong.push_back({chapter.name, chapter.wrong, kWrongColour});
        if (chapter.questions != 0)
            series.progress.push_back(
                {chapter.name, progressPercent(chapter.answered, chapter.questions), colour});
    }
    return series;
}

} // namespace tessaro::planning
