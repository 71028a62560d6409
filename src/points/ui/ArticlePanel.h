#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QSplitter;
class QTextEdit;

namespace tessaro::points::ui {

/// m_Pdetail of TfrmLawDetail, the browser's article view: the article list (m_LBmenu), the
/// text of the selected article (Re) and the note line (m_pNote) below it.
class ArticlePanel : public QWidget {
    Q_OBJECT
public:
    explicit ArticlePanel(QWidget* parent = nullptr);

    /// Fills the list (signals blocked) and selects an item.
    void setArticles(const std::vector<std::string>& labels, int selected);
    void showText(const std::vector<std::uint8_t>& richText);
    void setNote(const std::string& note);
    QListWidget& list() { return *m_list; }
    /// Gives the list its designed width of the panel's current width.
    void fitList();

signals:
    /// The learner selected an article in the list.
    void articleSelected(int index);

private:
    QListWidget* m_list = nullptr;
    QSplitter* m_splitter = nullptr;
    QTextEdit* m_text = nullptr;
    QLabel* m_note = nullptr;
};

} // namespace tessaro::points::ui
