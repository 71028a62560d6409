#include "ExportWindow.h"

#include "export/ui/ExportPaperCommand.h"
#include "import/ExportChoices.h"
#include "store/DataModule.h"
#include "store/FailureReport.h"
#include "store/SyllabusStore.h"
#include "ui/Accessibility.h"
#include "ui/ChineseTranslations.h"
#include "ui/ClickGuard.h"
#include "ui/Labels.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSizing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaro::importing::ui {

namespace {

using tessaro::ui::ShapeButton;
using What = ExportChoices::What;
using Format = ExportChoices::Format;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

template <typename Widget> Widget* named(Widget* widget, const char* name, const QString& spoken) {
    widget->setObjectName(name);
    widget->setAccessibleName(spoken);
    return widget;
}

/// A drop-down read by its caption, its entry as the value.
QComboBox* dropDown(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    tessaro::ui::nameDropDown(*box, caption);
    return box;
}

} // namespace

ExportWindow::ExportWindow(store::DataModule& module, const std::string& chapterCode,
                           QWidget* parent)
    : QDialog(parent), m_module(module) {
    setObjectName("TFrmExport");
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("导出试题");
    setFont(tessaro::ui::look::songti(14));
    buildControls();
    addChapters(chapterCode);
    whatChanged();
    formatChanged();
    tessaro::ui::sizeAtDesign(*this, QSize(600, 400));
    tessaro::ui::centreOnScreen(*this);
}

