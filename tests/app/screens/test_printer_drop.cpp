// Library nodes dropped on a printer window, against the fake printers over TCP and the
// pseudo-terminal: each kind sends its own bytes, the read-back follows only with
// "FunctionRefresh", printer images go by their Tag and their own folder, and nothing starts
// while another conversation holds a link.
#include "PrinterActionsSupport.h"

#include "app/library/FormObjects.h"
#include "app/objects/SavedObject.h"
#include "app/objects/TreeModelView.h"
#include "app/settings/ClassDirectories.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace screentest;
using Action = ScriptedUi::RemarkAnswer::Action;

// Kept as a separate string and joined with +, because in a single literal such as "\x1B0F" the
// hex escape would also swallow the digits and letters that follow it.
const std::string ESC = "\x1B";
// The order counts: tests compare the whole vector with what the printer received, so a missing,
// extra or swapped request fails.
const std::vector<std::string> kReadBack = {"Z9", "ZH", "ZX", "ZY"};

// The values run 3, 10, 17 and so on modulo 256. As 7 and 256 share no factor, 256 consecutive
// bytes hold each value once. Control bytes therefore turn up inside the data (LF at index 1, ESC
// at index 40), so a sender that treated them as the end of the object would be caught.
std::string BytesOf(std::size_t count) {
    std::string data;
    for (std::size_t i = 0; i < count; ++i)
        data += static_cast<char>((i * 7 + 3) % 256);
    return data;
}

// A graphic file as the printer uploads it: header with a five-digit size, LF, ESC, the data,
// "OK" LF and the writer's CR LF.
std::string GraphicFile(const std::string& name, const std::string& data) {
    // The name is padded with blanks and cut to ten characters, so the header has a fixed length
    // whatever the name: 1 for ESC, 3 for "0GV", 10 for the name and 9 digits make 23.
    std::string header = ESC + "0GV" + (name + "          ").substr(0, 10) + "012340567";
    // A blank and the zero-padded size bring the header to 29 characters; 100 bytes of data give "
    // 00100". The data must stay below 100000 bytes, or the padding count would drop below zero.
    header += " " + std::string(5 - std::to_string(data.size()).size(), '0') + std::to_string(data.size());
    return header + "\n" + ESC + data + "OK\n\r\n";
}

const std::string kFirmware = ":100000000C9434000C9446000C9446000C94460070\r\n:00000001FF\r\n";
// The length reappears as "00000500" in the header expected for the font, so changing one means
// changing the other.
const std::string kFontData = BytesOf(500);
const std::string kGraphicData = BytesOf(100);
// The stored file has CR LF line ends and an "OK" line. The bytes expected at the printer have
// bare LF line ends and no "OK", so the two forms differ on purpose. The customized data below
// follows the same pattern.
const std::string kFormat = ESC + "0FMAIN\r\n" + ESC + "0K\r\nOK\n\r\n";
const std::string kCustomData = ESC + "0FDATA\r\n" + ESC + "0T1,x\r\nOK\n\r\n";

class LibraryDrop : public PrinterActions {
  public:
    // Null until OpenLibrary has run; KeyOf and Drop dereference it without a check, so a test
    // must open the library first.
    std::unique_ptr<FormObjects> library;

