// Opens the import window on a bank with a question file read into its preview and saves a
// picture of it.
//   tessaro-import-screenshots BANK FILE OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "import/ui/ImportWindow.h"
#include "store/DataModule.h"

#include <QTimer>

using namespace tessaro;
using namespace tessaro::screenshots;

int main(int argc, char** argv) {
    return runTour(
        argc, argv, "BANK FILE OUTPUT-FOLDER SUFFIX",
        [&](store::DataModule& module) {
            importing::ui::ImportWindow window(module);
            QTimer::singleShot(0, [&] {
                window.openFile(QString::fromLocal8Bit(argv[2]));
                settle(800);
                save(window.grab(), "import-window");
                window.close();
            });
            window.exec();
        },
        3);
}
