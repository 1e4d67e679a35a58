// Deleting formats and customised data on a fake printer and on disk, the format's properties
// from the printer, and the variable records of a format file.
#include "app/link/CollectionVariables.h"
#include "app/link/LinkTestSupport.h"
#include "app/objects/ClassFormatCommon.h"
#include "app/objects/FormProperties.h"
#include "app/objects/TreeModel.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

using namespace linktest;

namespace {

using Action = ScriptedUi::RemarkAnswer::Action;

// gtest builds a new fixture object for each test. A test queues the answers to the confirmation
// box first, calls the format object, and then compares the recorded boxes with the bytes the fake
// printer received.
class FormatDelete : public ::testing::Test {
  protected:
    // Has to be called before the delete that asks, because the box takes its answer from this
    // queue during the call.
    void answer(Action action) { fx.ui().remarkAnswers.push_back({action, ""}); }
    std::vector<RemarkRequest>& boxes() { return fx.ui().remarks; }
    LinkFixture fx{FakePrinter::Line::Tcp};
};

TEST_F(FormatDelete, OneFormatOnThePrinter) {
    // The reply is scripted for the name without .FRM, so it matches only if Initialize_All_Format
    // has cut the extension and kept the blank.
    fx.printer.On(Command("DFMY LABEL"), Answer::Bytes("OK\n"));
    ClassFormatCommon format;
    format.Initialize_All_Format("MY LABEL.FRM", "", 0);
    answer(Action::Yes);
    // Flags are 0 or -1 for true. The first asks for confirmation, the second deletes on the
    // printer and the third deletes on disk.
    EXPECT_TRUE(format.DeleteTheFormat(-1, -1, 0, nullptr, &fx.link, &fx.general));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].line1, AllTexts::GetText(2454));
    EXPECT_EQ(boxes()[0].line2, "MY") << "the confirmation shows the name before its first blank";
    EXPECT_EQ(fx.printer.Received(), Command("DFMY LABEL")) << "the command carries the whole name";
}

TEST_F(FormatDelete, CustomDataAsksWithItsOwnText) {
    ClassFormatCommon data;
    // The -1 marks the object as customised data, which selects text 2466 where a plain format
    // gets 2454.
    data.Initialize_All_Format("DATA1.CTM", "", -1);
    answer(Action::No);
    EXPECT_FALSE(data.DeleteTheFormat(-1, -1, 0, nullptr, &fx.link, &fx.general));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].line1, AllTexts::GetText(2466));
    // The question comes before the link is opened, so a No leaves no connection behind.
    EXPECT_EQ(fx.printer.Connections(), 0) << "No sends nothing";
}

TEST_F(FormatDelete, APrinterThatCannotBeReachedIsNoSuccess) {
    // The fake printer keeps listening on its own port. Only the link is pointed at a port where
    // nobody answers.
    fx.link.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(), "127.0.0.1");
    ClassFormatCommon format;
    format.Initialize_All_Format("LABEL", "", 0);
    EXPECT_FALSE(format.DeleteTheFormat(0, -1, 0, nullptr, &fx.link, &fx.general));
    EXPECT_FALSE(format.DeleteAllFormats(0, -1, 0, nullptr, nullptr, &fx.link, &fx.general));
}

TEST_F(FormatDelete, ASilentPrinterEndsTheDeleteAfterTheTimeOut) {
    ClassFormatCommon format;
    format.Initialize_All_Format("LABEL", "", 0);
    // No reply is scripted, so the printer stays mute. The result is still true, because the
    // command went out and a missing OK does not count as a failure.
    EXPECT_TRUE(format.DeleteTheFormat(0, -1, 0, nullptr, &fx.link, &fx.general));
    EXPECT_EQ(fx.printer.Received(), Command("DFLABEL"));
}

