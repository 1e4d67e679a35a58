// The settings dialog: four tabs (general and line settings, printers, user levels and rights,
// working folders) shown by the rights of the logged-in level, the shared right-click menu,
// OK (everything written back and saved, or nothing) and Cancel (the language of the opening
// comes back, nothing is written). What the trees hold and do is TheseSettingsTrees'.
#pragma once

#include "app/core/ScreenSlots.h"
#include "app/screens/TheseSettingsTrees.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class CSettings;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class SettingsTreeView;

class TheseSettings : public QDialog, public SettingsDialogScreen {
    Q_OBJECT
  public:
    // The dialog's load: the settings it edits, the form look, captions and tabs by rights.
    explicit TheseSettings(CSettings& settings, QWidget* parent = nullptr);
    ~TheseSettings() override;

    void InitializeValues() override;
    void ShowModal() override;

    void SetCaptions();
    void ShowTabsByRights();

    // The right mouse button on the tree of a tab: its menu for the tree's selected node, and
    // the chosen entry's effect.
    void OpenMenu(int tab);
    void cmdOK_Click();
    void reject() override;

    TheseSettingsTrees& Trees() { return trees_; }
    SettingsTreeView* View(int tab) const { return views_[static_cast<std::size_t>(tab)]; }
    // Shows the trees and the general tab's frames as the model holds them.
    void Refresh();

    // Pops the menu up and answers the chosen entry (nothing when it was closed).
    std::function<std::optional<std::size_t>(const std::vector<SettingsMenuEntry>&)> ChooseMenuEntry;

    QTabWidget* SSTabSettings = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* FrameBackGroundImage = nullptr;
    QCheckBox* CheckBackgroundPresent = nullptr;
    QListWidget* DirFilesBackgroundImage = nullptr;
    QPushButton* CommandBrowse = nullptr;
    QLabel* ImageBackgroundImage = nullptr;
    QPushButton* CommandLinkCodesoft = nullptr;
    QGroupBox* FrameTempoDirectory = nullptr;
    QLabel* LabelTemporaryDirectory = nullptr;
    QPushButton* CommandBrowseTempoDir = nullptr;
    QLabel* ImageEntreprise = nullptr;

  private:
    void BuildGeneralTab(QWidget* page);
    void RefreshGeneralFrames();
    void ShowBackgroundPicture();
    void AfterLanguageChange();

    TheseSettingsTrees trees_;
    std::array<SettingsTreeView*, 4> views_{};
};
