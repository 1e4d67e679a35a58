/*
 * Tests the main window by driving it through its toolbar, its document slots and its settings,
 * and reading the results from recorded events and scripted boxes. Each test builds its own
 * Machine before it starts a window, so the fakes outlive the screens that use them. Actions that
 * close windows are followed by processDeletions, because the checks on released slots and rebuilt
 * screens need the deferred deletions done. The later tests go on to the link layer over a local
 * TCP connection and to the message and folder boxes of the library.
 */
#include "StartupTestSupport.h"

#include "app/core/LibraryBinder.h"
#include "app/core/LibraryBoxes.h"
#include "app/core/ProgramPictures.h"
#include "app/link/CommAllDevices2004.h"
#include "app/settings/ClassComm.h"
#include "app/settings/ClassLevel.h"
#include "app/shell/frmMain.h"
#include "fakes/FakePrinter.h"

#include <QAction>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

using startuptest::Machine;
using startuptest::processDeletions;

namespace {

int count(const std::vector<std::string>& events, const std::string& event) {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// Logs the main window in at another level; the screens are closed and built again as a log-off does.
void logInAt(frmMain& window, int16_t level) {
    window.GlobalSettings.iCurrentLevel = level;
    window.ToolbarButton(frmMain::kButtonCloseAll)->trigger();
    processDeletions();
}

// Clears the six object rights and then, if asked, gives back the graphics one alone, so a test
// shows that a single right is enough. The data is a reference into the live settings of the
// window, and the level's earlier values are lost.
void grantObjectRight(frmMain& window, int16_t level, bool grant) {
    ClassPrinterData& data = window.GlobalSettings.TheLevels.Item(level).cDataVisible;
    for (std::string* right : {&data.DataFirmware, &data.DataFonts, &data.DataFormats, &data.DataGraphics,
                               &data.DataPrinterMemory, &data.DataCustomized})
        *right = "NNN";
    if (grant) data.DataGraphics = "YYY";
}

} // namespace

// Slots are counted from 1 to 17. Five hold buttons, and the loop after them expects separators in
// the other twelve, so adding a button means extending the table as well.
TEST(MainWindow, ToolbarHasSeventeenSlotsWithPicturesTooltipsAndAccessibleNames) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    struct Button {
        int index;
        const char* key;
        const char* tooltip;
    };
    const Button buttons[] = {{2, "CloseAll", "Close all windows"},
                              {5, "Refresh", "Refresh"},
                              {11, "Settings", "Settings"},
                              {13, "LogOff", "Log off"},
                              {17, "Question", "About"}};
    std::set<int> buttonIndexes;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.key);
        buttonIndexes.insert(b.index);
        QAction* action = window->ToolbarButton(b.index);
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->isSeparator());
        EXPECT_EQ(action->objectName().toStdString(), b.key);
        EXPECT_EQ(action->toolTip().toStdString(), b.tooltip);
        EXPECT_FALSE(action->icon().isNull());
        auto* button = qobject_cast<QToolButton*>(window->tbToolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->accessibleName().toStdString(), b.tooltip);
        // A picture and no caption.
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    for (int index = 1; index <= frmMain::kButtonCount; ++index)
        if (!buttonIndexes.count(index)) {
            EXPECT_TRUE(window->ToolbarButton(index)->isSeparator()) << index;
        }
    EXPECT_EQ(window->ToolbarButton(18), nullptr);
    EXPECT_EQ(window->tbToolBar->actions().size(), frmMain::kButtonCount);
    // The status bar sits above the window area, the progress bar is hidden.
    EXPECT_LT(window->StatusBar_Hrz->geometry().top(), window->centralWidget()->height() / 2);
    EXPECT_FALSE(window->ProgressBar1->isVisible());
}

// Level 1 is the one without the button; 2, 3 and 4 show it. Visibility is read after logInAt has
// set the level and had the screens built again.
TEST(MainWindow, LogOffButtonIsHiddenOnlyForTheOperatorLevel) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    for (int16_t level : {1, 2, 3, 4}) {
        logInAt(*window, level);
        EXPECT_EQ(window->ToolbarButton(frmMain::kButtonLogOff)->isVisible(), level != 1) << level;
    }
}

