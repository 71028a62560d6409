#include "StartUp.h"

#include "BackgroundWorkNote.h"
#include "InstanceGuard.h"
#include "MainWindow.h"
#include "MenuLayout.h"
#include "SignalShutdown.h"
#include "core/BankRefusal.h"
#include "planning/ui/ConfigWindow.h"
#include "search/ui/SearchIndexBuild.h"
#include "store/Backups.h"
#include "store/BankIntegrity.h"
#include "store/BankLocation.h"
#include "store/DataModule.h"
#include "store/FailureReport.h"
#include "store/SearchIndex.h"
#include "ui/ChineseTranslations.h"
#include "ui/FirstPaintProbe.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"
#include "ui/SystemMessage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <iostream>
#include <utility>

namespace tessaro::app {

namespace {

/// The menu surface replaces a player control; its asset is what must be present to draw it.
bool FlashInstalled(const std::filesystem::path& assetFolder) {
    return MenuLayout::load(MenuLayout::assetFile(assetFolder)).has_value();
}

/// A snapshot to put in place of the bank, and where the bank is kept meanwhile.
struct Restore {
    std::filesystem::path snapshot;
    std::filesystem::path keepAs;
};

/// Puts the snapshot in place; false, having told the learner, when that failed.
bool restoreBank(const Restore& restore, const std::filesystem::path& bank) {
    const auto outcome = store::backups::restore(restore.snapshot, bank, restore.keepAs);
    if (outcome.error.empty())
        return true;
    std::cerr << "tessaro: " << outcome.error << "\n";
    ui::systemMessage(nullptr, QMessageBox::Critical, "错误", "恢复备份失败！");
    return false;
}

/// Tells the learner why their bank cannot be opened and, where a snapshot can help, offers the
/// newest one that passes every check; the refused bank is kept aside with all its files.
/// Returns false when nothing more can be done.
bool refuseBank(const store::DataModule& module) {
    std::cerr << "tessaro: " << module.connectError() << "\n";
    const BankRefusal refusal = describeRefusal(module);
    ui::SystemMessageCall call{QMessageBox::Critical, "错误", "无法连接数据库！", QMessageBox::Ok,
                               QString::fromStdString(refusal.reason)};
    const auto snapshot = refusal.restorable ? store::backups::newestSound(module.backupFolder())
                                             : std::filesystem::path();
    if (snapshot.empty()) {
        ui::systemMessage(nullptr, call);
        return false;
    }
    const auto bank = module.bankPath();
    const auto aside = setAsideName(bank);
    call.informative += "\n\n" + QString::fromStdString(restoreOffer(snapshot, aside));
    call.buttons = QMessageBox::Yes | QMessageBox::No;
    if (ui::systemMessage(nullptr, call) != QMessageBox::Yes)
        return false;
    return restoreBank({snapshot, aside}, bank);
}

/// Opens the bank; a refused bank may be replaced by a snapshot once, then opened again.
std::unique_ptr<store::DataModule> openBank(const std::optional<std::filesystem::path>& bank) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto module = store::DataModule::DataModuleCreate(bank);
        if (module->Connected())
            return module;
        const bool restored = refuseBank(*module);
        if (!restored)
            return nullptr;
    }
    return nullptr;
}

/// A snapshot a day, taken beside the window once the whole check found the bank sound: on the
/// check's own read-only connection, so the learner is never kept waiting for it.
void takeDailySnapshot(const std::filesystem::path& bank, const std::filesystem::path& folder,
                       BackgroundWorkNote& note) {
    if (!store::backups::due(folder, store::Clock::current().now()))
        return;
    note.showPhase("正在备份题库...");
    const auto outcome = store::backups::takeOfFile(bank, folder);
    if (!outcome.error.empty())
        store::logFailure("taking the day's snapshot", outcome.error);
}

/// A full-text index that FTS5's own check found damaged is built again, with the progress
/// window.
void rebuildSearchIndex(store::DataModule& module, const std::string& problem) {
    std::cerr << "tessaro: the search index is damaged and is built again: " << problem << "\n";
    try {
        store::SearchIndex(module.db()).drop();
    } catch (const store::DbError& error) {
        std::cerr << "tessaro: the search index could not be removed: " << error.what() << "\n";
        return;
    }
    search::ui::ensureSearchIndex(module);
}

