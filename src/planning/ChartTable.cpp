#include "ChartTable.h"

namespace tessaro::planning {

namespace {

/// Rows of chapter, value (and a second value, when the series has one at that place).
void addRows(ChartTable& table, const std::vector<ChartPoint>& first,
             const std::vector<ChartPoint>* second, const std::string& unit) {
    for (std::size_t i = 0; i < first.size(); ++i) {
        std::vector<std::string> row{first[i].label, std::to_string(first[i].value) + unit};
        if (second)
            row.push_back(i < second->size() ? std::to_string((*second)[i].value) + unit : "");
        table.rows.push_back(std::move(row));
    }
}

} // namespace

ChartTable chartTable(const ChartSeries& series, ChartKind kind) {
    ChartTable table;
    switch (kind) {
    case ChartKind::Frequency:
        table.columns = {"章节", "已做题次", "做错题次"};
        addRows(table, series.answered, &series.wrong, "");
        break;
    case ChartKind::Distribution:
        table.columns = {"章节", "习题数"};
        addRows(table, series.distribution, nullptr, "");
        break;
    case ChartKind::Progress:
        table.columns = {"章节", "进度"};
        addRows(table, series.progress, nullptr, "%");
        break;
    }
    return table;
}

} // namespace tessaro::planning
