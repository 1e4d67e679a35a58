// The object actions against a fake printer: fetch and save or open, the editor's entries
// called in order (recorded), sends of format files, views, and names that must not become
// files.
#include "app/core/ScreenSlots.h"
#include "app/core/TimeModule.h"
#include "app/link/LinkTestSupport.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/EditorSlots.h"
#include "app/objects/ReadOnlyTextView.h"
#include "app/objects/SavedObjectActions.h"
#include "app/settings/CSettings.h"
#include "app/settings/ClassDirectories.h"
#include "app/settings/ClassLevel.h"
#include "app/shell/frmMain.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <filesystem>
#include <unistd.h>

using namespace linktest;

namespace {

// Runs the SavedObject actions against a scripted TCP printer and a real main window, then
// compares what they leave behind: files in the formats and fonts folders, the remarks and status
// texts collected by fx.ui(), and the bytes the printer received. The fixture replaces the editor
// and viewer makers in Screens() with ones that build a RecordingEditor, whose entries append
// lines to the fixture's shared log. Comparing the whole log checks the calls, their arguments and
// their order at once. A test that compares the log more than once clears it in between, or
// earlier lines would spoil the comparison.
const std::string ESC = "\x1b";
using Log = std::vector<std::string>;

// An editor and viewer that only records how it is called.
class RecordingEditor : public QWidget, public EditorScreen, public FormatEditorEntries, public ObjectViewerEntries {
  public:
    explicit RecordingEditor(Log& log) : log_(log) {}
    QWidget* Window() override { return this; }
    // Callers get the editor's own format object and can change it, so text may arrive without
    // being an argument of any entry. ChangeTheVariables and ViewTheFormat log FormatTextToEdit to
    // make that text visible to a test.
    ClassFormatCommon& cTheFormat() override { return format; }
    void Initialize_EditFormat(const std::string& name, const std::string& file, CSettings&, int16_t printer,
                               bool custom) override {
        format.Initialize_All_Format(name, file, custom ? -1 : 0);
        log_.push_back("Initialize_EditFormat " + name + "|" + file + "|" + std::to_string(printer) + "|" +
                       (custom ? "custom" : "format"));
    }
    void Initialize_EditVariables(const std::string& file, CSettings&, int16_t printer) override {
        format.Initialize_All_Format("", file, -1);
        log_.push_back("Initialize_EditVariables " + file + "|" + std::to_string(printer));
    }
    void ManageThePreview(const std::string& text) override { log_.push_back("ManageThePreview " + text); }
    int16_t GetAndDisplayPreview(const std::string& file) override {
        log_.push_back("GetAndDisplayPreview " + file);
        return 1000;
    }
    void ManageTheEdit(const std::string& text) override { log_.push_back("ManageTheEdit " + text); }
    void ChangeTheVariables(int32_t kind) override {
        log_.push_back("ChangeTheVariables " + std::to_string(kind) + " " + format.FormatTextToEdit);
    }
    void ViewTheFormat() override { log_.push_back("ViewTheFormat " + format.FormatTextToEdit); }
    void TipDisplayImage() override { log_.push_back("TipDisplayImage"); }
    void Initialize(const std::string& name, const std::string& file) override {
        log_.push_back("Initialize " + name + "|" + file);
    }
    void ViewTheFont() override { log_.push_back("ViewTheFont"); }

    ClassFormatCommon format;