TEST_F(FormatDelete, AllFormatsOnThePrinterAndAllFilesOfTheTree) {
    // Without a name the same DF command means all formats, which is why it must be told apart
    // from DFLABEL.
    fx.printer.On(Command("DF"), Answer::Bytes("OK\n"));
    ClassFormatCommon format;
    format.Initialize_All_Format("", "", 0);
    answer(Action::Yes);
    EXPECT_TRUE(format.DeleteAllFormats(-1, -1, 0, nullptr, nullptr, &fx.link, &fx.general));
    // The last box is read rather than the first, since this test goes through two confirmations.
    EXPECT_EQ(boxes().back().line1, AllTexts::GetText(2453));
    EXPECT_EQ(fx.printer.Received(), Command("DF"));

    const std::filesystem::path dir = Software::GetAppPath();
    TreeModel tree;
    TreeNode& root = tree.Add("", "Formats", "Formats");
    for (const char* name : {"A.FRM", "B.FRM"}) {
        testsupport::writeFile(dir / name, "x");
        // The Tag holds the full path of the file, and the delete on disk finds its files through
        // it.
        tree.Add("Formats", name, name).Tag = (dir / name).string();
    }
    // C.FRM lies in the same folder but has no node, so it shows that the tree decides what is
    // deleted and not a folder listing.
    testsupport::writeFile(dir / "C.FRM", "keep");
    tree.Select(&root);
    answer(Action::Yes);
    EXPECT_TRUE(format.DeleteAllFormats(-1, 0, -1, nullptr, &tree, nullptr, nullptr));
    EXPECT_EQ(boxes().back().line1, AllTexts::GetText(2459));
    EXPECT_FALSE(std::filesystem::exists(dir / "A.FRM"));
    EXPECT_FALSE(std::filesystem::exists(dir / "B.FRM"));
    EXPECT_TRUE(std::filesystem::exists(dir / "C.FRM"));

    TreeNode& empty = tree.Add("", "Custom", "Custom");
    tree.Select(&empty);
    EXPECT_TRUE(format.DeleteAllFormats(0, 0, -1, nullptr, &tree, nullptr, nullptr))
        << "a node without children deletes nothing";
    EXPECT_TRUE(std::filesystem::exists(dir / "C.FRM"));
}

TEST_F(FormatDelete, PropertiesFromThePrinterShowTheReplyLength) {
    // The literal is split after \x1b because a hex escape would otherwise take the following 0F
    // as further digits. The reply has 8 + 2 + 3 = 13 bytes, so the size text must contain "(13 ".
    const std::string reply = "\x1b" "0FLABEL\r\nOK\n";
    // This request carries the name padded with blanks, unlike DF, and the scripted command must
    // match it with the padding.
    fx.printer.On(Command("ZFLABEL          "), Answer::Bytes(reply));
    ClassFormatCommon format;
    format.Initialize_All_Format("LABEL", "", 0);
    std::string shownName, shownSize;
    // Registered before DisplayProperties because the labels can only be read while the dialog is
    // open. The click then closes it.
    objtest::WhenShown<FormProperties> read([&](FormProperties& box) {
        shownName = AllTexts::FromDisplay(box.TextFullFileName->text());
        shownSize = AllTexts::FromDisplay(box.TextStringSize->text());
        box.CmdYES->click();
    });
    format.DisplayProperties(-1, &fx.link, &fx.general, nullptr);
    EXPECT_EQ(read.shown, 1);
    EXPECT_EQ(shownName, "LABEL");
    EXPECT_NE(shownSize.find("(" + std::to_string(reply.size()) + " "), std::string::npos) << shownSize;
}

TEST_F(FormatDelete, VariableRecordsOfTheFile) {
    const std::string path = Software::GetAppPath() + "V.FRM";
    testsupport::writeFile(path, "\x1b" "0FV\r\n\x1b" "0GEDATE 1\r\n\x1b" "0ECOUNT 2\r\n\x1b" "0GEDATE 3\r\nOK\n");
    ClassFormatCommon format;
    format.Initialize_All_Format("V", path, 0);
    CollectionVariables names;
    EXPECT_EQ(format.GetAllVariablesFromTheFormatFile(names), 3);
    ASSERT_EQ(names.Count(), 3);
    // The records are grouped by kind and not kept in file order. The file has DATE, COUNT, DATE,
    // but both GE records come before the E record. Equal names are kept twice, and Item counts
    // from 1.
    EXPECT_EQ(names.Item(1).Name, "DATE");
    EXPECT_EQ(names.Item(2).Name, "DATE");
    EXPECT_EQ(names.Item(3).Name, "COUNT");
    format.Initialize_All_Format("N", Software::GetAppPath() + "NONE.FRM", 0);
    // A file that does not exist gives a count of 0 and no exception.
    EXPECT_EQ(format.GetAllVariablesFromTheFormatFile(names), 0);
}

} // namespace
