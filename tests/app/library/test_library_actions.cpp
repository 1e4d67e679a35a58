// The library's entries run on its tree: deletes that ask first and refill the tree only when
// something went, the store's deletes and new directories that rewrite its index without a
// refill, the Send entries that hand their object to the download dialog, and the editor and
// viewer entries called in their order.
#include "../screens/ScreensTestSupport.h"

#include "app/core/ErrorMng.h"
#include "app/library/FormDownloadTo.h"
#include "app/library/FormObjects.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/EditorSlots.h"
#include "app/objects/SavedObject.h"
#include "app/objects/TreeModelView.h"
#include "app/settings/ClassDirectories.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

namespace {

using namespace screentest;
namespace fs = std::filesystem;
using Action = ScriptedUi::RemarkAnswer::Action;
using Log = std::vector<std::string>;

// Runs the library window's menu entries on a small library in a scratch folder and checks what
// they change: files and the store's index on disk, nodes in the tree, and calls made to the
// editor or viewer. A test finds a node, and Run selects it before running the entry, because the
// entries act on the selection. RecordingEditor takes the place of both windows and writes to the
// fixture's `log`, while a modal runner takes the place of the user in the download dialog.
// Answers to questions must be queued before the entry runs.
const std::string ESC = "\x1B";
const std::string kFormat = ESC + "0FLABEL\r\n" + ESC + "0T1,hello\r\nOK\n\r\n";

// An editor and viewer that only records how it is called (a text by whether it holds the
// file's words).
class RecordingEditor : public QWidget,
                        public EditorScreen,
                        public FormatEditorEntries,
                        public ObjectViewerEntries {
  public:
    // Keeps a reference to the fixture's log, so the calls of all windows opened in a test land in
    // one list, in order.
    explicit RecordingEditor(Log& log) : log_(log) {}
    QWidget* Window() override { return this; }
    ClassFormatCommon& cTheFormat() override { return format; }
    void Initialize_EditFormat(const std::string& name, const std::string& file, CSettings&, int16_t printer,
                               bool custom) override {
        // The format is really set up, because the library reads and fills it through cTheFormat
        // between the recorded calls.
        format.Initialize_All_Format(name, file, custom ? -1 : 0);
        log_.push_back("Initialize_EditFormat " + name + "|" + Short(file) + "|" + std::to_string(printer) +
                       "|" + (custom ? "custom" : "format"));
    }
    void Initialize_EditVariables(const std::string& file, CSettings&, int16_t printer) override {
        format.Initialize_All_Format("", file, -1);
        log_.push_back("Initialize_EditVariables " + Short(file) + "|" + std::to_string(printer));
    }
    void ManageThePreview(const std::string& text) override {
        log_.push_back("ManageThePreview " + Words(text));
    }
    int16_t GetAndDisplayPreview(const std::string& file) override {
        log_.push_back("GetAndDisplayPreview " + Short(file));
        return 1000;
    }
    void ManageTheEdit(const std::string& text) override { log_.push_back("ManageTheEdit " + Words(text)); }
    // The words come from `format`, not from an argument, so the entry shows that the text was
    // already loaded when the call came. ViewTheFormat is recorded in the same way.
    void ChangeTheVariables(int32_t kind) override {
        log_.push_back("ChangeTheVariables " + std::to_string(kind) + " " + Words(format.FormatTextToEdit));
    }
    void ViewTheFormat() override { log_.push_back("ViewTheFormat " + Words(format.FormatTextToEdit)); }
    void TipDisplayImage() override { log_.push_back("TipDisplayImage"); }
    void Initialize(const std::string& name, const std::string& file) override {
        log_.push_back("Initialize " + name + "|" + Short(file));
    }
    void ViewTheFont() override { log_.push_back("ViewTheFont"); }

    ClassFormatCommon format;

  private:
    // The file's folder and name.
    static std::string Short(const std::string& file) {
        // Shortens a path such as lib/formats/LABEL.FRM to formats/LABEL.FRM, which keeps the
        // changing scratch folder out of the expected logs.
        const fs::path path(file);
        return path.parent_path().filename().string() + "/" + path.filename().string();
    }
    static std::string Words(const std::string& text) {
        // Returns the first of the three words found. A text that was not loaded shows as "?" and
        // so fails the comparison of the log.
        for (const char* words : {"hello", "XSYSSPEED", "XPOFFSET"})
            if (text.find(words) != std::string::npos) return words;
        return "?";
    }
    Log& log_;
};

class LibraryActions : public ::testing::Test {
  protected:
    LibraryActions() {
        // Both openers are replaced before the library window exists, so no entry can open a real
        // editor or viewer.
        Screens().formatEditor = [this](MainWindowSlots&) { return std::make_unique<RecordingEditor>(log); };
        Screens().objectViewer = [this](MainWindowSlots&) { return std::make_unique<RecordingEditor>(log); };
        ClassDirectories& dirs = *bench.settings().TheDirectories;
        dirs.AvailableObjFirmware = Put("firmware", "02050512.HEX", ":00000001FF\r\n");
        dirs.AvailableObjFonts = Put("fonts", "ARIAL.TTF", fakeprinter::FontUploadReply("Arial.ttf", 0, "x"));
        dirs.AvailableObjFormats = Put("formats", "LABEL.FRM", kFormat);
        // A second format, so that "all formats" still has a file to delete after LABEL.FRM has
        // gone.
        Put("formats", "OTHER.FRM", kFormat);
        dirs.AvailableObjGraphics =
            Put("graphics", "LOGO.VAR", fakeprinter::GraphicUploadReply("Logo", "data"));
        dirs.AvailableObjCustomizedData = Put("custom", "DATA.CTM", kFormat);
        fs::create_directories(bench.Store());
        // An entry with a comma is an image, given as title and folder. One without, such as
        // Archive, is a directory whose contents stand in a section of its own.
        testsupport::writeFile(bench.Store() + "/data.ini",
                               "[FunctionGet]\r\n1=Backup,Data001\r\n2=Archive\r\n\r\n"
                               "[FunctionGet\\Archive]\r\n1=Old,Data002\r\n");
        for (const char* folder : {"Data001", "Data002"}) {
            fs::create_directories(bench.Image(folder));
            testsupport::writeFile(bench.Image(folder) + "/Esc_ZX.Req", ESC + "0XSYSSPEED 150\nOK\n");
            testsupport::writeFile(bench.Image(folder) + "/Esc_ZY.Req", ESC + "0XPOFFSET 12\nOK\n");
        }
        // The window comes last because filling the tree reads the folders and the index written
        // above.
        window = std::make_unique<FormObjects>(bench.settings(), bench.main.get());
        window->Initialize();
        EXPECT_TRUE(window->FillTreeObjects());
    }
    ~LibraryActions() override {
        // A runner may refer to local variables of the finished test, so it is removed. The window
        // goes before its parent in `bench`, which would otherwise delete it a second time.
        FormDownloadTo::SetModalRunner({});
        window.reset();
    }

