#include "RelatedPointsWindow.h"

#include "question/ui/RichPane.h"
#include "question/ui/WindowCommands.h"
#include "store/DataModule.h"
#include "ui/Accessibility.h"
#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"

#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>

namespace tessaro::points::ui {

namespace {} // namespace

RelatedPointsWindow::RelatedPointsWindow(store::DataModule& module,
                                         const tessaro::ui::AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_points(module) {
    setObjectName("TfrmAnswFagui");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("相关考点");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    build();
    applyLayout();
}

void RelatedPointsWindow::build() {
    setStyleSheet("#TfrmAnswFagui { background: #c1d1e3; }"
                  "#epLabel1 { color: #800000; background: qlineargradient(x1:0, y1:0, x2:0, "
                  "y2:1, stop:0 #eef3f9, stop:1 #c1d1e3); border-bottom: 1px solid #98b4d1; "
                  "padding-left: 10px; }"
                  "#Panel2 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                  "stop:0 #c1d1e3, stop:1 #98b4d1); }");
    m_heading = new QLabel("考点：", this);
    m_heading->setObjectName("epLabel1");
    tessaro::ui::nameWithValue(*m_heading, "考点");
    m_heading->setFont(tessaro::ui::look::songti(16, true));

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("Splitter1");
    m_splitter->setHandleWidth(5);
    m_splitter->setChildrenCollapsible(false);
    m_list = new QListWidget(m_splitter);
    m_list->setObjectName("ListBox1");
    m_list->setAccessibleName("考点列表");
    m_list->setFont(tessaro::ui::look::songti(16));
    m_text = new QTextBrowser(m_splitter);
    m_text->setObjectName("Re");
    m_text->setAccessibleName("考点内容");
    m_text->setReadOnly(true);
    m_text->setFont(tessaro::ui::look::songti(16));
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this] { question::ui::guarded([this] { ListBox1Click(); }); });
    // Moving the splitter repaints the text at its new width.
    connect(m_splitter, &QSplitter::splitterMoved, m_text->viewport(),
            qOverload<>(&QWidget::update));

    m_bottom = new QWidget(this);
    m_bottom->setObjectName("Panel2");
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    m_close = new tessaro::ui::ShapeButton("关  闭", m_bottom);
    m_close->setObjectName("epEfTrBtn1");
    m_close->setAccessibleName("关闭");
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    tessaro::ui::chainTabOrder({m_list, m_text, m_close});
}

void RelatedPointsWindow::applyLayout() {
    const bool compact = m_context.compact();
    const QSize size = compact ? QSize(657, 421) : QSize(917, 585);
    setFixedSize(size);
    const int bar = 36;
    m_heading->setGeometry(0, 0, size.width(), 33);
    m_splitter->setGeometry(0, 33, size.width(), size.height() - 33 - bar);
    const int list = compact ? 185 : 401;
    m_splitter->setSizes({list, size.width() - list - m_splitter->handleWidth()});
    m_bottom->setGeometry(0, size.height() - bar, size.width(), bar);
    m_close->setGeometry(compact ? 567 : 817, 5, 80, 26);
    m_close->setFont(tessaro::ui::look::songti(compact ? 13 : 14));
    tessaro::ui::centreOnScreen(*this);
}

bool RelatedPointsWindow::LoadPoints(const std::string& questionId) {
    if (!m_points.LoadPoints(questionId))
        return false;
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const std::string& label : m_points.articleLabels())
        m_list->addItem(QString::fromStdString(label));
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    showSelected();
    return true;
}

void RelatedPointsWindow::ListBox1Click() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_points.select(row);
    showSelected();
}

void RelatedPointsWindow::showSelected() {
    m_heading->setText(QString::fromStdString(m_points.heading()));
    question::ui::showRichText(*m_text, m_points.text());
}

bool showRelatedPoints(QWidget* owner, store::DataModule& module,
                       const tessaro::ui::AppContext& context, const std::string& questionId) {
    RelatedPointsWindow window(module, context, owner);
    if (!window.LoadPoints(questionId))
        return false;
    window.exec();
    if (owner && !owner->isVisible())
        owner->show();
    return true;
}

} // namespace tessaro::points::ui
