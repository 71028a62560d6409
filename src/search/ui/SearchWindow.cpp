#include "SearchWindow.h"

#include "SearchIndexBuild.h"
#include "SnippetDelegate.h"
#include "points/ui/PointBrowserWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "question/ui/WindowCommands.h"
#include "ui/Accessibility.h"
#include "ui/ClickGuard.h"
#include "ui/CursorScope.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSizing.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessaro::search::ui {

namespace {

using question::ui::guarded;

enum ItemRole { KindRole = Qt::UserRole + 2, IndexRole };
enum ItemKind { QuestionItem = 1, ArticleItem = 2 };

std::function<void(practice::ui::PracticeWindow&)>& practiceHook() {
    static std::function<void(practice::ui::PracticeWindow&)> hook;
    return hook;
}

std::function<void(points::ui::PointBrowserWindow&)>& browserHook() {
    static std::function<void(points::ui::PointBrowserWindow&)> hook;
    return hook;
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// The snippet as HTML: every character escaped, the found words in bold red.
QString snippetHtml(const store::Snippet& snippet) {
    QString html;
    std::size_t at = 0;
    for (const auto& [begin, end] : snippet.marks) {
        html += fromUtf8(snippet.text.substr(at, begin - at)).toHtmlEscaped();
        html += "<b style=\"color:#c0392b\">" +
                fromUtf8(snippet.text.substr(begin, end - begin)).toHtmlEscaped() + "</b>";
        at = end;
    }
    return html + fromUtf8(snippet.text.substr(at)).toHtmlEscaped();
}

QTreeWidgetItem* resultItem(QTreeWidgetItem* group, ItemKind kind, std::size_t index,
                            const store::Snippet& snippet, const QString& source,
                            const QString& place) {
    auto* item = new QTreeWidgetItem(group, {fromUtf8(snippet.text), source, place});
    item->setData(0, kSnippetHtmlRole, snippetHtml(snippet));
    item->setData(0, KindRole, kind);
    item->setData(0, IndexRole, static_cast<qulonglong>(index));
    item->setData(0, Qt::AccessibleTextRole, source + "：" + fromUtf8(snippet.text) + "，" + place);
    return item;
}

QTreeWidgetItem* groupItem(QTreeWidget* tree, const QString& caption, std::size_t count) {
    auto* group = new QTreeWidgetItem(tree, {QString("%1（%2）").arg(caption).arg(count)});
    group->setFlags(Qt::ItemIsEnabled);
    group->setFirstColumnSpanned(true);
    QFont font = tree->font();
    font.setBold(true);
    group->setFont(0, font);
    group->setData(0, Qt::AccessibleTextRole, group->text(0));
    return group;
}

} // namespace

SearchWindow::SearchWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                           QWidget* parent)
    : QDialog(parent), m_module(module), m_context(context), m_session(module) {
    setObjectName("TFrmSearch");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("搜索");
    build();
    applyLayout();
    ensureSearchIndex(m_module);
    showResults();
}

void SearchWindow::setPracticeHook(std::function<void(practice::ui::PracticeWindow&)> hook) {
    practiceHook() = std::move(hook);
}

void SearchWindow::setBrowserHook(std::function<void(points::ui::PointBrowserWindow&)> hook) {
    browserHook() = std::move(hook);
}