    std::string Lib(const std::string& folder) const { return (bench.Scratch() / "lib" / folder).string(); }
    std::string Put(const std::string& folder, const std::string& name, const std::string& bytes) {
        // Returns the folder, not the file, so that the constructor can store it as the library
        // directory in the same step.
        fs::create_directories(Lib(folder));
        testsupport::writeFile(Lib(folder) + "/" + name, bytes);
        return Lib(folder);
    }
    // The first node, in tree order, that the test accepts.
    TreeNode* Find(const std::function<bool(const TreeNode&)>& test) {
        TreeNode* found = nullptr;
        // The walk visits the whole tree but stops testing after the first match. A test that
        // returns false each time therefore sees all nodes, which can be used to count them.
        // Without a match the result is null.
        std::function<void(TreeNode&)> walk = [&](TreeNode& node) {
            if (!found && test(node)) found = &node;
            for (const auto& child : node.Children())
                walk(*child);
        };
        for (const auto& top : window->Tree.TopLevel())
            walk(*top);
        return found;
    }
    TreeNode* Captioned(const std::string& caption) {
        return Find([&](const TreeNode& node) { return node.Caption() == caption; });
    }
    // A variables folder of the image in Data001.
    TreeNode* Variables(bool system) {
        return Find([&](const TreeNode& node) {
            const bool kind = system ? SavedObject::IsNodeSysVariablesFolder(&node)
                                     : SavedObject::IsNodeMecaVariablesFolder(&node);
            // Both images have variables folders, so the parent's image folder decides which one
            // is meant.
            return kind && node.Parent() && node.Parent()->ImageFolder == "Data001";
        });
    }
    void Run(TreeNode* node, int action) {
        // A node that was not found ends Run here, before anything is selected; the calling test
        // goes on to its own checks.
        ASSERT_NE(node, nullptr) << action;
        window->Tree.Select(node);
        window->MenuRightClickSymbol_Click(action);
    }
    void Answer(Action action, int times = 1) {
        for (int i = 0; i < times; ++i)
            bench.ui().remarkAnswers.push_back({action, ""});
    }
    // Reads the file again at each call, so a string taken earlier can be compared with the index
    // as it is now.
    std::string Index() const { return testsupport::readFile(bench.Store() + "/data.ini"); }

