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

std::string shortLabel(const std::string& name, int characters) {
    std::vector<std::size_t> starts; // where each character begins
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (static_cast<int>(starts.size()) <= characters)
        return name;
    if (characters < 2)
        return {};
    return name.substr(0, starts[static_cast<std::size_t>(characters - 1)]) + "…";
}

std::vector<LegendRow> legendRows(const std::vector<ChartPoint>& points, std::size_t maxRows,
                                  bool percent) {
    std::vector<LegendRow> rows;
    const auto text = [percent](const std::string& label, std::int64_t value) {
        return label + "  " + std::to_string(value) + (percent ? "%" : "");
    };
    const bool all = points.size() <= maxRows;
    const std::size_t each = all ? points.size() : (maxRows == 0 ? 0 : maxRows - 1);
    for (std::size_t i = 0; i < each; ++i)
        rows.push_back({text(points[i].label, points[i].value), points[i].colour});
    if (!all && maxRows > 0) {
        std::int64_t sum = 0;
        for (std::size_t i = each; i < points.size(); ++i)
            sum += points[i].value;
        const std::string rest = "其余 " + std::to_string(points.size() - each) + " 章";
        rows.push_back({percent ? rest : rest + "  " + std::to_string(sum), kRestColour});
    }
    return rows;
}

} // namespace tessaro::planning
