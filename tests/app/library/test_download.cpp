// The download dialog against the fake printers: each kind of object sent automatically and,
// where it is offered, manually, over TCP/IP and over a pseudo-terminal; the dialog's captions;
// lines that name no configured printer; a download while another conversation holds a link.
#include "../screens/PrinterScripts.h"
#include "../screens/ScreensTestSupport.h"
#include "app/link/ReplyFixtures.h"

#include "app/core/ErrorMng.h"
#include "app/library/DownloadObjects.h"
#include "app/library/FormDownloadTo.h"
#include "app/link/PrinterConversation.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/settings/ClassDirectories.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

using namespace screentest;
namespace fs = std::filesystem;
using Action = ScriptedUi::RemarkAnswer::Action;

// Plays a user in the download dialog and compares the bytes a fake printer received with those
// the object should produce. Script installs a modal runner; a DownloadObjects call then opens the
// dialog, the runner notes its look in `seen`, picks a printer line and runs a button's handler.
// Script and the queued answers must therefore come before the call that opens the dialog. The
// tests share one Bench, which holds the settings, both printers, the saved image and the remarks
// shown, so a test that loops over cases clears the transcript between sends.
const std::string ESC = "\x1B";

// What the user does in the dialog, and what the dialog showed.
struct DialogSeen {
    int shown = 0;
    std::string title;
    std::string path;
    bool pathShown = false;
    bool manualShown = false;
    bool optionsShown = false;
    std::string automaticCaption;
    std::string manualCaption;
    // These two start at the values the send tests reject, so a dialog that was never opened
    // cannot pass for one with the right button states.
    bool enabledBeforeChoice = true;
    bool enabledAfterChoice = false;
};

enum class Press { Automatic, Manual, Ok };

class Download : public ::testing::TestWithParam<int16_t> {
  public:
    // The library folders point into the scratch area, so the entries read just the files a test
    // puts there. The wait recorder returns as soon as one more byte arrives, or after 100 ms if
    // the printer gets nothing.
    Download() {
        bench.List(); // the printer list the dialog copies
        ClassDirectories& dirs = *bench.settings().TheDirectories;
        dirs.AvailableObjFirmware = Lib("firmware");
        dirs.AvailableObjFonts = Lib("fonts");
        dirs.AvailableObjFormats = Lib("formats");
        dirs.AvailableObjGraphics = Lib("graphics");
        dirs.AvailableObjCustomizedData = Lib("custom");
        // A recorded pause takes no time: the printer is given the moment the real pause gives
        // it to take what was sent before.
        TimeModule::SetWaitRecorder([this](double seconds) {
            bench.waits.push_back(seconds);
            FakePrinter& fake = printer();
            fake.WaitForReceived(fake.ReceivedCount() + 1, 100ms);
        });
    }
    // The runner holds a pointer to this fixture, so it must not outlive it.
    ~Download() override { FormDownloadTo::SetModalRunner({}); }

    // The parameter is the printer's number in the list, counted from 1: 1 is the TCP/IP line and
    // 2 the pseudo-terminal. Taking it from 3 gives the other printer, 3 - 1 = 2 and 3 - 2 = 1.
    int16_t target() const { return GetParam(); }
    int16_t other() const { return static_cast<int16_t>(3 - GetParam()); }
    FakePrinter& printer() { return bench.PrinterOn(target()); }

    std::string Lib(const std::string& folder) const { return (bench.Scratch() / "lib" / folder).string(); }
    // Creates the folder on first use and returns the full path, which tests pass to the entry and
    // also expect in the dialog's path label.
    std::string PutFile(const std::string& folder, const std::string& name, const std::string& bytes) {
        fs::create_directories(Lib(folder));
        const std::string path = Lib(folder) + "/" + name;
        testsupport::writeFile(path, bytes);
        return path;
    }

