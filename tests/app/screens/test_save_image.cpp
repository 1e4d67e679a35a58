// Saving and exporting a printer's memory from the printer menu, over both lines, and the ways a
// save can go wrong: a printer that refuses the object list, a cut upload, a cut variable dump,
// names that would leave the image folder or collide, a cancel, a silent printer.
#include "PrinterScripts.h"
#include "ScreensTestSupport.h"

#include "app/core/ShellExe.h"
#include "app/link/PrinterConversation.h"

#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

namespace {

using namespace screentest;
namespace fs = std::filesystem;

// Runs whole saves, exports and read-backs from the printer list's menu against a fake printer. A
// test first scripts the printer's answers, then Run selects the printer and starts the menu
// action, which returns when the exchange is over. The result is then checked from several sides:
// the requests the printer received, in order, the files and the index on disk, the messages, and
// the date of the last backup. That date is the sign of a complete image, so the tests of broken
// transfers expect it to stay empty.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    // With the error code a folder that cannot be opened gives an empty set instead of an
    // exception, so the test fails on a readable comparison.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

// Every path under a folder, to prove that nothing appears outside the image.
std::set<std::string> Tree(const fs::path& root) {
    std::set<std::string> paths;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
        paths.insert(fs::relative(entry.path(), root).string());
    return paths;
}

std::string IndexEntry(const std::string& store, const std::string& key) {
    return ShellExe::ReadIniString(store + "/data.ini", "FunctionGet", key, "<none>");
}

// The parameter is the printer number, so every test of this fixture runs once over each line.
class SaveImage : public ::testing::TestWithParam<int16_t> {
  protected:
    Bench bench;
    int16_t printer() const { return GetParam(); }
    FakePrinter& fake() { return bench.PrinterOn(printer()); }
    void Run(FormAllNetwork::MenuAction action) {
        FormAllNetwork& list = bench.List();
        // The menu acts on the selected printer, so the selection has to come before the click.
        bench.Select(printer());
        list.MenuRightClickSymbol_Click(action);
    }
};

TEST_P(SaveImage, WritesEveryReplyAndObjectByteForByteAndRecordsTheBackup) {
    ScriptHealthy(fake());
    Run(FormAllNetwork::MenuAction::Save);
    EXPECT_EQ(Transcript(fake().Received()), kHealthyTranscript);
    EXPECT_EQ(FilesIn(bench.Image()),
              (std::set<std::string>{"Esc_Z9.Req", "Esc_ZH.Req", "Esc_ZX.Req", "Esc_ZY.Req", "LABEL.FRM",
                                     "LOGO.VAR", "ARIAL.TTF"}));
    // Each reply is stored unchanged with one CR LF added, so every expected content is the
    // scripted reply plus "\r\n".
    EXPECT_EQ(bench.ReadImageFile("Esc_Z9.Req"), GroupReply() + "\r\n");
    EXPECT_EQ(bench.ReadImageFile("Esc_ZH.Req"), kHealthyList + "\r\n");
    EXPECT_EQ(bench.ReadImageFile("Esc_ZX.Req"), kSystemVariables + "\r\n");
    EXPECT_EQ(bench.ReadImageFile("Esc_ZY.Req"), kMechanicalVariables + "\r\n");
    EXPECT_EQ(bench.ReadImageFile("LABEL.FRM"), FormatReply("LABEL") + "\r\n");
    EXPECT_EQ(bench.ReadImageFile("LOGO.VAR"), GraphicReply("Logo") + "\r\n");
    // File names are put in upper case while the request keeps the printer's spelling: "Arial.ttf"
    // is asked for as it is and stored as ARIAL.TTF.
    EXPECT_EQ(bench.ReadImageFile("ARIAL.TTF"), FontReply("Arial.ttf") + "\r\n");
    EXPECT_EQ(IndexEntry(bench.Store(), "1"), "Backup,Data001");
    EXPECT_EQ(bench.settings().stSave_LastDate_DD_MM_YYYY, TimeModule::GetNowShortText());
    FormAllNetwork& list = bench.List();
    EXPECT_EQ(list.Global_PrinterMemorySaved_DataName, "Data001");
    EXPECT_EQ(list.Global_PrinterMemorySaved_Title, "Backup");
    EXPECT_TRUE(bench.TakeMessages().empty());
    EXPECT_EQ(bench.dialog().shown, 1);
    // The conversation must be released at the end, or it would still count as busy for the next
    // menu action.
    EXPECT_FALSE(PrinterConversation::IsBusy());
}

TEST_P(SaveImage, ExportGoesToANewFolderWithItsOwnIndexAndLeavesTheStoreAlone) {
    ScriptHealthy(fake());
    // Neither "usb" nor "images" is created here, so the export has to make both levels.
    const std::string exports = (bench.Scratch() / "usb" / "images").string();
    bench.dialog().folder = exports;
    bench.dialog().title = "  Line A before repair  ";
    Run(FormAllNetwork::MenuAction::Export);
    EXPECT_EQ(Transcript(fake().Received()), kHealthyTranscript);
    EXPECT_EQ(IndexEntry(exports, "1"), "Line A before repair,Data001");
    EXPECT_EQ(testsupport::readFile(exports + "/Data001/LOGO.VAR"), GraphicReply("Logo") + "\r\n");
    EXPECT_EQ(FilesIn(exports + "/Data001").size(), 7u);
    // An export must not even create the store's folder, nor name itself as the last saved image
    // in the list window. It does count as a backup, so the date is set as after a save.
    EXPECT_FALSE(fs::exists(bench.Store()));
    FormAllNetwork& list = bench.List();
    EXPECT_TRUE(list.Global_PrinterMemorySaved_DataName.empty());
    EXPECT_TRUE(list.Global_PrinterMemorySaved_Title.empty());
    EXPECT_EQ(bench.settings().stSave_LastDate_DD_MM_YYYY, TimeModule::GetNowShortText());
}

TEST_P(SaveImage, APrinterWithoutTheObjectListGivesItsOlderListsAsRequestFiles) {
    ScriptHealthy(fake());
    // The healthy answers are dropped and ZH gets none below. That sends the save to the three
    // older lists, ZF, ZA and ZV.
    fake().ClearScript();
    fake().On(Command("Z9"), Answer::Bytes(GroupReply()));
    fake().On(Command("ZF"), Answer::Bytes(ObjectList({"LABEL"})));
    fake().On(Command("ZA"), Answer::Bytes(ObjectList({"Arial.ttf"})));
    fake().On(Command("ZV"), Answer::Bytes(ObjectList({"Logo"})));
    fake().On(Command("ZF" + Padded("LABEL")), Answer::Bytes(FormatReply("LABEL")));
    fake().On(Command("ZVLogo"), Answer::Bytes(GraphicReply("Logo")));
    fake().On(Command("ZAArial.ttf"), Answer::Bytes(FontReply("Arial.ttf")));
    fake().On(Command("ZX"), Answer::Bytes(kSystemVariables));
    fake().On(Command("ZY"), Answer::Bytes(kMechanicalVariables));
    Run(FormAllNetwork::MenuAction::Save);
    // Each older list is followed by the uploads of the objects it names before the next list is
    // asked for. Format names are padded in the request; graphic and font names are sent as they
    // are.
    EXPECT_EQ(Transcript(fake().Received()),
              (std::vector<std::string>{"Z9", "ZH", "ZF", "ZF" + Padded("LABEL"), "ZA", "ZAArial.ttf", "ZV",
                                        "ZVLogo", "ZX", "ZY"}));
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(2509) + " / " + Text(2510)}));
    // The three name lists are the image's object list: each kept whole, as the other replies.
    EXPECT_EQ(FilesIn(bench.Image()),
              (std::set<std::string>{"Esc_Z9.Req", "Esc_ZF.Req", "Esc_ZA.Req", "Esc_ZV.Req", "Esc_ZX.Req",
                                     "Esc_ZY.Req", "LABEL.FRM", "LOGO.VAR", "ARIAL.TTF"}));
    EXPECT_EQ(bench.ReadImageFile("Esc_ZF.Req"), ObjectList({"LABEL"}) + "\r\n");
    EXPECT_EQ(bench.ReadImageFile("Esc_ZA.Req"), ObjectList({"Arial.ttf"}) + "\r\n");
    EXPECT_EQ(bench.ReadImageFile("Esc_ZV.Req"), ObjectList({"Logo"}) + "\r\n");
    // A refused object list is normal for an older printer: the image is complete.
    EXPECT_EQ(bench.settings().stSave_LastDate_DD_MM_YYYY, TimeModule::GetNowShortText());
}

