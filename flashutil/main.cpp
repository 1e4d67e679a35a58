// Ladrin: loads HEX files, OS and test files and paged projects into a controller unit.
#include "flashutil/CommandLine.h"
#include "flashutil/InfoDialogs.h"
#include "flashutil/MainDialog.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The arguments as given, before Qt takes out the options it knows.
    const auto args = ladrin::SplitCommandLine(argc, argv);
    QApplication app(argc, argv);

    ladrin::LadrinSettings settings;
    ladrin::LadrinStore store;
    if (!args.empty()) store.loadForCommandLine(settings);

    ladrin::QtLadrinUi interactiveUi(false, 0);
    ladrin::ApplyCommandLine(args, settings,
                             [&](char letter) { ladrin::ShowUnknownOption(interactiveUi, letter); });

    ladrin::QtLadrinUi unattendedUi(true, store.commandLineSilenceSeconds());
    ladrin::LadrinUi& ui =
        settings.commandLineMode ? static_cast<ladrin::LadrinUi&>(unattendedUi) : interactiveUi;
    ladrin::MainDialog dialog(settings, store, ui);
    ui.runDialog(dialog);
    return settings.commandLineMode ? dialog.exitCode() : 0;
}
