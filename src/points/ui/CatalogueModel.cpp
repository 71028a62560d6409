#include "CatalogueModel.h"

#include "points/PointRules.h"

#include <QFont>

namespace tessaro::points::ui {

void CatalogueModel::setEntries(const std::vector<store::CatalogueEntryRow>* entries,
                                bool compact) {
    beginResetModel();
    m_entries = entries;
    m_compact = compact;
    endResetModel();
}

int CatalogueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_entries ? 0 : static_cast<int>(m_entries->size());
}

int CatalogueModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant CatalogueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_entries || index.row() >= rowCount())
        return {};
    const store::CatalogueEntryRow& entry = (*m_entries)[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return QString::fromStdString(entry.n);
        return QString::fromStdString(counterText(entry.counters[index.column() - 1]));
    case Qt::AccessibleTextRole: // the figures without the spaces that align them
        return data(index, Qt::DisplayRole).toString().trimmed();
    case Qt::ToolTipRole:
        return QString::fromStdString(entry.n);
    case Qt::FontRole:
        // Regulations and their sources head the sections below them.
        if (index.column() == 0 && !isOpenableEntry(entry.id)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::AccessibleTextRole) // read without the spaces that place the captions
        return headerData(section, orientation, Qt::DisplayRole).toString().remove(' ');
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return m_compact ? QString("                   考 点 名 称")
                         : QString("                             考 点 名 称");
    case 1:
        return QString("  题  数");
    case 2:
        return QString(" 已做题数");
    case 3:
        return QString(" 已做道次");
    default:
        return QString(" 做错道次");
    }
}

} // namespace tessaro::points::ui
