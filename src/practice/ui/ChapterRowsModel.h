#pragma once

#include "practice/ChapterNavigator.h"

#include <QAbstractItemModel>
#include <QFont>
#include <vector>

namespace tessaro::practice::ui {

/// The navigator's syllabus rows as a tree (subjects, parts beneath them, chapters beneath
/// those) with their counters in seven columns. It reads the rows the navigator holds: reload()
/// after the navigator reloaded them all, rowsChanged() after it reloaded a few.
class ChapterRowsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ChapterRowsModel(const ChapterNavigator& navigator, QObject* parent = nullptr);

    void reload();
    void rowsChanged(const std::vector<int>& rows);
    /// The height of every row and the font of the subjects' and parts' names.
    void setLook(int rowHeight, const QFont& font);

    /// The item of a syllabus row (column 0), and the syllabus row of an item (-1 for none).
    QModelIndex indexOfRow(int row) const;
    static int rowOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<int>& childrenOf(const QModelIndex& parent) const;
    QVariant text(int row, int column) const;

    const ChapterNavigator& m_navigator;
    /// For each syllabus row: the row above it (-1 for a subject), its place among its siblings
    /// and the rows directly beneath it.
    std::vector<int> m_parent, m_place;
    std::vector<std::vector<int>> m_children;
    std::vector<int> m_top;
    int m_rowHeight = 26;
    QFont m_bold;
};

} // namespace tessaro::practice::ui
