#pragma once

#include <QStyledItemDelegate>

namespace tessaro::search::ui {

/// The item role that carries a result's snippet as HTML, its found words in bold red.
inline constexpr int kSnippetHtmlRole = Qt::UserRole + 1;

/// Draws the snippet column of the results: the HTML of kSnippetHtmlRole on one line, or the
/// plain text for rows without it (the group headings).
class SnippetDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace tessaro::search::ui
