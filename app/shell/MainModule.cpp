/*
 * Runs the start-up in a fixed order: label program option, library check, identity, main window,
 * settings, first-run language choice, login. Main wraps these stages in step, so a standard
 * exception ends only the stage it came from. Results needed later live outside the steps and keep
 * their starting value when a step fails early. Main returns null when the option was handled, no
 * window could be made or no level was opened.
 */
#include "app/shell/MainModule.h"

#include "app/core/AllTexts.h"
#include "app/core/AppSettings.h"
#include "app/core/Codesoft.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/core/LibraryBinder.h"
#include "app/core/LibraryBoxes.h"
#include "app/core/LocalDll.h"
#include "app/core/Software.h"
#include "app/core/UiServices.h"
#include "app/shell/frmMain.h"
#include "platform/CodePage.h"

#include <exception>

namespace MainModule {
namespace {

// Each start-up step runs under its own trap: a failing step is skipped without a message.
template <typename Step> void step(Step&& run) {
    ErrorMng::FailureScope scope;
    try {
        run();
    } catch (const std::exception&) {
    }
}

} // namespace

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    // Starts at 1 to leave out the program name; "/login" and "abc" become "/login abc".
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) line += ' ';
        line += argv[i];
    }
    return line;
}

bool HandleSetLabelProgramOption(const std::string& commandLine) {
    // Upper case makes the option match in any letter case, anywhere in the line.
    if (platform::toUpper(commandLine).find("/SETCODESOFT6") == std::string::npos) return false;
    if (LocalDll::CheckLibraries(LocalDll::kModeLabelProgramOnly) == LocalDll::kLabelProgramMissing) {
        Ui().ShowPlatformMessage(AllTexts::GetText(409), AllTexts::GetText(507));
        // True here too: the option counts as handled, and Main ends without a window.
        return true;
    }
    // The title of this moment: the identity file has not been read yet.
    Codesoft::LinkWithLabelProgram(Software::ApplicationTitle());
    return true;
}

void SetApplicationIdentity() {
    Software::SetApplicationTitle("Brevik");
    Software::LoadSoftwareIdentity("Brevik.ini", "Variables", "MechanicalVariables", "SystemVariables");
}

bool CheckFirstRun() {
    return frmMain::IsItFirstRun();
}

std::unique_ptr<frmMain> Main(const std::string& commandLine) {
    bool handled = false;
    step([&] { handled = HandleSetLabelProgramOption(commandLine); });
    if (handled) return nullptr;

    step([] {
        if (LocalDll::CheckLibraries(LocalDll::kModeAll) == LocalDll::kLibraryMissing)
            Ui().ShowPlatformMessage(AllTexts::GetText(409), VaziLibrary::kLibraryFileName);
        else
            LibraryBoxes::Register();
    });
    step([] { SetApplicationIdentity(); });

    std::unique_ptr<frmMain> window;
    step([&] {
        window = std::make_unique<frmMain>();
        window->Initialize_Allocation();
    });
    // Null only when construction failed; if Initialize_Allocation throws, the window is already
    // set and the start-up goes on.
    if (!window) return nullptr;

    step([&] {
        // Leaves this step only: without loaded settings nothing is written back, and the start-up
        // continues.
        if (!window->LoadAllSettings()) return;
        window->GlobalSettings.SaveInitValues();
        AppSettings::SaveSetting("MainInformation", "LastRunDirectory", Software::GetAppPath());
    });
    step([] {
        if (CheckFirstRun()) Displays::ShowLanguageChooser();
    });
    // Stays false if the step throws, which then ends the start-up like a cancelled login.
    bool loggedIn = false;
    step([&] { loggedIn = window->GlobalSettings.GetTheLoginLevel(true, commandLine); });
    // The window is destroyed on this return, before show() is reached.
    if (!loggedIn) return nullptr;

    step([&] { window->PrepareMainScreens(); });
    window->show();
    return window;
}

} // namespace MainModule
