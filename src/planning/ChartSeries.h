#pragma once

#include "Countdown.h"
#include "store/SyllabusStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaro::planning {

/// One point of a chart series: a chapter's label, value and colour.
struct ChartPoint {
    std::string label;
    std::int64_t value = 0;
    Rgb colour;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

/// The four series of the statistics charts, one point per chapter (progress only for chapters
/// that have questions).
struct ChartSeries {
    std::vector<ChartPoint> answered;     ///< 已做题次 (D1)
    std::vector<ChartPoint> wrong;        ///< 做错题次 (D2)
    std::vector<ChartPoint> distribution; ///< 习题分布 (C3)
    std::vector<ChartPoint> progress;     ///< 进度, percent of questions answered at least once
};

inline constexpr Rgb kAnsweredColour{0, 128, 0};
inline constexpr Rgb kWrongColour{255, 0, 0};

/// The colour of the chapter at a position: the number 255 + 80000 × position read as a colour
/// value with red in the lowest byte, then green, then blue.
Rgb chapterColour(std::size_t position);

/// Questions answered at least once as a whole percentage, truncated.
std::int64_t progressPercent(std::int64_t answered, std::int64_t questions);

ChartSeries chartSeries(const std::vector<store::ChartChapter>& chapters);

/// A chapter's name cut to at most characters characters for a label under its bar, ending in
/// "…" when something was cut; nothing when not even one character and the "…" fit.
std::string shortLabel(const std::string& name, int characters);

/// One row of a chart's legend.
struct LegendRow {
    std::string text;
    Rgb colour;
    friend bool operator==(const LegendRow&, const LegendRow&) = default;
};
inline constexpr Rgb kRestColour{160, 160, 160};

/// The legend of a series of chapters in at most maxRows rows: a row per chapter with its
/// value (a percentage when percent) while they fit, else the first maxRows - 1 and a last row
/// that accounts for the rest ("其余 N 章", with their sum when not percent).
std::vector<LegendRow> legendRows(const std::vector<ChartPoint>& points, std::size_t maxRows,
                                  bool percent);

} // namespace tessaro::planning
