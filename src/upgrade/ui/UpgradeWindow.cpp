#include "UpgradeWindow.h"

#include "store/DataModule.h"
#include "ui/ChineseTranslations.h"
#include "ui/ClickGuard.h"
#include "ui/Labels.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace tessaro::upgrade::ui {

namespace {

using tessaro::ui::ShapeButton;

// How often the window looks at the running upgrade, and how long it runs before the progress
// window shows (large updates show it with their first step).
constexpr int kPollMs = 30;
constexpr int kProgressDelayMs = 400;

QString phaseText(store::MergeStep step) {
    switch (step) {
    case store::MergeStep::Syllabus:
        return "正在升级科目章节……";
    case store::MergeStep::Contents:
        return "正在升级试题内容……";
    case store::MergeStep::Questions:
        return "正在升级试题……";
    case store::MergeStep::Points:
        return "正在升级知识点……";
    case store::MergeStep::Catalogue:
        return "正在升级知识点目录……";
    case store::MergeStep::Counters:
        return "正在重新统计题量……";
    case store::MergeStep::Identity:
        break;
    }
    return "正在记录升级……";
}

} // namespace

UpgradeWindow::UpgradeWindow(store::DataModule& module, QWidget* parent)
    : QDialog(parent), m_session(module) {
    setObjectName("Tfrmstxz");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("题库升级");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(305, 158);
    setFont(tessaro::ui::look::songti(14));
    buildControls();
    tessaro::ui::drawWindowFrame(*this);
    setTabOrder();
    // Steps arrive on the interface thread: the window hands them on from the running job.
    m_session.onStep = [this](store::MergeStep step) { showStep(step); };
}

UpgradeWindow::~UpgradeWindow() = default;

void UpgradeWindow::buildControls() {
    m_label = tessaro::ui::captionLabel("建议先下载升级题库，然后选择本地升级！", this);
    m_label->setObjectName("Label1");
    m_label->setGeometry(8, 8, 289, 20);

    m_group = new QGroupBox("选择升级方式", this);
    m_group->setObjectName("RadioGroup1");
    m_group->setAccessibleName("选择升级方式");
    m_group->setGeometry(8, 30, 289, 84);
    // A framed radio group, its caption set into the top edge.
    m_group->setStyleSheet("QGroupBox { border: 1px solid #8da6c4; border-radius: 3px;"
                           " margin-top: 9px; }"
                           "QGroupBox::title { subcontrol-origin: margin; left: 8px;"
                           " padding: 0 3px; }");
    m_local = new QRadioButton("本地升级", m_group);
    m_local->setObjectName("RadioGroup1Item0");
    m_local->setAccessibleName("本地升级");
    m_local->setGeometry(12, 22, 120, 20);
    buildPathRow();
    buildButtons();
}

void UpgradeWindow::buildPathRow() {
    m_path = new QLineEdit(m_group);
    m_path->setObjectName("Edit1");
    m_path->setAccessibleName("升级文件");
    m_path->setGeometry(12, 50, 236, 24);
    m_folder = new QToolButton(m_group);
    m_folder->setObjectName("SpeedButton1");
    m_folder->setAccessibleName("选择升级文件");
    m_folder->setToolTip("选择升级文件");
    m_folder->setAutoRaise(true);
    m_folder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_folder->setIconSize(QSize(20, 20));
    m_folder->setGeometry(252, 49, 26, 26);
    m_folder->setFocusPolicy(Qt::StrongFocus);
    m_path->hide();
    m_folder->hide();
    connect(m_folder, &QToolButton::clicked, this, &UpgradeWindow::SpeedButton1Click);
}

void UpgradeWindow::buildButtons() {
    m_start = new ShapeButton("开始升级", this);
    m_start->setObjectName("epFocusButton1");
    m_start->setAccessibleName("开始升级");
    m_start->setGeometry(117, 124, 88, 28);
    m_close = new ShapeButton("关闭", this);
    m_close->setObjectName("epFocusButton3");
    m_close->setAccessibleName("关闭");
    m_close->setGeometry(209, 124, 88, 28);

    connect(m_start, &QPushButton::clicked, this, &UpgradeWindow::epFocusButton1Click);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void UpgradeWindow::setTabOrder() {
    tessaro::ui::chainTabOrder({m_local, m_path, m_folder, m_start, m_close});
}

void UpgradeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
    tessaro::ui::centreOnScreen(*this);
}

void UpgradeWindow::FormShow() {
    // Local upgrade is the only way; choosing it shows the path and the folder button.
    m_local->setChecked(true);
    m_path->show();
    m_folder->show();
    m_path->setFocus();
}

QFileDialog& UpgradeWindow::openDialog() {
    if (!m_dialog) {
        m_dialog = new QFileDialog(this, "打开");
        m_dialog->setObjectName("OpenDialog1");
        tessaro::ui::makeFileDialogChinese(*m_dialog);
        m_dialog->setFileMode(QFileDialog::ExistingFile);
        m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
        m_dialog->setNameFilters({"题库升级文件 (*.sqlite)", "升级文件 (*.mdb)", "所有文件 (*)"});
    }
    return *m_dialog;
}

void UpgradeWindow::SpeedButton1Click() {
    QFileDialog& dialog = openDialog();
    const std::string folder = m_session.dialogFolder(m_path->text().toStdString());
    if (!folder.empty())
        dialog.setDirectory(QString::fromStdString(folder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    m_path->setText(file);
    m_session.filePicked(file.toStdString());
}

void UpgradeWindow::showProgress(const QString& text) {
    if (m_progress) {
        m_progress->phase(text);
        return;
    }
    m_progress = std::make_unique<tessaro::ui::ProgressScope>(text, [this] {
        if (m_job)
            m_job->cancel();
    });
}

void UpgradeWindow::showStep(store::MergeStep step) {
    showProgress(phaseText(step));
}

void UpgradeWindow::runJob(UpgradeJob& job) {
    m_job = &job;
    QElapsedTimer running;
    running.start();
    QEventLoop loop;
    QTimer poll;
    auto look = [&] {
        for (const store::MergeStep step : job.takeSteps())
            if (m_session.onStep)
                m_session.onStep(step);
        if (job.finished())
            loop.quit();
        else if (!m_progress && running.elapsed() >= kProgressDelayMs)
            showProgress("正在检查升级文件……");
    };
    connect(&poll, &QTimer::timeout, &loop, look);
    job.start();
    poll.start(kPollMs);
    loop.exec();
    job.wait();
    look();
    m_job = nullptr;
}

void UpgradeWindow::reject() {
    if (m_job) {
        m_job->cancel();
        return;
    }
    QDialog::reject();
}

void UpgradeWindow::epFocusButton1Click() {
    if (m_job)
        return;
    // The merge runs off the interface thread: the window stays live and "取消" works.
    const std::unique_ptr<UpgradeJob> job = m_session.begin(m_path->text().toStdString());
    m_start->setEnabled(false);
    m_close->setEnabled(false);
    runJob(*job);
    m_progress.reset();
    m_start->setEnabled(true);
    m_close->setEnabled(true);
    const UpgradeReport report = m_session.finish(*job);
    tessaro::ui::ShowMsgDlg(QString::fromStdString(report.title),
                            QString::fromStdString(report.text), tessaro::ui::MsgButtons::Ok,
                            static_cast<tessaro::ui::MsgPage>(report.page));
}

} // namespace tessaro::upgrade::ui
