// U V: a graphic embedded in the selected format is replaced without sending the format
// again, and the changed object is drawn anew.
#include "EmulatorRunning.h"

#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/preview/Canvas.h"

namespace {

using namespace emutest;
namespace emu = vazi::emu;

// A raw 16-dot graphic of `rows` rows, every row the same two bytes.
std::string rawRows(int rows, char a, char b) {
    std::string out;
    for (int r = 0; r < rows; ++r)
        out += std::string("\x00\x02", 2) + a + b;
    return out;
}

std::string sizeField(std::size_t n) {
    char text[8];
    std::snprintf(text, sizeof text, "%06zu", n);
    return text;
}

class GraphicUpdate : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        const std::string old = rawRows(4, '\xF0', '\x00');
        send(command("FFMT") + command("VLOGO      001600040" + sizeField(old.size())) + "\x1b" + old +
             command("WLOGO      0100010000") + command("L000000000010000100000000") + command("K") +
             command("SFMT"));
        ASSERT_EQ(emu::RenderFormatFile("FMT", 0, 0), 0);
        ASSERT_EQ(emu::GraphicUpdateTableCount(), 1);
        ASSERT_EQ(emu::ObjectListCount(), 1);
        ASSERT_TRUE(emu::TheCanvas.Dot(100, 100));
        ASSERT_FALSE(emu::TheCanvas.Dot(108, 100));
    }
};

TEST_F(GraphicUpdate, ReplacesThePayloadInTheFormatFileAndRedrawsTheObject) {
    const std::string before = readWhole("FMT", 4);
    const std::string fresh = rawRows(6, '\x00', '\x0F');
    send(command("UVLOGO      001600060" + sizeField(fresh.size())) + "\x1b" + fresh);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    const std::string after = readWhole("FMT", 4);
    const std::string expected = "\x1b"
                                 "0FFMT\n\x1b"
                                 "0VLOGO      001600060" +
                                 sizeField(fresh.size()) + "\n\x1b" + fresh +
                                 "\x1b"
                                 "0WLOGO      0100010000\n\x1b"
                                 "0L000000000010000100000000\n\x1b"
                                 "0K\n";
    EXPECT_EQ(after, expected) << before;
    ASSERT_TRUE(emu::ObjectListEntry(0).changed);
    emu::RedrawChangedObjects();
    EXPECT_FALSE(emu::ObjectListEntry(0).changed);
    EXPECT_FALSE(emu::TheCanvas.Dot(100, 100));
    EXPECT_TRUE(emu::TheCanvas.Dot(112, 105));
    // The table follows the new size, so a second update finds the payload again.
    const std::string third = rawRows(2, '\xFF', '\xFF');
    send(command("UVLOGO      001600020" + sizeField(third.size())) + "\x1b" + third);
    EXPECT_NE(readWhole("FMT", 4).find("\x1b" + third +
                                       "\x1b"
                                       "0WLOGO"),
              std::string::npos);
}

TEST_F(GraphicUpdate, AnUnknownGraphicIsRefusedAndItsPayloadPassedOver) {
    const std::string before = readWhole("FMT", 4);
    const std::string payload = "\x1b"
                                "0FBAD\r\n" +
                                std::string(10, 'x');
    send(command("UVNONE      001600040" + sizeField(payload.size())) + "\x1b" + payload + command("FNEXT") +
         command("K"));
    EXPECT_EQ(emu::PrinterErrorNumber, 1037);
    EXPECT_EQ(readWhole("FMT", 4), before);
    EXPECT_EQ(readWhole("BAD", 4), "");
    EXPECT_EQ(readWhole("NEXT", 4), "\x1b"
                                    "0FNEXT\n\x1b"
                                    "0K\n");
}

} // namespace
