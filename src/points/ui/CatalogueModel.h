#pragma once

#include "store/PointCatalogueStore.h"

#include <QAbstractTableModel>
#include <vector>

namespace tessaro::points::ui {

/// The catalogue grid's rows: entry name and its four counters, right-aligned in nine
/// characters; the full name is every cell's tooltip.
class CatalogueModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;

    using QAbstractTableModel::QAbstractTableModel;

    /// Shows these entries (kept by the caller) under the header of a layout.
    void setEntries(const std::vector<store::CatalogueEntryRow>* entries, bool compact);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<store::CatalogueEntryRow>* m_entries = nullptr;
    bool m_compact = false;
};

} // namespace tessaro::points::ui