    // The next dialog: the line of `line` (-1: the target's line) is chosen, then a button.
    void Script(Press press, bool withVariables = true, int line = -1,
                std::function<void(FormDownloadTo&)> before = {}) {
        // The values are captured by copy because the dialog opens after Script has returned. The
        // runner stays installed until the next Script, so one call can serve several dialogs, and
        // `shown` counts them.
        FormDownloadTo::SetModalRunner([=, this](FormDownloadTo& dialog) {
            ++seen.shown;
            seen.title = AllTexts::FromDisplay(dialog.Title->toPlainText());
            seen.path = AllTexts::FromDisplay(dialog.FullFileNameInfo->text());
            // isHidden tells what the dialog decided about a label or button even if the dialog
            // itself is not on screen, where isVisible would be false for all of them.
            seen.pathShown = !dialog.FullFileNameInfo->isHidden();
            if (dialog.Title->isHidden()) seen.title = "<hidden>";
            seen.manualShown = !dialog.CmdDownloadManual->isHidden();
            seen.optionsShown =
                !dialog.Option__WithVariables->isHidden() && !dialog.Option__WithoutVariables->isHidden();
            seen.automaticCaption = AllTexts::FromDisplay(dialog.CmdDownloadAutomatic->text());
            seen.manualCaption = AllTexts::FromDisplay(dialog.CmdDownloadManual->text());
            // Before the choice one enabled button is enough to set the flag; after it both must
            // be enabled. False before and true after thus means that both buttons changed state,
            // including a manual button that is hidden.
            seen.enabledBeforeChoice =
                dialog.CmdDownloadAutomatic->isEnabled() || dialog.CmdDownloadManual->isEnabled();
            // Runs before the line is chosen, so it can add a line for setCurrentRow to pick or
            // start another conversation.
            if (before) before(dialog);
            // Rows count from 0 and printer numbers from 1, so printer 2 is on row 1.
            dialog.ListNetworkPrinters->setCurrentRow(line < 0 ? target() - 1 : line);
            seen.enabledAfterChoice =
                dialog.CmdDownloadAutomatic->isEnabled() && dialog.CmdDownloadManual->isEnabled();
            // The other option is not set here, so a case with variables also relies on the dialog
            // opening with that choice.
            if (!withVariables) dialog.Option__WithoutVariables->setChecked(true);
            // The handlers are called directly. A click() on a disabled button would do nothing,
            // while this way the handler itself has to refuse when nothing may be sent.
            switch (press) {
            case Press::Automatic:
                dialog.CmdDownloadAutomatic_Click();
                break;
            case Press::Manual:
                dialog.CmdDownloadManual_Click();
                break;
            case Press::Ok:
                dialog.cmdOK_Click();
                break;
            }
        });
    }
    // What the target received, once `last` has arrived or after two seconds.
    std::string Received(const std::string& last) {
        FakePrinter& fake = printer();
        // 200 turns of at most 10 ms make the two seconds. The wait ends at the first occurrence
        // of `last`, so pass a piece from the end of the expected send. When time runs out, what
        // did arrive is returned and the caller's comparison shows the difference.
        for (int i = 0; i < 200 && fake.Received().find(last) == std::string::npos; ++i)
            fake.WaitForReceived(fake.ReceivedCount() + 1, 10ms);
        return fake.Received();
    }
    // Nothing arrives for a while.
    bool Silent() { return !printer().WaitForReceived(1, 300ms); }
    // Queues an answer for a question still to come. An answer left in the queue afterwards means
    // the question was not asked.
    void Answer(Action action) { bench.ui().remarkAnswers.push_back({action, ""}); }
    bool HourglassGone() { return bench.main->cursor().shape() == Qt::ArrowCursor; }

    // The image of the other printer, saved through the printer list; the target answers only
    // the status request, healthy.
    void SaveImageOfTheOtherPrinter() {
        // The other printer is scripted for the save while the target hears nothing of it, so the
        // target's transcript starts empty. The clean-up at the end removes the waits, remarks and
        // cursor the save may leave, which a test would otherwise take for the download's. The
        // ASSERT leaves this helper alone; the calling test goes on.
        ScriptHealthy(bench.PrinterOn(other()));
        bench.Select(other());
        bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Save);
        ASSERT_TRUE(fs::exists(bench.Image() + "/Esc_ZH.Req"));
        printer().On(Command("Z9"), fakeprinter::Answer::Bytes(GroupReply()));
        bench.waits.clear();
        bench.ui().remarks.clear();
        bench.main->unsetCursor();
    }

    Bench bench;
    DialogSeen seen;
};

