#include "PickerWindow.h"

#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/ShapeButton.h"
#include "ui/SystemMessage.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace tessaro::authoring::ui {

namespace look = tessaro::ui::look;

namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(name);
    return widget;
}

tessaro::ui::ShapeButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* widget = new tessaro::ui::ShapeButton(caption, parent);
    widget->setObjectName(name);
    widget->setAccessibleName(caption);
    return widget;
}

} // namespace

QStringList PickerWindow::usageNotes() {
    const QString indent = "   ";
    return {"使用方法如下：",
            "",
            indent + "首先将试题的内容填写在试题内容框内，这是必须填写项，如果试题有对应的",
            "讲解，请把内容填写进解析框内。",
            "",
            indent + "然后选择或录入待选答案的个数，主要是选择题，例如试题：",
            "",
            indent + "7月有几天？",
            indent + "A. 30",
            indent + "B. 28",
            indent + "C. 31",
            indent,
            indent + "这里的待选答案是A B C，共为3个，也就是我们这里的待选答案个数为3。",
            indent,
            indent + "接下来填入答案：",
            indent + "如果是单选，例如上面的试题，就填写C；",
            indent + "如果是多选把答案直接填入框内。例如答案是ABD那么答案框内就写ABD；",
            indent + "如果是判断题则答案正确填写A，答案错误填写B；",
            indent + "如果试题是主观题，则把实际答案同解析内容一起填入解析栏中。答案框中自",
            "动填写1；",
            ""};
}

PickerWindow::PickerWindow(store::DataModule& module, Page page, PickerMode mode,
                           std::vector<std::string> callerPoints, int existing, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_store(module),
      m_picker(m_store, mode, std::move(callerPoints), existing) {
    setObjectName("TFrmSelectFG");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("欢迎");
    setAccessibleName("考点选择"); // as its heading reads
    setFixedSize(528, 400);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName("Notebook1");
    m_pages->setGeometry(0, 0, 528, 400);
    m_pages->addWidget(buildPickerPage());
    m_pages->addWidget(buildNotesPage());
    m_pages->setCurrentIndex(page);
    if (page == PickerPage) {
        m_picker.show();
        const QSignalBlocker block(m_entries);
        for (const auto& entry : m_picker.entries())
            m_entries->addItem(QString::fromStdString(entry.name));
        m_entries->setCurrentIndex(m_picker.entryIndex());
        fillArticles();
    }
    tessaro::ui::drawWindowFrame(*this);
    // Over the editors of the entry or edit window, clear of their buttons on the right.
    tessaro::ui::placeBesideOwnerButtons(*this);
}

QWidget* PickerWindow::buildPickerPage() {
    auto* page = new QWidget;
    page->setObjectName("Page0");
    auto* title = label("epLabel2", "考 点 选 择", page);
    title->setFont(look::songti(16, true));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 12, 528, 28);
    label("Label1", "考点：", page)->setGeometry(24, 56, 60, 24);
    m_entries = new QComboBox(page);
    m_entries->setObjectName("ComboBox1");
    m_entries->setAccessibleName("考点");
    m_entries->setGeometry(84, 54, 420, 26);
    label("Label2", "条文：", page)->setGeometry(24, 92, 60, 24);
    m_articles = new QListWidget(page);
    m_articles->setObjectName("CheckListBox1");
    m_articles->setAccessibleName("条文");
    m_articles->setGeometry(84, 92, 420, 250);
    auto* ok = button("epEfButton1", "确定", page);
    ok->setGeometry(300, 356, 90, 30);
    auto* close = button("epEfButton2", "关闭", page);
    close->setGeometry(414, 356, 90, 30);
    connect(m_entries, &QComboBox::currentIndexChanged, this, &PickerWindow::ComboBox1Change);
    connect(m_articles, &QListWidget::itemChanged, this, &PickerWindow::CheckListBox1ClickCheck);
    connect(ok, &QPushButton::clicked, this, &PickerWindow::epEfButton1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QWidget::setTabOrder(m_entries, m_articles);
    QWidget::setTabOrder(m_articles, ok);
    QWidget::setTabOrder(ok, close);
    return page;
}

QWidget* PickerWindow::buildNotesPage() {
    auto* page = new QWidget;
    page->setObjectName("Page1");
    auto* title = label("epLabel1", "使 用 说 明", page);
    title->setFont(look::songti(16, true));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 12, 528, 28);
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName("Memo1");
    memo->setAccessibleName("使用说明");
    memo->setReadOnly(true);
    memo->setFont(look::songti(14));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setGeometry(6, 48, 516, 300);
    memo->setPlainText(usageNotes().join('\n'));
    auto* close = button("epEfButton3", "关闭", page);
    close->setGeometry(422, 358, 90, 30);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

void PickerWindow::fillArticles() {
    m_filling = true;
    m_articles->clear();
    for (const auto& article : m_picker.articles()) {
        auto* item = new QListWidgetItem(QString::fromStdString(article.sn), m_articles);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(article.shown ? Qt::Checked : Qt::Unchecked);
    }
    if (m_articles->count() > 0)
        m_articles->setCurrentRow(0);
    m_filling = false;
}

void PickerWindow::ComboBox1Change(int index) {
    m_picker.chooseEntry(index);
    fillArticles();
}

void PickerWindow::CheckListBox1ClickCheck(QListWidgetItem* item) {
    if (!m_filling)
        m_picker.setChecked(m_articles->row(item), item->checkState() == Qt::Checked);
}

void PickerWindow::epEfButton1Click() {
    const auto result = m_picker.confirm();
    if (result == PointPicker::Confirm::Accepted) {
        accept();
        return;
    }
    tessaro::ui::systemMessage(this, QMessageBox::Information, "提示",
                               QString::fromStdString(m_picker.refusal(result)));
}

} // namespace tessaro::authoring::ui