    std::string Lib(const std::string& name) const { return (bench.Scratch() / "lib" / name).string(); }
    // Creates the folder before writing, so one call is enough for a folder that does not exist
    // yet.
    void PutFile(const std::string& folder, const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(Lib(folder));
        testsupport::writeFile(Lib(folder) + "/" + name, bytes);
    }
    // One object of every kind in the library folders.
    void FillFolders() {
        // The settings are pointed at the scratch folders here, so call this before OpenLibrary,
        // which fills the tree.
        ClassDirectories& dirs = *bench.settings().TheDirectories;
        dirs.AvailableObjFirmware = Lib("firmware");
        dirs.AvailableObjFonts = Lib("fonts");
        dirs.AvailableObjFormats = Lib("formats");
        dirs.AvailableObjGraphics = Lib("graphics");
        dirs.AvailableObjCustomizedData = Lib("custom");
        PutFile("firmware", "02050512.HEX", kFirmware);
        PutFile("fonts", "Arial.ttf", fakeprinter::FontUploadReply("Arial.ttf", 0, kFontData) + "\r\n");
        PutFile("formats", "MAIN.FRM", kFormat);
        PutFile("graphics", "LOGO.VAR", GraphicFile("LOGO", kGraphicData));
        PutFile("custom", "DATA.CTM", kCustomData);
    }
    // Saves printer 1 into the store under the title.
    void SaveImage(const std::string& title) {
        // Printer 1 is the TCP one, so the image comes from that line even when a test later drops
        // it on the other.
        ScriptHealthy(bench.tcp);
        bench.dialog().title = title;
        bench.Select(1);
        bench.List().MenuRightClickSymbol_Click(FormAllNetwork::MenuAction::Save);
        // The save itself leaves traffic, waits and messages behind. They are cleared so that a
        // test's exact comparisons see only what the drop causes.
        bench.tcp.ForgetReceived();
        bench.waits.clear();
        bench.TakeMessages();
    }
    // The fill is checked with EXPECT because this function returns a value; gtest's ASSERT macros
    // return without one and only compile in void functions.
    FormObjects& OpenLibrary() {
        SavedObject::SetTreeKeyPrefix("");
        library = std::make_unique<FormObjects>(bench.settings(), nullptr);
        library->Initialize();
        EXPECT_TRUE(library->FillTreeObjects());
        return *library;
    }
    // The key of the first node with that caption (and, for an image, that Tag).
    std::string KeyOf(const std::string& caption) const {
        std::string found;
        // A std::function, because the lambda has to call itself by name to go down the tree.
        std::function<void(const TreeNode&)> walk = [&](const TreeNode& node) {
            // Once a key is found later matches are ignored, so of two nodes with one caption the
            // first in depth-first order wins. Tests with equal captions must collect the nodes
            // themselves.
            if (found.empty() && node.Caption() == caption) found = node.Key();
            for (const auto& child : node.Children())
                walk(*child);
        };
        for (const auto& top : library->Tree.TopLevel())
            walk(*top);
        // The failure is recorded but does not stop the test: the empty key is returned and the
        // caller goes on with it.
        EXPECT_FALSE(found.empty()) << caption;
        return found;
    }
    // Calls the drop handler directly with the library's tree and a key, without any Qt drag
    // events; those have a test of their own.
    void Drop(FormOnePrinter& window, const std::string& caption) {
        window.TreePrinterData_DragDrop(&library->Tree, KeyOf(caption));
    }
};

struct DropCase {
    const char* caption;
    std::string bytes; // what the printer receives of the object
    // The last entry is the wait that belongs to the read-back, and tests without the refresh
    // right cut it off. The list must therefore never be empty.
    std::vector<double> waits;
    // True when the drop asks a question first: the test then queues a Yes and tolerates messages.
    bool confirm = false;
};

const std::vector<DropCase>& Cases() {
    // The graphic's expected bytes are cut out of its file: after ESC and "0", the 27 remaining
    // header characters, LF and ESC make 29, then come the 100 data bytes. That is 131 bytes in
    // all, and the trailing "OK" and line ends are left out.
    static const std::vector<DropCase> cases = {
        {"02050512.HEX", fakeprinter::Command("CIPROG") + kFirmware, {3.0, 1.0}, true},
        {"Arial.ttf", ESC + "0AArial.ttf 00000500\n" + ESC + kFontData, {1.0}},
        {"MAIN.FRM", ESC + "0FMAIN\n" + ESC + "0K\n\r\n", {1.0}},
        {"LOGO.VAR",
         ESC + "0" + GraphicFile("LOGO", kGraphicData).substr(2, 29 + kGraphicData.size()),
         {1.0}},
        {"DATA.CTM", ESC + "0FDATA\n" + ESC + "0T1,x\n\r\n", {1.0}},
    };
    return cases;
}

