/*
 * Builds the four trees of the settings dialog, passes menus and menu choices on to the code of
 * the tab concerned, and writes the edited values back on OK. InitializeValues has to run first:
 * it notes the language to return to and fills the trees. After that ShowMenu and MenuChosen both
 * work on the selected node of the given tab. cmdOK_Click copies the current settings, lets the
 * read-back of each tab change the copy, and moves the result into the shared settings object
 * before saving it.
 */
#include "app/screens/TheseSettingsTrees.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/ErrorMng.h"
#include "app/link/CommTcpIp2005.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"

#include <exception>

// Keeps a reference, so the settings object must outlive this one. The address question is a
// replaceable function, preset to the one of CommTcpIp2005.
TheseSettingsTrees::TheseSettingsTrees(CSettings& settings)
    : LocalSettings(settings), AskTcpIpAddress(&CommTcpIp2005::AskTcpIpAddress) {}

bool TheseSettingsTrees::IsAllowed(const std::string& rightKey) const {
    return AllObjects::IsAllowedForCurrentLevel(rightKey, LocalSettings);
}

void TheseSettingsTrees::InitializeValues() {
    stOriginalLanguage = LocalSettings.stLanguage;
    FillAllTrees();
}

void TheseSettingsTrees::FillAllTrees() {
    // A tree that cannot be filled is reported; the others are still filled.
    for (void (TheseSettingsTrees::*fill)() :
         {&TheseSettingsTrees::FillTreeNetwork, &TheseSettingsTrees::FillTreeGeneral,
          &TheseSettingsTrees::FillTreeLevels, &TheseSettingsTrees::FillTreeDirectories}) {
        ErrorMng::FailureScope scope;
        try {
            (this->*fill)();
        } catch (const std::exception& e) {
            ErrorMng::TrapException(e);
            ErrorMng::ReportError("1812", "", "");
        }
    }
    if (!TreeGeneral.TopLevel().empty()) TreeGeneral.Select(TreeGeneral.TopLevel().front().get());
}

// The texts must be switched before the trees are filled, or the captions would be built in the
// old language. Choosing the current language returns early and so keeps the edits.
bool TheseSettingsTrees::ApplyLanguage(const std::string& name) {
    if (name == AllTexts::CurrentLanguageSection()) return false;
    AllTexts::ChangeLanguage(name);
    LocalSettings.stLanguage = name;
    FillAllTrees();
    return true;
}

// The trees are not filled again here, so their captions stay in the language just left.
void TheseSettingsTrees::RestoreOriginalLanguage() {
    if (AllTexts::CurrentLanguageSection() == stOriginalLanguage) return;
    AllTexts::ChangeLanguage(stOriginalLanguage);
    LocalSettings.stLanguage = stOriginalLanguage;
}

TreeModel& TheseSettingsTrees::TreeOf(int tab) {
    switch (tab) {
    case TabPrinters:
        return TreePrintersNetwork;
    case TabLevels:
        return TreeLevels;
    case TabDirectories:
        return TreeDirectories;
    default:
        return TreeGeneral;
    }
}

std::vector<SettingsMenuEntry> TheseSettingsTrees::ShowMenu(int tab) {
    const TreeNode* node = TreeOf(tab).Selected();
    if (!node) return {};
    switch (tab) {
    case TabGeneral:
        return ShowMenuGeneral(node->Key());
    case TabPrinters:
        return ShowMenuPrintersNetwork(node->Tag.Text(), node->Key());
    case TabLevels:
        return ShowMenuLevels(node->Key());
    default:
        return ShowMenuDirectories(node->Key());
    }
}

bool TheseSettingsTrees::MenuChosen(int tab, const SettingsMenuEntry& entry) {
    bool languageChanged = false;
    if (!TreeOf(tab).Selected()) return false;
    switch (tab) {
    case TabGeneral:
        ChooseGeneral(entry, languageChanged);
        break;
    case TabPrinters:
        ChoosePrinter(entry);
        break;
    case TabLevels:
        ChooseLevel(entry);
        break;
    default:
        ChooseDirectory();
        break;
    }
    return languageChanged;
}

bool TheseSettingsTrees::cmdOK_Click() {
    ErrorMng::FailureScope scope;
    SettingsReadBack staged;
    try {
        // The copies start from the current settings, so a value that a read-back does not set
        // stays what it was. The printers are the exception: their list starts empty and is built
        // up from the tree.
        staged.comm = *LocalSettings.TheCommGeneral;
        staged.backgroundPresent = LocalSettings.stBackgroundPresent;
        staged.backgroundImage = LocalSettings.stBackgroundImage;
        staged.tempoDirectory = LocalSettings.stTempoDirectory;
        for (int32_t n = 1; n <= LocalSettings.TheLevels.Count(); ++n)
            staged.levels.push_back(LocalSettings.TheLevels.Item(n));
        staged.directories = *LocalSettings.TheDirectories;
        FillSettingsFromTreeGeneral(staged);
        FillSettingsFromTreePrintersNetwork(staged.printers);
        FillSettingsFromTreeLevels(staged.levels);
        FillSettingsFromTreeDir(staged.directories);
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("370", "", "");
        return false;
    }
    // Nobody could log in again with every level out of use.
    bool levelInUse = false;
    for (const ClassLevel& level : staged.levels)
        levelInUse = levelInUse || level.stVisible == kRightGranted;
    if (!levelInUse) {
        Displays::ShowRemark(AllTexts::GetText(371), "", "", "", "yes", "");
        return false;
    }

    *LocalSettings.TheCommGeneral = staged.comm;
    LocalSettings.stBackgroundPresent = staged.backgroundPresent;
    LocalSettings.stBackgroundImage = staged.backgroundImage;
    LocalSettings.stTempoDirectory = staged.tempoDirectory;
    // The old list may be emptied only now, because the printers read-back above still copied
    // models and links from it.
    LocalSettings.ThePrinterNetwork.RemoveAll();
    for (int32_t n = 1; n <= staged.printers.Count(); ++n)
        staged.printers.Item(n).CopyAllData(LocalSettings.ThePrinterNetwork.Add(std::string()));
    // Levels are numbered from 1, so the element at index 0 goes to level 1.
    for (std::size_t i = 0; i < staged.levels.size(); ++i)
        LocalSettings.TheLevels.Item(static_cast<int32_t>(i + 1)) = staged.levels[i];
    *LocalSettings.TheDirectories = staged.directories;
    LocalSettings.SaveInitValues();
    return true;
}

// What the step did before it failed stays as it is. An exception not derived from std::exception
// passes through.
void Silently(const std::function<void()>& step) {
    ErrorMng::FailureScope scope;
    try {
        step();
    } catch (const std::exception& e) {
        ErrorMng::TrapException(e);
        ErrorMng::ReportError("32000", "", "");
    }
}