// The sends of a file object: what the transcript holds, and what the dialog showed.
struct FileCase {
    const char* name;
    Press press;
    // Makes the object's file and runs its library entry; answers the bytes the object's class
    // sends for it.
    std::function<std::string(Download&)> run;
    int kindText;       // text of the title
    int automaticText;  // the automatic button's caption
    bool manualOffered; // the manual button is shown
    int question;       // the question answered Yes (0: none)
};

std::string FirmwareImage() {
    return ":100000000C9434000C9446000C9446000C94460070\r\n:00000001FF\r\n";
}
// The stored form of a format: the printer's reply followed by the CR LF that ends a saved file.
std::string FormatFileBytes(const std::string& name) {
    return FormatReply(name) + "\r\n";
}
// The text a format's class sends after converting the file to its editable text and back (the
// temporary file it goes through ends with a line end of its own).
std::string ConvertedText(const std::string& name, const std::string& file, int16_t custom) {
    // Uses the same class as the send, so it shows that the dialog sends the converted text, not
    // that the conversion is right. The checks are EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    ClassFormatCommon format;
    format.Initialize_All_Format(name, file, custom);
    std::string text;
    EXPECT_TRUE(format.PrepareTextFromFile(0));
    EXPECT_TRUE(format.PrepareTextTo("FormatToSend", text));
    return text + "\r\n";
}

const FileCase kFileCases[] = {
    {"FirmwareAutomatic", Press::Automatic,
     [](Download& t) {
         t.PutFile("firmware", "02050512.HEX", FirmwareImage());
         DownloadObjects::DownloadFirmware("02050512.HEX", t.Lib("firmware"));
         // The automatic send puts the load-mode command in front of the file, while the manual
         // case below expects the file alone.
         return Command("CIPROG") + FirmwareImage();
     },
     2326, 2302, true, 2464},
    {"FirmwareManual", Press::Manual,
     [](Download& t) {
         t.PutFile("firmware", "02050512.HEX", FirmwareImage());
         DownloadObjects::DownloadFirmware("02050512.HEX", t.Lib("firmware"));
         return FirmwareImage(); // no load-mode command: the user sets the printer by hand
     },
     2326, 2302, true, 2326},
    {"Font", Press::Automatic,
     [](Download& t) {
         // The explicit length keeps the zero byte, at which a plain literal would end: 6 + 1 + 2
         // + 1 + 4 = 14 bytes. The "OK" and LF inside the data look like the end of a reply, so a
         // send that cuts there is noticed.
         const std::string data = std::string("glyphs\x00OK\nmore", 14);
         const std::string file =
             t.PutFile("fonts", "ARIAL.TTF", fakeprinter::FontUploadReply("Arial.ttf", 0, data) + "\r\n");
         DownloadObjects::DownloadFont("ARIAL.TTF", t.Lib("fonts"), file);
         // The font is not sent as it is stored: a header with the name and the size in eight
         // digits, 00000014 for the 14 bytes, goes before the data.
         return ESC + "0AArial.ttf 00000014\n" + ESC + data;
     },
     2332, 2332, false, 0},
    {"FormatAutomatic", Press::Automatic,
     [](Download& t) {
         const std::string file = t.PutFile("formats", "LABEL.FRM", FormatFileBytes("LABEL"));
         DownloadObjects::DownloadFormat("LABEL.FRM", file);
         const std::string text = ConvertedText("LABEL.FRM", file, 0);
         // Without this check the case would also pass if the conversion changed nothing and the
         // raw file were sent.
         EXPECT_NE(text, FormatFileBytes("LABEL")) << "the automatic send converts";
         return text;
     },
     2334, 2334, true, 0},
    {"FormatManual", Press::Manual,
     [](Download& t) {
         const std::string file = t.PutFile("formats", "LABEL.FRM", FormatFileBytes("LABEL"));
         DownloadObjects::DownloadFormat("LABEL.FRM", file);
         return FormatFileBytes("LABEL"); // the stored file unchanged
     },
     2334, 2334, true, 0},
    {"CustomDataAutomatic", Press::Automatic,
     [](Download& t) {
         const std::string file = t.PutFile("custom", "DATA.CTM", FormatFileBytes("DATA"));
         DownloadObjects::DownloadCustomData("DATA.CTM", file);
         return ConvertedText("DATA.CTM", file, 1);
     },
     2335, 2335, true, 0},
    {"CustomDataManual", Press::Manual,
     [](Download& t) {
         const std::string file = t.PutFile("custom", "DATA.CTM", FormatFileBytes("DATA"));
         DownloadObjects::DownloadCustomData("DATA.CTM", file);
         return FormatFileBytes("DATA");
     },
     2335, 2335, true, 0},
    {"Graphic", Press::Automatic,
     [](Download& t) {
         // The file ends with "OK", LF, CR and LF, 2 + 1 + 2 characters, which are the 5 taken off
         // the expected bytes below.
         const std::string bytes = GraphicReply("Logo") + "\r\n";
         const std::string file = t.PutFile("graphics", "LOGO.VAR", bytes);
         DownloadObjects::DownloadGraphic("LOGO.VAR", file);
         // The upload as it came, without its closing "OK" LF and the writer's CR LF.
         return bytes.substr(0, bytes.size() - 5);
     },
     2333, 2333, false, 0},
};