// Of the three cases only the one with both the right and a filled tree gives a window. Without
// the right the tree is not even asked to fill, which the count of 0 checks; with the right but
// nothing to list it is asked once and no window remains.
TEST(MainWindow, ObjectLibraryAppearsOnlyWithAnObjectRightAndSomethingToList) {
    struct Case {
        bool right;
        bool fills;
        bool shown;
    };
    for (const Case c : {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "right " << c.right << ", fills " << c.fills);
        Machine machine;
        auto window = machine.Start();
        ASSERT_NE(window, nullptr);
        // Start-up has already logged its own screens, so the log is emptied to count just the
        // rebuild that follows.
        machine.log.events.clear();
        machine.log.objectLibraryFills = c.fills;
        grantObjectRight(*window, 2, c.right);
        logInAt(*window, 2);
        EXPECT_EQ(count(machine.log.events, "library FillTreeObjects"), c.right ? 1 : 0);
        EXPECT_EQ(count(machine.log.events, "FillPrinters"), 1);
        ASSERT_EQ(window->ObjectLibraryWindow() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_TRUE(window->ObjectLibraryWindow()->isVisible());
            EXPECT_EQ(window->ObjectLibraryWindow()->windowTitle().toStdString(), "Object library");
        }
        EXPECT_NE(window->PrinterListWindow(), nullptr);
    }
}

// Printer numbers start at 1 and slots at 0: printers 1, 2 and 3 get slots 0, 1 and 2. A printer's
// iDocumentNumber and bDisplayed mirror its slot and have to change together with it.
TEST(MainWindow, PrinterWindowsTakeTheLowestFreeSlot) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    auto& printers = window->GlobalSettings.ThePrinterNetwork;
    while (printers.Count() < 3)
        printers.Add(std::string());

    EXPECT_EQ(window->LoadNewDoc(1, frmMain::DocumentKind::PrinterWindow), 0);
    EXPECT_EQ(window->LoadNewDoc(2, frmMain::DocumentKind::PrinterWindow), 1);
    EXPECT_EQ(window->LoadNewDoc(3, frmMain::DocumentKind::PrinterWindow), 2);
    EXPECT_EQ(printers.Item(2).iDocumentNumber, 1);
    EXPECT_TRUE(printers.Item(2).bDisplayed);
    EXPECT_EQ(window->PrinterDocumentCount(), 3);

    // The first window closes: its slot is the one handed out next, the others keep theirs.
    QWidget* first = window->PrinterDocument(0);
    QWidget* third = window->PrinterDocument(2);
    ASSERT_NE(first, nullptr);
    first->parentWidget()->close();
    processDeletions();
    EXPECT_EQ(window->PrinterDocument(0), nullptr);
    EXPECT_EQ(printers.Item(1).iDocumentNumber, -1);
    EXPECT_FALSE(printers.Item(1).bDisplayed);
    EXPECT_EQ(window->PrinterDocumentCount(), 2);

    EXPECT_EQ(window->LoadNewDoc(1, frmMain::DocumentKind::PrinterWindow), 0);
    EXPECT_EQ(window->PrinterDocument(2), third);
    EXPECT_EQ(printers.Item(3).iDocumentNumber, 2);
    // Slots 0, 1 and 2 are taken again, so the next number is 3, even though printer 1 already has
    // a window in slot 0.
    EXPECT_EQ(window->LoadNewDoc(1, frmMain::DocumentKind::PrinterWindow), 3);

    // A window that gives its slot back while it stays loaded is used again for the next one.
    QWidget* second = window->PrinterDocument(1);
    // Slot 1 is given back without closing the widget. The next request for printer 2 must return
    // the same slot and the same pointer, which shows that no other window took its place.
    window->ReleasePrinterSlot(1, second);
    EXPECT_EQ(window->LoadNewDoc(2, frmMain::DocumentKind::PrinterWindow), 1);
    EXPECT_EQ(window->PrinterDocument(1), second);
}

// Machine sets makers for the list, printer, library and settings screens but none for the
// editors, so those kinds answer -1. The printer list is asked for with printer number 0 and
// answers 0.
TEST(MainWindow, EditorsAndUnknownKindsAnswerMinusOneWithoutMakers) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LoadNewDoc(1, frmMain::DocumentKind::VariablesEditor), -1);
    EXPECT_EQ(window->LoadNewDoc(1, frmMain::DocumentKind::FormatEditor), -1);
    EXPECT_EQ(window->CurrentFormatEditor(), nullptr);
    EXPECT_EQ(window->LoadNewDoc(0, frmMain::DocumentKind::PrinterList), 0);
}

