/*
 * Presents the navigator's flat list of syllabus rows as a Qt tree with seven columns, reading the
 * rows live from the navigator. reload rebuilds the parent, place and child tables from each row's
 * level. Every item's internal id is its syllabus row number, so index, parent and data translate
 * between tree positions and navigator rows through those tables. rowsChanged and setLook only
 * signal views to read again.
 */
#include "ChapterRowsModel.h"

#include "ui/Look.h"

#include <QBrush>
#include <QSize>
#include <array>

namespace tessaro::practice::ui {

namespace {

constexpr int kColumns = 7;
const std::array<const char*, kColumns> kHeadings = {"章节名称", "习题数目", "已做题数", "已做道次",
                                                     "做错道次", "综合成绩", "收藏"};

} // namespace

ChapterRowsModel::ChapterRowsModel(const ChapterNavigator& navigator, QObject* parent)
    : QAbstractItemModel(parent), m_navigator(navigator) {}

void ChapterRowsModel::reload() {
    beginResetModel();
    const auto& rows = m_navigator.rows();
    const int count = static_cast<int>(rows.size());
    m_parent.assign(count, -1);
    m_place.assign(count, 0);
    m_children.assign(count, {});
    m_top.clear();
    // A row belongs beneath the nearest row above it of a lower level.
    std::vector<std::pair<int, int>> open; // level, row
    for (int r = 0; r < count; ++r) {
        const int level = rows[r].level();
        while (!open.empty() && open.back().first >= level)
            open.pop_back();
        std::vector<int>& siblings = open.empty() ? m_top : m_children[open.back().second];
        m_parent[r] = open.empty() ? -1 : open.back().second;
        m_place[r] = static_cast<int>(siblings.size());
        siblings.push_back(r);
        open.emplace_back(level, r);
    }
    endResetModel();
}

void ChapterRowsModel::rowsChanged(const std::vector<int>& rows) {
    for (int row : rows) {
        const QModelIndex first = indexOfRow(row);
        // Each changed row repaints from its name to its last column; a row number the tables
        // don't know gives an invalid index and is skipped.
        if (first.isValid())
            emit dataChanged(first, first.siblingAtColumn(kColumns - 1));
    }
}

void ChapterRowsModel::setLook(int rowHeight, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    // Views hear of a layout change only when the height or bold font really differs, and then
    // they read size hints and fonts again.
    if (rowHeight == m_rowHeight && bold == m_bold)
        return;
    emit layoutAboutToBeChanged();
    m_rowHeight = rowHeight;
    m_bold = bold;
    emit layoutChanged();
}

QModelIndex ChapterRowsModel::indexOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_parent.size()))
        return {};
    // The item's row is its place among its siblings, while its internal id carries the syllabus
    // row.
    return createIndex(m_place[row], 0, static_cast<quintptr>(row));
}

int ChapterRowsModel::rowOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

const std::vector<int>& ChapterRowsModel::childrenOf(const QModelIndex& parent) const {
    return parent.isValid() ? m_children[parent.internalId()] : m_top;
}

QModelIndex ChapterRowsModel::index(int row, int column, const QModelIndex& parent) const {
    // Only column-0 items have children, matching rowCount.
    if (column < 0 || column >= kColumns || (parent.isValid() && parent.column() != 0))
        return {};
    const std::vector<int>& siblings = childrenOf(parent);
    if (row < 0 || row >= static_cast<int>(siblings.size()))
        return {};
    return createIndex(row, column, static_cast<quintptr>(siblings[row]));
}

QModelIndex ChapterRowsModel::parent(const QModelIndex& child) const {
    const int row = rowOf(child);
    return row < 0 ? QModelIndex() : indexOfRow(m_parent[row]);
}

int ChapterRowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(childrenOf(parent).size());
}

int ChapterRowsModel::columnCount(const QModelIndex&) const {
    return kColumns;
}

QVariant ChapterRowsModel::text(int row, int column) const {
    const ChapterRow& chapter = m_navigator.rows()[row];
    switch (column) {
    case 0:
        return QString::fromStdString(chapter.C2);
    case 1:
        return QString::number(chapter.C3);
    case 2:
        return QString::number(chapter.C4);
    case 3:
        return QString::number(chapter.D1);
    case 4:
        return QString::number(chapter.D2);
    case 5:
        return QString::fromStdString(chapter.C6);
    default:
        return QString::number(m_navigator.bookmarkCounts()[row]);
    }
}

QVariant ChapterRowsModel::data(const QModelIndex& index, int role) const {
    const int row = rowOf(index);
    // The row is checked against the navigator's present rows, which may have changed since the
    // last reload.
    if (row < 0 || row >= static_cast<int>(m_navigator.rows().size()))
        return {};
    const int column = index.column();
    const int level = m_navigator.rows()[row].level();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case Qt::TextAlignmentRole:
        return column == 0 ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        // Subjects and parts, levels 1 and 2, get the bold name and a colour by level; chapters
        // keep the view's defaults.
        return column == 0 && level <= 2 ? QVariant(m_bold) : QVariant();
    case Qt::ForegroundRole:
        if (column != 0 || level > 2)
            return {};
        return QBrush(tessaro::ui::look::fg(level == 1 ? QColor(128, 0, 0) : QColor(33, 96, 170)));
    case Qt::SizeHintRole:
        // Only column 0 gives a height hint, so it alone decides the row's height.
        return column == 0 ? QVariant(QSize(0, m_rowHeight)) : QVariant();
    default:
        return {};
    }
}

QVariant ChapterRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumns)
        return {};
    return QString::fromUtf8(kHeadings[section]);
}

} // namespace tessaro::practice::ui