TEST_P(Download, EachFileKindGoesAsItsClassSendsIt) {
    for (const FileCase& c : kFileCases) {
        SCOPED_TRACE(c.name);
        // All cases run on one fixture, so the transcript, the remarks and `seen` start afresh for
        // each. Otherwise the bytes of the previous case would stand in front of this one's.
        printer().ForgetReceived();
        bench.ui().remarks.clear();
        seen = DialogSeen{};
        if (c.question) Answer(Action::Yes);
        Script(c.press);
        // The dialog opens, is played and sends inside this call; the expected bytes come back
        // from it.
        const std::string expected = c.run(*this);
        EXPECT_EQ(seen.shown, 1);
        // The last four characters serve as the end mark, then the whole transcript is compared,
        // so extra or missing bytes fail too.
        EXPECT_EQ(Received(expected.substr(expected.size() - 4)), expected);
        // The three extra characters are the colon and two spaces. The object's name after them
        // differs by kind and is not compared here.
        EXPECT_EQ(seen.title.substr(0, Text(c.kindText).size() + 3), Text(c.kindText) + ":  ");
        EXPECT_EQ(seen.automaticCaption, Text(c.automaticText));
        EXPECT_EQ(seen.manualShown, c.manualOffered);
        EXPECT_FALSE(seen.optionsShown);
        EXPECT_FALSE(seen.enabledBeforeChoice);
        EXPECT_TRUE(seen.enabledAfterChoice);
        EXPECT_TRUE(seen.pathShown);
        EXPECT_TRUE(HourglassGone());
        if (c.question) {
            ASSERT_FALSE(bench.ui().remarks.empty());
            EXPECT_EQ(bench.ui().remarks[0].line1, Text(c.question));
        }
        EXPECT_TRUE(bench.ui().remarkAnswers.empty()) << "the question was asked";
    }
    // The conversion goes through this temporary file, which must be gone after the sends.
    EXPECT_FALSE(fs::exists(Software::GetAppPath() + "TVL.TMP"));
}

TEST_P(Download, TheManualCaptionOfFormatsAndCustomisedDataIsTheSame) {
    const std::string file = PutFile("formats", "LABEL.FRM", FormatFileBytes("LABEL"));
    Script(Press::Ok);
    DownloadObjects::DownloadFormat("LABEL.FRM", file);
    // The manual caption of a format is built from the customised data text 2335, although its
    // title uses the format text 2334. The title also drops the extension, so LABEL.FRM is shown
    // as LABEL.
    EXPECT_EQ(seen.manualCaption, Text(2335) + "(" + Text(419) + ")");
    EXPECT_EQ(seen.title, Text(2334) + ":  LABEL");
    EXPECT_EQ(seen.path, file);
    EXPECT_TRUE(Silent()) << "OK sends nothing";
}

