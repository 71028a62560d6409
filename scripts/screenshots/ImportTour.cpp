// Opens the import window on a bank with a question file read into its preview, then the export
// window, and saves a picture of each.
//   tessaro-import-screenshots BANK FILE OUTPUT-FOLDER SUFFIX     (run under X, e.g. Xvfb)

#include "TourKit.h"
#include "import/ui/ExportWindow.h"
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
            importing::ui::ExportWindow exportWindow(module);
            QTimer::singleShot(0, [&] {
                settle(400);
                save(exportWindow.grab(), "export-window");
                exportWindow.close();
            });
            exportWindow.exec();
        },
        3);
}
