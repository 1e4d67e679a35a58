// The settings dialog as a whole: OK stores exactly what the trees show or nothing at all,
// Cancel and the title bar put the language back, rights decide the tabs, and no password
// ever shows.
#include "test_these_settings_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidgetItemIterator>

namespace {

using Tab = TheseSettingsTrees::Tab;

// Opens the settings dialog on a prepared store, edits it through its trees and ends it with OK,
// Cancel or the title bar. OK has to read every tree back before anything is changed, so the tests
// compare three things: the settings object in memory, the text of the store file, and a fresh
// load from that file. The rights of the current level are set before the dialog is opened,
// because they decide which tabs and nodes it builds. The language is shared by the whole program
// and changes as soon as it is chosen, so a dialog that is not accepted must put it back.
struct PrinterView {
    std::string name, model;
    int32_t type, port, speed, tcpPort;
    std::string address;
    // Equality over all members lets two whole lists of printers be compared in one check.
    bool operator==(const PrinterView&) const = default;
};

// Copies the values out, so a list taken before OK does not follow later changes to the settings.
// The collection counts from 1, hence the loop up to and including Count().
std::vector<PrinterView> Printers(const CSettings& s) {
    std::vector<PrinterView> out;
    for (int32_t n = 1; n <= s.ThePrinterNetwork.Count(); ++n) {
        const CPrinterNetwork& p = s.ThePrinterNetwork.Item(n);
        out.push_back({p.stPrinterName, p.stPrinterModel, p.TheComm.GlobTypeCommunication,
                       p.TheComm.cCommSerialPort.NumPort, p.TheComm.cCommSerialPort.Speed,
                       p.TheComm.cCommTcpIpPort.NumPortClient, p.TheComm.cCommTcpIpPort.Adress});
    }
    return out;
}

// Each flag is turned into "YYY" or "NNN" for the level in use. The general tab has no flag
// because it needs no right.
struct TabRights {
    const char* name;
    bool printers, levels, directories;
};

// TheseSettingsTest is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RoundTrip : public TheseSettingsTest, public ::testing::WithParamInterface<TabRights> {};

TEST_P(RoundTrip, OkWithoutChangeStoresWhatWasStoredAndMendsAnUnknownRight) {
    const TabRights rights = GetParam();
    ClassSettingsAvailable& own = settings->TheLevels.Item(4).cSettingsVisible;
    own.PrintNetwork = rights.printers ? "YYY" : "NNN";
    own.UsersLevel = rights.levels ? "YYY" : "NNN";
    own.Directories = rights.directories ? "YYY" : "NNN";
    // The rights under test are stored before the snapshot is taken, so any later difference comes
    // from OK.
    settings->SaveInitValues();
    const auto before = StoredValues(env.store());
    // These two checks make sure that the store really holds an unknown right and a password;
    // without them the comparisons below could pass without testing either. The snapshot shows the
    // password deciphered, so the password itself is compared and not its stored form.
    ASSERT_EQ(before.at("CLevel04/DataGraphicsView"), "XYZ");
    ASSERT_EQ(before.at("CLevel02/stPassword"), "deciphered:secret");
    const auto printersBefore = Printers(*settings);

    auto dialog = Open();
    EXPECT_EQ(dialog->SSTabSettings->isTabVisible(Tab::TabPrinters), rights.printers);
    dialog->cmdOK_Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // The one permitted difference: the unknown value "XYZ" is written back as "NNN". This holds
    // in every case, also when the levels tab is hidden.
    auto expected = before;
    expected["CLevel04/DataGraphicsView"] = "NNN";
    EXPECT_EQ(StoredValues(env.store()), expected);
    EXPECT_EQ(Printers(*settings), printersBefore);
    // The name contains ": ", which also separates label and value in the captions. Reading it
    // back must not cut it at that place.
    EXPECT_EQ(settings->TheLevels.Item(3).stName, "Night: shift");
    EXPECT_EQ(settings->TheLevels.Item(2).stPassword.str(), "secret");
}

INSTANTIATE_TEST_SUITE_P(TheseSettings, RoundTrip,
                         ::testing::Values(TabRights{"GeneralOnly", false, false, false},
                                           TabRights{"Printers", true, false, false},
                                           TabRights{"Levels", false, true, false},
                                           TabRights{"Directories", false, false, true},
                                           TabRights{"AllFour", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TheseSettingsTest, AFailingPrinterReadBackChangesNothingAndKeepsTheDialogOpen) {
    auto dialog = Open();
    // A valid edit is made first, so that a read-back applied piece by piece would leave the new
    // parity behind when the printers fail.
    Choose(*dialog, Tab::TabGeneral, "CommParity", T(2236));
    const std::string fileBefore = env.storeFileText();
    const auto printersBefore = Printers(*settings);
    const int32_t parityBefore = settings->TheCommGeneral->Parity;
    // The node is tagged like a printer, but its key ends in "XX" where real keys such as
    // "Printer01" have a number, so it cannot be read back.
    TreeNode& bad = dialog->Trees().TreePrintersNetwork.Add("", "PrinterXX", "Broken");
    bad.Tag = "AllPrinters";

    env.ui().remarks.clear();
    dialog->cmdOK_Click();
    // An assertion and not an expectation, since the next lines index the first remark.
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_EQ(env.ui().remarks[0].line1, T(300));
    // rfind with position 0 tests only whether the line begins with the text; what follows it is
    // left open.
    EXPECT_EQ(env.ui().remarks[0].line2.rfind(T(370), 0), 0u) << env.ui().remarks[0].line2;
    EXPECT_EQ(env.storeFileText(), fileBefore);
    EXPECT_EQ(Printers(*settings), printersBefore);
    EXPECT_EQ(settings->TheCommGeneral->Parity, parityBefore);
    EXPECT_TRUE(dialog->isVisible());

    // Once the broken node is gone the same dialog succeeds and stores the parity chosen earlier,
    // so the refused OK did not lose the user's edits.
    dialog->Trees().TreePrintersNetwork.Remove(bad);
    dialog->cmdOK_Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Printers(*Loaded()), printersBefore);
    EXPECT_EQ(Loaded()->TheCommGeneral->Parity, ClassGeneralComm::kParityMark);
}

TEST_F(TheseSettingsTest, EveryLevelOutOfUseIsRefusedAndNothingIsWritten) {
    auto dialog = Open();
    for (int level = 1; level <= 4; ++level)
        Choose(*dialog, Tab::TabLevels, CollectioncLevels::BuildAUniqueKeyTree1(level, "LevelVisible"),
               T(308));
    // Taken after the edits, so the comparison shows what OK itself writes.
    const std::string fileBefore = env.storeFileText();
    env.ui().remarks.clear();
    dialog->cmdOK_Click();
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_EQ(env.ui().remarks[0].line1, T(371));
    EXPECT_EQ(env.storeFileText(), fileBefore);
    // The refusal must come before the settings object is touched, not just before the file is
    // written.
    EXPECT_EQ(settings->TheLevels.Item(1).stVisible, "YYY");
    EXPECT_TRUE(dialog->isVisible());

    // One level in use is enough. Level 3 is chosen to show that it need not be the first one, and
    // level 1 is then stored as "NNN".
    Choose(*dialog, Tab::TabLevels, CollectioncLevels::BuildAUniqueKeyTree1(3, "LevelVisible"), T(307));
    dialog->cmdOK_Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Loaded()->TheLevels.Item(1).stVisible, "NNN");
    EXPECT_EQ(Loaded()->TheLevels.Item(3).stVisible, "YYY");
}

// The rights are plain strings here and not flags, because values other than "YYY" and "NNN" are
// part of the test.
struct TabCase {
    const char* name;
    const char* printers;
    const char* levels;
    const char* directories;
    std::vector<bool> visible; // tabs 0 to 3
};

class TabsByRights : public TheseSettingsTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabsByRights, EachTabNeedsItsRightAndTheGeneralTabIsAlwaysThere) {
    const TabCase c = GetParam();
    // The rights are set on level 2 and that level is made current, so the tabs have to follow the
    // current level and not a fixed one.
    settings->iCurrentLevel = 2;
    ClassSettingsAvailable& own = settings->TheLevels.Item(2).cSettingsVisible;
    own.PrintNetwork = c.printers;
    own.UsersLevel = c.levels;
    own.Directories = c.directories;
    auto dialog = Open();
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(dialog->SSTabSettings->isTabVisible(tab), c.visible[static_cast<std::size_t>(tab)])
            << "tab " << tab;
}

