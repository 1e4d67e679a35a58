// Graphic and firmware objects against a fake printer over both lines: what reaches the
// printer, byte for byte, and the deletes, waits and boxes around it.
#include "app/core/TimeModule.h"
#include "app/link/LinkTestSupport.h"
#include "app/objects/ClassFirmware.h"
#include "app/objects/ClassGraphic.h"
#include "app/objects/TreeModel.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace linktest;

namespace {

using Action = ScriptedUi::RemarkAnswer::Action;
const std::string ESC = "\x1b";

// A graphic file as the printer uploads it: ESC "0GV", the name in 10 characters, 9 characters
// of geometry, the size field (`sizeField`, placed to end at character 29), LF, ESC, the data,
// "OK" LF and the writer's CR LF.
std::string graphicFile(const std::string& name, const std::string& sizeField, const std::string& data) {
    // ESC 0GV takes 4 characters, the padded name 10 and the geometry 9, which makes 23. The 6
    // characters of the size field bring it to 29.
    std::string header = ESC + "0GV" + (name + "          ").substr(0, 10) + "012340567";
    // sizeField may have at most 6 characters, since the subtraction is unsigned. "00100" gets one
    // blank in front, "120000" none.
    header += std::string(6 - sizeField.size(), ' ') + sizeField;
    return header + "\n" + ESC + data + "OK\n\r\n";
}

// The step 7 is odd, so the values run through all 256 bytes before they repeat. Even the first
// 100 contain bytes that a text conversion would spoil: index 1 gives LF, index 38 gives CR and
// index 40 gives ESC.
std::string bytesOf(std::size_t count) {
    std::string data;
    for (std::size_t i = 0; i < count; ++i)
        data += static_cast<char>((i * 7 + 3) % 256);
    return data;
}

// Runs graphic and firmware sends over each line type and records every wait they ask for. waits
// and waitAtByte grow together, so the same index in both tells how long a wait was and how many
// bytes the printer had by then.
class ObjectsOverBothLines : public ::testing::TestWithParam<FakePrinter::Line> {
  protected:
    ObjectsOverBothLines() {
        TimeModule::SetWaitRecorder([this](double seconds) {
            waits.push_back(seconds);
            // What the printer holds when the wait starts (a command sent before it has time to
            // arrive; the file cannot have started yet).
            fx.printer.WaitForReceived(Command("CIPROG").size(), 300ms);
            waitAtByte.push_back(fx.printer.ReceivedCount());
        });
    }
    // The recorder captures this object. The destructor body runs before the members are
    // destroyed, so the recorder is removed while they still exist.
    ~ObjectsOverBothLines() override { TimeModule::SetWaitRecorder({}); }
    std::string programFile(const std::string& name, const std::string& bytes) {
        const std::string path = Software::GetAppPath() + name;
        testsupport::writeFile(path, bytes);
        return path;
    }
    void answer(Action action) { fx.ui().remarkAnswers.push_back({action, ""}); }