TEST_P(Download, FontsAndGraphicsHaveNoManualSend) {
    const std::string font =
        PutFile("fonts", "ARIAL.TTF", fakeprinter::FontUploadReply("Arial.ttf", 0, "x") + "\r\n");
    const std::string graphic = PutFile("graphics", "LOGO.VAR", GraphicReply("Logo") + "\r\n");
    // One script plays both dialogs. It runs the manual handler although the button is hidden for
    // these kinds, and the handler must send nothing and leave the normal pointer.
    Script(Press::Manual);
    DownloadObjects::DownloadFont("ARIAL.TTF", Lib("fonts"), font);
    DownloadObjects::DownloadGraphic("LOGO.VAR", graphic);
    EXPECT_EQ(seen.shown, 2);
    EXPECT_TRUE(Silent());
    EXPECT_TRUE(HourglassGone());
}

TEST_P(Download, AnImageIsAddedOrRestoredWithOrWithoutItsVariables) {
    SaveImageOfTheOtherPrinter();
    struct Case {
        Press press;
        bool withVariables;
    } cases[] = {
        {Press::Automatic, true}, {Press::Automatic, false}, {Press::Manual, true}, {Press::Manual, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press == Press::Manual ? "restore" : "add") +
                     (c.withVariables ? " with variables" : " without variables"));
        printer().ForgetReceived();
        bench.ui().remarks.clear();
        bench.waits.clear();
        Answer(Action::Yes);
        Script(c.press, c.withVariables);
        DownloadObjects::DownloadPrinterMemory("Backup", bench.settings(), bench.Image());
        // Waits for what ends the send: the last system variable, or the format's text when
        // variables are left out. The font and the graphic looked for below must have arrived
        // before that.
        const std::string got = Received(c.withVariables ? "XSYSLANG 2" : "T1,hello");
        EXPECT_EQ(got.find(Command("Z9")), 0u) << "the error check comes first";
        EXPECT_EQ(got.find(Command("CINIT")) != std::string::npos, c.press == Press::Manual)
            << "only a restore resets the printer";
        EXPECT_NE(got.find("T1,hello"), std::string::npos);
        // The zero byte is added as a string of its own because a literal would stop there.
        // Finding "more" behind it shows that the font was not cut at its inner "OK" or at the
        // zero.
        EXPECT_NE(got.find("glyphsOK\n" + std::string(1, '\0') + "more"), std::string::npos);
        EXPECT_NE(got.find(GraphicData()), std::string::npos);
        for (const char* variable : {"XPOFFSET 12", "XSYSSPEED 150", "XSYSLANG 2"})
            EXPECT_EQ(got.find(variable) != std::string::npos, c.withVariables) << variable;
        EXPECT_EQ(bench.ui().remarks.at(0).line1, Text(2450));
        EXPECT_EQ(seen.title, Text(2362) + ":  Backup");
        EXPECT_EQ(seen.path, bench.Image());
        EXPECT_EQ(seen.automaticCaption, Text(2328));
        EXPECT_EQ(seen.manualCaption, Text(2321));
        EXPECT_TRUE(seen.optionsShown);
        EXPECT_TRUE(HourglassGone());
    }
}

// A save that broke off leaves an image without an object file and the mechanical dump: the
// dialog says so in the image's own text, the question names both before the printer hears
// anything, and nothing of the image is deleted.
TEST_P(Download, AnIncompleteImageIsMarkedAndTheQuestionNamesWhatItLacks) {
    // The image is saved whole and then loses one object file and one variables file, as a
    // broken-off save would leave it.
    SaveImageOfTheOtherPrinter();
    fs::remove(bench.Image() + "/LOGO.VAR");
    fs::remove(bench.Image() + "/Esc_ZY.Req");
    // Sets compare the names whatever order the directory is listed in.
    std::set<std::string> before;
    for (const auto& entry : fs::directory_iterator(bench.Image()))
        before.insert(entry.path().filename().string());
    printer().ForgetReceived();
    Answer(Action::No);
    Script(Press::Manual, true);
    DownloadObjects::DownloadPrinterMemory("Backup", bench.settings(), bench.Image());
    EXPECT_EQ(seen.title, Text(2362) + ":  Backup (" + Text(2761) + ")");
    ASSERT_EQ(bench.ui().remarks.size(), 1u);
    EXPECT_EQ(bench.ui().remarks[0].line1, Text(2450));
    // The lacking object is named as the printer knows it, Logo, not by its file LOGO.VAR.
    EXPECT_EQ(bench.ui().remarks[0].line2, "Backup\n" + Text(2762) + " Logo, " + Text(2365));
    EXPECT_TRUE(Silent());
    std::set<std::string> after;
    for (const auto& entry : fs::directory_iterator(bench.Image()))
        after.insert(entry.path().filename().string());
    EXPECT_EQ(after, before);
}

