// What a start of the program is measured beside (scripts/measure-start.sh): a minimal Qt window
// shown full screen as the home window is, and a plain dialog with a list of 50 rows; each reports
// its first paint the way the program does.
#include "ui/FirstPaintProbe.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool dialog = argc > 1 && std::strcmp(argv[1], "dialog") == 0;
    if (dialog) {
        QDialog window;
        auto* list = new QListWidget(&window);
        for (int row = 1; row <= 50; ++row)
            list->addItem(QString("第 %1 行").arg(row));
        (new QVBoxLayout(&window))->addWidget(list);
        tessaro::ui::reportFirstPaint(window);
        window.show();
        return app.exec();
    }
    QWidget window;
    tessaro::ui::reportFirstPaint(window);
    window.showFullScreen();
    return app.exec();
}
