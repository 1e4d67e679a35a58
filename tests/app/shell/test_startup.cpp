/*
 * Starts the whole program on a simulated machine and checks what the user and the settings store
 * see of it. Each test builds its own Machine, may prepare files or login answers on it, calls
 * Start and then looks at the returned main window and at the messages the machine recorded. Start
 * returns null when start-up ends early. Tests of stored values close the window and start again
 * on the same Machine, because the store lives as long as that object.
 */
#include "StartupTestSupport.h"

#include "app/core/LibraryBinder.h"
#include "app/core/LocalDll.h"
#include "app/core/Software.h"
#include "app/shell/frmMain.h"
#include "platform/Profile.h"

#include <QAction>

#include <gtest/gtest.h>

using startuptest::Machine;

namespace {

// The About box the Question button shows: its two texts.
RemarkRequest aboutBox(Machine& machine, frmMain& window) {
    // The count before and after shows that the remark returned is the one this click raised and
    // not an older one.
    const std::size_t before = machine.ui().remarks.size();
    window.ToolbarButton(frmMain::kButtonQuestion)->trigger();
    EXPECT_EQ(machine.ui().remarks.size(), before + 1);
    return machine.ui().remarks.back();
}

struct LabelOptionCase {
    const char* commandLine;
    bool labelProgramThere;
};

// Each case runs twice over the same option: with the label program in the folder and without it.
class LabelProgramOption : public ::testing::TestWithParam<LabelOptionCase> {};

} // namespace

TEST_P(LabelProgramOption, EndsStartUpWithoutMainWindowOrSettings) {
    Machine machine;
    // An entry that is there beforehand, so that the test can tell an added tool from an untouched
    // file.
    const std::string csIni = "[tools]\r\n1=Other tool,other.exe\r\n";
    testsupport::writeFile(machine.programFile("cs.ini"), csIni);
    if (GetParam().labelProgramThere) testsupport::writeFile(machine.programFile("LPPA.exe"), "");

    // Null is the expected result in both cases, as this option does its work and ends the
    // program.
    EXPECT_EQ(machine.Start(GetParam().commandLine), nullptr);

    EXPECT_FALSE(machine.StoreExists()) << "the settings store was touched";
    EXPECT_EQ(frmMain::Instance(), nullptr);
    const std::string csAfter = testsupport::readFile(machine.programFile("cs.ini"));
    if (GetParam().labelProgramThere) {
        EXPECT_TRUE(machine.ui().platformMessages.empty());
        // With the label program present, the program enters itself in cs.ini.
        EXPECT_NE(csAfter.find("Brevik.exe"), std::string::npos) << csAfter;
    } else {
        // Asserted, not expected, because the next lines index the first message.
        ASSERT_EQ(machine.ui().platformMessages.size(), 1u);
        EXPECT_EQ(machine.ui().platformMessages[0].first, "Missing library");
        EXPECT_EQ(machine.ui().platformMessages[0].second,
                  "The label program is not installed in the program's folder.");
        // A failed attempt leaves the file as it was, byte for byte.
        EXPECT_EQ(csAfter, csIni);
    }
}

// The cases vary the letter case and put the option before or after another one, which must not
// turn the run into a login.
INSTANTIATE_TEST_SUITE_P(AnyCaseAnyPlace, LabelProgramOption,
                         ::testing::Values(LabelOptionCase{"/setcodesoft6", false},
                                           LabelOptionCase{"/setcodesoft6", true},
                                           LabelOptionCase{"/LOGIN /SetCodeSoft6", false},
                                           LabelOptionCase{"/SETCODESOFT6 /login", true}));

TEST(StartUp, FreshMachineChoosesLanguageLogsInOperatorAndShowsMainWindow) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GlobalSettings.iCurrentLevel, 1);
    EXPECT_EQ(machine.loginWindows, 0) << "the operator level has no password";
    EXPECT_EQ(machine.LanguageChoices(), 1);
    EXPECT_TRUE(machine.ui().platformMessages.empty());
    // The first start stores every default and where the program ran from.
    const auto store = machine.Store();
    EXPECT_EQ(store.read("MainInformation", "LastRunDirectory"), machine.programPath());
    EXPECT_TRUE(store.contains("CSettings", "stLanguage"));
    EXPECT_EQ(window->windowTitle().toStdString().substr(0, 6), "Brevik");
    EXPECT_NE(std::find(machine.log.events.begin(), machine.log.events.end(), "FillPrinters"),
              machine.log.events.end());

    // The second start finds the store the first one wrote, so the language count, which runs over
    // both starts, stays at 1.
    Machine::Close(window);
    auto second = machine.Start();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(machine.LanguageChoices(), 1) << "the language is chosen on the first start only";
}

TEST(StartUp, CancelledLoginEndsTheProgram) {
    Machine machine;
    // "/LOGIN" asks for the password even though the operator level has none.
    EXPECT_EQ(machine.Start("/login"), nullptr);
    // No answer is queued in loginAnswers, which stands for a login window that is cancelled.
    EXPECT_EQ(machine.loginWindows, 1);
    EXPECT_EQ(frmMain::Instance(), nullptr);
}

