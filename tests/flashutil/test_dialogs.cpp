// The main dialog, the builder, About and Help, the panes and the stored settings.
#include "FlashTestSupport.h"
#include "ScriptedUi.h"
#include "flashutil/InfoDialogs.h"
#include "flashutil/MainDialog.h"
#include "flashutil/PaneText.h"
#include "platform/Secrets.h"
#include "platform/SettingsStore.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ladrin;
using namespace flashtest;
using namespace std::chrono_literals;

namespace {

// Creates the application once per process, as widgets cannot exist without it. argc and argv are
// static because QApplication goes on using them for as long as it lives.
void ensureQtApp() {
    static int argc = 1;
    static char name[] = "test_flashutil";
    static char* argv[] = {name, nullptr};
    // Left to the end of the process: destroying it among the exit handlers runs after Qt's own
    // static data is gone.
    if (!QCoreApplication::instance()) static_cast<void>(new QApplication(argc, argv));
}

// Processes this thread's events until ready holds or the limit passes. Widgets are updated on
// this thread, so a plain sleep would hold them up. The last ready() call still accepts a
// condition that became true in the final round.
bool pump(const std::function<bool()>& ready, std::chrono::milliseconds limit = 10000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (ready()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return ready();
}

// Each test has a settings folder of its own and a defaults file with a known access word.
class LadrinDialogTest : public ::testing::Test {
  protected:
    // The environment is set before a store is made, so settings land in the temporary folder and
    // not in the user's own.
    void SetUp() override {
        ensureQtApp();
        setenv("XDG_CONFIG_HOME", home.str().c_str(), 1);
        testsupport::writeFile(home / "defaults.ini", "[Ladrin]\r\nAccessWord=Shipped-Word\r\n");
    }
    platform::SettingsStore store() { return platform::SettingsStore(kSettingsTitle); }
    // The dialog shown, set to send a small HEX file over the unit's line.
    std::unique_ptr<MainDialog> transferDialog(const fakes::FakeFlashUnit& unit, LadrinSettings& s,
                                               LadrinStore& st) {
        // The first record puts four bytes at address 0. Its checksum brings the sum of the
        // record's bytes to zero modulo 100 hex: 04+00+00+00+01+02+03+04 is 0E, and 100 minus 0E
        // is F2.
        testsupport::writeFile(home / "a.hex", ":0400000001020304F2\r\n:00000001FF\r\n");
        // The dialog works on the caller's settings by reference (a click on a mode button changes
        // them), so s has to outlive the dialog returned here.
        auto dialog = std::make_unique<MainDialog>(s, st, ui, home.str());
        dialog->show();
        dialog->portList()->setEditText(QString::fromStdString(unit.slavePath()));
        dialog->fileField()->setText(QString::fromStdString((home / "a.hex").string()));
        return dialog;
    }
    LadrinStore ladrinStore() { return LadrinStore((home / "defaults.ini").string()); }

    testsupport::TempDir home;
    ScriptedUi ui;
};

} // namespace

TEST(PaneTextRules, PanesKeepTheirLastLines) {
    PaneText response;
    for (int i = 0; i < 20; ++i)
        response.appendResponse("line " + std::to_string(i) + "\r\n");
    EXPECT_LE(response.lineCount(), kPaneLines);
    EXPECT_EQ(response.text().substr(0, 7), "line 14") << "one line per LF, the last lines kept";
    response.appendResponse(std::string(50, '\n'));
    EXPECT_EQ(response.lineCount(), kPaneLines);

    PaneText commands;
    // A lone CR and a lone LF each become CR LF, which turns a, CR, b, LF, c into three lines.
    for (char c : std::string("a\rb\nc"))
        commands.appendCommandChar(c);
    EXPECT_EQ(commands.text(), "a\r\nb\r\nc");
    for (int i = 0; i < 10; ++i)
        commands.appendCommandChar('\n');
    EXPECT_EQ(commands.lineCount(), 13u) << "characters alone drop nothing";
    // The text first cuts the pane to its last seven lines and then adds its own; the LF at its
    // end opens one more line, hence kPaneLines + 1.
    commands.appendCommandText("next\r\n");
    EXPECT_EQ(commands.lineCount(), kPaneLines + 1) << "a text starts at the old 7th-last line";
}

TEST_F(LadrinDialogTest, StoredSettingsAndTheirDefaults) {
    LadrinSettings s;
    ladrinStore().loadForDialog(s);
    EXPECT_FALSE(s.rs485);
    EXPECT_TRUE(s.fastAllowed);
    EXPECT_EQ(s.transferMode, kModeUserFile);
    EXPECT_TRUE(s.transferFile.empty());
    EXPECT_EQ(ladrinStore().commandLineSilenceSeconds(), 120);

    auto st = store();
    st.write(kSettingsSection, "FileName", "/data/unit/app.hex");
    st.write(kSettingsSection, "FilePath", "/elsewhere/");
    // The value is kept in the sense of fastAllowed, against the key's name: 0 means that the fast
    // speed is off.
    st.write(kSettingsSection, "ForceSlow", "0");
    st.write(kSettingsSection, "Interface", "1");
    st.write(kSettingsSection, "CommandLineSilenceSeconds", "7");
    ladrinStore().loadForDialog(s);
    EXPECT_EQ(s.browseFolder, "/data/unit/") << "the folder of the stored file wins";
    EXPECT_FALSE(s.fastAllowed);
    EXPECT_TRUE(s.rs485);
    EXPECT_EQ(ladrinStore().commandLineSilenceSeconds(), 7);

    // Stored "ForceSlow" 0 ticks "Force slow speed".
    auto st2 = ladrinStore();
    MainDialog dialog(s, st2, ui, home.str());
    EXPECT_TRUE(dialog.slowBox()->isChecked());
    EXPECT_TRUE(dialog.rs485Box()->isChecked());
    EXPECT_EQ(dialog.fileField()->text(), "/data/unit/app.hex");
}

// A stored word beats the one in the defaults file, and it may be plain or enciphered. Each write
// replaces the value under the same key, so the order of the steps matters.
TEST_F(LadrinDialogTest, AccessWordFromDefaultsUnlessStored) {
    EXPECT_EQ(ladrinStore().accessWord(), "Shipped-Word");
    store().write(kSettingsSection, "AccessWord", "Clear-Word");
    EXPECT_EQ(ladrinStore().accessWord(), "Clear-Word");
    auto enciphered = platform::secrets::encipher("Secret-Word");
    ASSERT_TRUE(enciphered);
    store().write(kSettingsSection, "AccessWord", *enciphered);
    EXPECT_EQ(ladrinStore().accessWord(), "Secret-Word");
    // The prefix makes the store treat the value as enciphered, and AAAA cannot be deciphered.
    // Taken as a plain word, the whole text would come back.
    store().write(kSettingsSection, "AccessWord", std::string(platform::secrets::kPrefix) + "AAAA");
    EXPECT_EQ(ladrinStore().accessWord(), "")
        << "a word that cannot be read never falls back to the factory one";
}

TEST_F(LadrinDialogTest, PortNamesMapToDevices) {
    store().write(kSettingsSection, "COM3", "/dev/ttyUSB0");
    struct Case {
        const char* name;
        const char* device;
    };
    // COMn maps to /dev/ttyS(n-1), in either case and with or without the colon, so COM10: gives
    // ttyS9. A device stored under the name comes first, as for COM3. COMX: and COM0: have no
    // number from 1 up and pass through unchanged, as a device path does.
    for (const Case& c : {Case{"COM2:", "/dev/ttyS1"}, Case{"com1", "/dev/ttyS0"},
                          Case{"COM3:", "/dev/ttyUSB0"}, Case{"COM10:", "/dev/ttyS9"},
                          Case{"/dev/pts/4", "/dev/pts/4"}, Case{"COMX:", "COMX:"}, Case{"COM0:", "COM0:"}})
        EXPECT_EQ(ladrinStore().devicePathFor(c.name), c.device) << c.name;
}

TEST_F(LadrinDialogTest, PortListShowsSerialDevicesSortedWithTheStoredOneSelected) {
    // A port is listed when its folder has a device entry. The tty1 folder below gets none and
    // must stay out, which leaves three.
    for (const char* dev : {"ttyS1", "ttyS10", "ttyUSB0"})
        std::filesystem::create_directories(home / "sys" / dev / "device");
    std::filesystem::create_directories(home / "sys" / "tty1");
    // The stored port is second in the list, so its selection cannot be mistaken for the first
    // entry being current by default.
    store().write(kSettingsSection, "Port", "/dev/ttyS10");
    LadrinSettings s;
    auto st = ladrinStore();
    MainDialog dialog(s, st, ui, (home / "sys").string());
    ASSERT_EQ(dialog.portList()->count(), 3);
    EXPECT_EQ(dialog.portList()->itemText(0), "/dev/ttyS1");
    EXPECT_EQ(dialog.portList()->itemText(1), "/dev/ttyS10");
    EXPECT_EQ(dialog.portList()->currentText(), "/dev/ttyS10");
}

TEST_F(LadrinDialogTest, StartWithoutFileShowsTheMessageAndStartsNothing) {
    LadrinSettings s;
    auto st = ladrinStore();
    MainDialog dialog(s, st, ui, home.str());
    // A child widget counts as visible only in a shown window, so the check of the exit button
    // needs this call.
    dialog.show();
    dialog.startButton()->click();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Error");
    EXPECT_EQ(ui.shown()[0].text, "No transfer file specified!");
    EXPECT_FALSE(dialog.transferRunning());
    EXPECT_EQ(dialog.startButton()->text(), "Start Transfer");
    EXPECT_TRUE(dialog.exitButton()->isVisible());
}

TEST_F(LadrinDialogTest, StopReturnsToIdleAndTheNextStartWorks) {
    fakes::FakeFlashUnitKnobs k;
    // A unit that does not answer holds the transfer at the connecting step, so there is something
    // for Stop to interrupt.
    k.silent = true;
    fakes::FakeFlashUnit unit(k);
    LadrinSettings s;
    auto st = ladrinStore();
    auto shown = transferDialog(unit, s, st);
    MainDialog& dialog = *shown;
    dialog.startButton()->click();
    // Start changes the buttons within the click, before events are processed. The step field
    // still shows Ready and moves on once pump() runs.
    EXPECT_TRUE(dialog.transferRunning());
    EXPECT_EQ(dialog.startButton()->text(), "Stop Transfer");
    EXPECT_FALSE(dialog.exitButton()->isVisible());
    EXPECT_EQ(dialog.stepField()->text(), "Ready");
    ASSERT_TRUE(pump([&] { return dialog.stepField()->text() == "Connecting to KDX/KXRN unit"; }));
    dialog.startButton()->click(); // Stop: returns at once, the thread's end brings idle back
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Transfer stopped by user request");
    ASSERT_TRUE(pump([&] { return !dialog.transferRunning(); }));
    EXPECT_EQ(dialog.startButton()->text(), "Start Transfer");
    EXPECT_TRUE(dialog.exitButton()->isVisible());

    unit.withModel([](fakes::FakeFlashUnitModel& m) { m.knobs().silent = false; });
    dialog.startButton()->click();
    ASSERT_TRUE(pump([&] { return dialog.stepField()->text() == "Done"; }, 20000ms));
    // Done can appear while the transfer still counts as running, so its end is awaited separately
    // before the results are read.
    ASSERT_TRUE(pump([&] { return !dialog.transferRunning(); }));
    EXPECT_EQ(dialog.exitCode(), 0);
    EXPECT_EQ(ui.shown().size(), 1u) << ui.shown().back().text;
    EXPECT_LE(dialog.responsePane()->document()->blockCount(), 7);
    EXPECT_EQ(dialog.unitTypeField()->text(), "KDX");
    unit.withModel([](fakes::FakeFlashUnitModel& m) { EXPECT_EQ(m.loads().size(), 1u); });
    // An interactive Start stores what it used.
    EXPECT_EQ(store().read(kSettingsSection, "Port"), unit.slavePath());
    EXPECT_EQ(store().read(kSettingsSection, "FileName"), (home / "a.hex").string());
}

TEST_F(LadrinDialogTest, StopAtTheFastSpeedAndTheNextStartStillReachesTheUnit) {
    // The unit switches to 115200 and then stops answering in the middle of the load.
    fakes::FakeFlashUnitKnobs k;
    // The unit falls silent from the load command on, so the transfer gets through the speed
    // change and hangs in the load.
    k.silentFrom = 'L';
    fakes::FakeFlashUnit unit(k);
    LadrinSettings s;
    auto st = ladrinStore();
    auto shown = transferDialog(unit, s, st);
    MainDialog& dialog = *shown;
    dialog.startButton()->click();
    // Stop must not come before the speed change; an L among the received bytes shows that the
    // load has begun.
    ASSERT_TRUE(pump([&] {
        return unit.withModel([](auto& m) { return m.receivedText().find('L'); }) != std::string::npos;
    }));
    EXPECT_EQ(unit.withModel([](auto& m) { return m.ownSpeed(); }), 115200u);
    dialog.startButton()->click(); // Stop: the unit stays at 115200
    ASSERT_TRUE(pump([&] { return !dialog.transferRunning(); }));

    // The unit answers again, but its speed is not touched: the next Start has to find it at
    // 115200.
    unit.withModel([](fakes::FakeFlashUnitModel& m) {
        m.knobs().silent = false;
        m.knobs().silentFrom = 0;
    });
    dialog.startButton()->click();
    ASSERT_TRUE(pump([&] { return dialog.stepField()->text() == "Done"; }, 20000ms))
        << "the next transfer speaks at the speed the unit was left at";
    ASSERT_TRUE(pump([&] { return !dialog.transferRunning(); }));
    unit.withModel([](fakes::FakeFlashUnitModel& m) {
        // The load cut off by Stop is not counted, so only the second transfer's load is here.
        ASSERT_EQ(m.loads().size(), 1u);
        EXPECT_EQ(m.ownSpeed(), 9600u) << "leaving the monitor puts it back at its start speed";
    });

    // The transfer after a finished one starts at 9600 again.
    dialog.startButton()->click();
    // The running flag is already set when click() returns, so this wait cannot succeed before the
    // transfer has begun.
    ASSERT_TRUE(pump([&] { return !dialog.transferRunning(); }, 20000ms));
    EXPECT_EQ(dialog.exitCode(), 0);
    unit.withModel([](fakes::FakeFlashUnitModel& m) { EXPECT_EQ(m.loads().size(), 2u); });
    EXPECT_EQ(ui.shown().size(), 1u) << ui.shown().back().text;
}

TEST_F(LadrinDialogTest, RefusedPortWriteIsReportedWithItsErrorNumber) {
    std::filesystem::create_directories(home / "LADRIN" / "settings.ini"); // the store cannot replace it
    testsupport::writeFile(home / "a.hex", ":00000001FF\n");
    LadrinSettings s;
    auto st = ladrinStore();
    MainDialog dialog(s, st, ui, home.str());
    // The port does not exist, so the transfer fails as well. The failed write of the settings is
    // reported before that, which gives two messages in this order.
    dialog.portList()->setEditText((home / "no-port").c_str());
    dialog.fileField()->setText((home / "a.hex").c_str());
    dialog.startButton()->click();
    ASSERT_TRUE(pump([&] { return !dialog.transferRunning(); }));
    auto shown = ui.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Ladrin");
    // With position 0, rfind tests whether the text starts with these words. The number behind
    // them must be a real error, so 0 is refused, and the text ends in a blank.
    EXPECT_EQ(shown[0].text.rfind("Error writing Registry ", 0), 0u) << shown[0].text;
    EXPECT_NE(shown[0].text, "Error writing Registry 0 ");
    EXPECT_EQ(shown[0].text.back(), ' ');
    EXPECT_EQ(shown[1].text, "Specified port NOT found!");
}

TEST_F(LadrinDialogTest, IspModeOffersTheThreeLoads) {
    LadrinSettings s;
    s.ispMode = true;
    s.transferMode = kModeOsFile;
    auto st = ladrinStore();
    MainDialog dialog(s, st, ui, home.str());
    dialog.show();
    for (int m = 0; m < 3; ++m)
        EXPECT_TRUE(dialog.modeButton(m)->isVisible()) << m;
    EXPECT_TRUE(dialog.modeButton(kModeOsFile)->isChecked());
    // The click changes the caller's settings at once, without a Start in between.
    dialog.modeButton(kModeTestFile)->click();
    EXPECT_EQ(s.transferMode, kModeTestFile);
    const QString first = dialog.windowTitle();
    EXPECT_TRUE(pump([&] { return dialog.windowTitle() != first; }, 3000ms)) << "the caption blinks";

    LadrinSettings plain;
    // Without ispMode the mode button stays hidden even though the window is shown.
    MainDialog normal(plain, st, ui, home.str());
    normal.show();
    EXPECT_FALSE(normal.modeButton(kModeOsFile)->isVisible());
}

TEST_F(LadrinDialogTest, BrowseFillsTheFileFieldAndRemembersTheFolder) {
    LadrinSettings s;
    auto st = ladrinStore();
    MainDialog dialog(s, st, ui, home.str());
    ui.fileAnswers.push_back(std::string("/units/line4/app.hex"));
    dialog.browse();
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].title, "Specify file to transfer to KDX");
    EXPECT_EQ(dialog.fileField()->text(), "/units/line4/app.hex");
    EXPECT_EQ(store().read(kSettingsSection, "FilePath"), "/units/line4/");
    ui.fileAnswers.push_back(std::nullopt);
    dialog.browse();
    EXPECT_EQ(dialog.fileField()->text(), "/units/line4/app.hex") << "Cancel changes nothing";
}