// LibraryDrop is mixed in beside the gtest base, so the same helpers serve this parameterized
// fixture and the plain PrinterDrop further down.
class DropOnBothLines : public ::testing::TestWithParam<int16_t>, public LibraryDrop {
  protected:
    // The parameter is the printer's number: 1 is reached over TCP, 2 over the pseudo-terminal.
    int16_t printer() const { return GetParam(); }
    FakePrinter& fake() { return bench.PrinterOn(printer()); }
};

TEST_P(DropOnBothLines, EachLibraryObjectSendsItsBytesThenThePrinterIsReadAgain) {
    FillFolders();
    OpenLibrary();
    FormOnePrinter& window = Display(printer());
    for (const DropCase& c : Cases()) {
        if (c.confirm) Answer(Action::Yes);
        Drop(window, c.caption);
        // Taken once and then split: the first part must be the object's bytes, and whatever
        // follows must be exactly the read-back.
        const std::string received = fake().Received();
        EXPECT_EQ(received.substr(0, c.bytes.size()), c.bytes) << c.caption;
        // The min keeps substr from throwing when fewer bytes arrived than expected. The remainder
        // is then empty and the case fails with its caption instead of ending the test by an
        // exception.
        EXPECT_EQ(Transcript(received.substr(std::min(c.bytes.size(), received.size()))), kReadBack)
            << c.caption;
        EXPECT_EQ(bench.waits, c.waits) << c.caption;
        EXPECT_TRUE(bench.TakeMessages().empty() || c.confirm) << c.caption;
        // One window serves all the cases, so bytes, waits and remarks are reset here; otherwise
        // the next case would be compared with this one's leftovers.
        fake().ForgetReceived();
        bench.waits.clear();
        bench.ui().remarks.clear();
    }
}

TEST_P(DropOnBothLines, WithoutTheRefreshRightOnlyTheObjectGoes) {
    FillFolders();
    OpenLibrary();
    FormOnePrinter& window = Display(printer());
    // The right is taken away when the window is already open, so the drop has to respect the
    // rights as they stand at that moment.
    bench.GrantAllBut({"FunctionRefresh"});
    for (const DropCase& c : Cases()) {
        if (c.confirm) Answer(Action::Yes);
        Drop(window, c.caption);
        // With no read-back to wait for, the bytes may still be on their way when the drop
        // returns, so the test waits for the full count first.
        ASSERT_TRUE(fake().WaitForReceived(c.bytes.size(), 3000ms)) << c.caption;
        // Waiting for one byte more than the object has must time out, which shows that no request
        // trails behind it.
        EXPECT_FALSE(fake().WaitForReceived(c.bytes.size() + 1, 100ms)) << c.caption << ": nothing after it";
        EXPECT_EQ(fake().Received(), c.bytes) << c.caption;
        // Without the last entry the firmware case keeps {3.0} and the other cases expect no wait
        // at all.
        EXPECT_EQ(bench.waits, std::vector<double>(c.waits.begin(), c.waits.end() - 1)) << c.caption;
        fake().ForgetReceived();
        bench.waits.clear();
    }
}