// Three buttons, one rule: open printer windows go, their printers are reset, and the main window
// stays with fresh screens. A new Machine for each key keeps one round from affecting the next.
TEST(MainWindow, CloseAllLogOffAndSettingsCloseEveryPrinterWindow) {
    for (const char* key : {"CloseAll", "LogOff", "Settings"}) {
        SCOPED_TRACE(key);
        Machine machine;
        auto window = machine.Start();
        ASSERT_NE(window, nullptr);
        auto& printers = window->GlobalSettings.ThePrinterNetwork;
        while (printers.Count() < 2)
            printers.Add(std::string());
        window->LoadNewDoc(1, frmMain::DocumentKind::PrinterWindow);
        window->LoadNewDoc(2, frmMain::DocumentKind::PrinterWindow);
        window->ShowChild(window->PrinterDocument(0));
        QPointer<QWidget> opened = window->PrinterDocument(1);
        // Needed for LogOff: with an empty script the login would be cancelled and the main window
        // would close, as the next test shows. The answer brings the session back at level 2.
        machine.loginAnswers = {std::string("7319")};

        QAction* button = window->tbToolBar->findChild<QAction*>(key);
        ASSERT_NE(button, nullptr);
        button->trigger();
        processDeletions();

        EXPECT_TRUE(opened.isNull());
        EXPECT_EQ(window->PrinterDocumentCount(), 0);
        EXPECT_EQ(printers.Item(1).iDocumentNumber, -1);
        EXPECT_FALSE(printers.Item(2).bDisplayed);
        EXPECT_TRUE(window->isVisible());
        // The screens are built again afterwards.
        EXPECT_NE(window->PrinterListWindow(), nullptr);
        if (std::string(key) == "Settings") {
            EXPECT_EQ(count(machine.log.events, "settings InitializeValues"), 1);
            // 0 proves that the printer windows were gone before the dialog came up; -1 would mean
            // it never showed.
            EXPECT_EQ(machine.log.printerWindowsAtSettings, 0) << "the dialog opened over printer windows";
        }
        if (std::string(key) == "LogOff") {
            EXPECT_EQ(window->GlobalSettings.iCurrentLevel, 2);
        }
        // The next printer window starts at slot 0 again.
        EXPECT_EQ(window->LoadNewDoc(2, frmMain::DocumentKind::PrinterWindow), 0);
    }
}

// No answers are scripted, so the login after log-off is cancelled. One counted window means that
// start-up asked for none and log-off asked once.
TEST(MainWindow, CancelledLoginAfterLogOffClosesTheMainWindowAndSavesItsPlacement) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    // Removing the section first makes sure that a placement found at the end was saved after this
    // point.
    machine.Store().deleteSection("frmMain");
    window->ToolbarButton(frmMain::kButtonLogOff)->trigger();
    processDeletions();
    EXPECT_EQ(machine.loginWindows, 1) << "log-off never tries the empty password";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(machine.Store().read("frmMain", "MainLeft").empty());
}

TEST(MainWindow, BackgroundPictureFollowsTheSettings) {
    Machine machine;
    {
        auto window = machine.Start();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->BackgroundPicture(), nullptr) << "the option is off by default";
        Machine::Close(window);
    }
    // The option on without a file: the built-in picture.
    ASSERT_TRUE(machine.Store().write("CSettings", "stBackgroundPresent", "1"));
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    CSettings& settings = window->GlobalSettings;
    ASSERT_EQ(settings.stBackgroundPresent, 1);
    ASSERT_NE(window->BackgroundPicture(), nullptr);
    EXPECT_EQ(window->BackgroundPicture()->size(), ProgramPictures::BuiltInBackground().size());

    const std::string file = (machine.home() / "back.png").string();
    // The size serves as the mark of this picture: a background of 37 by 23 shows that the file
    // was used.
    QImage picture(37, 23, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    settings.stBackgroundImage = file;
    window->RefreshAllScreens();
    ASSERT_NE(window->BackgroundPicture(), nullptr);
    EXPECT_EQ(window->BackgroundPicture()->size(), QSize(37, 23));

    // A file that is no picture is reported; the picture there stays.
    const std::size_t boxes = machine.ui().remarks.size();
    settings.stBackgroundImage = (machine.home() / "missing.png").string();
    window->RefreshAllScreens();
    ASSERT_EQ(machine.ui().remarks.size(), boxes + 1);
    EXPECT_NE(machine.ui().remarks.back().line2.find("missing.png"), std::string::npos);
    EXPECT_EQ(window->BackgroundPicture()->size(), QSize(37, 23));

    settings.stBackgroundPresent = 0;
    window->RefreshAllScreens();
    EXPECT_EQ(window->BackgroundPicture(), nullptr);
}

TEST(MainWindow, ScreenshotShowsTheToolbarPictures) {
    Machine machine;
    ASSERT_TRUE(machine.Store().write("CSettings", "stBackgroundPresent", "1"));
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    window->resize(700, 500);
    const QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    const std::filesystem::path folder =
        std::filesystem::path(BREVIK_BIN_DIR).parent_path() / "test-artifacts";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "main_window.png").string())));

    // Every button's picture is drawn: its area of the shot holds more than one colour.
    const QImage image = shot.toImage();
    for (int index : {frmMain::kButtonCloseAll, frmMain::kButtonRefresh, frmMain::kButtonSettings,
                      frmMain::kButtonLogOff, frmMain::kButtonQuestion}) {
        QWidget* button = window->tbToolBar->widgetForAction(window->ToolbarButton(index));
        if (!button->isVisible()) continue;
        // Maps the button from its own coordinates to those of the window, which the shot uses;
        // pixel and widget coordinates agree at a device pixel ratio of 1.
        const QRect area(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        std::set<QRgb> colours;
        // bottom() and right() of a QRect still lie inside it (top 10 with height 24 gives bottom
        // 33), hence the <= in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                colours.insert(image.pixel(x, y));
        // A bar of more than 8 colours keeps a plain button face with a few border shades from
        // passing.
        EXPECT_GT(colours.size(), 8u) << "button " << index;
    }
}