TEST_P(Download, ALineNamingNoConfiguredPrinterEnablesNothing) {
    const std::string file = PutFile("formats", "LABEL.FRM", FormatFileBytes("LABEL"));
    // The lines are text without a number, text too short to hold one, and the numbers 09 and 00,
    // which belong to no configured printer.
    for (const char* line : {"xx", "", "09-Ghost", "00-None", "x"}) {
        SCOPED_TRACE(line);
        seen = DialogSeen{};
        // Row 2 is the third line, the one `before` adds behind the two printers. The automatic
        // handler still runs on it, and the same is done for the manual one after the loop.
        Script(Press::Automatic, true, 2, [line](FormDownloadTo& dialog) {
            dialog.ListNetworkPrinters->addItem(QString::fromLatin1(line));
        });
        DownloadObjects::DownloadFormat("LABEL.FRM", file);
        // Shows that the dialog did open; enabledAfterChoice is false by default and would prove
        // nothing alone.
        EXPECT_EQ(seen.shown, 1);
        EXPECT_FALSE(seen.enabledAfterChoice);
    }
    Script(Press::Manual, true, 2, [](FormDownloadTo& dialog) { dialog.ListNetworkPrinters->addItem("xx"); });
    DownloadObjects::DownloadFormat("LABEL.FRM", file);
    EXPECT_TRUE(Silent());
    EXPECT_TRUE(bench.PrinterOn(other()).ReceivedCount() == 0) << "nothing falls back to another printer";
}

TEST_P(Download, ADownloadDuringAnotherConversationIsRefused) {
    SaveImageOfTheOtherPrinter();
    const std::string file = PutFile("formats", "LABEL.FRM", FormatFileBytes("LABEL"));
    for (Press press : {Press::Automatic, Press::Manual}) {
        std::optional<PrinterConversation> talking;
        // The conversation begins once the dialog is open and before the button, so the refusal
        // has to come from the send itself. For the second dialog emplace ends the held
        // conversation and starts a new one.
        Script(press, true, -1, [&talking](FormDownloadTo&) { talking.emplace(); });
        DownloadObjects::DownloadFormat("LABEL.FRM", file);
        DownloadObjects::DownloadPrinterMemory("Backup", bench.settings(), bench.Image());
        talking.reset();
    }
    EXPECT_TRUE(Silent());
    const auto messages = bench.TakeMessages();
    // Two buttons times two objects, a format and an image, give one refusal each.
    ASSERT_EQ(messages.size(), 4u);
    for (const std::string& message : messages)
        EXPECT_EQ(message.substr(0, Text(1317).size()), Text(1317));
    EXPECT_TRUE(bench.ui().remarkAnswers.empty());
}

TEST_P(Download, TheDialogKeepsItsPlacementWhenItCloses) {
    const std::string file = PutFile("formats", "LABEL.FRM", FormatFileBytes("LABEL"));
    Script(Press::Ok);
    DownloadObjects::DownloadFormat("LABEL.FRM", file);
    // "none" is the default for a missing key, so any other value shows that the dialog wrote it.
    for (const char* key : {"Left", "Top", "Width", "Height"})
        EXPECT_NE(settingsio::ReadText("FormDownloadTo", key, "none"), "none") << key;
}

