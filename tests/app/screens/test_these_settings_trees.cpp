// The four trees of the settings dialog: what each menu offers, what a choice changes, and
// what OK stores from it.
#include "test_these_settings_fixture.h"

#include "support/TempDir.h"

#include <QCheckBox>
#include <QListWidget>

#include <fstream>
#include <sstream>

namespace {

using Tab = TheseSettingsTrees::Tab;

// Keeps the order of the entries, so comparing the result checks the order of a menu as well as
// its content.
std::vector<std::string> Captions(const std::vector<SettingsMenuEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.caption);
    return out;
}

// ---- general tab --------------------------------------------------------------------------

TEST_F(TheseSettingsTest, ParityAndFlowControlShareATextAndAreStoredByTheirCodes) {
    // T(2233) is an entry of both the parity and the flow control menu, so the caption alone
    // cannot give the code to store. The stored 1007 and 1004 at the end show that each node kept
    // the code from its own menu.
    auto dialog = Open();
    Choose(*dialog, Tab::TabGeneral, "CommParity", T(2233));
    EXPECT_EQ(Captions(lastMenu), (std::vector<std::string>{T(2234), T(2235), T(2233), T(2236), T(2237)}));
    Choose(*dialog, Tab::TabGeneral, "CommDataControl", T(2233));
    EXPECT_EQ(Captions(lastMenu), (std::vector<std::string>{T(2231), T(2232), T(2233), T(2238)}));
    // The stored file holds a timeout of 15, so the 0 read back after OK can only come from this
    // choice.
    Choose(*dialog, Tab::TabGeneral, "CommTimeout", "0");
    EXPECT_EQ(lastMenu.size(), 14u);
    Choose(*dialog, Tab::TabGeneral, "CommStopBit", "1,5");
    Choose(*dialog, Tab::TabGeneral, "CommData", "7");
    EXPECT_EQ(Caption(*dialog, Tab::TabGeneral, "CommParity"), T(1829) + ": " + T(2233));
    EXPECT_EQ(Caption(*dialog, Tab::TabGeneral, "CommDataControl"), T(1828) + ": " + T(2233));
    // lastMenu still holds the menu of the last Choose, here the one for the data bits.
    EXPECT_TRUE(lastMenu.size() == 5u);
    dialog->cmdOK_Click();
    const auto stored = Loaded();
    EXPECT_EQ(stored->TheCommGeneral->Parity, 1007);
    EXPECT_EQ(stored->TheCommGeneral->DataControl, 1004);
    EXPECT_EQ(stored->TheCommGeneral->StopBit, 1011);
    EXPECT_EQ(stored->TheCommGeneral->DataBits, 7);
    EXPECT_EQ(stored->TheCommGeneral->iTimeOutInSeconds, 0);
}