TEST_P(SaveImage, AGraphicCutShortIsNotStoredAndRecordsNoBackup) {
    ScriptHealthy(fake());
    fake().ClearScript();
    fake().On(Command("Z9"), Answer::Bytes(GroupReply()));
    fake().On(Command("ZH"), Answer::Bytes(kHealthyList));
    fake().On(Command("ZF" + Padded("LABEL")), Answer::Bytes(FormatReply("LABEL")));
    // The header and the data up to and with the "OK" LF inside it, then nothing.
    const std::string reply = GraphicReply("Logo");
    // The first 36 bytes end just after an "OK" and LF that belong to the graphic's data. Code
    // that took them for the end of the reply would store a partial graphic as a whole one.
    fake().On(Command("ZVLogo"), Answer::Bytes(reply.substr(0, 31 + 5)));
    Run(FormAllNetwork::MenuAction::Save);
    // The save stops at the failed graphic: neither the font nor the two variable dumps are
    // requested.
    EXPECT_EQ(Transcript(fake().Received()),
              (std::vector<std::string>{"Z9", "ZH", "ZF" + Padded("LABEL"), "ZVLogo"}));
    // Files received whole before the cut stay in the folder; the partial LOGO.VAR does not
    // appear.
    EXPECT_EQ(FilesIn(bench.Image()), (std::set<std::string>{"Esc_Z9.Req", "Esc_ZH.Req", "LABEL.FRM"}));
    const auto messages = bench.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    // The request with its ESC, CR and LF as visible control pictures, never as raw bytes.
    EXPECT_EQ(messages[0], Text(1810) + " / " + "\u241B0ZVLogo\u240D\u240A");
    EXPECT_TRUE(bench.settings().stSave_LastDate_DD_MM_YYYY.empty());
    // The image stays listed with what it holds.
    EXPECT_EQ(IndexEntry(bench.Store(), "1"), "Backup,Data001");
}

