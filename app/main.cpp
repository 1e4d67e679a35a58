#include "app/core/ScreenSlots.h"
#include "app/shell/MainModule.h"
#include "app/shell/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallProgramScreens();
    const std::unique_ptr<frmMain> window = MainModule::Main(MainModule::JoinCommandLine(argc, argv));
    // The program ends with its main window; without one start-up has ended it already.
    if (!window) return 0;
    return app.exec();
}