// Checks that the language menu grows with the language file, using a generated file with far more
// languages than the fixture's own.
TEST_F(TheseSettingsTest, TheLanguageMenuOffersEveryLanguageOfTheFile) {
    // The fixture's texts under 25 language names.
    std::ifstream in(Fixture("these_settings_Tvl_Lang.ini"));
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    // Cuts out what lies between the two headers: "[English]" is 9 characters long, so the text
    // starts 9 past its position and the length is reduced by the same 9. This relies on the
    // English section standing directly before the French one.
    const std::string english =
        text.substr(text.find("[English]") + 9, text.find("[Francais]") - text.find("[English]") - 9);
    // The chosen language is given by its key, Language1, which the list below maps to the section
    // name Lang1.
    std::string file = "[AllSettings]\nLanguage=Language1\n\n[Language]\n";
    std::string sections;
    for (int i = 1; i <= 25; ++i) {
        const std::string name = "Lang" + std::to_string(i);
        file += "Language" + std::to_string(i) + "=" + name + "\n";
        sections += "[" + name + "]" + english;
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Reset and Open make the program read it.
    std::ofstream(env.folder() + "Tvl_Lang.ini") << file << "\n" << sections;
    AllTexts::Reset();
    auto dialog = Open();
    // No entry has an empty caption, so this only records the menu and leaves the language alone.
    Choose(*dialog, Tab::TabGeneral, "Language", "");
    ASSERT_EQ(lastMenu.size(), 25u);
    EXPECT_EQ(lastMenu.front().caption, "Lang1");
    // Shows that the menu follows the order of the file: sorted as text, Lang9 would come last and
    // Lang10 would stand before Lang2.
    EXPECT_EQ(lastMenu.back().caption, "Lang25");
}

// Follows one picture folder through a listing, a cancelled browse, a new selection and OK, then
// repeats OK with a stored picture that is missing from the folder.
TEST_F(TheseSettingsTest, BackgroundListShowsTheBitmapsOfItsFolderAndABrowseCancelKeepsIt) {
    testsupport::TempDir pictures;
    for (const char* name : {"b.bmp", "A.BMP", "notes.txt", "c.Bmp"})
        std::ofstream(pictures.path() / name) << "x";
    const std::string folder = pictures.str();
    settings->stBackgroundImage = folder + "/c.Bmp";
    settings->stBackgroundPresent = 0;
    auto dialog = Open();
    // A reference into the dialog's live state, so the checks after each browse see the new values
    // without fetching it again.
    const GeneralTabState& g = dialog->Trees().General;
    // The extension matches in any mix of case, notes.txt is left out and the list is sorted,
    // which puts the stored c.Bmp at index 2.
    EXPECT_EQ(g.backgroundFiles, (std::vector<std::string>{"A.BMP", "b.bmp", "c.Bmp"}));
    EXPECT_EQ(g.backgroundSelected, 2);
    EXPECT_EQ(dialog->DirFilesBackgroundImage->count(), 3);
    EXPECT_FALSE(dialog->DirFilesBackgroundImage->isEnabled());

    // The background was stored as not present, so the list starts disabled; this one click turns
    // it on and also accounts for the stored 1 further down.
    dialog->CheckBackgroundPresent->click();
    EXPECT_TRUE(dialog->DirFilesBackgroundImage->isEnabled());
    // An empty folder answer stands for Cancel in the chooser.
    env.ui().folderAnswers.push_back("");
    dialog->Trees().BrowseBackgroundFolder();
    // The background folder is held with a trailing slash, while the temporary folder below is
    // kept just as it was chosen.
    EXPECT_EQ(g.backgroundFolder, folder + "/");
    EXPECT_EQ(g.backgroundSelected, 2);
    // Index 0 is A.BMP in the sorted list, and OK joins it to the folder as the stored path.
    dialog->Trees().SelectBackgroundFile(0);

    env.ui().folderAnswers.push_back("");
    dialog->Trees().BrowseTempoDirectory();
    EXPECT_EQ(g.tempoDirectory, env.folder() + "tmp");
    env.ui().folderAnswers.push_back(folder);
    dialog->Trees().BrowseTempoDirectory();
    // The second chooser opens on tmp, which shows that the cancelled first one left the value in
    // place.
    EXPECT_EQ(env.ui().folderStarts.back(), env.folder() + "tmp");
    dialog->cmdOK_Click();
    const auto stored = Loaded();
    EXPECT_EQ(stored->stBackgroundImage, folder + "/A.BMP");
    EXPECT_EQ(stored->stBackgroundPresent, 1);
    EXPECT_EQ(stored->stTempoDirectory, folder);

    // A stored picture that is not in its folder selects nothing, and OK keeps the stored path.
    settings->stBackgroundImage = folder + "/gone.bmp";
    auto again = Open();
    // An index of -1 means nothing is selected; the three bitmaps of the folder are listed all the
    // same.
    EXPECT_EQ(again->Trees().General.backgroundSelected, -1);
    EXPECT_EQ(again->Trees().General.backgroundFiles.size(), 3u);
    again->cmdOK_Click();
    EXPECT_EQ(Loaded()->stBackgroundImage, folder + "/gone.bmp");
}

// ---- printers tab -------------------------------------------------------------------------

TEST_F(TheseSettingsTest, ARemovedMiddlePrinterComesBackWithDefaultsAndAnAddTakesTheNextFreeNumber) {
    // Starting from printers 1, 2 and 3, the test removes 2 and adds one. The new printer becomes
    // 4 rather than filling the gap, and after OK the list holds four printers, with number 2 back
    // at default values.
    auto dialog = Open();
    Choose(*dialog, Tab::TabPrinters, "Printer02", T(1316));
    // The menu was recorded before the choice took effect, so it still shows what printer 2
    // offered while it existed.
    EXPECT_EQ(Captions(lastMenu), (std::vector<std::string>{T(1310), T(1316)}));
    EXPECT_FALSE(dialog->Trees().TreePrintersNetwork.Contains("Printer02"));
    Choose(*dialog, Tab::TabPrinters, "Printer01", T(1310));
    EXPECT_TRUE(dialog->Trees().TreePrintersNetwork.Contains("Printer04"));
    // An added printer starts on a serial link and therefore has a speed node, set to 115200.
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer04NetworkConnectionSpeed"), T(1825) + ": 115200");

    dialog->cmdOK_Click();
    const auto stored = Loaded();
    ASSERT_EQ(stored->ThePrinterNetwork.Count(), 4);
    CPrinterNetwork defaults;
    // Number 2 is passed in because the default name is compared with that of the printer in slot
    // 2.
    defaults.SetDefaultValues(2);
    const CPrinterNetwork& two = stored->ThePrinterNetwork.Item(2);
    EXPECT_EQ(two.stPrinterName, defaults.stPrinterName);
    EXPECT_EQ(two.TheComm.GlobTypeCommunication, ClassComm::kTypeSerial);
    EXPECT_EQ(two.TheComm.cCommSerialPort.NumPort, 2);
    // Line C keeps its number and its speed, so the gap before it does not shift the later
    // printers down.
    EXPECT_EQ(stored->ThePrinterNetwork.Item(3).stPrinterName, "Line C");
    EXPECT_EQ(stored->ThePrinterNetwork.Item(3).TheComm.cCommSerialPort.Speed, 57600);
    // The default name is put together from the two-digit printer number and the default port,
    // here 04 and COM2.
    EXPECT_EQ(stored->ThePrinterNetwork.Item(4).stPrinterName, T(2600) + " 04 " + T(2101) + " COM2");
}

// Takes printer 1 from serial to TCP/IP, first cancelled and then confirmed, printer 2 the other
// way, and printer 3 from one serial port to another. The speed node has to follow the kind of
// link.
TEST_F(TheseSettingsTest, SwitchingALinkRemovesOrAddsTheSpeedAndACancelledAddressChangesNothing) {
    // Set on the object after loading and checked on that same object after OK, so it proves that
    // OK updates a printer without wiping the fields the tree does not show.
    settings->ThePrinterNetwork.Item(2).stPrinterModel = "209L"; // known in memory only
    auto dialog = Open();
    const TreeModel& tree = dialog->Trees().TreePrintersNetwork;
    // The caption of a TCP/IP link gives the port first and then the address, the same form the
    // address entry takes below.
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer02NetworkConnection"), T(2244) + ": 9101:127.0.0.1");

    // No address is queued, so the entry returns an empty string and the link has to stay at COM3
    // with its speed node.
    Choose(*dialog, Tab::TabPrinters, "Printer01NetworkConnection", "TcpIp");
    // One TcpIp entry and the ports COM1 to COM20 make 21, so index 20 is the last port.
    ASSERT_EQ(lastMenu.size(), 21u);
    EXPECT_EQ(lastMenu[20], (SettingsMenuEntry{"COM20:", "1001"}));
    // The address entry was opened on the present link text, even though that text names a serial
    // port.
    EXPECT_EQ(addressAsked, std::vector<std::string>{"COM3:"});
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer01NetworkConnection"), T(2244) + ": COM3:");
    EXPECT_TRUE(tree.Contains("Printer01NetworkConnectionSpeed"));

    addressAnswers.push_back("9100:127.0.0.1");
    Choose(*dialog, Tab::TabPrinters, "Printer01NetworkConnection", "TcpIp");
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer01NetworkConnection"), T(2244) + ": 9100:127.0.0.1");
    EXPECT_FALSE(tree.Contains("Printer01NetworkConnectionSpeed"));

    // A printer coming from TCP/IP had no speed node, so the new one starts at 115200.
    Choose(*dialog, Tab::TabPrinters, "Printer02NetworkConnection", "COM4:");
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer02NetworkConnectionSpeed"), T(1825) + ": 115200");
    Choose(*dialog, Tab::TabPrinters, "Printer03NetworkConnection", "COM6:");
    Choose(*dialog, Tab::TabPrinters, "Printer03NetworkConnectionSpeed", "921600");
    // This is the speed menu of printer 3, the last one opened.
    EXPECT_EQ(lastMenu.size(), 11u);

    dialog->cmdOK_Click();
    const auto stored = Loaded();
    const ClassComm& one = stored->ThePrinterNetwork.Item(1).TheComm;
    EXPECT_EQ(one.GlobTypeCommunication, ClassComm::kTypeTcpIp);
    EXPECT_EQ(one.cCommTcpIpPort.NumPortClient, 9100);
    EXPECT_EQ(one.cCommSerialPort.NumPort, 3) << "the serial endpoint not in use is kept";
    const CPrinterNetwork& two = stored->ThePrinterNetwork.Item(2);
    EXPECT_EQ(two.TheComm.GlobTypeCommunication, ClassComm::kTypeSerial);
    EXPECT_EQ(two.TheComm.cCommSerialPort.NumPort, 4);
    EXPECT_EQ(two.TheComm.cCommTcpIpPort.NumPortClient, 9101) << "the TCP/IP endpoint not in use is kept";
    // Read from settings and not from stored, since the model was put only into the object in
    // memory.
    EXPECT_EQ(settings->ThePrinterNetwork.Item(2).stPrinterModel, "209L");
    EXPECT_EQ(stored->ThePrinterNetwork.Item(3).TheComm.cCommSerialPort.NumPort, 6);
    EXPECT_EQ(stored->ThePrinterNetwork.Item(3).TheComm.cCommSerialPort.Speed, 921600);
}

// Contrasts two serial outcomes: printer 1 moves from COM3 to COM4 and keeps 9600, while printer
// 3, whose link type is unknown, is stored with the default link.
TEST_F(TheseSettingsTest, AnotherSerialPortKeepsTheSpeedAndAnUnknownLinkGetsTheDefaultLink) {
    settings->ThePrinterNetwork.Item(3).TheComm.GlobTypeCommunication = 0; // neither TCP/IP nor serial
    auto dialog = Open();
    const TreeNode* unknown = dialog->Trees().TreePrintersNetwork.Find("Printer03NetworkConnection");
    ASSERT_NE(unknown, nullptr);
    // An unknown type leaves the part after the separator blank, and with an empty tag there is no
    // link value that OK could read from the node.
    EXPECT_EQ(unknown->Caption(), T(2244) + ": ");
    EXPECT_TRUE(unknown->Tag.IsEmpty());
    EXPECT_FALSE(dialog->Trees().TreePrintersNetwork.Contains("Printer03NetworkConnectionSpeed"));

    Choose(*dialog, Tab::TabPrinters, "Printer01NetworkConnection", "COM4:");
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer01NetworkConnectionSpeed"), T(1825) + ": 9600");
    dialog->cmdOK_Click();
    const auto stored = Loaded();
    EXPECT_EQ(stored->ThePrinterNetwork.Item(1).TheComm.cCommSerialPort.NumPort, 4);
    EXPECT_EQ(stored->ThePrinterNetwork.Item(1).TheComm.cCommSerialPort.Speed, 9600);
    const CPrinterNetwork& three = stored->ThePrinterNetwork.Item(3);
    EXPECT_EQ(three.stPrinterName, "Line C");
    EXPECT_EQ(three.TheComm.GlobTypeCommunication, ClassComm::kTypeSerial);
    // Port 2 and 115200 replace the stored port 5 and speed 57600 because the whole link falls
    // back to its defaults; only the name of the printer survives.
    EXPECT_EQ(three.TheComm.cCommSerialPort.NumPort, 2);
    EXPECT_EQ(three.TheComm.cCommSerialPort.Speed, 115200);
}

TEST_F(TheseSettingsTest, OnlyPrinterNamesAreEditedInPlaceAndABlankNameIsRefused) {
    auto dialog = Open();
    TheseSettingsTrees& trees = dialog->Trees();
    // One printer name is set against link, speed, general, level and directory nodes, so a change
    // to the editing rule for any of these kinds shows up here.
    const struct {
        int tab;
        const char* key;
        bool editable;
    } cases[] = {{Tab::TabPrinters, "Printer01", true},
                 {Tab::TabPrinters, "Printer01NetworkConnection", false},
                 {Tab::TabPrinters, "Printer01NetworkConnectionSpeed", false},
                 {Tab::TabGeneral, "CommData", false},
                 {Tab::TabLevels, "[Level01][LevelName]", false},
                 {Tab::TabDirectories, "DirFormatsVal", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(trees.CanEditInPlace(c.tab, c.key), c.editable) << c.key;
        QTreeWidgetItem* item = dialog->View(c.tab)->ItemOf(c.key);
        ASSERT_NE(item, nullptr) << c.key;
        // The flag on the Qt item has to agree with CanEditInPlace, since the flag is what lets
        // the view open an editor.
        EXPECT_EQ(item->flags().testFlag(Qt::ItemIsEditable), c.editable) << c.key;
    }
    QTreeWidgetItem* item = dialog->View(Tab::TabPrinters)->ItemOf("Printer02");
    // setText raises the same item change signal as an edit typed by the user. A name made only of
    // spaces is refused, and both the tree model and the visible item have to go back to "Line B".
    item->setText(0, "   ");
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer02"), "Line B");
    EXPECT_EQ(item->text(0).toStdString(), "Line B");
    item->setText(0, "Packing line");
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer02"), "Packing line");
    dialog->cmdOK_Click();
    EXPECT_EQ(Loaded()->ThePrinterNetwork.Item(2).stPrinterName, "Packing line");
}

// Covers both ends of the printer count: at 99 only removal is offered, and with a single printer
// only adding.
TEST_F(TheseSettingsTest, NinetyNinePrintersOfferNoAddAndOnePrinterNoRemove) {
    auto dialog = Open();
    TheseSettingsTrees& trees = dialog->Trees();
    // Calls the add step directly instead of going through the menu. It runs 96 times from the
    // three stored printers, and the loop ends only because each call raises the count.
    while (trees.CountTreePrinters() < 99)
        trees.Tree_AddAPrinter(nullptr);
    EXPECT_TRUE(trees.TreePrintersNetwork.Contains("Printer99"));
    EXPECT_EQ(Captions(trees.ShowMenuPrintersNetwork("AllPrinters", "Printer99")),
              std::vector<std::string>{T(1316)});

    // The first dialog was never confirmed, so its 96 added printers are not in settings and this
    // one opens on three printers again.
    auto single = Open();
    // Removes from the end, which leaves printer 1 as the only one.
    for (const char* key : {"Printer03", "Printer02"})
        Choose(*single, Tab::TabPrinters, key, T(1316));
    EXPECT_EQ(Captions(single->Trees().ShowMenuPrintersNetwork("AllPrinters", "Printer01")),
              std::vector<std::string>{T(1310)});
}

TEST_F(TheseSettingsTest, OkOnAHundredPrintersLeavesEveryPrinterSectionAsItWas) {
    // The list holds 100 printers, one more than the dialog can add: the 100th has a three-digit
    // number in its tree keys and must neither be lost nor land on printer 10.
    while (settings->ThePrinterNetwork.Count() < 100) {
        CPrinterNetwork& printer = settings->ThePrinterNetwork.Add(std::string());
        const int32_t n = settings->ThePrinterNetwork.Count();
        printer.stPrinterName = "Line " + std::to_string(n);
        // Even numbers get TCP/IP with port 9000 + n, so printer 100 has 9100. Odd ones get serial
        // port n % 20 + 1, which stays between 1 and 20: 6 for printer 5 and 20 for printer 99.
        if (n % 2 == 0) {
            printer.TheComm.GlobTypeCommunication = ClassComm::kTypeTcpIp;
            printer.TheComm.cCommTcpIpPort.SetValues(static_cast<int32_t>(9000 + n), "127.0.0.1");
        } else {
            printer.TheComm.cCommSerialPort.NumPort = static_cast<int16_t>(n % 20 + 1);
        }
    }
    settings->SaveInitValues();
    // Saved and loaded again, so the dialog works on a list that came from the file; the level is
    // not kept across this and is set once more.
    settings = Loaded();
    settings->iCurrentLevel = 4;
    ASSERT_EQ(settings->ThePrinterNetwork.Count(), 100);
    // Keeps the values whose key starts with the printer section name; rfind with position 0 tests
    // the prefix only.
    const auto printerSections = [](const std::map<std::string, std::string>& values) {
        std::map<std::string, std::string> printers;
        for (const auto& [key, value] : values)
            if (key.rfind("CPrnNetwork", 0) == 0) printers[key] = value;
        return printers;
    };
    const auto before = printerSections(StoredValues(env.store()));
    // Guards the comparison at the end, which would also hold for two empty maps if the filter
    // matched nothing.
    ASSERT_EQ(before.at("CPrnNetwork100/stPrinterName"), "Line 100");

    auto dialog = Open();
    EXPECT_EQ(dialog->Trees().CountTreePrinters(), 100);
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer100"), "Line 100");
    // "Printer10" is a prefix of "Printer100", so a key cut to two digits would mix up these two
    // captions.
    EXPECT_EQ(Caption(*dialog, Tab::TabPrinters, "Printer10"), "Line 10");
    dialog->cmdOK_Click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Compares each stored value of the printer sections, links and speeds included, and not just
    // the names.
    EXPECT_EQ(printerSections(StoredValues(env.store())), before);
    EXPECT_EQ(Loaded()->ThePrinterNetwork.Count(), 100);
}

// ---- directories tab ----------------------------------------------------------------------

TEST_F(TheseSettingsTest, ABaseFolderSetsAllSixAndCancellingChangesNone) {
    // The title node sets the six folders together and a value node sets a single one. Both are
    // tried with a cancelled chooser as well as an answered one.
    auto dialog = Open();
    const auto& keys = TheseSettingsTrees::DirectoryValueKeys();
    std::vector<std::string> before;
    for (const auto& key : keys)
        before.push_back(Caption(*dialog, Tab::TabDirectories, key));
    // No folder is queued, so the chooser is cancelled, but it still records the folder it was
    // opened on.
    Choose(*dialog, Tab::TabDirectories, "DirTitle", T(2300));
    // env.folder() ends in a slash, which is cut off here because the chooser is given the folder
    // without it.
    EXPECT_EQ(env.ui().folderStarts.back(), env.folder().substr(0, env.folder().size() - 1));
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Caption(*dialog, Tab::TabDirectories, keys[i]), before[i]);
    Choose(*dialog, Tab::TabDirectories, "DirFirmware", T(2300));
    EXPECT_TRUE(lastMenu.empty()) << "a heading other than the title has no menu";

    env.ui().folderAnswers.push_back("/srv/base");
    Choose(*dialog, Tab::TabDirectories, "DirTitle", T(2300));
    // Listed in the order of DirectoryValueKeys, since the loop below pairs the two by index.
    const std::vector<std::string> below = {"/srv/base/Firmware",       "/srv/base/Formats",
                                            "/srv/base/TTF_SFP",        "/srv/base/Graphics",
                                            "/srv/base/CustomizedData", "/srv/base/FromPrinter"};
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Caption(*dialog, Tab::TabDirectories, keys[i]), below[i]);

    // The queued answer was used up by the title node, so this chooser is cancelled and the folder
    // set from the base remains.
    Choose(*dialog, Tab::TabDirectories, "DirFontsVal", T(2300));
    EXPECT_EQ(Caption(*dialog, Tab::TabDirectories, "DirFontsVal"), "/srv/base/TTF_SFP");
    EXPECT_EQ(env.ui().prompts.back(), T(2151));
    env.ui().folderAnswers.push_back("/srv/fonts");
    Choose(*dialog, Tab::TabDirectories, "DirFontsVal", T(2300));
    // The chooser opens on the test's own folder although the node shows "/srv/base/TTF_SFP".
    EXPECT_EQ(env.ui().folderStarts.back(), env.folder().substr(0, env.folder().size() - 1));
    dialog->cmdOK_Click();
    const auto stored = Loaded();
    EXPECT_EQ(stored->TheDirectories->AvailableObjFonts, "/srv/fonts");
    // The folder chosen for the fonts alone leaves the others at the values derived from the base.
    EXPECT_EQ(stored->TheDirectories->FromThePrinter, "/srv/base/FromPrinter");
}