TEST_P(SaveImage, AMechanicalDumpCutMidLineWritesNoFileAndRecordsNoBackup) {
    ScriptHealthy(fake());
    fake().ClearScript();
    fake().On(Command("Z9"), Answer::Bytes(GroupReply()));
    // An empty object list leads straight from ZH to the variable dumps, so only the cut ZY reply
    // can go wrong.
    fake().On(Command("ZH"), Answer::Bytes(ObjectList({})));
    fake().On(Command("ZX"), Answer::Bytes(kSystemVariables));
    // The literal is split because a hex escape takes every hex digit that follows: "\x1B0" would
    // be read as one number too large for a char.
    fake().On(Command("ZY"), Answer::Bytes("\x1B"
                                           "0XPOFF"));
    Run(FormAllNetwork::MenuAction::Save);
    EXPECT_EQ(Transcript(fake().Received()), (std::vector<std::string>{"Z9", "ZH", "ZX", "ZY"}));
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(2509) + " / " + Text(2510)}));
    EXPECT_EQ(FilesIn(bench.Image()), (std::set<std::string>{"Esc_Z9.Req", "Esc_ZH.Req", "Esc_ZX.Req"}));
    EXPECT_TRUE(bench.settings().stSave_LastDate_DD_MM_YYYY.empty());
}

// The last character of a list entry is its type: "Logo6" is requested as a graphic with ZV,
// "LABEL4" as a format with ZF. Names that climb out of the folder, are absolute or hold an ESC
// never reach the printer. Logo and LOGO would both become LOGO.VAR, so the first is kept and the
// second is reported.
TEST_P(SaveImage, UnsafeNamesAreNeverAskedForAndCollidingNamesAreNamedOnce) {
    // (The first line is not one of them: the list parser starts at the reply's first letter.)
    ScriptHealthy(fake(), ObjectList({"Logo6", "../../x4", "/tmp/x6",
                                      "a\x1B"
                                      "b3",
                                      "LOGO6", "LABEL4"}));
    // An answer is ready for LOGO as well, so a save that wrongly asked for it would succeed and
    // overwrite the first graphic. The checks below would then show it.
    fake().On(Command("ZVLOGO"), Answer::Bytes(GraphicReply("LOGO")));
    // Taken before the save so that only the paths it adds are compared.
    const auto before = Tree(bench.Scratch());
    Run(FormAllNetwork::MenuAction::Save);
    EXPECT_EQ(Transcript(fake().Received()),
              (std::vector<std::string>{"Z9", "ZH", "ZVLogo", "ZF" + Padded("LABEL"), "ZX", "ZY"}));
    auto after = Tree(bench.Scratch());
    std::set<std::string> added;
    // set_difference needs both ranges sorted, which a std::set guarantees.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(added, added.begin()));
    EXPECT_EQ(added, (std::set<std::string>{"store", "store/data.ini", "store/Data001",
                                            "store/Data001/Esc_Z9.Req", "store/Data001/Esc_ZH.Req",
                                            "store/Data001/Esc_ZX.Req", "store/Data001/Esc_ZY.Req",
                                            "store/Data001/LOGO.VAR", "store/Data001/LABEL.FRM"}));
    // The absolute entry "/tmp/x6" would have ended up here, outside the tree compared above.
    EXPECT_FALSE(fs::exists("/tmp/x.VAR"));
    EXPECT_EQ(bench.ReadImageFile("LOGO.VAR"), GraphicReply("Logo") + "\r\n");
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(2630) + " / LOGO"}));
}