/// The bank was found damaged while the program runs: it writes no more (the data module saw
/// to that); the learner is told and offered the newest sound snapshot. Returns the restore
/// to make once the windows are closed, if the learner wants it.
std::optional<Restore> offerAfterDamage(const store::DataModule& module) {
    std::cerr << "tessaro: the bank is damaged: " << module.damage() << "\n";
    const auto snapshot = store::backups::newestSound(module.backupFolder());
    QString details = QString::fromStdString("程序已停止写入题库，以免损坏扩大。\n文件：" +
                                             module.bankPath().string());
    ui::SystemMessageCall call{QMessageBox::Critical, "错误", "题库文件已损坏！", QMessageBox::Ok,
                               details};
    if (snapshot.empty()) {
        call.informative +=
            "\n\n没有通过检查的自动备份。请关闭程序，用 tessaro-bank check 检查题库。";
        ui::systemMessage(nullptr, call);
        return std::nullopt;
    }
    const auto aside = setAsideName(module.bankPath());
    call.informative += "\n\n" + QString::fromStdString(restoreOffer(snapshot, aside)) +
                        "\n恢复时程序会关闭所有窗口，然后用恢复的题库重新开始。";
    call.buttons = QMessageBox::Yes | QMessageBox::No;
    if (ui::systemMessage(nullptr, call) != QMessageBox::Yes)
        return std::nullopt;
    return Restore{snapshot, aside};
}

/// One run of the program on an open bank: the windows, the message loop, and the whole check
/// of the bank beside them. Sets `restore` when the learner chose to replace a bank found
/// damaged meanwhile.
int runOnBank(QApplication& app, store::DataModule& module,
              const std::filesystem::path& assetFolder, InstanceGuard& guard,
              std::optional<Restore>& restore) {
    SignalShutdown shutdown;
    // Damage met by any call from here on, or by the whole check below, is answered from the
    // message loop, never from inside the call that met it.
    QObject answers;
    bool offered = false;
    auto answer = [&] {
        if (std::exchange(offered, true))
            return;
        restore = offerAfterDamage(module);
        if (restore)
            shutdown.begin();
    };
    module.onDamage([&](const std::string&) {
        QMetaObject::invokeMethod(&answers, answer, Qt::QueuedConnection);
    });

    const auto lookFollowed = planning::ui::followChosenLook(module);
    MainWindow mainWindow(module, assetFolder);
    guard.setMainWindow(&mainWindow);
    ui::ProgressWindow::instance();
    // A missing part of the index is found here; damage inside it by the check below.
    search::ui::ensureSearchIndex(module);
    ui::MessageDialog::instance();
    if (mainWindow.terminationRequested()) {
        module.onDamage({});
        guard.setMainWindow(nullptr);
        return 1;
    }

    auto* note = new BackgroundWorkNote(&mainWindow);
    note->showPhase("正在检查题库...");
    store::integrity::BackgroundCheck check(
        module.bankPath(), [&, bank = module.bankPath(), folder = module.backupFolder()](
                               const store::integrity::Verdict& verdict) {
            if (verdict.bank.empty())
                takeDailySnapshot(bank, folder, *note);
            note->finish();
            if (!verdict.bank.empty())
                QMetaObject::invokeMethod(
                    &answers, [&module, problem = verdict.bank] { module.reportDamage(problem); },
                    Qt::QueuedConnection);
            else if (!verdict.searchIndex.empty())
                QMetaObject::invokeMethod(
                    &answers,
                    [&module, problem = verdict.searchIndex] {
                        rebuildSearchIndex(module, problem);
                    },
                    Qt::QueuedConnection);
        });

    ui::reportFirstPaint(mainWindow);
    mainWindow.showFullScreen();
    const int code = app.exec();
    module.onDamage({});
    guard.setMainWindow(nullptr);
    return code;
}

} // namespace

StartOptions parseStartOptions(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Tessaro");
    parser.addHelpOption();
    const QCommandLineOption bank("bank", "Open this question bank instead of your own.", "FILE");
    parser.addOption(bank);
    parser.process(app);
    StartOptions options;
    if (parser.isSet(bank))
        options.bank = parser.value(bank);
    return options;
}

int runTessaro(QApplication& app, const StartOptions& options) {
    app.setApplicationName("Tessaro");
    app.setApplicationDisplayName("Tessaro");
    app.setDesktopFileName("tessaro");

    InstanceGuard guard;
    if (guard.FindOtherInstance())
        return 0;
    guard.listen();

    ui::installChineseTranslations(app);
    ui::look::apply(app);
    const std::filesystem::path assetFolder = store::location::findAppDir();
    if (!FlashInstalled(assetFolder)) {
        ui::systemMessage(nullptr, QMessageBox::Warning, "提示", "请安装Flash6插件文件！");
        return 1;
    }

    std::optional<std::filesystem::path> bank;
    if (options.bank)
        bank = std::filesystem::path(options.bank->toStdString());
    for (;;) {
        auto module = openBank(bank);
        if (!module)
            return 1;
        std::optional<Restore> restore;
        const int code = runOnBank(app, *module, assetFolder, guard, restore);
        if (!restore)
            return code;
        // The damaged bank is closed before the snapshot takes its place; then the run starts
        // again on the restored bank.
        const std::filesystem::path path = module->bankPath();
        module.reset();
        if (!restoreBank(*restore, path))
            return 1;
    }
}

} // namespace tessaro::app