// ---- levels tab ---------------------------------------------------------------------------

TEST_F(TheseSettingsTest, PasswordsAreChangedThroughTheirTagAndTheCaptionStaysMasked) {
    // Changes two passwords and two names through scripted windows, then checks what each window
    // was opened on, what the captions show and what OK stores.
    auto dialog = Open();
    const std::string masked = T(1703) + ": ********";
    EXPECT_EQ(Caption(*dialog, Tab::TabLevels, "[Level03][Password]"), masked);
    // Used in order: "first" and "second" for the password of level 3, an empty password for level
    // 2, and Cancel for the name of level 2.
    changes->answers = {std::string("first"), std::string("second"), std::string(""), std::nullopt};
    Choose(*dialog, Tab::TabLevels, "[Level03][Password]", "");
    Choose(*dialog, Tab::TabLevels, "[Level03][Password]", "");
    EXPECT_TRUE(lastMenu.empty()) << "the password node opens no menu";
    Choose(*dialog, Tab::TabLevels, "[Level02][Password]", "");
    Choose(*dialog, Tab::TabLevels, "[Level02][LevelName]", "");
    // The second window opens on "first" before anything has been saved, so the pending password
    // is held in the tree. The last value, "2", is the present name of level 2, which the cancel
    // keeps.
    EXPECT_EQ(changes->presentValues, (std::vector<std::string>{"", "first", "secret", "2"}));
    EXPECT_EQ(Caption(*dialog, Tab::TabLevels, "[Level03][Password]"), masked);
    // Level 2 now has an empty password but shows the same eight stars, so a caption gives away
    // neither the length nor whether a password is set.
    EXPECT_EQ(Caption(*dialog, Tab::TabLevels, "[Level02][Password]"), masked);

    // An empty text that is confirmed counts as an answer, unlike an empty optional, so the name
    // really becomes empty.
    changes->answers = {std::string("")};
    Choose(*dialog, Tab::TabLevels, "[Level04][LevelName]", "");
    EXPECT_EQ(Caption(*dialog, Tab::TabLevels, "[Level04][LevelName]"), T(1707) + ": ");
    dialog->cmdOK_Click();
    const auto stored = Loaded();
    EXPECT_EQ(stored->TheLevels.Item(3).stPassword.str(), "second");
    EXPECT_EQ(stored->TheLevels.Item(2).stPassword.str(), "");
    // An empty password is a valid stored value and must not be read back as an unusable one.
    EXPECT_FALSE(stored->TheLevels.Item(2).IsPasswordUnusable());
    EXPECT_EQ(stored->TheLevels.Item(2).stName, "2");
    EXPECT_EQ(stored->TheLevels.Item(4).stName, "");
    // This name contains the same ": " that separates label and value in a caption, so reading it
    // back must not cut it at the second separator.
    EXPECT_EQ(stored->TheLevels.Item(3).stName, "Night: shift");
}