TEST_P(SaveImage, ACancelDuringTheUploadsStopsThemClosesTheLinkAndRecordsNoBackup) {
    ScriptHealthy(fake());
    fake().ClearScript();
    fake().On(Command("Z9"), Answer::Bytes(GroupReply()));
    fake().On(Command("ZH"), Answer::Bytes(kHealthyList));
    // Silence keeps the upload waiting, which gives the cancel a moment to arrive.
    fake().On(Command("ZF" + Padded("LABEL")), Answer::Silent());
    // The timer must be set before Run, which blocks until the save is over. It can fire only
    // because the waiting code keeps the event loop running.
    QTimer::singleShot(300, [this] {
        // The newest waiting window is the one in use. The test for an empty list avoids reading
        // back() of nothing if no window has opened.
        if (!bench.ui().waitingWindows.empty()) bench.ui().waitingWindows.back()->canceled = true;
    });
    Run(FormAllNetwork::MenuAction::Save);
    EXPECT_EQ(Transcript(fake().Received()), (std::vector<std::string>{"Z9", "ZH", "ZF" + Padded("LABEL")}));
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(1837) + " / "}));
    EXPECT_TRUE(bench.settings().stSave_LastDate_DD_MM_YYYY.empty());
    EXPECT_EQ(FilesIn(bench.Image()), (std::set<std::string>{"Esc_Z9.Req", "Esc_ZH.Req"}));
    EXPECT_FALSE(bench.ui().waitingWindows.back()->shown);
    // The link is closed: the next read-back opens it again.
    ScriptHealthy(fake());
    // Drops the requests of the cancelled save, so the next transcript holds the read-back alone.
    fake().ForgetReceived();
    // The printer is still selected, so the menu is called without Run. Display asks for the lists
    // and variables but uploads no object.
    bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Display);
    EXPECT_EQ(Transcript(fake().Received()), (std::vector<std::string>{"Z9", "ZH", "ZX", "ZY"}));
}

TEST_P(SaveImage, ASaveTheUserDeclinesSendsNothing) {
    ScriptHealthy(fake());
    bench.dialog().confirm = false;
    Run(FormAllNetwork::MenuAction::Save);
    // The dialog comes before everything else: without a confirmation no request is sent and no
    // folder is made.
    EXPECT_EQ(fake().ReceivedCount(), 0u);
    EXPECT_FALSE(fs::exists(bench.Store()));
    EXPECT_TRUE(bench.List().Global_PrinterMemorySaved_DataName.empty());
}

// Printer 1 is reached over TCP and printer 2 over a pseudo terminal, which gives the test names
// their endings.
INSTANTIATE_TEST_SUITE_P(Lines, SaveImage, ::testing::Values(int16_t{1}, int16_t{2}),
                         [](const auto& info) { return info.param == 1 ? "Tcp" : "Pty"; });

// Both printers share one Bench, so the second round also shows that the first failure left
// nothing behind that blocks another conversation.
TEST(SilentPrinter, TellsThePrinterDidNotAnswerOpensNoWindowAndHangsNothing) {
    Bench bench;
    FormAllNetwork& list = bench.List();
    for (int16_t printer : {int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE(printer);
        bench.Select(printer);
        // The steady clock is not moved by changes of the system time, so the limit of 5 seconds
        // holds as an elapsed time.
        const auto start = std::chrono::steady_clock::now();
        list.MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Display);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(2501) + " / " + Text(2230)}));
        // No window object at all counts as not visible, so a null pointer is accepted here.
        EXPECT_EQ(bench.WindowOf(printer) ? bench.WindowOf(printer)->isVisible() : false, false);
        // The first unanswered request ends the attempt; ZH and the variable dumps are not tried.
        EXPECT_EQ(Transcript(bench.PrinterOn(printer).Received()), (std::vector<std::string>{"Z9"}));
        EXPECT_FALSE(PrinterConversation::IsBusy());
    }
}

} // namespace
