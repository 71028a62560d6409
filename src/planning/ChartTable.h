#pragma once

#include "ChartSeries.h"
#include "ChartState.h"

#include <string>
#include <vector>

namespace tessaro::planning {

/// A chart's data as a table, for the "数据" view and screen readers: the column captions and
/// one row of texts per chapter, in the chart's order.
struct ChartTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    friend bool operator==(const ChartTable&, const ChartTable&) = default;
};

ChartTable chartTable(const ChartSeries& series, ChartKind kind);

} // namespace tessaro::planning