TEST(MainWindow, HostedSocketControlCarriesThePrinterLinkOverTcpIp) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->SocketControl(), nullptr);
    fakeprinter::FakePrinter printer(fakeprinter::FakePrinter::Line::Tcp);
    // The reply is set before the link opens; it is 10 bytes long (6 + 1 + 2 + 1), the number
    // SendAndReceive returns below.
    printer.On(fakeprinter::Command("Z9"), fakeprinter::Answer::Bytes("GROUPS\nOK\n"));
    ClassComm link;
    link.GlobTypeCommunication = ClassComm::kTypeTcpIp;
    link.cCommTcpIpPort.SetValues(printer.tcpPort(), "127.0.0.1");

    // Start-up handed the window's control to the link layer: nothing else is set up here.
    ASSERT_NE(CommAllDevices2004::OpenComm(link, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(CommAllDevices2004::SendAndReceive(fakeprinter::Command("Z9"), 0), 10);
    EXPECT_EQ(CommAllDevices2004::LastReplyText, "GROUPS\nOK\n");
    CommAllDevices2004::CloseComm();
    EXPECT_EQ(printer.Connections(), 1);
}

TEST(LibraryBoxes, LibraryMessagesAppearAsTheProgramsOwnBoxes) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    auto* convert = VAZI_BIND(BMP_TO_TVLCommandFile);
    ASSERT_NE(convert, nullptr);
    const std::string notABitmap = (machine.home() / "plain.bmp").string();
    // The file exists but is no bitmap, so the conversion itself fails: the library returns 0 and
    // raises one box, which arrives among the scripted remarks.
    testsupport::writeFile(notABitmap, "this is no bitmap");
    const std::size_t before = machine.ui().remarks.size();
    EXPECT_EQ(convert(notABitmap.c_str(), (machine.home() / "out.var").string().c_str(), 6204), 0);
    ASSERT_EQ(machine.ui().remarks.size(), before + 1);
    EXPECT_FALSE(machine.ui().remarks.back().line2.empty());
    EXPECT_FALSE(machine.ui().remarks.back().cancelFlag.empty());
}

// Type 0 gives 1 whether the box is cancelled or closed. Type 3 gives 6 for yes, 7 for no and 2
// for cancel, and closing the box counts as no, 7. No main window is started here: the scripted
// boxes answer without one.
TEST(LibraryBoxes, AnswersMapToTheLibrarysCodes) {
    Machine machine;
    struct Case {
        int32_t boxType;
        ScriptedUi::RemarkAnswer::Action action;
        int32_t expected;
    };
    using A = ScriptedUi::RemarkAnswer;
    for (const Case c : {Case{0, A::Cancel, 1}, Case{0, A::CloseBox, 1}, Case{3, A::Yes, 6},
                         Case{3, A::No, 7}, Case{3, A::Cancel, 2}, Case{3, A::CloseBox, 7}}) {
        machine.ui().remarkAnswers = {A{c.action, ""}};
        EXPECT_EQ(LibraryBoxes::ShowLibraryBox("Title", "Text", c.boxType), c.expected)
            << "type " << c.boxType << ", action " << c.action;
        EXPECT_EQ(machine.ui().remarks.back().yesCaption.empty(), c.boxType != 3);
    }

    char chosen[8] = "unset";
    // With the end mark the first folder takes 7 of the 8 bytes and fits. The second has 17
    // characters and would need 18, so the call answers 0 and leaves the buffer as it was.
    machine.ui().folderAnswers = {"/tmp/a", "/tmp/far/too/long", ""};
    EXPECT_EQ(LibraryBoxes::ChooseLibraryFolder("Folder", "/tmp", chosen, sizeof chosen), 1);
    EXPECT_STREQ(chosen, "/tmp/a");
    EXPECT_EQ(LibraryBoxes::ChooseLibraryFolder("Folder", "/tmp", chosen, sizeof chosen), 0);
    EXPECT_STREQ(chosen, "/tmp/a") << "a folder too long for the buffer is not cut short";
    EXPECT_EQ(LibraryBoxes::ChooseLibraryFolder("Folder", "/tmp", chosen, sizeof chosen), 0);
    EXPECT_EQ(machine.ui().folderStarts.back(), "/tmp");
}