TEST_P(Download, AnImagesVariablesGoAsTheReplaySendsThemAfterTheErrorCheck) {
    SaveImageOfTheOtherPrinter();
    struct Case {
        bool system;
        const char* file;
        std::string lines;
        int kind;
    } cases[] = {{false, "Esc_ZY.Req", ESC + "0XPOFFSET 12\n", 2364},
                 {true, "Esc_ZX.Req", ESC + "0XSYSSPEED 150\n" + ESC + "0XSYSLANG 2\n", 2363}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        printer().ForgetReceived();
        seen = DialogSeen{};
        Script(Press::Automatic);
        const std::string file = bench.Image() + "/" + c.file;
        c.system ? DownloadObjects::DownloadSysVariables(file) : DownloadObjects::DownloadMecaVariables(file);
        // The status request goes first, then the variables in the order of the file, then a
        // closing CR LF.
        const std::string expected = Command("Z9") + c.lines + "\r\n";
        EXPECT_EQ(Received(expected.substr(expected.size() - 4)), expected);
        EXPECT_EQ(seen.title, Text(c.kind) + ":  " + c.file);
        EXPECT_EQ(seen.path, file);
        EXPECT_EQ(seen.automaticCaption, Text(c.kind));
        EXPECT_FALSE(seen.manualShown);
        EXPECT_FALSE(seen.optionsShown);
        EXPECT_TRUE(HourglassGone());
        // No manual send for variables.
        printer().ForgetReceived();
        Script(Press::Manual);
        c.system ? DownloadObjects::DownloadSysVariables(file) : DownloadObjects::DownloadMecaVariables(file);
        EXPECT_TRUE(Silent());
    }
    EXPECT_TRUE(bench.TakeMessages().empty());
    EXPECT_FALSE(fs::exists(Software::GetAppPath() + "TVL.TMP"));
}

TEST_P(Download, AnExcludedVariableNeverReachesAnotherPrinter) {
    SaveImageOfTheOtherPrinter();
    // The literal is split after \x1B because the digits and letters that follow would be read as
    // part of the same hex escape. The value of BAD thus carries an ESC and a reset command, which
    // must not reach the printer.
    testsupport::writeFile(bench.Image() + "/Esc_ZX.Req",
                           ESC + "0XSYSIPADDR 192.168.1.20\n" + ESC + "0XSYSSPEED 150\n" + ESC +
                               "0XSYSDATE 05/03/2024\n" + ESC + "0XSYSBAD a\x1B" + "0CINIT\nOK\n");
    testsupport::writeFile(Software::GetAppPath() + "Brevik.ini", "[ExcludeVariables]\r\n1=IPADDR\r\n");
    Script(Press::Automatic);
    DownloadObjects::DownloadSysVariables(bench.Image() + "/Esc_ZX.Req");
    // The date is the last variable sent, and its form without separators marks the end. If the
    // separators stayed, the wait would run out and the comparison fail.
    const std::string got = Received("XSYSDATE 05032024");
    EXPECT_EQ(got, Command("Z9") + ESC + "0XSYSSPEED 150\n" + ESC + "0XSYSDATE 05032024\n\r\n")
        << "the address is kept out, a date loses its separators, a hidden command is not sent";
    const auto messages = bench.TakeMessages();
    // Just the rejected variable is reported; the one excluded by the settings is left out without
    // a message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Text(2742) + " / BAD");
}

TEST_P(Download, VariablesAreNotSentToAPrinterInErrorNorFromAnotherFile) {
    SaveImageOfTheOtherPrinter();
    // Drops the healthy status answer that saving the image set up, so the printer now reports an
    // error to the same request.
    printer().ClearScript();
    std::vector<std::string> fields = replies::healthyFields();
    fields[9] = "S6117,Error";
    fields[10] = replies::items({"e1"});
    printer().On(Command("Z9"), fakeprinter::Answer::Bytes(replies::groupInformation("91", fields)));
    Script(Press::Automatic);
    DownloadObjects::DownloadSysVariables(bench.Image() + "/Esc_ZX.Req");
    EXPECT_EQ(Received(Command("Z9")), Command("Z9"));
    // One byte more than the status request would mean that variables followed in spite of the
    // error.
    EXPECT_TRUE(!printer().WaitForReceived(Command("Z9").size() + 1, 300ms));
    const auto messages = bench.TakeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Text(373) + " / e1");

    // A system variables entry whose file is another image file sends nothing at all.
    printer().ForgetReceived();
    // The first two files exist in the image but hold something else, and the third has the right
    // name in a folder that does not exist. The earlier script is still installed, so a dialog
    // that opened would press the automatic button; even the status request must stay away.
    for (const std::string& file : {bench.Image() + "/Esc_ZY.Req", bench.Image() + "/Esc_ZH.Req",
                                    bench.Image() + "/missing/Esc_ZX.Req"}) {
        DownloadObjects::DownloadSysVariables(file);
        const auto refused = bench.TakeMessages();
        ASSERT_EQ(refused.size(), 1u) << file;
        EXPECT_EQ(refused[0], Text(2741) + " / " + file);
    }
    EXPECT_TRUE(Silent());
}