void ExportWindow::buildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 12);
    root->setSpacing(10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    int row = 0;
    const auto addRow = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        QLabel* label = tessaro::ui::captionLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
        return label;
    };

    m_what = dropDown("cbWhat", "导出哪些题", this);
    m_what->addItem("错题本（错题列表中的题）", int(What::WrongBook));
    m_what->addItem("一个章节的全部试题", int(What::Chapter));
    m_what->addItem("我录入和导入的试题", int(What::Own));
    m_what->addItem("收藏的试题", int(What::Bookmarks));
    addRow("导出：", m_what);

    m_chapter = dropDown("cbChapter", "章节", this);
    addRow("章节：", m_chapter);

    m_sinceOn =
        named(new QCheckBox("只要这天以来答错的：", this), "chkSince", "只要这天以来答错的");
    m_since =
        named(new QDateEdit(QDate::currentDate().addDays(-30), this), "deSince", "答错的起始日期");
    m_since->setDisplayFormat("yyyy-MM-dd");
    m_since->setCalendarPopup(true);
    grid->addWidget(m_sinceOn, row, 0);
    grid->addWidget(m_since, row, 1);
    ++row;

    m_times = named(new QSpinBox(this), "seTimes", "至少连续答错次数");
    m_times->setRange(1, 9);
    m_times->setSuffix(" 次");
    m_timesCaption = addRow("至少连续答错：", m_times);

    m_format = dropDown("cbFormat", "文件格式", this);
    m_format->addItem("Word 文档（.docx，可打印）", int(Format::Docx));
    m_format->addItem("Excel 表格（.xlsx，导入模板的格式）", int(Format::Xlsx));
    m_format->addItem("CSV 表格（.csv，导入模板的格式）", int(Format::Csv));
    m_format->addItem("GIFT 文本（.gift）", int(Format::Gift));
    addRow("格式：", m_format);

    m_placement = dropDown("cbPlacement", "答案和解析的位置", this);
    m_placement->addItem("全部放在最后，另起一页", int(AnswerPlacement::AfterPageBreak));
    m_placement->addItem("紧跟在每道题后面", int(AnswerPlacement::BesideEachQuestion));
    addRow("答案和解析：", m_placement);

    m_name = named(new QLineEdit(this), "edName", "文件名");
    addRow("文件名：", m_name);

    m_folder = named(
        new QLineEdit(QDir::toNativeSeparators(q(exam::ui::documentsFolder().string())), this),
        "edFolder", "保存到文件夹");
    m_browse = named(new QToolButton(this), "btnBrowse", "选择文件夹");
    m_browse->setToolTip("选择文件夹");
    m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_browse->setFocusPolicy(Qt::StrongFocus);
    addRow("保存到：", m_folder, m_browse);
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);

    m_result = new QLabel(this);
    m_result->setObjectName("lbResult");
    tessaro::ui::nameWithValue(*m_result, "导出结果");
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    root->addWidget(m_result, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_export = named(new ShapeButton("导出", this), "btnExport", "导出");
    m_export->setAutoDefault(false);
    m_close = named(new ShapeButton("关闭", this), "btnClose", "关闭");
    m_close->setAutoDefault(false);
    buttons->addWidget(m_export);
    buttons->addWidget(m_close);
    root->addLayout(buttons);

    connect(m_what, &QComboBox::currentIndexChanged, this, &ExportWindow::whatChanged);
    connect(m_format, &QComboBox::currentIndexChanged, this, &ExportWindow::formatChanged);
    connect(m_sinceOn, &QCheckBox::toggled, m_since, &QWidget::setEnabled);
    connect(m_browse, &QToolButton::clicked, this, [this] {
        QFileDialog& dialog = folderDialog();
        dialog.setDirectory(m_folder->text());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            m_folder->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
    });
    connect(m_export, &QPushButton::clicked, this, &ExportWindow::exportClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    tessaro::ui::chainTabOrder({m_what, m_chapter, m_sinceOn, m_since, m_times, m_format,
                                m_placement, m_name, m_folder, m_browse, m_export, m_close});
}

void ExportWindow::addChapters(const std::string& chapterCode) {
    m_chapter->addItem("全部章节", QString());
    try {
        for (const store::ChapterRow& row : store::SyllabusStore(m_module).chapters()) {
            const QString indent(std::max(0, row.level() / 2) * 2, QChar(' '));
            m_chapter->addItem(indent + q(row.C1 + " " + row.C2), q(row.C1));
        }
    } catch (const store::DbError& error) {
        store::logFailure("listing the chapters to export", error.what());
    }
    const int start = m_chapter->findData(q(chapterCode));
    m_chapter->setCurrentIndex(start >= 0 ? start : 0);
}

void ExportWindow::whatChanged() {
    const auto what = static_cast<What>(m_what->currentData().toInt());
    const bool wrong = what == What::WrongBook;
    m_sinceOn->setEnabled(wrong);
    m_since->setEnabled(wrong && m_sinceOn->isChecked());
    m_times->setEnabled(wrong);
    m_timesCaption->setEnabled(wrong);
    m_name->setText(q(defaultNameOf(what)));
    m_format->setCurrentIndex(m_format->findData(int(defaultFormatOf(what))));
}

void ExportWindow::formatChanged() {
    m_placement->setEnabled(placesAnswers(static_cast<Format>(m_format->currentData().toInt())));
}

ExportChoices ExportWindow::choices() const {
    ExportChoices choices;
    choices.what = static_cast<What>(m_what->currentData().toInt());
    choices.chapter = m_chapter->currentData().toString().toStdString();
    if (choices.what == What::WrongBook && m_sinceOn->isChecked())
        choices.since = m_since->date().toString("yyyy-MM-dd").toStdString();
    choices.wrongTimes = choices.what == What::WrongBook ? m_times->value() : 1;
    choices.format = static_cast<Format>(m_format->currentData().toInt());
    choices.placement = static_cast<AnswerPlacement>(m_placement->currentData().toInt());
    choices.name = m_name->text().trimmed().toStdString();
    choices.folder = QDir::fromNativeSeparators(m_folder->text().trimmed()).toStdString();
    return choices;
}

QFileDialog& ExportWindow::folderDialog() {
    if (!m_folderDialog) {
        m_folderDialog = new QFileDialog(this, "选择保存文件的文件夹");
        m_folderDialog->setObjectName("FolderDialog1");
        tessaro::ui::makeFileDialogChinese(*m_folderDialog);
        m_folderDialog->setFileMode(QFileDialog::Directory);
        m_folderDialog->setOption(QFileDialog::ShowDirsOnly);
        m_folderDialog->setLabelText(QFileDialog::Accept, "选择");
    }
    return *m_folderDialog;
}

void ExportWindow::exportClick() {
    const ExportChoices chosen = choices();
    if (const std::string problem = problemWith(chosen); !problem.empty()) {
        tessaro::ui::ShowMsgDlg("提示", q(problem), tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Info);
        return;
    }
    ExportResult result;
    {
        tessaro::ui::ProgressScope progress("正在导出试题，请等待……");
        result = exportQuestions(m_module, requestFor(chosen));
    }
    if (result.nothingToExport) {
        m_result->setText("没有符合条件的题目，没有生成文件。");
        tessaro::ui::ShowMsgDlg("提示", "没有符合条件的题目，没有生成文件。",
                                tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Info);
        return;
    }
    if (!result.saved.ok()) {
        store::logFailure("exporting questions", result.saved.error);
        m_result->setText("导出失败，没有生成文件。");
        tessaro::ui::ShowMsgDlg("警告",
                                "导出试题时出现错误，没有生成文件。请检查文件夹能否写入后重试。",
                                tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Warning);
        return;
    }
    m_saved = q(result.saved.file.string());
    const QString file = QDir::toNativeSeparators(m_saved);
    m_result->setText(QString("已导出 %1 道题到：%2").arg(result.questions).arg(file));
    if (!exam::ui::openDocument(m_saved))
        tessaro::ui::ShowMsgDlg("提示", "文件已保存到：" + file, tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Info);
}

} // namespace tessaro::importing::ui