  private:
    // Refers to the fixture's log, which must outlive the editor. The entries stay readable after
    // the editor is gone, and several editors write into one sequence.
    Log& log_;
};

class ObjectActions : public ::testing::Test {
  protected:
    ObjectActions() {
        // Screens() is shared by the whole process, so a copy is kept before the makers are
        // replaced. Without putting it back, later tests would call lambdas that hold a destroyed
        // fixture.
        previousScreens_ = Screens();
        Screens().formatEditor = [this](MainWindowSlots&) { return std::make_unique<RecordingEditor>(log); };
        Screens().objectViewer = [this](MainWindowSlots&) { return std::make_unique<RecordingEditor>(log); };
        main = std::make_unique<frmMain>();
        CSettings& s = settings();
        s.Initialize_Allocation();
        s.DefaultValues();
        s.iCurrentLevel = 1;
        // The folders must exist even for tests that save nothing, because
        // std::filesystem::is_empty throws on a missing path.
        for (const char* folder : {"formats", "fonts"})
            std::filesystem::create_directories(std::filesystem::path(Software::GetAppPath()) / folder);
        s.TheDirectories->AvailableObjFormats = Software::GetAppPath() + "formats";
        s.TheDirectories->AvailableObjFonts = Software::GetAppPath() + "fonts";
        s.ThePrinterNetwork.RemoveAll();
        CPrinterNetwork& one = s.ThePrinterNetwork.Add("Printer01");
        one.stPrinterName = "Line A";
        // Printer 1 gets the fake printer's connection data, so an action that is given only the
        // printer number, such as SendFormatFile, reaches the same fake printer as one that is
        // given fx.link.
        fx.link.CopyAllData(one.TheComm);
        s.TheCommGeneral->iTimeOutInSeconds = 1;
        // A recorded pause takes no time, so the program's waits do not slow the tests. The
        // destructor hands in an empty recorder to end this.
        TimeModule::SetWaitRecorder([](double) {});
    }
    ~ObjectActions() override {
        // The window goes first, while the log, the link and the replaced makers still exist for
        // anything it does on closing.
        main->close();
        main.reset();
        Screens() = previousScreens_;
        TimeModule::SetWaitRecorder({});
    }
    CSettings& settings() { return main->GlobalSettings; }
    // Fetches for printer 1; the menu value decides between saving and opening. True does not mean
    // that an object arrived: a silent printer and a font reply that is too short also give true,
    // and only the link that fails to open gives false here.
    bool fetch(const std::string& name, int16_t menu) {
        return SavedObject::GetObjectFromPrinterAndOpen(name, settings(), 1, menu, fx.link, main.get());
    }
    std::string formats(const std::string& name) const { return Software::GetAppPath() + "formats/" + name; }
    std::string fonts(const std::string& name) const { return Software::GetAppPath() + "fonts/" + name; }
    void grantPreview(bool granted) {
        // Level 1 is the one the constructor makes current, so the change counts for the next
        // open.
        settings().TheLevels.Item(1).cDataVisible.DataFormatsPreview = granted ? "YYY" : "NNN";
    }

    LinkFixture fx{FakePrinter::Line::Tcp};
    Log log;
    std::unique_ptr<frmMain> main;