TEST_F(LadrinDialogTest, UnknownOptionShowsItsLetterThenHelp) {
    // The help screen goes through ui.runDialog, which does not wait for a user, so the message
    // and the dialog's title can be checked right after the call.
    ShowUnknownOption(ui, 'x');
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Ladrin");
    EXPECT_EQ(ui.shown()[0].text, "Unknown Option '/x'\t");
    EXPECT_EQ(ui.dialogs, std::vector<std::string>{"Ladrin Help Screen"});
    EXPECT_EQ(HelpDialog::texts().size(), 5);
    EXPECT_EQ(HelpDialog::texts()[1], "/pCOMx:\t\tSpecify communications port\n\t\tExample: /p COM2:");
}

TEST_F(LadrinDialogTest, AboutHelpClosesAboutToo) {
    AboutDialog about(ui, nullptr);
    about.show();
    // The scripted help returns 0, yet About ends as accepted: showHelp() closes it with a result
    // of its own and does not pass on the help's.
    about.showHelp();
    EXPECT_EQ(ui.dialogs, std::vector<std::string>{"Ladrin Help Screen"});
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_EQ(about.windowTitle(), "About Ladrin");
}

TEST_F(LadrinDialogTest, BuilderWritesReadsAndKeepsItsStateForTheRun) {
    LadrinSettings s;
    auto st = ladrinStore();
    // Lives outside both dialogs and carries the library flag from the first to the second. Page
    // names are not carried over: the second file written below has 27 empty lines before its one
    // name.
    BuilderState state;
    {
        PageProjectDialog builder(ui, st, s, state);
        // Browse right after opening fills the common field.
        ui.fileAnswers.push_back(std::string("/hex/common.hex"));
        builder.browse();
        EXPECT_EQ(builder.pageField(0)->text(), "/hex/common.hex");
        // With the box off, fields 8 and 27 are disabled and the written file starts with the line
        // Legacy.
        builder.libraryBox()->setChecked(false);
        EXPECT_FALSE(builder.pageField(8)->isEnabled());
        builder.pageField(3)->setText("/hex/p3.hex");
        ui.fileAnswers.push_back((home / "legacy.pg").string());
        builder.writeFile();
        EXPECT_EQ(ui.requests.back().defaultSuffix, "pg");
        // After the Legacy line comes one line per field from 0 on: the common file, two empty
        // lines for fields 1 and 2, then field 3. Nothing is written past the last filled field.
        EXPECT_EQ(testsupport::readFile(home / "legacy.pg"), "Legacy\n/hex/common.hex\n\n\n/hex/p3.hex\n");
    }
    {
        PageProjectDialog again(ui, st, s, state);
        EXPECT_FALSE(again.libraryBox()->isChecked()) << "the flag lasts for the run";
        again.libraryBox()->setChecked(true);
        again.pageField(27)->setText("/hex/p27.hex");
        ui.fileAnswers.push_back((home / "p27.pg").string());
        again.writeFile();
        // With the box on there is no Legacy line, so field n stands on line n + 1: 27 empty
        // lines, then field 27.
        EXPECT_EQ(testsupport::readFile(home / "p27.pg"), std::string(27, '\n') + "/hex/p27.hex\n");

        ui.fileAnswers.push_back((home / "legacy.pg").string());
        // Reading replaces what the dialog held: the Legacy line clears the box, and field 27,
        // absent from the file, is emptied and disabled.
        again.inputFile();
        EXPECT_FALSE(again.libraryBox()->isChecked());
        EXPECT_TRUE(again.pageField(27)->text().isEmpty());
        EXPECT_FALSE(again.pageField(27)->isEnabled());
        EXPECT_EQ(again.pageField(3)->text(), "/hex/p3.hex");

        ui.fileAnswers.push_back((home / "missing.pg").string());
        again.inputFile();
        EXPECT_EQ(ui.shown().back().text, "File " + (home / "missing.pg").string() + " not found.");
        EXPECT_EQ(again.pageField(3)->text(), "/hex/p3.hex") << "fields untouched";

        // The folder does not exist, and writing does not create it but reports the path it could
        // not open.
        ui.fileAnswers.push_back((home / "no-folder" / "x.pg").string());
        again.writeFile();
        EXPECT_EQ(ui.shown().back().text,
                  "Unable to open file " + (home / "no-folder" / "x.pg").string() + ".");
    }
}
