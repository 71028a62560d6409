#include "StartUp.h"

#include "InstanceGuard.h"
#include "MainWindow.h"
#include "MenuLayout.h"
#include "SignalShutdown.h"
#include "core/BankRefusal.h"
#include "search/ui/SearchIndexBuild.h"
#include "store/Backups.h"
#include "store/BankLocation.h"
#include "store/DataModule.h"
#include "store/SharedValues.h"
#include "ui/ChineseTranslations.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ProgressWindow.h"
#include "ui/SystemMessage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <iostream>

namespace tessaro::app {

namespace {

/// The menu surface replaces a player control; its asset is what must be present to draw it.
bool FlashInstalled() {
    store::shared().AppDir = store::location::findAppDir();
    return MenuLayout::load(MenuLayout::assetFile()).has_value();
}

/// Tells the learner why their bank cannot be opened and, where a snapshot can help, offers the
/// newest one; the refused file is kept aside. Returns false when nothing more can be done.
bool refuseBank(const store::DataModule& module) {
    std::cerr << "tessaro: " << module.connectError() << "\n";
    const BankRefusal refusal = describeRefusal(module);
    ui::SystemMessageCall call{QMessageBox::Critical, "错误", "无法连接数据库！", QMessageBox::Ok,
                               QString::fromStdString(refusal.reason)};
    const auto snapshots = refusal.restorable ? store::backups::list(module.backupFolder())
                                              : std::vector<std::filesystem::path>{};
    if (snapshots.empty()) {
        ui::systemMessage(nullptr, call);
        return false;
    }
    const auto bank = module.bankPath();
    const auto aside = setAsideName(bank);
    call.informative += "\n\n" + QString::fromStdString(restoreOffer(snapshots.front(), aside));
    call.buttons = QMessageBox::Yes | QMessageBox::No;
    if (ui::systemMessage(nullptr, call) != QMessageBox::Yes)
        return false;
    std::error_code ec;
    std::filesystem::copy_file(bank, aside, ec);
    const std::string error = ec ? "cannot keep " + bank.string() + " aside: " + ec.message()
                                 : store::backups::restore(snapshots.front(), bank);
    if (error.empty())
        return true;
    std::cerr << "tessaro: " << error << "\n";
    ui::systemMessage(nullptr, QMessageBox::Critical, "错误", "恢复备份失败！");
    return false;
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

/// A snapshot a day, taken when the program starts.
void takeDailySnapshot(store::DataModule& module) {
    const auto folder = module.backupFolder();
    if (!store::backups::due(folder, store::Clock::current().now()))
        return;
    const auto outcome = store::backups::take(module.db(), folder);
    if (!outcome.error.empty())
        std::cerr << "tessaro: no backup taken: " << outcome.error << "\n";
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
    if (!FlashInstalled()) {
        ui::systemMessage(nullptr, QMessageBox::Warning, "提示", "请安装Flash6插件文件！");
        return 1;
    }

    std::optional<std::filesystem::path> bank;
    if (options.bank)
        bank = std::filesystem::path(options.bank->toStdString());
    auto module = openBank(bank);
    if (!module)
        return 1;
    takeDailySnapshot(*module);
    SignalShutdown shutdownOnSignals;

    MainWindow mainWindow(*module);
    guard.setMainWindow(&mainWindow);
    ui::ProgressWindow::instance();
    search::ui::ensureSearchIndex(*module);
    ui::MessageDialog::instance();
    if (mainWindow.terminationRequested())
        return 1;
    mainWindow.showFullScreen();
    return app.exec();
}

} // namespace tessaro::app
