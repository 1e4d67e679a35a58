// What the settings dialog edits, without its window: the four trees (general and line
// settings, printers, user levels and rights, working folders), the general tab's background
// and temporary-folder frames, the right-click menus and what a menu choice changes, and the
// read-back that OK writes into the settings object.
//
// Until OK the edits live only in the trees' captions and tags; the settings object is not
// touched, except for the language, which acts at once and is put back by Cancel. OK reads
// every tree into a separate copy first and takes the values over only when all of it
// succeeded, so a failure never leaves half the settings written.
#pragma once

#include "app/objects/TreeModel.h"
#include "app/settings/ClassDirectories.h"
#include "app/settings/ClassGeneralComm.h"
#include "app/settings/ClassLevel.h"
#include "app/settings/CollectionPrinterNetwork.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CSettings;
class QWidget;

// One step of filling or reading a tree: a failure is trapped and reported (error 32000), and the
// next step runs.
void Silently(const std::function<void()>& step);

// One entry of the right-click menu: its caption and, for some menus, a tag.
struct SettingsMenuEntry {
    std::string caption;
    std::string tag;
    bool operator==(const SettingsMenuEntry&) const = default;
};

// The background picture and temporary folder of the general tab.
struct GeneralTabState {
    std::string tempoDirectory;        // the temporary folder's label
    bool backgroundFrameShown = false; // only with the right "BackgroundImage"
    bool backgroundChecked = false;    // the picture is shown in the main window
    std::string backgroundFolder;      // the folder whose "*.bmp" files are listed
    std::vector<std::string> backgroundFiles;
    int backgroundSelected = -1; // index into backgroundFiles, -1 = none
};

// The values OK takes over, read from the trees into copies of the settings.
struct SettingsReadBack {
    ClassGeneralComm comm;
    int16_t backgroundPresent = 0;
    std::string backgroundImage;
    std::string tempoDirectory;
    CollectionPrinterNetwork printers;
    std::vector<ClassLevel> levels;
    ClassDirectories directories;
};

class TheseSettingsTrees {
  public:
    enum Tab { TabGeneral = 0, TabPrinters = 1, TabLevels = 2, TabDirectories = 3 };

    explicit TheseSettingsTrees(CSettings& settings);

    CSettings& LocalSettings;
    std::string stOriginalLanguage;
    int16_t TREE_PRINTERSNETWORK_POSITION_ROOT = 1;

    TreeModel TreeGeneral;
    TreeModel TreePrintersNetwork;
    TreeModel TreeLevels;
    TreeModel TreeDirectories;
    GeneralTabState General;

    // The window that owns the folder choosers.
    QWidget* Owner = nullptr;
    // The TCP/IP address entry: the edited link text, or "" when cancelled.
    std::function<std::string(const std::string&)> AskTcpIpAddress;

    // Remembers the language of the opening and fills every tree.
    void InitializeValues();
    void FillAllTrees();
    bool IsAllowed(const std::string& rightKey) const;

    // Switches the language while the dialog is open: true when it changed (every tree is
    // then built again in the new language and the edits are gone).
    bool ApplyLanguage(const std::string& name);
    void RestoreOriginalLanguage();

    // The tree of a tab, and the entries of its menu for the tree's selected node.
    TreeModel& TreeOf(int tab);
    std::vector<SettingsMenuEntry> ShowMenu(int tab);
    // One choice of the menu while the tab is current; true when the language changed.
    bool MenuChosen(int tab, const SettingsMenuEntry& entry);

    // General tab.
    void FillTreeGeneral();
    std::vector<SettingsMenuEntry> ShowMenuGeneral(const std::string& key) const;
    void EnableBackgroungImage(int16_t pbCheck);
    void BrowseBackgroundFolder();
    void SelectBackgroundFile(int index);
    std::string SelectedBackgroundPath() const;
    void BrowseTempoDirectory();

    // Printers tab.
    void FillTreeNetwork();
    bool Tree_AddAPrinter(const CPrinterNetwork* pcPrinterNetwork);
    int16_t CountTreePrinters() const;
    std::vector<SettingsMenuEntry> ShowMenuPrintersNetwork(const std::string& tag,
                                                           const std::string& key) const;
    bool CanEditInPlace(int tab, const std::string& key) const;
    // A printer's name typed in place; a blank name is refused (false) and the old one stays.
    bool RenamePrinter(const std::string& key, const std::string& name);

    // Levels tab.
    void FillTreeLevels();
    // The password and name nodes open their change window at once and answer no entry.
    std::vector<SettingsMenuEntry> ShowMenuLevels(const std::string& key);
    static bool IsALevelFunctionKey(const std::string& key);

    // Directories tab.
    void FillTreeDirectories();
    std::vector<SettingsMenuEntry> ShowMenuDirectories(const std::string& key) const;
    void TreeDirectoriesBrowseGeneralDirectory();
    void TreeDirectoriesBrowseDirectory(const std::string& pUniqueKey);

    // Read-back into copies; the printers read-back throws on a node that names no printer.
    void FillSettingsFromTreeGeneral(SettingsReadBack& out) const;
    void FillSettingsFromTreePrintersNetwork(CollectionPrinterNetwork& out) const;
    void FillSettingsFromTreeLevels(std::vector<ClassLevel>& out) const;
    void FillSettingsFromTreeDir(ClassDirectories& out) const;
    // OK: reads every tree, checks that a level stays in use, takes the values over and saves.
    // False (with the reason shown) when nothing was taken over; the dialog then stays open.
    bool cmdOK_Click();

    // The six value nodes of the directories tree.
    static const std::vector<std::string>& DirectoryValueKeys();

  private:
    void ChooseGeneral(const SettingsMenuEntry& entry, bool& languageChanged);
    void ChoosePrinter(const SettingsMenuEntry& entry);
    void ChooseLevel(const SettingsMenuEntry& entry);
    void ChooseDirectory();
    void ListBackgroundFiles();
    int16_t NextFreePrinterNumber() const;

    // Keys of printer nodes filled from the settings (removed ones are forgotten): those
    // printers keep what the tree does not show.
    std::set<std::string> filledPrinterKeys_;
    // Levels whose password was changed in the dialog.
    std::set<int> changedPasswords_;
};
