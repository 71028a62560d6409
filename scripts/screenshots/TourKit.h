#pragma once

// What every screenshot tour shares: its start from the command line and the steps it is made
// of. A tour runs as "PROGRAM BANK [ARG...] OUTPUT-FOLDER [SUFFIX] [ARG...]" on a real display
// (e.g. Xvfb) and saves its pictures in OUTPUT-FOLDER as NAME-SUFFIX.png (NAME.png without a
// suffix).

#include "store/DataModule.h"
#include "ui/AppContext.h"

#include <QString>
#include <functional>

class QPixmap;
class QWidget;

namespace tessaro::screenshots {

/// Runs a tour: makes the application, applies the look, makes the output folder
/// (argv[outputAt]) and takes the suffix after it, sets the screen mode the display calls for,
/// opens the bank (argv[1]) and hands it to the tour. Returns the exit code: 2 for too few
/// arguments, 1 for a bank that does not open (both said on stderr), else 0.
int runTour(int argc, char** argv, const char* usage,
            const std::function<void(store::DataModule&)>& tour, int outputAt = 2,
            bool withSuffix = true);

/// The context the tour hands its windows, as the main window would: the installed assets, the
/// display's layout class, paper kind 1 and its answer times.
const ui::AppContext& tourContext();

/// Runs the event loop for ms milliseconds.
void settle(int ms);
/// Saves the picture as NAME-SUFFIX.png in the output folder.
void save(const QPixmap& picture, const QString& name);
/// Saves the whole screen as NAME-SUFFIX.png in the output folder.
void shoot(const QString& name);
/// Clicks the window's button of that objectName, if it has one, then settles.
void press(QWidget& window, const QString& name, int settleMs = 250);

using ModalStep = std::function<void(QWidget&)>;
/// After delayMs shoots the modal window then on top: before runs first, 300 ms later the shot,
/// then after (without one: the window is closed).
void shootModal(const QString& name, ModalStep before = {}, ModalStep after = {},
                int delayMs = 600);

} // namespace tessaro::screenshots