void SearchWindow::build() {
    setStyleSheet("#TFrmSearch { background: rgb(193,209,227); }"
                  "#tvResults { background: white; selection-background-color: #2160aa; }");
    setFont(tessaro::ui::look::songti(14));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel("查找(&F)：", this);
    label->setObjectName("lbSearch");
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("edSearch");
    m_edit->setAccessibleName("查找内容");
    m_edit->setPlaceholderText("输入题目、解析、笔记或考点中的几个字");
    m_edit->setClearButtonEnabled(true);
    m_edit->installEventFilter(this);
    label->setBuddy(m_edit);
    top->addWidget(label);
    top->addWidget(m_edit, 1);
    layout->addLayout(top);

    m_summary = new QLabel(this);
    m_summary->setObjectName("lbSummary");
    m_summary->setWordWrap(true);
    tessaro::ui::nameWithValue(*m_summary, "查找结果说明");
    layout->addWidget(m_summary);

    m_results = new QTreeWidget(this);
    m_results->setObjectName("tvResults");
    m_results->setAccessibleName("查找结果");
    m_results->setColumnCount(3);
    m_results->setHeaderLabels({"内容", "出处", "章节或考点目录"});
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setAllColumnsShowFocus(true);
    m_results->setItemDelegateForColumn(0, new SnippetDelegate(m_results));
    m_results->header()->setStretchLastSection(false);
    m_results->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(m_results, 1);
    connect(m_results, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { guarded([&] { openItem(item); }); });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_open = new tessaro::ui::ShapeButton("打开(&O)", this);
    m_open->setObjectName("btnOpen");
    m_open->setAccessibleName("打开");
    m_open->setAutoDefault(false);
    m_close = new tessaro::ui::ShapeButton("关闭(&C)", this);
    m_close->setObjectName("btnClose");
    m_close->setAccessibleName("关闭");
    m_close->setAutoDefault(false);
    for (auto* button : {m_open, m_close}) {
        button->setFixedSize(90, 26);
        bottom->addWidget(button);
    }
    layout->addLayout(bottom);
    connect(m_open, &QPushButton::clicked, this,
            [this] { guarded([this] { openItem(m_results->currentItem()); }); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    m_typing->setInterval(SearchSession::kTypingPauseMs);
    connect(m_typing, &QTimer::timeout, this, [this] { guarded([this] { runSearch(); }); });
    connect(m_edit, &QLineEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    tessaro::ui::chainTabOrder({m_edit, m_results, m_open, m_close});
}

void SearchWindow::applyLayout() {
    const bool compact = m_context.compact();
    m_results->setColumnWidth(1, compact ? 48 : 60);
    m_results->setColumnWidth(2, compact ? 170 : 260);
    tessaro::ui::sizeAtDesign(*this, compact ? QSize(760, 500) : QSize(980, 660));
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            guarded([this] { enterResults(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchWindow::runSearch() {
    m_typing->stop();
    const std::string words = m_edit->text().toStdString();
    if (words == m_session.words() && !words.empty())
        return;
    tessaro::ui::CursorScope cursor;
    m_session.find(words);
    showResults();
}

void SearchWindow::showResults() {
    m_summary->setText(fromUtf8(m_session.summary()));
    m_results->clear();
    const auto& results = m_session.results();
    if (!results.questions.empty()) {
        auto* group = groupItem(m_results, "题目", results.questions.size());
        for (std::size_t i = 0; i < results.questions.size(); ++i) {
            const auto& hit = results.questions[i];
            const std::string place = hit.chapterName.empty() ? hit.chapterCode : hit.chapterName;
            resultItem(group, QuestionItem, i, hit.snippet, SearchSession::sourceName(hit.source),
                       fromUtf8(place));
        }
    }
    if (!results.articles.empty()) {
        auto* group = groupItem(m_results, "考点", results.articles.size());
        for (std::size_t i = 0; i < results.articles.size(); ++i) {
            const auto& hit = results.articles[i];
            resultItem(group, ArticleItem, i, hit.snippet, fromUtf8(hit.label),
                       fromUtf8(hit.entryName));
        }
    }
    m_results->expandAll();
    m_open->setEnabled(m_results->topLevelItemCount() > 0);
}

void SearchWindow::enterResults() {
    runSearch();
    if (m_results->topLevelItemCount() == 0)
        return;
    m_results->setFocus();
    auto* current = m_results->currentItem();
    if (!current || !current->parent())
        m_results->setCurrentItem(m_results->topLevelItem(0)->child(0));
}

void SearchWindow::openItem(QTreeWidgetItem* item) {
    if (!item || !item->parent())
        return;
    const auto index = static_cast<std::size_t>(item->data(0, IndexRole).toULongLong());
    if (item->data(0, KindRole).toInt() == QuestionItem)
        openQuestion(index);
    else
        openArticle(index);
}

void SearchWindow::openQuestion(std::size_t index) {
    const auto list = m_session.practiseFrom(index);
    if (!list)
        return;
    std::unique_ptr<practice::ui::PracticeWindow> window;
    {
        tessaro::ui::CursorScope cursor;
        window = std::make_unique<practice::ui::PracticeWindow>(
            m_module, m_context, practice::ui::PracticeWindow::Kind::Point, this);
        window->setWindowTitle("");
        window->setAccessibleName("查找结果练习");
        if (!window->LoadQuestionList(*list))
            window.reset();
    }
    if (!window) {
        tessaro::ui::ShowMsgDlg("提示", "这道题已不在题库中！", tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Info);
        return;
    }
    window->setHint(fromUtf8(m_session.practiceHint()));
    if (practiceHook())
        practiceHook()(*window);
    window->exec();
    // Notes written during the run may have changed what matches.
    const std::string words = m_session.words();
    m_session.find(words);
    showResults();
}

void SearchWindow::openArticle(std::size_t index) {
    const auto& hit = m_session.results().articles.at(index);
    points::ui::PointBrowserWindow browser(m_module, m_context, this);
    if (!browser.openArticle(hit.entryId, hit.ftid)) {
        tessaro::ui::ShowMsgDlg("提示", "这条考点不在考点目录中！", tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Info);
        return;
    }
    if (browserHook())
        browserHook()(browser);
    browser.exec();
}

} // namespace tessaro::search::ui
