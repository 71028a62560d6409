#include "ArticlePanel.h"

#include "question/ui/RichPane.h"
#include "ui/Accessibility.h"
#include "ui/Look.h"

#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tessaro::points::ui {

ArticlePanel::ArticlePanel(QWidget* parent) : QWidget(parent) {
    setObjectName("m_Pdetail");
    setAccessibleName("考点内容");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("Splitter1");
    m_splitter->setHandleWidth(3);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    m_list = new QListWidget(m_splitter);
    m_list->setObjectName("m_LBmenu");
    m_list->setAccessibleName("考点列表");
    m_list->setFont(tessaro::ui::look::songti(16));
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->setUniformItemSizes(true);
    m_list->setStyleSheet("QListWidget::item { min-height: 16px; }");
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit articleSelected(row);
    });

    auto* side = new QWidget(m_splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);
    m_text = new QTextBrowser(side);
    m_text->setObjectName("Re");
    m_text->setAccessibleName("考点正文");
    m_text->setReadOnly(true);
    m_text->setFont(tessaro::ui::look::songti(16));
    sideLayout->addWidget(m_text, 1);
    m_note = new QLabel(side);
    m_note->setObjectName("m_pNote");
    tessaro::ui::nameWithValue(*m_note, "考点统计");
    m_note->setFixedHeight(28);
    m_note->setFont(tessaro::ui::look::songti(12));
    m_note->setStyleSheet("QLabel { color: #800000; background: #eef3f9; padding-left: 6px;"
                          "border-top: 1px solid #98b4d1; }");
    sideLayout->addWidget(m_note);
    m_splitter->setSizes({388, 400});
    m_splitter->setStretchFactor(1, 1);
    setTabOrder(m_list, m_text);
}

void ArticlePanel::fitList() {
    constexpr int kListWidth = 388;
    m_splitter->setSizes(
        {kListWidth, std::max(1, width() - kListWidth - m_splitter->handleWidth())});
}

void ArticlePanel::setArticles(const std::vector<std::string>& labels, int selected) {
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const std::string& label : labels)
        m_list->addItem(QString::fromStdString(label));
    if (selected >= 0 && selected < m_list->count())
        m_list->setCurrentRow(selected);
}

void ArticlePanel::showText(const std::vector<std::uint8_t>& richText) {
    question::ui::showRichText(*m_text, richText);
}

void ArticlePanel::setNote(const std::string& note) {
    m_note->setText(QString::fromStdString(note));
}

} // namespace tessaro::points::ui