    LinkFixture fx{GetParam()};
    std::vector<double> waits;
    std::vector<std::size_t> waitAtByte;
};

TEST_P(ObjectsOverBothLines, GraphicWithAFiveDigitSizeSendsItsHeaderAndData) {
    const std::string data = bytesOf(100);
    const std::string file = programFile("LOGO.VAR", graphicFile("LOGO", "00100", data));
    ClassGraphic graphic;
    graphic.Initialize_All_Graphic("LOGO.VAR", file);
    EXPECT_TRUE(graphic.SendTheGraphic(-1, nullptr, nullptr, &fx.link, &fx.general));
    const std::string bytes = testsupport::readFile(file);
    // The header of 29 characters, LF and ESC make 31 bytes. Without the leading ESC 0 that is 29,
    // and with 100 bytes of data 129. The sender puts its own ESC 0 in front, so 131 bytes go out.
    const std::string expected = ESC + "0" + bytes.substr(2, 129);
    ASSERT_TRUE(fx.printer.WaitForReceived(expected.size(), 2000ms));
    EXPECT_EQ(fx.printer.Received(), expected);
    EXPECT_EQ(expected.substr(expected.size() - 100), data) << "no OK of the upload goes out";
}

TEST_P(ObjectsOverBothLines, GraphicOfSixDigitSizeGoesWhole) {
    // Six digits fill the size field completely, with no blank before them, and the value does not
    // fit into 16 bits.
    const std::string data = bytesOf(120000);
    const std::string file = programFile("BIG.VAR", graphicFile("BIG", "120000", data));
    ClassGraphic graphic;
    graphic.Initialize_All_Graphic("BIG", file);
    EXPECT_TRUE(graphic.SendTheGraphic(-1, nullptr, nullptr, &fx.link, &fx.general));
    // ESC 0 is 2 bytes, and the rest of the header with LF and ESC is 29, so the data starts at
    // offset 31.
    const std::size_t total = 2 + 29 + data.size();
    ASSERT_TRUE(fx.printer.WaitForReceived(total, 5000ms));
    // The count is compared first, so a lost or added byte shows up as a number before the long
    // comparison below.
    EXPECT_EQ(fx.printer.ReceivedCount(), total);
    EXPECT_EQ(fx.printer.Received().substr(31), data);
}

TEST_P(ObjectsOverBothLines, AutomaticFirmwareSendPutsThePrinterIntoLoadModeFirst) {
    // Two Intel HEX records, a data record and the end record. The test only needs them to arrive
    // unchanged, with their CR LF.
    const std::string image = ":100000000C9434000C9446000C9446000C94460070\r\n:00000001FF\r\n";
    programFile("02050512.HEX", image);
    ClassFirmware firmware;
    firmware.Initialize_All_Firmware("02050512.HEX", Software::GetAppPath());
    answer(Action::Yes);
    // The -1 chooses the automatic way, in which the program itself sends CIPROG before the file.
    EXPECT_TRUE(firmware.SendAFirmware(-1, nullptr, nullptr, &fx.link, &fx.general));
    const std::string expected = Command("CIPROG") + image;
    ASSERT_TRUE(fx.printer.WaitForReceived(expected.size(), 2000ms));
    EXPECT_EQ(fx.printer.Received(), expected);
    ASSERT_EQ(waits, std::vector<double>{3.0});
    // If the wait came before the command, the count here would be 0. If it came after the file,
    // the count would be larger than the command.
    EXPECT_EQ(waitAtByte, std::vector<std::size_t>{Command("CIPROG").size()}) << "the wait comes between the two";
    EXPECT_EQ(fx.ui().remarks.at(0).line1, AllTexts::GetText(2464));
}

TEST_P(ObjectsOverBothLines, ManualFirmwareSendSendsNoCommand) {
    const std::string image = ":00000001FF\r\n";
    programFile("D2051.HEX", image);
    ClassFirmware firmware;
    firmware.Initialize_All_Firmware("D2051.HEX", Software::GetAppPath());
    answer(Action::Yes);
    // With 0 the operator prepares the printer by hand, so the box shows instructions and no
    // command is sent. The wait of 3 seconds takes place all the same.
    EXPECT_TRUE(firmware.SendAFirmware(0, nullptr, nullptr, &fx.link, &fx.general));
    ASSERT_TRUE(fx.printer.WaitForReceived(image.size(), 2000ms));
    EXPECT_EQ(fx.printer.Received(), image);
    EXPECT_EQ(waits, std::vector<double>{3.0});
    // The recorder found nothing received when the wait began, which shows that no CIPROG went out
    // ahead of it.
    EXPECT_EQ(waitAtByte, std::vector<std::size_t>{0});
    const RemarkRequest& box = fx.ui().remarks.at(0);
    EXPECT_EQ(box.line1, AllTexts::GetText(2326));
    // Each of the three instruction lines ends with CR LF, the last one included.
    EXPECT_EQ(box.line2, AllTexts::GetText(2603) + "\r\n" + AllTexts::GetText(2604) + "\r\n" +
                             AllTexts::GetText(2605) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Lines, ObjectsOverBothLines,
                         ::testing::Values(FakePrinter::Line::Tcp, FakePrinter::Line::Pty),
                         [](const auto& info) { return std::string(lineName(info.param)); });

// A type of its own, so that the tests below can be instantiated for TCP only while they share the
// recorder and helpers of the base class.
class ObjectsTcp : public ObjectsOverBothLines {};

TEST_P(ObjectsTcp, FirmwareDeclinedOrUnreachableIsNotSent) {
    programFile("A.HEX", "x");
    ClassFirmware firmware;
    firmware.Initialize_All_Firmware("A.HEX", Software::GetAppPath());
    answer(Action::No);
    // The declined box ends the send while the link would still work, so this false comes from the
    // answer alone.
    EXPECT_FALSE(firmware.SendAFirmware(-1, nullptr, nullptr, &fx.link, &fx.general));
    // From here the port is wrong, so the second false comes from the link in spite of the Yes.
    fx.link.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(), "127.0.0.1");
    answer(Action::Yes);
    EXPECT_FALSE(firmware.SendAFirmware(-1, nullptr, nullptr, &fx.link, &fx.general));
    EXPECT_EQ(fx.printer.ReceivedCount(), 0u);
    // Neither path reaches the wait: the link must be open before the program pauses for the
    // printer.
    EXPECT_TRUE(waits.empty());
}

TEST_P(ObjectsTcp, GraphicWithASizeThatIsNoNumberNeverOpensTheLink) {
    // The size field "  12X4" has its full 6 characters and ends at character 29 as it should, so
    // the X is the only reason for the refusal.
    const std::string file = programFile("BAD.VAR", ESC + "0GVBAD       012340567  12X4\n" + ESC + "data");
    ClassGraphic graphic;
    graphic.Initialize_All_Graphic("BAD", file);
    EXPECT_FALSE(graphic.SendTheGraphic(-1, nullptr, nullptr, &fx.link, &fx.general));
    // The size is checked before the link is opened, so a bad file does not disturb the printer.
    EXPECT_EQ(fx.printer.Connections(), 0);
    ASSERT_EQ(fx.ui().remarks.size(), 1u);
    EXPECT_NE(fx.ui().remarks[0].line2.find(AllTexts::GetText(372)), std::string::npos);
    EXPECT_FALSE(fx.ui().waitingWindows.back()->shown);

    // The first line has only 9 characters and ends long before the size field, so this case
    // covers a header that is too short. The same object is used again with a new name and path.
    const std::string shortLine = programFile("SHORT.VAR", ESC + "0GVSHORT\n");
    graphic.Initialize_All_Graphic("SHORT", shortLine);
    EXPECT_FALSE(graphic.SendTheGraphic(-1, nullptr, nullptr, &fx.link, &fx.general));
    EXPECT_EQ(fx.printer.Connections(), 0);
}

TEST_P(ObjectsTcp, GraphicDeletesCarryTheWholeNameAndConfirmItsFirstWord) {
    fx.printer.On(Command("DVLOGO 2"), Answer::Bytes("OK\n"));
    ClassGraphic graphic;
    graphic.Initialize_All_Graphic("LOGO 2", "");
    EXPECT_EQ(graphic.GraphicNameWithNoSpace, "LOGO");
    answer(Action::Yes);
    // The flags are those of the format delete: confirm, on the printer, on disk.
    EXPECT_TRUE(graphic.DeleteTheGraphic(-1, -1, 0, &fx.link, &fx.general, nullptr));
    EXPECT_EQ(fx.ui().remarks.at(0).line1, AllTexts::GetText(2462));
    // The box shows only the part before the first blank, while the command below carries "LOGO 2"
    // in full.
    EXPECT_EQ(fx.ui().remarks.at(0).line2, "LOGO");
    EXPECT_EQ(fx.printer.Received(), Command("DVLOGO 2"));
    // A graphic delete on the printer asks for one wait of a second.
    EXPECT_EQ(waits, std::vector<double>{1.0});

    // The name ends at its dot, so a name that begins with one becomes empty, and so does its
    // first word.
    graphic.Initialize_All_Graphic(".HIDDEN", "");
    EXPECT_EQ(graphic.GraphicName, "");
    EXPECT_EQ(graphic.GraphicNameWithNoSpace, "");
}

TEST_P(ObjectsTcp, GraphicDeletesOnAnUnreachablePrinterAreNoSuccess) {
    fx.link.cCommTcpIpPort.SetValues(FakePrinter::UnusedTcpPort(), "127.0.0.1");
    ClassGraphic graphic;
    graphic.Initialize_All_Graphic("LOGO", "");
    // With 0 as the first flag no box appears, so no answer has to be queued.
    EXPECT_FALSE(graphic.DeleteTheGraphic(0, -1, 0, &fx.link, &fx.general, nullptr));
    EXPECT_TRUE(waits.empty()) << "no wait when the link did not open";
    EXPECT_FALSE(graphic.DeleteAllGraphics(0, -1, 0, nullptr, &fx.link, &fx.general, nullptr));
}

TEST_P(ObjectsTcp, AllGraphicFilesOfTheTree) {
    const std::filesystem::path dir = Software::GetAppPath();
    TreeModel tree;
    // The reference is used again after more nodes have been added, so the tree must not move its
    // nodes when it grows.
    TreeNode& root = tree.Add("", "Graphics", "Graphics");
    for (const char* name : {"A.VAR", "B.VAR"}) {
        testsupport::writeFile(dir / name, "x");
        tree.Add("Graphics", name, name).Tag = (dir / name).string();
    }
    tree.Select(&root);
    answer(Action::Yes);
    EXPECT_TRUE(ClassGraphic().DeleteAllGraphics(-1, 0, -1, &tree, nullptr, nullptr, nullptr));
    EXPECT_EQ(fx.ui().remarks.at(0).line1, AllTexts::GetText(2460));
    EXPECT_FALSE(std::filesystem::exists(dir / "A.VAR"));
    EXPECT_FALSE(std::filesystem::exists(dir / "B.VAR"));
    // A selected node without children leaves nothing to delete, and this counts as success.
    TreeNode& empty = tree.Add("", "None", "None");
    tree.Select(&empty);
    EXPECT_TRUE(ClassGraphic().DeleteAllGraphics(0, 0, -1, &tree, nullptr, nullptr, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Tcp, ObjectsTcp, ::testing::Values(FakePrinter::Line::Tcp),
                         [](const auto& info) { return std::string(lineName(info.param)); });

TEST(FirmwareVersion, FromTheFileName) {
    struct Case {
        std::string name;
        int32_t n1, n2, n3;
        std::string type;
        std::string text;
    };
    const std::string both = "Datamatrix && Tcp/Ip";
    const std::vector<Case> cases = {
        {"02050512.HEX", 2, 5, 512, "", " 2. 5. 512"},
        {"A205123.HEX", 2, 5, 123, both, " 2. 5. 123 (" + both + ")"},
        {"D2051.HEX", 2, 5, 0, "Datamatrix", " 2. 5 (Datamatrix)"},
        {"I30201.HEX", 3, 2, 0, "Tcp/Ip", " 3. 2 (Tcp/Ip)"},
        {"I302011.HEX", 3, 2, 11, "Tcp/Ip", " 3. 2. 11 (Tcp/Ip)"},
        {"N2050512.HEX", 2, 5, 51, "", " 2. 5. 51"},
        {"X1234567.HEX", 12, 45, 0, "", " 12. 45"},
        {"00012345.HEX", 0, 23, 0, "", "???"},
        {"a205.HEX", 20, 0, 0, "", " 20. 0"},
        {"A2-1.HEX", 2, -1, 0, both, " 2. (" + both + ")"},
        {"", 0, 0, 0, "", "???"},
    };
    for (const Case& c : cases) {
        // The start values 9 and "old" make sure that each output is written, even for the empty
        // name.
        int32_t n1 = 9, n2 = 9, n3 = 9;
        std::string type = "old";
        ClassFirmware::TryToGetVersionNumber(c.name, n1, n2, n3, type);
        EXPECT_EQ(n1, c.n1) << c.name;
        EXPECT_EQ(n2, c.n2) << c.name;
        EXPECT_EQ(n3, c.n3) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(ClassFirmware::VersionText(c.name), c.text) << c.name;
    }
}

} // namespace