TEST_P(DropOnBothLines, APrinterImageIsAddedFromItsOwnFolder) {
    SaveImage("x.hex"); // a title that reads like a firmware file
    OpenLibrary();
    FormOnePrinter& window = Display(printer());
    Answer(Action::Yes);
    Drop(window, "x.hex");
    ASSERT_FALSE(bench.ui().remarks.empty());
    EXPECT_EQ(bench.ui().remarks.front().line1, Text(2450)) << "the add's question, not the firmware's";
    const std::vector<std::string> requests = Requests(printer());
    // Guards the step four places back from the end below, which would be invalid on a shorter
    // list.
    ASSERT_GE(requests.size(), kReadBack.size());
    // The error check, the saved format, graphic and font, then the read-back; no CIPROG and no
    // byte of a firmware file.
    EXPECT_EQ(requests.front(), "Z9");
    EXPECT_EQ(std::vector<std::string>(requests.end() - 4, requests.end()), kReadBack);
    const std::string received = fake().Received();
    // Both the firmware command and the closing record of a firmware file must be absent, so
    // neither half of a firmware send can slip through.
    EXPECT_EQ(received.find("CIPROG"), std::string::npos);
    EXPECT_EQ(received.find(":00000001FF"), std::string::npos);
    EXPECT_NE(received.find(ESC + "0FLABEL"), std::string::npos) << "the image's format went out";
    ASSERT_FALSE(bench.waits.empty());
    EXPECT_EQ(bench.waits.back(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Lines, DropOnBothLines, ::testing::Values(int16_t{1}, int16_t{2}),
                         [](const auto& info) { return std::string(info.param == 1 ? "Tcp" : "Pty"); });

class PrinterDrop : public ::testing::Test, public LibraryDrop {};

TEST_F(PrinterDrop, AnImageWithoutRequestFilesSendsNothingSaysWhyAndStillRefreshes) {
    SaveImage("Backup");
    // Only the contents go; the image's directory stays, so the library still shows a node that
    // can be dropped.
    for (const auto& entry : std::filesystem::directory_iterator(bench.Image()))
        std::filesystem::remove(entry.path());
    OpenLibrary();
    FormOnePrinter& window = Display(2);
    Drop(window, "Backup");
    const std::vector<std::string> messages = bench.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    // The message names the missing object list.
    EXPECT_EQ(messages[0].substr(0, Text(2763).size()), Text(2763));
    EXPECT_EQ(Requests(2), kReadBack) << "only the read-back";
    // The wait before the read-back is kept even though no object was sent.
    EXPECT_EQ(bench.waits, std::vector<double>{1.0});
}

TEST_F(PrinterDrop, AMissingRightADirectoryOrNoNodeDoNothingAtAll) {
    FillFolders();
    SaveImage("Backup");
    OpenLibrary();
    FormOnePrinter& window = Display(1);
    // Counted after the window is open, so the comparison at the end shows that the refused drops
    // did not even open a connection.
    const int connections = bench.tcp.Connections();
    bench.GrantAllBut({"DataFirmwareSend", "DataPrinterMemorySend"});
    Drop(window, "02050512.HEX");
    Drop(window, "Backup");
    // An empty key, an unknown key and a missing source tree must each be ignored quietly.
    window.TreePrinterData_DragDrop(&library->Tree, "");
    window.TreePrinterData_DragDrop(&library->Tree, "no such node");
    window.TreePrinterData_DragDrop(nullptr, KeyOf("MAIN.FRM"));
    // All rights are back before the directories are dropped, so a missing right cannot be the
    // reason that nothing happens.
    bench.GrantAllBut({});
    Drop(window, SavedObject::PrinterMemoriesRootCaption());
    Drop(window, "Formats");
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    EXPECT_EQ(bench.tcp.Connections(), connections);
    EXPECT_TRUE(bench.waits.empty());
    EXPECT_TRUE(bench.ui().remarks.empty());
}

TEST_F(PrinterDrop, ADragFromTheMainWindowsLibraryCarriesTheNodesKey) {
    FillFolders();
    FormOnePrinter& window = Display(1);
    auto* mainLibrary = dynamic_cast<FormObjects*>(bench.main->ObjectLibraryWindow());
    ASSERT_NE(mainLibrary, nullptr);
    library.reset();
    std::string key;
    for (const auto& child : mainLibrary->Tree.Item("DataFormats").Children())
        if (child->Caption() == "MAIN.FRM") key = child->Key();
    ASSERT_FALSE(key.empty());
    // In a Qt item view the viewport is the widget that receives drag and drop events, so they are
    // sent there.
    QWidget* viewport = window.TreeView->viewport();
    // The drop is sent even if the enter event was refused, so a foreign type must be ignored by
    // the drop as well. The events only point to the mime data, which works because sendEvent
    // finishes before the function returns.
    auto dropWith = [&](const char* type, const std::string& data) {
        QMimeData mime;
        mime.setData(type, QByteArray::fromStdString(data));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        return enter.isAccepted();
    };
    // The same key is used for both types, so only the mime type can make the difference.
    EXPECT_FALSE(dropWith("text/plain", key)) << "only the library's nodes are taken";
    EXPECT_EQ(bench.tcp.ReceivedCount(), 0u);
    EXPECT_TRUE(dropWith(FormObjects::kDragMimeType, key));
    const std::string format = ESC + "0FMAIN\n" + ESC + "0K\n\r\n";
    EXPECT_EQ(bench.tcp.Received().substr(0, format.size()), format);
    EXPECT_EQ(bench.waits, std::vector<double>{1.0});
}

TEST_F(PrinterDrop, ADropDuringARunningReadBackIsRefusedAndThePrinterSeesNothing) {
    FillFolders();
    OpenLibrary();
    FormOnePrinter& other = Display(2);
    ScriptHealthy(bench.tcp);
    bench.tcp.ClearScript();
    // The first answer is held back for 300 ms so that the timer, due after 100 ms, fires while
    // the read-back is still waiting.
    bench.tcp.On(Command("Z9"), fakeprinter::Answer::Late(GroupReply(), 300ms));
    bench.tcp.On(Command("ZH"), fakeprinter::Answer::Bytes(kHealthyList));
    bench.tcp.On(Command("ZX"), fakeprinter::Answer::Bytes(kSystemVariables));
    bench.tcp.On(Command("ZY"), fakeprinter::Answer::Bytes(kMechanicalVariables));
    bool dropped = false;
    // The timer can only fire if the read-back processes events while it waits; the flag proves
    // that the drop really took place in that time.
    QTimer::singleShot(100, [&] {
        Drop(other, "MAIN.FRM");
        dropped = true;
    });
    EXPECT_TRUE(bench.List().SaveDisplayPrinterData(1, "Display"));
    EXPECT_TRUE(dropped);
    EXPECT_EQ(bench.TakeMessages(), (std::vector<std::string>{Text(1317) + " / " + Text(2743)}));
    EXPECT_FALSE(bench.pty.WaitForReceived(1, 200ms));
    // The refused drop must not disturb the conversation already running: printer 1 still gets its
    // four requests in order.
    EXPECT_EQ(Requests(1), kReadBack);
    EXPECT_TRUE(bench.waits.empty());
}

} // namespace

namespace {

TEST_F(PrinterDrop, TwoImagesOfOneTitleEachSendFromTheirOwnFolder) {
    SaveImage("Backup");
    SaveImage("Backup");
    OpenLibrary();
    std::vector<const TreeNode*> images;
    std::function<void(const TreeNode&)> walk = [&](const TreeNode& node) {
        // Both nodes have the same caption, so KeyOf would find only the first; the images are
        // picked by their kind instead. The pointers belong to the library's tree and hold only as
        // long as it does.
        if (SavedObject::IsNodeAPrinterMemory(&node)) images.push_back(&node);
        for (const auto& child : node.Children())
            walk(*child);
    };
    for (const auto& top : library->Tree.TopLevel())
        walk(*top);
    ASSERT_EQ(images.size(), 2u);
    ASSERT_NE(images[0]->ImageFolder, images[1]->ImageFolder);
    // The second image's folder is emptied: only it may say that nothing was found.
    for (const auto& entry : std::filesystem::directory_iterator(bench.Image(images[1]->ImageFolder)))
        std::filesystem::remove(entry.path());
    FormOnePrinter& window = Display(1);
    // The emptied image goes first, then the full one, then the emptied one again. A folder
    // remembered from the previous drop would therefore show up in either direction.
    for (int which : {1, 0, 1}) {
        SCOPED_TRACE(which);
        bench.tcp.ForgetReceived();
        bench.ui().remarks.clear();
        Answer(Action::Yes);
        window.TreePrinterData_DragDrop(&library->Tree, images[static_cast<std::size_t>(which)]->Key());
        const std::vector<std::string> messages = bench.TakeMessages();
        const bool sent = bench.tcp.Received().find(ESC + "0FLABEL") != std::string::npos;
        EXPECT_EQ(sent, which == 0);
        // The comparison works both ways: the message must appear for the emptied image and must
        // not appear for the other.
        EXPECT_EQ(!messages.empty() && messages[0].substr(0, Text(2763).size()) == Text(2763), which == 1);
        // A Yes that this drop did not use must not answer a question in the next round.
        bench.ui().remarkAnswers.clear();
        bench.waits.clear();
    }
}

} // namespace
