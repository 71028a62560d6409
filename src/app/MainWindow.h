#pragma once

#include "CommandTable.h"
#include "ui/AppContext.h"

#include <QWidget>
#include <memory>

namespace tessaro::store {
class DataModule;
}

namespace tessaro::app {

class MenuSurface;
class MusicPlayer;

/// The home screen TFrmStart: it covers the screen with the menu surface, dispatches the
/// surface's commands, plays the background music and runs the exit check of "quit".
class MainWindow : public QWidget {
    Q_OBJECT
public:
    /// FormCreate: checks the font size (asking the application to end when it is not the small
    /// one) and fixes the screen layout class.
    /// The menu and the windows it opens find their pictures and pages below assetFolder.
    MainWindow(store::DataModule& module, std::filesystem::path assetFolder,
               CommandTable commands = standardCommands(),
               PaperGenerator paperGenerator = standardPaperGenerator());
    ~MainWindow() override;

    bool terminationRequested() const { return m_terminate; }

    /// Dispatches a command of the menu; arguments are ignored.
    void ShockwaveFlash1FSCommand(const QString& command, const QString& arguments = {});

    void PlayMusic(const QString& file, bool on);
    void SetWaveVolume(int level);
    /// The bank's volume level 1..16, as the window applied it when it showed.
    int volumeLevel() const { return m_volumeLevel; }
    /// Makes a kind the current paper kind, then generates a new paper of it and opens it in
    /// the exam window.
    void mnks(int kind);
    /// The "quit" check of today's work against the study plan; closes the window when it may.
    void exitCheck();
    /// The data module the windows of the menu work on.
    store::DataModule& dataModule() const { return m_module; }
    /// What every window the menu opens is handed: it lives as long as the main window.
    const ui::AppContext& context() const { return m_context; }
    /// Lays the windows out in another layout class than the screen's (both show on one screen).
    void setScreenMode(ui::ScreenMode mode) { m_context.screenMode = mode; }

    MenuSurface* menuSurface() const { return m_surface; }
    const CommandTable& commands() const { return m_commands; }
    /// Replaces the music player (tests use a file output instead of a sound card).
    void setMusicPlayer(std::unique_ptr<MusicPlayer> player);
    MusicPlayer& musicPlayer() { return *m_music; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void loadMenu();
    void refreshCountdown();
    /// The review tile shows how many questions are due today.
    void refreshDueCount();
    void refreshForecast();
    void openWindow(const Command& command);
    /// The paper kind's answer times as the bank holds them now; none when it cannot be read.
    void readAnswerTimes();

    store::DataModule& m_module;
    ui::AppContext m_context;
    CommandTable m_commands;
    PaperGenerator m_paperGenerator;
    MenuSurface* m_surface = nullptr;
    std::unique_ptr<MusicPlayer> m_music;
    int m_volumeLevel = 12;
    bool m_shown = false;
    bool m_terminate = false;
    /// Set once the exit check let the learner go, so the close it starts passes.
    bool m_exitChecked = false;
};

/// True when the primary screen's logical resolution is 96 dots per inch.
bool IsSmallFonts();

} // namespace tessaro::app
