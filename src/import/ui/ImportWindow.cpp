#include "ImportWindow.h"

#include "ExportWindow.h"
#include "import/ImportSession.h"
#include "store/DataModule.h"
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
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaro::importing::ui {

namespace {

using tessaro::ui::ShapeButton;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

ImportWindow::ImportWindow(store::DataModule& module, const std::string& chapterCode,
                           QWidget* parent)
    : QDialog(parent), m_module(module), m_startChapter(chapterCode),
      m_session(std::make_unique<ImportSession>(module)) {
    setObjectName("TFrmImport");
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("导入试题");
    setFont(tessaro::ui::look::songti(14));
    buildControls();
    const int start = m_chapter->findData(q(chapterCode));
    m_chapter->setCurrentIndex(start >= 0 ? start : 0);
    chapterChanged();
    tessaro::ui::sizeAtDesign(*this, QSize(720, 520));
    tessaro::ui::centreOnScreen(*this);
}

ImportWindow::~ImportWindow() = default;

void ImportWindow::buildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(8);

    auto* fileRow = new QHBoxLayout;
    auto* fileCaption = tessaro::ui::captionLabel("试题文件：", this);
    fileRow->addWidget(fileCaption);
    m_path = new QLineEdit(this);
    m_path->setObjectName("edFile");
    m_path->setAccessibleName("试题文件");
    m_path->setPlaceholderText("Excel 表格、CSV、GIFT、Aiken 或 Moodle XML 文件");
    fileRow->addWidget(m_path, 1);
    m_browse = new QToolButton(this);
    m_browse->setObjectName("btnBrowse");
    m_browse->setAccessibleName("选择试题文件");
    m_browse->setToolTip("选择试题文件");
    m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_browse->setFocusPolicy(Qt::StrongFocus);
    fileRow->addWidget(m_browse);
    m_template = new ShapeButton("下载模板", this);
    m_template->setObjectName("btnTemplate");
    m_template->setAccessibleName("下载模板");
    m_template->setAutoDefault(false);
    fileRow->addWidget(m_template);
    root->addLayout(fileRow);

    auto* chapterRow = new QHBoxLayout;
    chapterRow->addWidget(tessaro::ui::captionLabel("导入到：", this));
    m_chapter = new QComboBox(this);
    m_chapter->setObjectName("cbChapter");
    m_chapter->setAccessibleName("导入到章节");
    m_chapter->addItem(QString("我的题库 · 新建章节"), QString());
    for (const auto& [code, caption] : m_session->chapterChoices())
        m_chapter->addItem(q(caption), q(code));
    chapterRow->addWidget(m_chapter, 1);
    m_newChapter = new QLineEdit(kDefaultChapterName, this);
    m_newChapter->setObjectName("edNewChapter");
    m_newChapter->setAccessibleName("新章节名称");
    chapterRow->addWidget(m_newChapter);
    root->addLayout(chapterRow);

    m_summaryCaption = tessaro::ui::captionLabel("预览", this, 14, true);
    root->addWidget(m_summaryCaption);
    m_summary = new QListWidget(this);
    m_summary->setObjectName("lstPreview");
    m_summary->setAccessibleName("预览");
    root->addWidget(m_summary, 2);
    m_refusedCaption = tessaro::ui::captionLabel("不能导入的条目", this, 14, true);
    root->addWidget(m_refusedCaption);
    m_refused = new QListWidget(this);
    m_refused->setObjectName("lstRefused");
    m_refused->setAccessibleName("不能导入的条目");
    root->addWidget(m_refused, 3);

    m_duplicates = new QCheckBox("与章节中已有题目相同的题也导入", this);
    m_duplicates->setObjectName("chkDuplicates");
    m_duplicates->setAccessibleName("与章节中已有题目相同的题也导入");
    root->addWidget(m_duplicates);

    auto* buttons = new QHBoxLayout;
    m_export = new ShapeButton("导出错题本…", this);
    m_export->setObjectName("btnExportWindow");
    m_export->setAccessibleName("导出错题本");
    m_export->setToolTip("把错题本导出为可打印的 Word 文档，或把试题导出为表格、GIFT 文件");
    m_export->setAutoDefault(false);
    buttons->addWidget(m_export);
    buttons->addStretch(1);
    m_import = new ShapeButton("导入", this);
    m_import->setObjectName("btnImport");
    m_import->setAccessibleName("导入");
    m_import->setAutoDefault(false);
    m_close = new ShapeButton("关闭", this);
    m_close->setObjectName("btnClose");
    m_close->setAccessibleName("关闭");
    m_close->setAutoDefault(false);
    buttons->addWidget(m_import);
    buttons->addWidget(m_close);
    root->addLayout(buttons);

    connect(m_browse, &QToolButton::clicked, this, [this] {
        QFileDialog& dialog = openDialog();
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            openFile(dialog.selectedFiles().constFirst());
    });
    connect(m_path, &QLineEdit::returnPressed, this, [this] { openFile(m_path->text()); });
    connect(m_template, &QPushButton::clicked, this, &ImportWindow::templateClick);
    connect(m_chapter, &QComboBox::currentIndexChanged, this, &ImportWindow::chapterChanged);
    connect(m_newChapter, &QLineEdit::editingFinished, this, &ImportWindow::chapterChanged);
    connect(m_duplicates, &QCheckBox::toggled, this, &ImportWindow::showPreview);
    connect(m_import, &QPushButton::clicked, this, &ImportWindow::importClick);
    connect(m_export, &QPushButton::clicked, this, &ImportWindow::exportClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    tessaro::ui::chainTabOrder({m_path, m_browse, m_template, m_chapter, m_newChapter, m_summary,
                                m_refused, m_duplicates, m_export, m_import, m_close});
}

QFileDialog& ImportWindow::openDialog() {
    if (!m_open) {
        m_open = new QFileDialog(this, "选择试题文件");
        m_open->setObjectName("OpenDialog1");
        tessaro::ui::makeFileDialogChinese(*m_open);
        m_open->setFileMode(QFileDialog::ExistingFile);
        m_open->setNameFilters({"试题文件 (*.xlsx *.csv *.txt *.gift *.xml)", "所有文件 (*)"});
    }
    return *m_open;
}

QFileDialog& ImportWindow::templateDialog() {
    if (!m_save) {
        m_save = new QFileDialog(this, "保存导入模板");
        m_save->setObjectName("SaveDialog1");
        tessaro::ui::makeFileDialogChinese(*m_save, true);
        m_save->setAcceptMode(QFileDialog::AcceptSave);
        m_save->setNameFilters({"Excel 表格 (*.xlsx)", "CSV 表格 (*.csv)"});
        m_save->selectFile("试题导入模板.xlsx");
    }
    return *m_save;
}

void ImportWindow::openFile(const QString& path) {
    m_path->setText(path);
    m_session->open(path.toStdString());
    m_duplicates->setChecked(false);
    showPreview();
}

void ImportWindow::chapterChanged() {
    const QString code = m_chapter->currentData().toString();
    m_newChapter->setEnabled(code.isEmpty());
    m_session->setTarget(code.toStdString(), m_newChapter->text().trimmed().toStdString());
    showPreview();
}

void ImportWindow::showPreview() {
    const Preview& preview = m_session->preview();
    m_summary->clear();
    m_refused->clear();
    if (!m_session->hasFile()) {
        m_summary->addItem("请选择要导入的试题文件，或先下载模板按模板填写。");
    } else {
        for (const auto& line : preview.lines())
            m_summary->addItem(q(line));
        for (const auto& refusal : preview.refusals)
            m_refused->addItem(q(refusal.text()));
    }
    m_refusedCaption->setText(QString("不能导入的条目（%1 条）").arg(preview.refusals.size()));
    m_duplicates->setVisible(preview.duplicates > 0);
    m_import->setText(q(m_session->importCaption()));
    m_import->setAccessibleName(m_import->text());
    m_import->setEnabled(m_session->canImport(m_duplicates->isChecked()));
}

void ImportWindow::importClick() {
    if (!m_session->canImport(m_duplicates->isChecked()))
        return;
    Importer::Outcome outcome;
    {
        tessaro::ui::ProgressScope progress("正在导入试题……");
        outcome = m_session->run(m_duplicates->isChecked(), [&](int done, int total) {
            progress.phase(QString("正在导入试题……（%1 / %2）").arg(done).arg(total));
            return true;
        });
    }
    if (!outcome.error.empty()) {
        tessaro::ui::ShowMsgDlg("错误", q(outcome.error), tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Error);
        showPreview();
        return;
    }
    m_imported += outcome.imported;
    tessaro::ui::ShowMsgDlg("提示", QString("已导入 %1 道题。").arg(outcome.imported),
                            tessaro::ui::MsgButtons::Ok, tessaro::ui::MsgPage::Info);
    accept();
}

void ImportWindow::templateClick() {
    QFileDialog& dialog = templateDialog();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString file = dialog.selectedFiles().constFirst();
    if (!file.endsWith(".xlsx", Qt::CaseInsensitive) && !file.endsWith(".csv", Qt::CaseInsensitive))
        file += dialog.selectedNameFilter().contains("csv") ? ".csv" : ".xlsx";
    const std::string error = saveTemplate(file.toStdString());
    if (!error.empty())
        tessaro::ui::ShowMsgDlg("错误", q(error), tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Error);
    else
        tessaro::ui::ShowMsgDlg("提示", "模板已保存到 " + file + "。", tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Info);
}

void ImportWindow::exportClick() {
    ExportWindow window(m_module, m_startChapter, this);
    window.exec();
}

} // namespace tessaro::importing::ui