// Only the exact text "YYY" opens a tab. In the UnknownValue case "XYZ" hides the printers and the
// lower-case "yyy" hides the directories.
INSTANTIATE_TEST_SUITE_P(
    TheseSettings, TabsByRights,
    ::testing::Values(TabCase{"None", "NNN", "NNN", "NNN", {true, false, false, false}},
                      TabCase{"PrintersOnly", "YYY", "NNN", "NNN", {true, true, false, false}},
                      TabCase{"LevelsOnly", "NNN", "YYY", "NNN", {true, false, true, false}},
                      TabCase{"DirectoriesOnly", "NNN", "NNN", "YYY", {true, false, false, true}},
                      TabCase{"UnknownValue", "XYZ", "YYY", "yyy", {true, false, true, false}},
                      TabCase{"All", "YYY", "YYY", "YYY", {true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TheseSettingsTest, WithoutLanguageAndLineRightsTheGeneralTreeHoldsNeitherAndOkKeepsTheLine) {
    settings->iCurrentLevel = 3;
    ClassSettingsAvailable& own = settings->TheLevels.Item(3).cSettingsVisible;
    own.Language = "NNN";
    own.Communication = "NNN";
    // A copy and not a reference, since OK may change the object that the settings hold.
    const ClassGeneralComm before = *settings->TheCommGeneral;
    auto dialog = Open();
    EXPECT_FALSE(dialog->Trees().TreeGeneral.Contains("Language"));
    EXPECT_FALSE(dialog->Trees().TreeGeneral.Contains("CommTitle"));
    // With both rights gone the general tree is empty, so OK finds no line values in it and must
    // keep the stored ones instead of writing defaults.
    EXPECT_EQ(dialog->Trees().TreeGeneral.Count(), 0u);
    dialog->cmdOK_Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const auto stored = Loaded();
    const ClassGeneralComm& after = *stored->TheCommGeneral;
    EXPECT_EQ(after.iTimeOutInSeconds, before.iTimeOutInSeconds);
    EXPECT_EQ(after.DataBits, before.DataBits);
    EXPECT_EQ(after.Parity, before.Parity);
    EXPECT_EQ(after.StopBit, before.StopBit);
    EXPECT_EQ(after.DataControl, before.DataControl);
}

TEST_F(TheseSettingsTest, WithoutTheBackgroundRightThereIsNoFrameAndTheTreeTakesTheWholeTab) {
    settings->TheLevels.Item(4).cSettingsVisible.BackgroundImage = "NNN";
    settings->stBackgroundPresent = 1;
    // The path and the flag are set although this level cannot see them. OK must not clear what
    // the dialog did not show.
    settings->stBackgroundImage = env.folder() + "kept.bmp";
    auto dialog = Open();
    EXPECT_FALSE(dialog->FrameBackGroundImage->isVisible());
    QWidget* page = dialog->SSTabSettings->widget(Tab::TabGeneral);
    // The tree has to fill the layout exactly, so no gap is left where the frame would be.
    EXPECT_EQ(dialog->View(Tab::TabGeneral)->width(), page->layout()->contentsRect().width());
    dialog->cmdOK_Click();
    EXPECT_EQ(Loaded()->stBackgroundImage, env.folder() + "kept.bmp");
    EXPECT_EQ(Loaded()->stBackgroundPresent, 1);

    // The right is read when a dialog is opened, so a second dialog is needed to see the frame
    // return and the tree become narrower.
    settings->TheLevels.Item(4).cSettingsVisible.BackgroundImage = "YYY";
    auto withRight = Open();
    EXPECT_TRUE(withRight->FrameBackGroundImage->isVisible());
    QWidget* narrowed = withRight->SSTabSettings->widget(Tab::TabGeneral);
    EXPECT_LT(withRight->View(Tab::TabGeneral)->width(), narrowed->layout()->contentsRect().width());
}

// Edit changes one value in each of the printer, directory and level trees, and ExpectEdits looks
// at the same three. The two belong together: an edit added to one needs its check in the other.
class Language : public TheseSettingsTest {
  protected:
    // A printer name, a folder and a right edited before the language changes.
    void Edit(TheseSettings& dialog) {
        // In a helper a failed assertion leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(dialog.Trees().RenamePrinter("Printer01", "Renamed"));
        // Queued before the choice below, which opens the folder chooser and takes this answer.
        env.ui().folderAnswers.push_back("/chosen");
        Choose(dialog, Tab::TabDirectories, "DirFormatsVal", T(2300));
        Choose(dialog, Tab::TabLevels, "[Level02][DataFonts]", T(308));
    }
    // Each line compares "the caption shows the edit" with kept, so the same three checks prove
    // either that all edits survived or that all are gone.
    void ExpectEdits(TheseSettings& dialog, bool kept) {
        EXPECT_EQ(Caption(dialog, Tab::TabPrinters, "Printer01") == "Renamed", kept);
        EXPECT_EQ(Caption(dialog, Tab::TabDirectories, "DirFormatsVal") == "/chosen", kept);
        EXPECT_EQ(Caption(dialog, Tab::TabLevels, "[Level02][DataFonts]") == T(1901) + ": " + T(308), kept);
    }
};

TEST_F(Language, AnotherLanguageDiscardsTheEditsAndRebuildsEveryTreeInIt) {
    auto dialog = Open();
    Edit(*dialog);
    Choose(*dialog, Tab::TabGeneral, "Language", "Francais");
    // The new language is in force at once, before OK is clicked.
    EXPECT_EQ(AllTexts::CurrentLanguageSection(), "Francais");
    EXPECT_EQ(settings->stLanguage, "Francais");
    ExpectEdits(*dialog, false);
    EXPECT_EQ(Caption(*dialog, Tab::TabGeneral, "Language"), "Fr Language longue: Francais");
    // The label is in the new language while the value stays COM3. After OK the port must still be
    // read as 3, which fails if the value is looked for at the place it had behind a shorter
    // label.
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer01NetworkConnection"), T(2244) + ": COM3:");
    EXPECT_EQ(dialog->cmdOK->text().toStdString(), T(304));
    EXPECT_EQ(dialog->windowTitle().toStdString(), T(1405));
    // Captions of the new language, whose labels are longer, read back whole.
    Choose(*dialog, Tab::TabGeneral, "CommTimeout", "30");
    dialog->cmdOK_Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(AllTexts::CurrentLanguageSection(), "Francais");
    auto stored = Loaded();
    EXPECT_EQ(stored->TheCommGeneral->iTimeOutInSeconds, 30);
    EXPECT_EQ(stored->ThePrinterNetwork.Item(1).TheComm.cCommSerialPort.NumPort, 3);
    EXPECT_EQ(stored->TheLevels.Item(3).stName, "Night: shift");
}

TEST_F(Language, CancelAndTheTitleBarBringTheFirstLanguageBack) {
    // Both ways out run in one test. The second round can start in English only if the first has
    // put it back.
    for (bool titleBar : {false, true}) {
        auto dialog = Open();
        Choose(*dialog, Tab::TabGeneral, "Language", "Francais");
        ASSERT_EQ(AllTexts::CurrentLanguageSection(), "Francais");
        // Taken after the language was chosen, so it shows that leaving the dialog writes nothing.
        const std::string fileBefore = env.storeFileText();
        if (titleBar)
            dialog->close();
        else
            dialog->cmdCancel->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(AllTexts::CurrentLanguageSection(), "English") << titleBar;
        EXPECT_EQ(settings->stLanguage, "English") << titleBar;
        EXPECT_EQ(env.storeFileText(), fileBefore);
    }
}

// Choosing the current language again must not rebuild the trees, since a rebuild discards the
// edits, as the test with another language shows.
TEST_F(Language, TheLanguageInForceChangesNothing) {
    auto dialog = Open();
    Edit(*dialog);
    Choose(*dialog, Tab::TabGeneral, "Language", "English");
    ExpectEdits(*dialog, true);
    EXPECT_EQ(AllTexts::CurrentLanguageSection(), "English");
}

// Every text a screen reader, a tooltip or a status line could show.
std::vector<std::string> ShownTexts(QWidget& root) {
    std::vector<std::string> texts;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren returns the descendants only, so the dialog itself is added for its title and
    // its own texts.
    widgets.append(&root);
    for (QWidget* w : widgets) {
        for (const QString& t : {w->toolTip(), w->accessibleName(), w->accessibleDescription(),
                                 w->statusTip(), w->whatsThis(), w->windowTitle()})
            texts.push_back(t.toStdString());
        // Tree items are not widgets and would be missed by the search above, so their texts are
        // read role by role.
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                for (int role : {Qt::DisplayRole, Qt::ToolTipRole, Qt::StatusTipRole, Qt::WhatsThisRole,
                                 Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole})
                    texts.push_back((*it)->data(0, role).toString().toStdString());
        // The accessible value can hold text that no property above returns. The interface may be
        // null, hence the test.
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w))
            for (QAccessible::Text t :
                 {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
                texts.push_back(a->text(t).toStdString());
    }
    return texts;
}

TEST_F(TheseSettingsTest, NoPasswordShowsAnywhereAndEveryControlHasAName) {
    auto dialog = Open();
    // The next password change is answered with a new password, so both the stored one and the one
    // just typed are looked for.
    changes->answers = {std::string("Tr0ub4dor")};
    Choose(*dialog, Tab::TabLevels, "[Level03][Password]", "");
    // Makes sure that the change was really asked for, once; otherwise the search for the new
    // password would prove nothing.
    ASSERT_EQ(changes->presentValues.size(), 1u);
    dialog->Refresh();
    // The texts are collected again with each tab in front, as the current page may change what is
    // shown.
    for (int tab = 0; tab < 4; ++tab) {
        dialog->SSTabSettings->setCurrentIndex(tab);
        for (const std::string& text : ShownTexts(*dialog)) {
            EXPECT_EQ(text.find("secret"), std::string::npos) << text;
            EXPECT_EQ(text.find("Tr0ub4dor"), std::string::npos) << text;
            EXPECT_EQ(text.find("240918"), std::string::npos) << text;
        }
    }
    // Status texts are kept by the environment after they have gone from the screen, so they are
    // checked separately.
    for (const std::string& status : env.ui().statusTexts)
        EXPECT_EQ(status.find("secret"), std::string::npos);
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QTabBar*>(button->parentWidget())) continue; // the tab bar's own scroll arrows
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    }
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(view)) continue; // the trees' hidden headers
        EXPECT_FALSE(view->accessibleName().isEmpty()) << view->objectName().toStdString();
    }
}

} // namespace