    Bench bench;
    Log log;
    std::unique_ptr<FormObjects> window;
};

TEST_F(LibraryActions, DeletesAskAndRefillTheTreeOnlyWhenTheFileWent) {
    struct Case {
        const char* name;
        // A function instead of a pointer, because a refill builds new nodes and one found earlier
        // may be gone.
        std::function<TreeNode*()> node;
        int action;
        std::string file; // what the delete removes
        std::string gone; // the caption that leaves the tree with it
    } cases[] = {
        {"format", [this] { return Captioned("LABEL.FRM"); }, 2307, Lib("formats") + "/LABEL.FRM",
         "LABEL.FRM"},
        {"font", [this] { return Captioned("ARIAL.TTF"); }, 2310, Lib("fonts") + "/ARIAL.TTF", "ARIAL.TTF"},
        {"graphic", [this] { return Captioned("LOGO.VAR"); }, 2324, Lib("graphics") + "/LOGO.VAR",
         "LOGO.VAR"},
        {"customised data", [this] { return Captioned("DATA.CTM"); }, 2338, Lib("custom") + "/DATA.CTM",
         "DATA.CTM"},
        {"mechanical variables", [this] { return Variables(false); }, 2348,
         bench.Image("Data001") + "/Esc_ZY.Req", ""},
        {"system variables", [this] { return Variables(true); }, 2349, bench.Image("Data001") + "/Esc_ZX.Req",
         ""},
        {"all formats", [this] { return Captioned(Text(2556)); }, 2308, Lib("formats") + "/OTHER.FRM",
         "OTHER.FRM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal runs first on the same node: the question must be asked while the file and
        // its caption stay. Then the delete is confirmed.
        Answer(Action::No);
        Run(c.node(), c.action);
        EXPECT_TRUE(fs::exists(c.file)) << "refused";
        EXPECT_FALSE(bench.ui().remarks.empty()) << "asked";
        if (!c.gone.empty()) {
            EXPECT_NE(Captioned(c.gone), nullptr);
        }
        bench.ui().remarkAnswers.clear();
        bench.ui().remarks.clear();

        // Three answers cover an entry that asks more than once. Those left over are dropped
        // below, so they cannot answer the next case's question.
        Answer(Action::Yes, 3);
        TreeNode* node = c.node();
        Run(node, c.action);
        EXPECT_FALSE(fs::exists(c.file));
        // The variables cases give no caption, so their nodes are not checked here; the mechanical
        // one is looked up by its path after the loop.
        if (!c.gone.empty()) {
            EXPECT_EQ(Captioned(c.gone), nullptr) << "the tree was listed again";
        }
        bench.ui().remarkAnswers.clear();
        bench.ui().remarks.clear();
    }
    const std::string mecaTag = bench.Image("Data001") + "/Esc_ZY.Req";
    EXPECT_EQ(Find([&](const TreeNode& node) { return node.Tag.Text() == mecaTag; }), nullptr)
        << "the deleted variables left the tree";
    // The image stays in the tree although both its variables files were deleted.
    EXPECT_NE(Captioned("Backup"), nullptr);
}

TEST_F(LibraryActions, StoreDeletesAndNewDirectoriesRewriteTheIndexWithoutARefill) {
    TreeNode* backup = Captioned("Backup");
    ASSERT_NE(backup, nullptr);
    // A new directory at the top and one in a directory.
    Run(Captioned(Text(2607)), 2372);
    // Archive is selected this time, so the new directory goes into its section instead of the top
    // one.
    Run(Captioned("Archive"), 2372);
    std::string index = Index();
    // The rewritten index puts Archive before Backup, the reverse of the fixture's file, and
    // numbers the entries anew: the new directory is 3 at the top and 2 inside Archive. The name
    // it gets is not compared.
    EXPECT_NE(index.find("[FunctionGet]\r\n1=Archive\r\n2=Backup,Data001\r\n3="), std::string::npos) << index;
    EXPECT_NE(index.find("[FunctionGet\\Archive]\r\n1=Old,Data002\r\n2="), std::string::npos) << index;
    // The same node pointer is found as before, which shows that the tree was changed in place.
    EXPECT_EQ(Captioned("Backup"), backup) << "no refill";
    int directories = 0;
    // The comma adds to the count and then returns false, so the walk goes on through the whole
    // tree. Archive and the two new directories make 3.
    Find([&](const TreeNode& node) { return (directories += SavedObject::IsNodeADirectory(&node)), false; });
    EXPECT_EQ(directories, 3);

    // A refused delete changes nothing; a confirmed one removes the folder, the node and its entry.
    Answer(Action::No);
    Run(backup, 2320);
    EXPECT_EQ(Index(), index);
    EXPECT_TRUE(fs::exists(bench.Image("Data001")));
    Answer(Action::Yes, 3);
    // Taken before the delete, to compare with the node found after it.
    TreeNode* archive = Captioned("Archive");
    Run(backup, 2320);
    EXPECT_FALSE(fs::exists(bench.Image("Data001")));
    EXPECT_EQ(Index().find("Backup"), std::string::npos);
    EXPECT_EQ(Captioned("Backup"), nullptr);
    EXPECT_EQ(Captioned("Archive"), archive) << "no refill";

    bench.ui().remarkAnswers.clear();
    Answer(Action::Yes, 3);
    // Deleting a directory also removes the image folders in it, here Data002. The index may then
    // hold neither its entry nor its section, since the search would find the name in both.
    Run(archive, 2322);
    EXPECT_FALSE(fs::exists(bench.Image("Data002")));
    EXPECT_EQ(Index().find("Archive"), std::string::npos) << Index();
    EXPECT_EQ(Captioned("Archive"), nullptr);
}

TEST_F(LibraryActions, SendEntriesHandTheirObjectToTheDownloadDialog) {
    struct Seen {
        std::string title, path;
    } seen;
    int shown = 0;
    // Pressing OK closes the dialog without a send, so the test sees just what the entry handed
    // over.
    FormDownloadTo::SetModalRunner([&](FormDownloadTo& dialog) {
        ++shown;
        seen.title = AllTexts::FromDisplay(dialog.Title->toPlainText());
        seen.path = AllTexts::FromDisplay(dialog.FullFileNameInfo->text());
        dialog.cmdOK_Click();
    });
    // The titles differ by kind: formats, customised data and graphics lose their extension, so
    // LABEL.FRM becomes LABEL, while firmware and variables files keep it.
    struct Case {
        std::function<TreeNode*()> node;
        int action;
        std::string title;
        std::string path;
    } cases[] = {
        {[this] { return Captioned("02050512.HEX"); }, 2326, Text(2326) + ":  02050512.HEX",
         Lib("firmware") + "/02050512.HEX"},
        {[this] { return Captioned("LABEL.FRM"); }, 2334, Text(2334) + ":  LABEL",
         Lib("formats") + "/LABEL.FRM"},
        {[this] { return Captioned("DATA.CTM"); }, 2335, Text(2335) + ":  DATA", Lib("custom") + "/DATA.CTM"},
        {[this] { return Captioned("LOGO.VAR"); }, 2333, Text(2333) + ":  LOGO",
         Lib("graphics") + "/LOGO.VAR"},
        // The fixture's image holds no object list: it is offered as incomplete.
        {[this] { return Captioned("Backup"); }, 2362, Text(2362) + ":  Backup (" + Text(2761) + ")",
         bench.Image("Data001")},
        {[this] { return Variables(false); }, 2364, Text(2364) + ":  Esc_ZY.Req",
         bench.Image("Data001") + "/Esc_ZY.Req"},
        {[this] { return Variables(true); }, 2363, Text(2363) + ":  Esc_ZX.Req",
         bench.Image("Data001") + "/Esc_ZX.Req"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // An entry that opened no dialog would otherwise be compared with the title and path of
        // the case before.
        seen = Seen{};
        Run(c.node(), c.action);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.path, c.path);
    }
    // One dialog for each of the seven cases; an entry that opened two would show up here.
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(bench.tcp.Connections(), 0);
    EXPECT_EQ(bench.pty.ReceivedCount(), 0u);
}

TEST_F(LibraryActions, EditorEntriesOpenTheEditorAsTheirKindWants) {
    const std::string label = "formats/LABEL.FRM";
    struct Case {
        std::function<TreeNode*()> node;
        int action;
        // The rights withheld in this case. The first two cases run the same entry, and without
        // the preview right the ManageThePreview call drops out while the rest stays.
        std::set<std::string> refused;
        Log calls;
    } cases[] = {
        {[this] { return Captioned("LABEL.FRM"); },
         2306,
         {},
         {"Initialize_EditFormat LABEL.FRM|" + label + "|0|format", "ManageThePreview hello",
          "ManageTheEdit hello", "TipDisplayImage"}},
        {[this] { return Captioned("LABEL.FRM"); },
         2306,
         {"DataFormatsPreview"},
         {"Initialize_EditFormat LABEL.FRM|" + label + "|0|format", "ManageTheEdit hello",
          "TipDisplayImage"}},
        {[this] { return Captioned("LABEL.FRM"); },
         2360,
         {},
         {"Initialize_EditFormat LABEL.FRM|" + label + "|0|format", "GetAndDisplayPreview " + label,
          "ViewTheFormat hello"}},
        {[this] { return Captioned("DATA.CTM"); },
         2336,
         {},
         {"Initialize_EditFormat DATA.CTM|custom/DATA.CTM|0|custom", "ManageTheEdit hello",
          "TipDisplayImage"}},
        {[this] { return Variables(false); },
         2365,
         {},
         {"Initialize_EditVariables Data001/Esc_ZY.Req|0", "ChangeTheVariables 2000 XPOFFSET"}},
        {[this] { return Variables(true); },
         2366,
         {},
         {"Initialize_EditVariables Data001/Esc_ZX.Req|0", "ChangeTheVariables 2001 XSYSSPEED"}},
        {[this] { return Captioned("ARIAL.TTF"); },
         2313,
         {},
         {"Initialize ARIAL.TTF|fonts/ARIAL.TTF", "ViewTheFont"}},
        {[this] { return Captioned("LOGO.VAR"); },
         2325,
         {},
         {"Initialize LOGO.VAR|graphics/LOGO.VAR", "ViewTheFont"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Set anew for each case, so that a right withheld earlier is granted again.
        bench.GrantAllBut(c.refused);
        log.clear();
        Run(c.node(), c.action);
        // The whole log is compared, so a call that is missing, extra or out of order fails.
        EXPECT_EQ(log, c.calls);
    }
    // A double-click runs the entry its node's menu would offer first.
    bench.GrantAllBut({"DataFormatsEdit"});
    log.clear();
    window->Tree.Select(Captioned("LABEL.FRM"));
    window->TreeObj_DblClick();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "GetAndDisplayPreview " + label);
    EXPECT_TRUE(bench.TakeMessages().empty());
}

} // namespace

namespace {

TEST_F(LibraryActions, TwoImagesOfOneTitleEachSendTheirOwnFolder) {
    testsupport::writeFile(bench.Store() + "/data.ini",
                           "[FunctionGet]\r\n1=Backup,Data001\r\n2=Archive\r\n\r\n"
                           "[FunctionGet\\Archive]\r\n1=Backup,Data002\r\n");
    // The tree still shows the fixture's index, so it is filled again to get two images titled
    // Backup.
    ASSERT_TRUE(window->FillTreeObjects());
    std::vector<std::string> paths;
    FormDownloadTo::SetModalRunner([&](FormDownloadTo& dialog) {
        paths.push_back(AllTexts::FromDisplay(dialog.FullFileNameInfo->text()));
        dialog.cmdOK_Click();
    });
    // The nodes are found by folder, since a search by caption would give the first Backup both
    // times. Data002 is sent first and Data001 second, and the paths must follow that order.
    for (const char* folder : {"Data002", "Data001"})
        Run(Find([&](const TreeNode& node) {
                return SavedObject::IsNodeAPrinterMemory(&node) && node.ImageFolder == folder;
            }),
            2362);
    EXPECT_EQ(paths, (std::vector<std::string>{bench.Image("Data002"), bench.Image("Data001")}));
}

TEST_F(LibraryActions, AFailingWindowOpenerLeavesThePointerNormalAndNothingPending) {
    // The return type is written out because the body just throws and gives none. The wait cursor
    // is set before the throw, so the caller has to put the pointer back.
    auto failing = [this](MainWindowSlots&) -> std::unique_ptr<EditorScreen> {
        bench.main->setCursor(Qt::WaitCursor);
        throw std::runtime_error("window failed");
    };
    Screens().formatEditor = failing;
    Screens().objectViewer = failing;
    struct Case {
        const char* caption;
        int action;
        bool told; // the user is told (the viewer's own opener keeps its failure to itself)
    } cases[] = {{"LABEL.FRM", 2306, true}, {"ARIAL.TTF", 2313, false}, {"LOGO.VAR", 2325, false}};
    for (const auto& [caption, action, told] : cases) {
        SCOPED_TRACE(action);
        bench.ui().remarks.clear();
        Run(Captioned(caption), action);
        // Where the user is not told, the number of remarks is left open; the pointer, the pending
        // failure and the tree are checked in all three cases.
        if (told) {
            EXPECT_EQ(bench.ui().remarks.size(), 1u);
        }
        EXPECT_EQ(bench.main->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
        EXPECT_FALSE(ErrorMng::IsFailurePending());
        EXPECT_NE(Captioned(caption), nullptr) << "the tree is as it was";
    }
}

} // namespace

namespace {

TEST_F(LibraryActions, EnterRunsTheDefaultEntryOnlyWhereTheMenuWouldOfferIt) {
    int dialogs = 0;
    FormDownloadTo::SetModalRunner([&](FormDownloadTo& dialog) {
        ++dialogs;
        dialog.cmdOK_Click();
    });
    window->show();
    struct Case {
        const char* caption;
        std::set<std::string> refused;
        bool runs;
    } cases[] = {
        {"LABEL.FRM", {}, true},
        {"LABEL.FRM", {"DataFormats"}, false},
        {"LABEL.FRM", {"DataFormatsEdit", "DataFormatsPreview", "DataFormatsProperties"}, false},
        {"Backup", {}, false},
        {"Archive", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        bench.GrantAllBut(c.refused);
        log.clear();
        bench.ui().remarks.clear();
        window->Tree.Select(Captioned(c.caption));
        QTest::keyClick(window->TreeView, Qt::Key_Return);
        EXPECT_EQ(!log.empty(), c.runs);
        if (c.runs) {
            EXPECT_EQ(log.front(), "Initialize_EditFormat LABEL.FRM|formats/LABEL.FRM|0|format");
        }
        // An entry that is not offered is passed over without a message.
        EXPECT_TRUE(bench.ui().remarks.empty());
    }
    // Enter on an image must not start a download either, so no dialog has opened and no printer
    // was contacted over TCP/IP.
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(bench.tcp.Connections(), 0);
}

} // namespace