  private:
    ScreenMakers previousScreens_;
};

TEST_F(ObjectActions, AFetchedFormatGoesUnderTheFirstFreeName) {
    // Both the plain name and the first numbered one are taken: LABEL1.FRM exists, LABEL1000.FRM
    // exists, so the fetched format must land in LABEL1001.FRM.
    testsupport::writeFile(formats("LABEL1.FRM"), "old");
    testsupport::writeFile(formats("LABEL1000.FRM"), "old");
    const std::string reply = ESC + "0FLABEL1\r\n" + ESC + "0TBATCH\r\nOK\n";
    // A format name is sent padded with trailing spaces, while the font requests below carry the
    // bare name. The script answers just this exact command.
    fx.printer.On(Command("ZFLABEL1         "), Answer::Bytes(reply));
    EXPECT_TRUE(fetch("LABEL1", SavedObject::kMenuSaveFormat));
    EXPECT_EQ(fx.printer.Received(), Command("ZFLABEL1         "));
    // A format is stored as it came, escapes and closing OK line included, with one more line
    // break added.
    EXPECT_EQ(testsupport::readFile(formats("LABEL1001.FRM")), reply + "\r\n");
    EXPECT_EQ(testsupport::readFile(formats("LABEL1.FRM")), "old");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(fx.ui().statusTexts.back(), "OFF:");
}

TEST_F(ObjectActions, AFetchedFontIsCutToItsData) {
    // The cut drops 23 characters in front and the 3 of the closing OK line: 30 - 23 - 3 leaves
    // the 4 of DATA, and the file gets a line break after them.
    const std::string reply = std::string(23, 'h') + "DATA" + "OK\n"; // 30 characters
    fx.printer.On(Command("ZAARIAL"), Answer::Bytes(reply));
    EXPECT_TRUE(fetch("ARIAL", SavedObject::kMenuSaveFont));
    EXPECT_EQ(testsupport::readFile(fonts("ARIAL.TTF")), "DATA\r\n");
    EXPECT_TRUE(fx.ui().remarks.empty());

    fx.printer.ClearScript();
    // 22 + 3 = 25 characters are fewer than the 23 + 3 = 26 the cut takes away, so there is no
    // data to save and a remark appears instead of a file.
    fx.printer.On(Command("ZASHORT"), Answer::Bytes(std::string(22, 'h') + "OK\n")); // 25: too short to cut
    EXPECT_TRUE(fetch("SHORT", SavedObject::kMenuSaveFont));
    EXPECT_FALSE(std::filesystem::exists(fonts("SHORT.TTF")));
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_EQ(fx.ui().remarks[0].line2, AllTexts::GetText(2371));
}

TEST_F(ObjectActions, NoReplyOpensAndSavesNothing) {
    // Nothing is scripted, so the printer takes the request and stays silent. The link did open,
    // hence true for saving and for editing alike.
    EXPECT_TRUE(fetch("LABEL1", SavedObject::kMenuSaveFormat));
    EXPECT_TRUE(fetch("LABEL1", SavedObject::kMenuEditFormat));
    EXPECT_TRUE(std::filesystem::is_empty(Software::GetAppPath() + "formats"));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(fx.ui().remarks.empty());
}

TEST_F(ObjectActions, ALinkThatDoesNotOpenAnswersFalse) {
    fx.link.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(), "127.0.0.1");
    EXPECT_FALSE(fetch("LABEL1", SavedObject::kMenuSaveFormat));
    EXPECT_EQ(fx.ui().statusTexts.back(), "OFF:");
    // The failing path must leave the normal cursor too.
    EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ObjectActions, NamesThatLeadOutOfTheFolderWriteNothing) {
    // Covers climbing out, an absolute path, a backslash, the parent folder alone and no name at
    // all.
    for (const std::string name : {"../../x", "/tmp/x", "a\\b", "..", ""}) {
        fx.ui().remarks.clear();
        SavedObject::SaveFetchedFormat(name, ESC + "0FX\r\nOK\n", settings());
        // The same 30 characters are saved under a good name in the font test above, so here only
        // the name can be the reason for refusal. One remark for the format and one for the font
        // make the 2 expected in each round.
        SavedObject::SaveFetchedFont(name, std::string(23, 'h') + "DATA" + "OK\n", settings());
        EXPECT_EQ(fx.ui().remarks.size(), 2u) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(Software::GetAppPath() + "formats"));
    EXPECT_TRUE(std::filesystem::is_empty(Software::GetAppPath() + "fonts"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/x.FRM"));
}

TEST_F(ObjectActions, EditAndPreviewOpenTheFetchedFormatInTheEditor) {
    const std::string reply = ESC + "0FLABEL1\r\nOK\n";
    fx.printer.On(Command("ZFLABEL1         "), Answer::Bytes(reply));
    for (int16_t menu : {SavedObject::kMenuEditFormat, SavedObject::kMenuPreviewFormat}) {
        log.clear();
        EXPECT_TRUE(fetch("LABEL1", menu));
        // The file field between the bars is empty because the text came from the printer. The
        // preview is therefore fed by ManageThePreview with the text, not by GetAndDisplayPreview
        // with a file, and no preview right is granted first.
        EXPECT_EQ(log, (Log{"Initialize_EditFormat LABEL1||1|format", "ManageThePreview " + reply,
                            "ManageTheEdit " + reply, "TipDisplayImage"}))
            << menu;
    }
}

TEST_F(ObjectActions, VariablesFromThePrinterOrFromARequestFile) {
    const std::string dump = ESC + "0XPSPEED 150\nOK\n";
    fx.printer.On(Command("ZY"), Answer::Bytes(dump));
    EXPECT_TRUE(fetch("", SavedObject::kMenuEditMechanicalVariables));
    // The editable text has lost the escape, the 0 after it and the OK line, so ESC 0XPSPEED 150
    // becomes XPSPEED 150.
    EXPECT_EQ(log, (Log{"Initialize_EditVariables |1", "ChangeTheVariables 2000 XPSPEED 150\n"}));

    log.clear();
    const std::string file = Software::GetAppPath() + "Esc_ZX.Req";
    testsupport::writeFile(file, ESC + "0XSYSLANG 2\r\nOK\n\r\n");
    // When a file is named, its content is used and the text argument is not. Carriage returns
    // from the file are gone in the logged text.
    SavedObject::OpenVariablesInEditor("ignored", file, 2001, settings(), 1);
    EXPECT_EQ(log, (Log{"Initialize_EditVariables " + file + "|1", "ChangeTheVariables 2001 XSYSLANG 2\n"}));

    log.clear();
    // The editor has already been initialized when the text is turned down, so that one line
    // remains in the log.
    SavedObject::OpenVariablesInEditor(ESC + "0A" + ESC + "0B\n", "", 2001, settings(), 1);
    EXPECT_EQ(log, Log{"Initialize_EditVariables |1"}) << "a text that cannot be edited goes no further";
}

TEST_F(ObjectActions, FilesOpenedForViewingAndEditing) {
    const std::string file = formats("MAIN.FRM");
    testsupport::writeFile(file, ESC + "0FMAIN\r\nOK\n");
    grantPreview(true);
    SavedObject::OpenFormatFileInEditor("MAIN", file, settings(), 0, false);
    // Viewing hands over the file's text unchanged, with escape and OK line, unlike the variables
    // above. The preview is built from the file and comes before the text.
    EXPECT_EQ(log, (Log{"Initialize_EditFormat MAIN|" + file + "|0|format", "GetAndDisplayPreview " + file,
                        "ViewTheFormat " + ESC + "0FMAIN\r\nOK\n"}));
    log.clear();
    grantPreview(false);
    SavedObject::OpenCustomDataFileInEditor("MAIN", file, settings(), 0);
    EXPECT_EQ(log, (Log{"Initialize_EditFormat MAIN|" + file + "|0|custom", "ViewTheFormat " + ESC + "0FMAIN\r\nOK\n"}));
    log.clear();
    SavedObject::OpenFormatInEditor("MAIN", "unused", file, settings(), 0, false);
    EXPECT_EQ(log, (Log{"Initialize_EditFormat MAIN|" + file + "|0|format", "ManageTheEdit " + ESC + "0FMAIN\r\nOK\n",
                        "TipDisplayImage"}))
        << "with a file the preview needs the right";
    log.clear();
    SavedObject::OpenCustomDataInEditor("DATA", "text", "", settings(), 0);
    // With an empty file name the text argument itself is edited.
    EXPECT_EQ(log, (Log{"Initialize_EditFormat DATA||0|custom", "ManageTheEdit text", "TipDisplayImage"}));
    log.clear();
    // The action takes the path first, the viewer's Initialize the name first. The path need not
    // exist, since the recording viewer opens nothing.
    SavedObject::ViewFontFile("/fonts/ARIAL.TTF", "ARIAL.TTF");
    EXPECT_EQ(log, (Log{"Initialize ARIAL.TTF|/fonts/ARIAL.TTF", "ViewTheFont"}));
}

TEST_F(ObjectActions, SendAFormatFileToAConfiguredPrinter) {
    const std::string file = formats("MAIN.FRM");
    testsupport::writeFile(file, ESC + "0FMAIN\r\n" + ESC + "0K\r\nOK\n\r\n");
    EXPECT_TRUE(SavedObject::SendFormatFile(true, "MAIN", file, settings(), 1, false, nullptr, nullptr));
    // Sending drops the carriage returns of the commands and the whole OK line but keeps the final
    // line break: 8 + 4 + 2 = 14 bytes.
    const std::string expected = ESC + "0FMAIN\n" + ESC + "0K\n\r\n";
    // Bytes can still be on their way when the send returns, so the comparison waits for the full
    // length, at most two seconds.
    ASSERT_TRUE(fx.printer.WaitForReceived(expected.size(), 2000ms));
    EXPECT_EQ(fx.printer.Received(), expected) << "no empty frame after the last command";

    EXPECT_FALSE(SavedObject::SendCustomDataFile(true, "GONE", formats("GONE.CTM"), settings(), 1, nullptr, nullptr));
    // Still the one connection of the first send: a missing file is noticed before the printer is
    // contacted.
    EXPECT_EQ(fx.printer.Connections(), 1);
}

TEST_F(ObjectActions, WithoutAnEditorTheProgramShowsTheTextReadOnly) {
    // Replacing the maker after the window was built works because it is looked up when an editor
    // is needed. The fixture's destructor puts the earlier one back.
    Screens().formatEditor = ReadOnlyTextView::Make;
    // The escape \x02 ends before X because X is no hex digit; a letter from A to F there would
    // become part of the number.
    const std::string reply = ESC + "0FLABEL1\r\n" + ESC + "0T\x02X\r\nOK\n";
    fx.printer.On(Command("ZFLABEL1         "), Answer::Bytes(reply));
    EXPECT_TRUE(fetch("LABEL1", SavedObject::kMenuEditFormat));
    auto* view = qobject_cast<ReadOnlyTextView*>(main->CurrentFormatEditor());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->TextView->isReadOnly());
    // Each ESC 0 and the OK line are gone, line ends are plain, and the control character with
    // value 2 is spelled out as {STX}.
    EXPECT_EQ(view->TextView->toPlainText(), "FLABEL1\nT{STX}X\n");
}

} // namespace
