#include "PointBrowserWindow.h"

#include "ArticlePanel.h"
#include "CatalogueModel.h"
#include "practice/ui/PracticeWindow.h"
#include "question/ui/WindowCommands.h"
#include "store/DataModule.h"
#include "ui/ClickGuard.h"
#include "ui/CursorScope.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

namespace tessaro::points::ui {

namespace {

using question::ui::guarded;
using tessaro::ui::ShapeButton;

constexpr int kTitleHeight = 39;
constexpr int kStripHeight = 50;

std::function<void(practice::ui::PracticeWindow&)>& practiceHook() {
    static std::function<void(practice::ui::PracticeWindow&)> hook;
    return hook;
}

QString withoutAmpersand(const char* caption) {
    return QString::fromUtf8(caption).remove('&');
}

} // namespace

PointBrowserWindow::PointBrowserWindow(store::DataModule& module,
                                       const tessaro::ui::AppContext& context, QWidget* parent)
    : QDialog(parent), m_module(module), m_context(context), m_browser(module) {
    setObjectName("TfrmLawsFaGui");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("考点目录");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    build();
    SetupGrid();
    guarded([this] { LoadCatalogue(); });
    applyLayout();
    SwitchView(true);
    m_title->setText("考点目录");
    selectGridRow(m_browser.current());
}

PointBrowserWindow::~PointBrowserWindow() = default;

void PointBrowserWindow::setPracticeHook(std::function<void(practice::ui::PracticeWindow&)> hook) {
    practiceHook() = std::move(hook);
}

ShapeButton* PointBrowserWindow::button(const char* name, const char* caption, int left,
                                        void (PointBrowserWindow::*slot)()) {
    auto* button = new ShapeButton(QString::fromUtf8(caption), m_strip);
    button->setObjectName(name);
    button->setAccessibleName(withoutAmpersand(caption));
    button->setAutoDefault(false);
    button->setFont(tessaro::ui::look::songti(12));
    button->setGeometry(left, 12, 75, 22);
    connect(button, &QPushButton::clicked, this,
            [this, slot] { guarded([&] { (this->*slot)(); }); });
    return button;
}

void PointBrowserWindow::build() {
    setStyleSheet("#TfrmLawsFaGui { background: rgb(193,209,227); }"
                  "#m_pTiltel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                  "stop:0 #5c98de, stop:1 #2160aa); }"
                  "#m_Ltiltle { color: white; }"
                  "#m_grid { background: white; alternate-background-color: #eef3f9;"
                  "selection-background-color: #2160aa; gridline-color: #c9d6e6; }"
                  "#m_grid QHeaderView::section { background: #2160aa; color: white;"
                  "border: 0; border-right: 1px solid #5c98de; }");
    setFont(tessaro::ui::look::songti(12));
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName("m_pTiltel");
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_title = new QLabel(m_titleBar);
    m_title->setObjectName("m_Ltiltle");
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(tessaro::ui::look::songti(16, true));

    m_body = new QWidget(this);
    m_body->setObjectName("m_pMuLu");
    m_grid = new QTableView(m_body);
    m_grid->setObjectName("m_grid");
    m_grid->setAccessibleName("考点目录");
    m_model = new CatalogueModel(m_grid);
    m_grid->setModel(m_model);
    m_grid->setFont(tessaro::ui::look::songti(16));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setFont(tessaro::ui::look::songti(16, true));
    m_grid->setShowGrid(true);
    m_grid->setTabKeyNavigation(false); // Tab leaves the grid for the search edit

    connect(m_grid, &QTableView::doubleClicked, this,
            [this] { guarded([this] { m_btnSelectClick(); }); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) { m_browser.setCurrent(index.row()); });

    m_strip = new QWidget(this);
    m_strip->setObjectName("Panel1");
    m_find = new QLineEdit(m_strip);
    m_find->setObjectName("m_editFind");
    m_find->setAccessibleName("检索内容");
    m_find->setGeometry(8, 12, 180, 22);
    connect(m_find, &QLineEdit::returnPressed, this,
            [this] { guarded([this] { m_btnFindClick(); }); });
    m_btnFind = button("m_btnFind", "检索(&F)", 218, &PointBrowserWindow::m_btnFindClick);
    m_btnSelect = button("m_btnSelect", "选定(&S)", 316, &PointBrowserWindow::m_btnSelectClick);
    m_btnMost =
        button("m_btnMost", PointBrowser::kAllCaption, 400, &PointBrowserWindow::m_btnMostClick);
    m_btnQuestion =
        button("m_btnQuestion", "练习(&P)", 484, &PointBrowserWindow::m_btnQuestionClick);
    m_btnBack = button("m_btnBack", "返回(&B)", 568, &PointBrowserWindow::m_btnBackClick);
    m_btnExit = button("m_btnExit", "退出(&E)", 652, &PointBrowserWindow::m_btnExitClick);
    m_btnMost->setProperty("tag", 0);
    tessaro::ui::chainTabOrder(
        {m_grid, m_find, m_btnFind, m_btnSelect, m_btnMost, m_btnQuestion, m_btnBack, m_btnExit});
}

void PointBrowserWindow::SetupGrid() {
    const bool compact = m_context.compact();
    m_grid->setColumnWidth(0, compact ? 410 : 554);
    for (int column = 1; column < CatalogueModel::kColumns; ++column)
        m_grid->setColumnWidth(column, 80);
}

void PointBrowserWindow::LoadCatalogue() {
    m_browser.LoadCatalogue();
    m_model->setEntries(&m_browser.entries(), m_context.compact());
}

void PointBrowserWindow::applyLayout() {
    const bool compact = m_context.compact();
    const QSize size = compact ? QSize(760, 504) : QSize(900, 599);
    setFixedSize(size);
    m_titleBar->setGeometry(0, 0, size.width(), kTitleHeight);
    m_title->setGeometry(0, 0, size.width(), kTitleHeight);
    const int bodyHeight = size.height() - kTitleHeight - kStripHeight;
    m_body->setGeometry(0, kTitleHeight, size.width(), bodyHeight);
    m_grid->setGeometry(0, 0, size.width(), bodyHeight);
    if (m_detail) {
        m_detail->setGeometry(0, 0, size.width(), bodyHeight);
        m_detail->fitList();
    }
    m_strip->setGeometry(0, size.height() - kStripHeight, size.width(), kStripHeight);
    m_grid->verticalHeader()->setDefaultSectionSize(30);
    m_grid->horizontalHeader()->setFixedHeight(compact ? 30 : 36);
    tessaro::ui::centreOnScreen(*this);
}

void PointBrowserWindow::SwitchView(bool catalogue) {
    m_find->setVisible(catalogue);
    m_btnFind->setVisible(catalogue);
    m_btnSelect->setVisible(catalogue);
    m_btnMost->setEnabled(!catalogue);
    m_btnQuestion->setEnabled(!catalogue);
    m_btnBack->setVisible(!catalogue);
    m_grid->setVisible(catalogue);
    if (catalogue) {
        m_title->setText("考 点 目 录");
        delete m_detail;
        m_detail = nullptr;
        m_grid->setFocus();
        return;
    }
    if (!m_detail) {
        m_detail = new ArticlePanel(m_body);
        m_detail->setGeometry(0, 0, m_body->width(), m_body->height());
        m_detail->fitList();
        connect(m_detail, &ArticlePanel::articleSelected, this,
                [this](int index) { guarded([&] { articleClick(index); }); });
        tessaro::ui::chainTabOrder({&m_detail->list(), m_detail->findChild<QWidget*>("Re"),
                                    m_btnMost, m_btnQuestion, m_btnBack, m_btnExit});
        m_detail->show();
    }
    m_title->setText(QString::fromStdString(m_browser.articleViewTitle()));
    m_detail->list().setFocus();
}

void PointBrowserWindow::selectGridRow(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

void PointBrowserWindow::m_btnFindClick() {
    if (const auto row = m_browser.FindRow(m_find->text().toStdString()))
        selectGridRow(*row);
}

void PointBrowserWindow::m_btnSelectClick() {
    if (!m_grid->isVisible() && m_detail)
        return;
    const OpenResult result = m_browser.openEntry();
    if (result == OpenResult::NoRow)
        return;
    if (result == OpenResult::NeedSection) {
        tessaro::ui::ShowMsgDlg("提示", "请选择具体章节!", tessaro::ui::MsgButtons::OkNarrow,
                                tessaro::ui::MsgPage::Warning);
        return;
    }
    SwitchView(false);
    showArticles();
    if (result == OpenResult::NoArticles)
        tessaro::ui::systemMessage(this, QMessageBox::Information, "提示", "找不到考点!");
}

bool PointBrowserWindow::openArticle(const std::string& entryId, const std::string& ftid) {
    if (!m_browser.openArticle(entryId, ftid))
        return false;
    selectGridRow(m_browser.current());
    SwitchView(false);
    showArticles();
    return true;
}

void PointBrowserWindow::showArticles() {
    m_detail->setArticles(m_browser.articleLabels(), m_browser.selectedArticle());
    showSelectedArticle();
}

void PointBrowserWindow::showSelectedArticle() {
    m_detail->showText(m_browser.articleText());
    m_detail->setNote(m_browser.note());
    m_btnQuestion->setEnabled(m_browser.practiceEnabled());
}

void PointBrowserWindow::articleClick(int index) {
    m_browser.selectArticle(index);
    showSelectedArticle();
}

void PointBrowserWindow::m_btnMostClick() {
    if (!m_detail)
        return;
    const bool flipped = m_browser.ApplyKeyFilter();
    showArticles();
    if (!flipped) {
        tessaro::ui::systemMessage(this, QMessageBox::Information, "提示", "此考点暂无重点内容！");
        return;
    }
    m_btnMost->setText(QString::fromUtf8(m_browser.keyFilterCaption()));
    m_btnMost->setAccessibleName(withoutAmpersand(m_browser.keyFilterCaption()));
    m_btnMost->setProperty("tag", m_browser.keyArticlesOnly() ? 1 : 0);
}

void PointBrowserWindow::m_btnQuestionClick() {
    const auto practice = m_browser.practiceOfSelected();
    if (!practice)
        return;
    struct SelectAgain {
        PointBrowserWindow* window;
        ~SelectAgain() {
            guarded([this] { window->articleClick(window->m_browser.selectedArticle()); });
        }
    } selectAgain{this};
    std::unique_ptr<practice::ui::PracticeWindow> window;
    {
        tessaro::ui::CursorScope cursor;
        window = std::make_unique<practice::ui::PracticeWindow>(
            m_module, m_context, practice::ui::PracticeWindow::Kind::Point, this);
        window->setWindowTitle("");
        window->setAccessibleName("考点练习");
        if (!window->LoadQuestionList(practice->query))
            window.reset();
    }
    if (!window) {
        tessaro::ui::ShowMsgDlg("提示", "恭喜你，习题已做完！", tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Info);
        return;
    }
    window->setHint(QString::fromStdString(practice->hint));
    if (practiceHook())
        practiceHook()(*window);
    // The practice window covers the browser; hiding a dialog would end the modal loop the
    // menu opened it with, so the browser stays beneath.
    window->exec();
}

void PointBrowserWindow::m_btnBackClick() {
    const int row = m_browser.current();
    m_browser.returnToCatalogue();
    SwitchView(true);
    SetupGrid();
    m_model->setEntries(&m_browser.entries(), m_context.compact());
    applyLayout();
    m_browser.setCurrent(row);
    selectGridRow(m_browser.current());
    m_btnMost->setProperty("tag", 0);
    m_btnMost->setText(PointBrowser::kAllCaption);
    m_btnMost->setAccessibleName(withoutAmpersand(PointBrowser::kAllCaption));
}

void PointBrowserWindow::m_btnExitClick() {
    close();
}

} // namespace tessaro::points::ui