TEST(StartUp, LoginOptionTakesTheTypedPassword) {
    Machine machine;
    machine.loginAnswers = {std::string("7319")};
    auto window = machine.Start("/LOGIN");
    ASSERT_NE(window, nullptr);
    // The typed password gives level 2, where a start without a login ends at level 1.
    EXPECT_EQ(window->GlobalSettings.iCurrentLevel, 2);
}

TEST(StartUp, MissingLibraryIsNamedOnceAndStartUpGoesOn) {
    // The argument false leaves the library out of the program's folder.
    Machine machine(false);
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(machine.ui().platformMessages.size(), 1u);
    EXPECT_EQ(machine.ui().platformMessages[0].first, "409??");
    EXPECT_EQ(machine.ui().platformMessages[0].second, "libVazi_TVL.so");
    // Without the library every text is its number.
    EXPECT_EQ(window->ToolbarButton(frmMain::kButtonRefresh)->toolTip().toStdString(), "1324??");

    const RemarkRequest about = aboutBox(machine, *window);
    EXPECT_NE(about.line2.find("    >libVazi_TVL.so, 414??\r\n"), std::string::npos) << about.line2;
    EXPECT_NE(about.line2.find("    >517?"
                               "?= 2.06.500\r\n"),
              std::string::npos)
        << about.line2;
    // Still the one message from the start: opening the About box does not report the library
    // again.
    EXPECT_EQ(machine.ui().platformMessages.size(), 1u);
}

TEST(StartUp, AboutBoxShowsProgramAndLibraryVersions) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    // Asked of the library instead of written here, so the expected text follows whichever library
    // the tests run with.
    const auto version = VaziLibrary::GetTheVersionString();
    ASSERT_TRUE(version.has_value());

    const RemarkRequest about = aboutBox(machine, *window);
    EXPECT_TRUE(about.centreLine1);
    EXPECT_FALSE(about.cancelFlag.empty());
    EXPECT_TRUE(about.noCaption.empty());
    EXPECT_TRUE(about.yesCaption.empty());
    EXPECT_EQ(about.line1,
              "Brevik - Service tool for thermal-transfer date-coding printers\r\nVersion= 4.0.7");
    // The whole text is compared, so the order of the lines, their indents and the closing line
    // break count too.
    EXPECT_EQ(about.line2, "Program folder: " + machine.programPath() + "\r\nLibraries: \r\n" +
                               "    >libVazi_TVL.so, Version= " + *version + "\r\n" +
                               "    >Minimum library version= 2.06.500\r\n");
}

TEST(StartUp, LibraryThatDoesNotAnswerShowsAnEmptyVersion) {
    Machine machine(false);
    // A file by the library's name that is no library.
    testsupport::writeFile(machine.programFile("libVazi_TVL.so"), "not a library");
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(machine.ui().platformMessages.size(), 1u);
    // A file that cannot be loaded is reported like one that is absent.
    EXPECT_EQ(machine.ui().platformMessages[0].second, "libVazi_TVL.so");
    const RemarkRequest about = aboutBox(machine, *window);
    EXPECT_NE(about.line2.find("    >libVazi_TVL.so, 511?"
                               "?= \r\n"),
              std::string::npos)
        << about.line2;
}

TEST(StartUp, MainWindowPlacementIsRestoredAtTheNextStart) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    // First start: the frame at 1000 / 1000 twips, 6500 x 6500 twips.
    EXPECT_EQ(window->pos(), QPoint(66, 66));
    // At 15 twips to the pixel, 1000 / 15 = 66.7 and 6500 / 15 = 433.3, and both are cut to whole
    // pixels.
    EXPECT_EQ(window->size(), QSize(433, 433));
    // Differs from the first-start values in every number, so falling back to the defaults cannot
    // pass for a restored place.
    window->setGeometry(200, 150, 640, 480);
    const QRect placed = window->geometry();
    Machine::Close(window);

    auto second = machine.Start();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->geometry(), placed);
}

TEST(StartUp, MinimisedCloseStoresOnlyTheWindowState) {
    Machine machine;
    auto window = machine.Start();
    ASSERT_NE(window, nullptr);
    window->setGeometry(200, 150, 640, 480);
    Machine::Close(window);
    const auto store = machine.Store();
    // The values of a normal close, kept to compare with those after the minimised one.
    const std::string left = store.read("frmMain", "MainLeft");
    const std::string width = store.read("frmMain", "MainWidth");
    ASSERT_FALSE(left.empty());

    auto second = machine.Start();
    ASSERT_NE(second, nullptr);
    // Another place and size than the stored ones, so that storing them by mistake would show
    // below.
    second->setGeometry(10, 20, 300, 200);
    second->showMinimized();
    ASSERT_TRUE(second->isMinimized());
    Machine::Close(second);
    EXPECT_EQ(store.read("frmMain", "MainLeft"), left);
    EXPECT_EQ(store.read("frmMain", "MainWidth"), width);
    // Shows that the second close did write to the store, and so that the unchanged place above is
    // no accident.
    EXPECT_EQ(store.read("frmMain", "WindowState"), "1");
}
