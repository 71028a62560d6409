#include "MainWindow.h"

#include "MenuLayout.h"
#include "MenuSurface.h"
#include "MenuTile.h"
#include "MusicPlayer.h"
#include "core/ExitCheck.h"
#include "core/HomeFacts.h"
#include "core/ShellRules.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "ui/AssetPictures.h"
#include "ui/CursorScope.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/MusicControl.h"
#include "ui/SystemMessage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaro::app {

namespace {

QSize screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

QMap<int, QString> subjectCaptions(store::DataModule& module) {
    QMap<int, QString> names;
    for (const auto& [subject, name] : subjectNames(module))
        names.insert(subject, QString::fromStdString(name));
    return names;
}

/// The bank names its product and its paper kinds; the layout's texts stand in otherwise.
void applyBankTitles(store::DataModule& module, MenuLayout& layout) {
    store::SettingsStore& settings = module.settings();
    if (const std::string product = settings.text(store::Setting::ProductName); !product.empty())
        layout.subtitle = QString::fromStdString(product);
    layout.paperTitles.resize(5);
    for (int kind = 1; kind <= 5; ++kind) {
        const std::string title = settings.text(store::Setting::PaperTitle, kind);
        if (!title.empty())
            layout.paperTitles[kind - 1] = QString::fromStdString(title);
    }
}

} // namespace

bool IsSmallFonts() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && qRound(screen->logicalDotsPerInchX()) == 96;
}

MainWindow::MainWindow(store::DataModule& module, std::filesystem::path assetFolder,
                       CommandTable commands, PaperGenerator paperGenerator)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_module(module), m_context{std::move(assetFolder)}, m_commands(std::move(commands)),
      m_paperGenerator(std::move(paperGenerator)), m_music(std::make_unique<MusicPlayer>()) {
    FormCreate();
}

MainWindow::~MainWindow() {
    ui::setMusicHandler({});
    ui::setMusicQuery({});
}

void MainWindow::FormCreate() {
    setObjectName("TFrmStart");
    setWindowTitle("Tessaro");
    setFont(ui::look::songti(14));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::look::fill(QColor(Qt::white)));
    setPalette(pal);
    const QSize screen = screenSize();
    // Fonts so large that the screen keeps less than 800 x 600 logical pixels (1024 x 768 at
    // 144 dpi) would push the windows' buttons off it: the same advice as for large fonts.
    if (!IsSmallFonts() || !screenHasRoom(screen.width(), screen.height())) {
        ui::systemMessage(nullptr, QMessageBox::Warning, "提示",
                          "推荐您在小字体下使用本软件，请在设置后重新运行！");
        m_terminate = true;
    }
    m_context.screenMode = screenModeFor(screen.width(), screen.height());
    resize(m_context.compact() ? QSize(800, 600) : QSize(1024, 768));

    m_surface = new MenuSurface(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
    connect(m_surface, &MenuSurface::FSCommand, this,
            [this](const QString& command, const QString& arguments) {
                ShockwaveFlash1FSCommand(command, arguments);
            });
    // The forecast reads the whole history: the menu is on the screen before it is asked for.
    connect(m_surface, &MenuSurface::firstPainted, this, &MainWindow::refreshForecast,
            Qt::QueuedConnection);
    ui::setMusicHandler([this](const QString& file, bool on) { PlayMusic(file, on); });
    ui::setMusicQuery([this] { return m_music->isPlaying(); });
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QWidget::showEvent(event);
}

void MainWindow::FormShow() {
    resize(screenSize());
    m_volumeLevel = m_module.volumeLevel();
    SetWaveVolume(m_volumeLevel);
    readAnswerTimes();
    loadMenu();
}

void MainWindow::readAnswerTimes() {
    try {
        m_context.answerTimes = m_module.answerTimes(m_context.paperKind);
    } catch (const store::DbError&) {
        m_context.answerTimes = {}; // the practice windows fall back to 600 ms per tick
    }
}

void MainWindow::loadMenu() {
    auto layout = MenuLayout::load(MenuLayout::assetFile(m_context.assetFolder));
    if (!layout)
        ui::resourceFailure();
    QMap<int, QString> names;
    std::optional<int> days;
    try {
        names = subjectCaptions(m_module);
        days = daysToExamination(m_module);
        applyBankTitles(m_module, *layout);
    } catch (const store::DbError&) {
        // A bank without the tree or plan still gets its menu, with default captions.
    }
    m_surface->setMovie(*layout, names);
    m_surface->setCountdown(days);
    refreshDueCount();
}