TEST_P(Download, ADialogWithoutObjectOrNameShowsOnlyWhatItHasAndSendsNothing) {
    std::vector<std::string> lines;
    for (int i = 0; i < bench.List().ListNetworkPrinters->count(); ++i)
        lines.push_back(AllTexts::FromDisplay(bench.List().ListNetworkPrinters->item(i)->text()));
    ASSERT_GE(lines.size(), 2u);
    auto nameless = std::make_shared<ClassFormatCommon>();
    nameless->Initialize_All_Format("", "", 0);
    struct Case {
        const char* what;
        FormDownloadTo::Objects objects;
        int automaticText;
        bool manualShown;
    } cases[] = {{"no object", {}, 2302, false}, {"a format without name or path", {}, 2334, true}};
    cases[1].objects.format = nameless;
    for (const Case& c : cases) {
        for (bool automatic : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (automatic ? ", automatic" : ", manual"));
            // The dialog is built directly, without the modal runner, because the library entries
            // supply an object. The list lines are copied from the printer list, as the dialog
            // needs them to find the printer.
            FormDownloadTo dialog(bench.main.get());
            dialog.Initialize_Download(lines, bench.settings(), c.objects, "");
            EXPECT_TRUE(dialog.Title->isHidden());
            EXPECT_TRUE(dialog.FullFileNameInfo->isHidden());
            EXPECT_EQ(AllTexts::FromDisplay(dialog.CmdDownloadAutomatic->text()), Text(c.automaticText));
            EXPECT_EQ(!dialog.CmdDownloadManual->isHidden(), c.manualShown);
            EXPECT_TRUE(dialog.Option__WithVariables->isHidden());
            dialog.ListNetworkPrinters->setCurrentRow(target() - 1);
            // A configured printer enables the button even when there is nothing to send, so the
            // handler has to cope with the missing object and still close the dialog.
            ASSERT_TRUE(dialog.CmdDownloadAutomatic->isEnabled());
            automatic ? dialog.CmdDownloadAutomatic_Click() : dialog.CmdDownloadManual_Click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the button closes the dialog";
            EXPECT_TRUE(HourglassGone());
        }
    }
    EXPECT_TRUE(Silent());
    EXPECT_EQ(bench.PrinterOn(other()).ReceivedCount(), 0u);
}

TEST_P(Download, AFailureDuringTheSendIsReportedAndTheHourglassGoes) {
    SaveImageOfTheOtherPrinter();
    // Replaces the fixture's recorder once the image is saved, so the failure strikes at a pause
    // of the download. It sets the wait cursor just before throwing, which means the code that
    // catches the failure has to restore the pointer.
    TimeModule::SetWaitRecorder([this](double) {
        bench.main->setCursor(Qt::WaitCursor);
        throw std::runtime_error("link lost");
    });
    bench.ui().remarks.clear();
    Answer(Action::Yes);
    Script(Press::Automatic);
    DownloadObjects::DownloadPrinterMemory("Backup", bench.settings(), bench.Image());
    ASSERT_FALSE(bench.ui().remarks.empty());
    // Both lines are joined because the failure's text may stand in either.
    const std::string told = bench.ui().remarks.back().line1 + " " + bench.ui().remarks.back().line2;
    EXPECT_NE(told.find("link lost"), std::string::npos) << told;
    EXPECT_TRUE(HourglassGone());
    EXPECT_FALSE(ErrorMng::IsFailurePending());
}

// The values are typed int16_t to match the fixture's parameter. The name function turns 1 into
// Tcp and 2 into Pty, so a failing test tells which line it ran on.
const auto kLines = ::testing::Values(int16_t{1}, int16_t{2});
const auto kLineName = [](const auto& info) { return std::string(info.param == 1 ? "Tcp" : "Pty"); };

INSTANTIATE_TEST_SUITE_P(Lines, Download, kLines, kLineName);

} // namespace