namespace {

TEST_F(TheseSettingsTest, TheLabelProgramButtonOnlyReportsAndChangesNoSetting) {
    auto dialog = Open();
    EXPECT_EQ(dialog->LabelTemporaryDirectory->text().toStdString(), env.folder() + "tmp");
    const std::string fileBefore = env.storeFileText();
    // Earlier remarks are dropped so that the count below belongs to the button alone.
    env.ui().remarks.clear();
    dialog->CommandLinkCodesoft->click();
    ASSERT_EQ(env.ui().remarks.size(), 1u) << "no cs.ini in the program folder";
    // The remark must name the file that was not found. Only its presence in the line is checked,
    // since the rest is translated text.
    EXPECT_NE(env.ui().remarks[0].line2.find("cs.ini"), std::string::npos);
    EXPECT_EQ(env.storeFileText(), fileBefore);
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace

namespace {

TEST_F(TheseSettingsTest, AnUnreadablePasswordStaysLockedUnlessItIsChangedInTheDialog) {
    // The raw stored form is kept, because without the key it is the only thing that can still be
    // compared.
    const std::string storedForm = env.store().read("CLevel02", "stPassword");
    // The key file is lost: the stored form of level 2's password no longer opens.
    std::filesystem::remove(platform::secrets::keyFilePath());
    // The settings already in memory hold the readable password, so they are loaded again to meet
    // the lost key. The current level is then set to 4 for the new object.
    settings = Loaded();
    settings->iCurrentLevel = 4;
    ASSERT_TRUE(settings->TheLevels.Item(2).IsPasswordUnusable());

    auto dialog = Open();
    dialog->cmdOK_Click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // OK must write back the same stored form. Storing an empty password instead would open level
    // 2 to everyone.
    EXPECT_EQ(env.store().read("CLevel02", "stPassword"), storedForm);
    EXPECT_TRUE(settings->TheLevels.Item(2).IsPasswordUnusable());
    // The result is the level that was opened. If the unreadable password counted as an empty one,
    // the empty entry would open level 2 and not level 1.
    EXPECT_EQ(settings->CheckTheLevelWithPassword(""), 1)
        << "only the operator level opens without a password";

    auto again = Open();
    // Typing a new password is what ends the lock; the old one is not needed for it.
    changes->answers = {std::string("Fresh-2")};
    Choose(*again, TheseSettingsTrees::TabLevels, "[Level02][Password]", "");
    again->cmdOK_Click();
    EXPECT_FALSE(settings->TheLevels.Item(2).IsPasswordUnusable());
    // Checked on a fresh load, so the new password must have been stored in a form that can be
    // read again.
    EXPECT_EQ(Loaded()->CheckTheLevelWithPassword("Fresh-2"), 2);
}

} // namespace