// Separates nodes that carry a yes or no right from group headings and names, and checks that a
// choice reaches the right it belongs to.
TEST_F(TheseSettingsTest, YesNoChoicesKeepTheLevelNumberAndGroupsOpenNoMenu) {
    auto dialog = Open();
    EXPECT_EQ(TheseSettingsTrees::IsALevelFunctionKey("[Level01][DataTitle]"), false);
    EXPECT_EQ(TheseSettingsTrees::IsALevelFunctionKey("[Level01][LevelName]"), false);
    EXPECT_EQ(TheseSettingsTrees::IsALevelFunctionKey("[Level01][DataFontsSend]"), true);
    // Four levels with 61 nodes each give 244, so adding or dropping a right changes this number.
    EXPECT_EQ(dialog->Trees().TreeLevels.Count(), 4u * 61u);
    for (const char* group :
         {"[Level02][DataTitle]", "[Level02][FunctionTitle]", "[Level02][SettingsTitle]"}) {
        const std::string before = Caption(*dialog, Tab::TabLevels, group);
        // T(308) would be a valid answer on a right, so the unchanged caption comes from the
        // missing menu and not from a choice that failed to match.
        Choose(*dialog, Tab::TabLevels, group, T(308));
        EXPECT_TRUE(lastMenu.empty()) << group;
        EXPECT_EQ(Caption(*dialog, Tab::TabLevels, group), before);
    }
    Choose(*dialog, Tab::TabLevels, "[Level02][LevelVisible]", T(308));
    EXPECT_EQ(Captions(lastMenu), (std::vector<std::string>{T(307), T(308)}));
    // The caption of this node carries the level number between label and answer, and the number
    // has to survive the choice.
    EXPECT_EQ(Caption(*dialog, Tab::TabLevels, "[Level02][LevelVisible]"), T(2202) + " 2: " + T(308));
    EXPECT_EQ(Caption(*dialog, Tab::TabLevels, "[Level02][DataFonts]"), T(1901) + ": " + T(307));
    // Despite its ending this key is a right with a menu, unlike the Title groups above; it is
    // stored as BackupManagement.
    Choose(*dialog, Tab::TabLevels, "[Level02][SettingsBackupTitle]", T(307));
    // Stored as DataMechanicalVariablesDelete, so the tree key and the field name differ and the
    // link between them is tested here.
    Choose(*dialog, Tab::TabLevels, "[Level02][DataMecaVariablesEditDelete]", T(308));
    dialog->cmdOK_Click();
    const auto stored = Loaded();
    const ClassLevel& two = stored->TheLevels.Item(2);
    EXPECT_EQ(two.stVisible, "NNN");
    EXPECT_EQ(two.cDataVisible.DataFonts, "YYY") << "the rights below a level out of use stay";
    EXPECT_EQ(two.cSettingsVisible.BackupManagement, "YYY");
    EXPECT_EQ(two.cDataVisible.DataMechanicalVariablesDelete, "NNN");
}