void MainWindow::ShockwaveFlash1FSCommand(const QString& command, const QString&) {
    const Command* entry = m_commands.find(command);
    if (!entry)
        return;
    if (entry->action) {
        entry->action(*this);
        refreshForecast(); // a paper sat moves it
        refreshDueCount();
        return;
    }
    openWindow(*entry);
    readAnswerTimes();  // the settings window may have changed them
    refreshCountdown(); // the plan window may have moved the examination day
    refreshForecast();  // and any window may have recorded answers
    refreshDueCount();  // which move the review schedule too
}

void MainWindow::refreshDueCount() {
    MenuTile* tile = m_surface->tileFor("jrfx");
    if (!tile)
        return;
    try {
        tile->setDetail(QString::fromStdString(reviewTileDetail(questionsDueForReview(m_module))));
    } catch (const store::DbError&) {
        tile->setDetail("按计划复习到期的题目");
    }
}

void MainWindow::refreshCountdown() {
    try {
        m_surface->setCountdown(daysToExamination(m_module));
    } catch (const store::DbError&) {
        m_surface->setCountdown(std::nullopt);
    }
}

void MainWindow::refreshForecast() {
    MenuSurface::ForecastCard card;
    try {
        if (const auto forecast = homeForecast(m_module))
            card = {"考试预测 · " + QString::fromStdString(forecast->title),
                    QString::fromStdString(forecast->figure),
                    QString::fromStdString(forecast->line)};
    } catch (const store::DbError&) {
        // Without a readable history the card stays away.
    }
    m_surface->setForecast(card);
}

void MainWindow::openWindow(const Command& command) {
    if (command.before)
        command.before();
    if (!command.open)
        return;
    ui::CursorScope cursor(command.cursor != BusyCursor::None);
    std::unique_ptr<QDialog> window;
    try {
        window.reset(command.open(this));
        if (!window)
            return;
        if (command.cursor == BusyCursor::UntilCreated)
            cursor.release();
        if (command.arrange)
            command.arrange(*window);
        window->setModal(true);
        window->exec();
    } catch (const std::exception& error) {
        cursor.release();
        ui::ShowFailure("opening a window", error);
    }
}

void MainWindow::mnks(int kind) {
    m_context.paperKind = kind;
    readAnswerTimes();
    if (m_paperGenerator)
        m_paperGenerator(this, kind);
}

void MainWindow::SetWaveVolume(int level) {
    m_music->setGain(volumeGain(level));
}

void MainWindow::PlayMusic(const QString& file, bool on) {
    if (!m_music->hasSoundDevice()) {
        ui::ShowMsgDlg("提示", "没发现声卡！", tessaro::ui::MsgButtons::Ok,
                       tessaro::ui::MsgPage::Warning);
        return;
    }
    if (!on) {
        m_music->stop();
        return;
    }
    if (m_music->play(file) != MusicPlayer::Result::Ok)
        ui::ShowMsgDlg("提示", "无法播放背景音乐！", tessaro::ui::MsgButtons::Ok,
                       tessaro::ui::MsgPage::Warning);
}

void MainWindow::setMusicPlayer(std::unique_ptr<MusicPlayer> player) {
    m_music = std::move(player);
    m_music->setGain(volumeGain(m_volumeLevel));
}

void MainWindow::exitCheck() {
    ExitVerdict verdict;
    try {
        verdict = judgeExit(readStudyPlan(m_module), readTodaysWork(m_module));
    } catch (const store::DbError& error) {
        ui::ShowFailure("exit check", error);
        return;
    }
    const QString text = QString::fromStdString(exitMessage(verdict));
    switch (verdict) {
    case ExitVerdict::StayOpen:
        return;
    case ExitVerdict::AskBelowTarget:
        if (ui::systemMessage(this, QMessageBox::Question, "提示", text,
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        break;
    case ExitVerdict::Congratulate:
    case ExitVerdict::Exceeded:
        ui::systemMessage(this, QMessageBox::Information, "提示", text);
        break;
    }
    m_exitChecked = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window manager's close (Alt+F4, the title-bar button) goes through the same exit
    // check as "退出" and Esc; the program's own closes pass.
    if (event->spontaneous() && !m_exitChecked) {
        event->ignore();
        QTimer::singleShot(0, this, [this] { exitCheck(); });
        return;
    }
    m_music->stop();
    event->accept();
}

} // namespace tessaro::app
