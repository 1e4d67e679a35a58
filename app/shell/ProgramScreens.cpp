// The screens of the program, one line each, added as each screen is written.
#include "app/core/ScreenSlots.h"
#include "app/editor/FormEditFormat.h"
#include "app/editor/FormEditObject.h"
#include "app/editor/FormEditVariables.h"
#include "app/library/FormObjects.h"
#include "app/objects/FormProperties.h"
#include "app/objects/MainWindowSlots.h"
#include "app/objects/ReadOnlyTextView.h"
#include "app/screens/FormAllNetwork.h"
#include "app/screens/FormOnePrinter.h"
#include "app/screens/TheseSettings.h"
#include "app/shell/frmMain.h"

// Fills the shared table of makers through which frmMain opens its screens. A maker stored here
// runs only when its screen is wanted, with the main window handed to it then. This has to come
// before the first screen is opened, because frmMain quietly skips a screen whose maker is empty.
void InstallProgramScreens() {
    ScreenMakers& makers = Screens();
    makers.printerList = [](MainWindowSlots& main) {
        return std::make_unique<FormAllNetwork>(main.GlobalSettings, &main);
    };
    makers.printerWindow = [](MainWindowSlots& main) {
        return std::make_unique<FormOnePrinter>(main.GlobalSettings, &main);
    };
    makers.objectLibrary = [](MainWindowSlots& main) {
        return std::make_unique<FormObjects>(main.GlobalSettings, &main);
    };
    makers.formatEditor = FormEditFormat::Make;
    makers.variablesEditor = FormEditVariables::Make;
    makers.objectViewer = FormEditObject::Make;
    FormProperties::InstallAsStoreOpener();
    // The window area takes over the child windows, but this dialog stays owned by CallSettings,
    // which makes a new one per call and destroys it on return.
    makers.settingsDialog = [](MainWindowSlots& main) {
        return std::make_unique<TheseSettings>(main.GlobalSettings, &main);
    };
}