TEST_F(TheseSettingsTest, WithoutTheYesAndNoTextsTheCaptionsShowTheNumbersAndReadBackAsBefore) {
    const std::string file = env.folder() + "Tvl_Lang.ini";
    std::ifstream in(file);
    std::stringstream whole;
    whole << in.rdbuf();
    // Closed before the same path is opened again for writing.
    in.close();
    // Every line of text 307 or 308 goes, in every language.
    std::string kept;
    std::string line;
    // The prefix test at position 0 drops a line starting with "307=" but keeps one such as
    // "1307=".
    while (std::getline(whole, line))
        if (line.rfind("307=", 0) != 0 && line.rfind("308=", 0) != 0) kept += line + "\n";
    std::ofstream(file) << kept;
    AllTexts::Reset();
    auto dialog = Open();
    EXPECT_EQ(Caption(*dialog, Tab::TabLevels, "[Level01][DataFonts]"), T(1901) + ": 307??");
    EXPECT_EQ(Caption(*dialog, Tab::TabLevels, "[Level01][DataFontsDelete]"), T(1407) + ": 308??");
    Choose(*dialog, Tab::TabLevels, "[Level01][DataFontsSend]", "308??");
    dialog->cmdOK_Click();
    const auto stored = Loaded();
    EXPECT_EQ(stored->TheLevels.Item(1).cDataVisible.DataFonts, "YYY");
    EXPECT_EQ(stored->TheLevels.Item(1).cDataVisible.DataFontsDelete, "NNN");
    EXPECT_EQ(stored->TheLevels.Item(1).cDataVisible.DataFontsSend, "NNN");
}

} // namespace
