// A delete line after a format's end reaches the printer before the format is drawn: the
// preview draws the format without the graphic it deleted.
#include "ImageOracle.h"

#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include <gtest/gtest.h>

#include <array>

namespace {

namespace emu = vazi::emu;
using oracle::line;

struct Previewed {
    std::int32_t result = 0;
    std::int32_t error = 0;
    std::string bitmap;
};

Previewed preview(testsupport::TempDir& dir, const std::string& formatText) {
    const std::string format = (dir / "TVL.TMP").string();
    const std::string bitmap = (dir / "TVL.TMP.Bmp").string();
    testsupport::writeFile(format, formatText);
    std::array<std::int16_t, 6> o{};
    emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
    Previewed p;
    emu::PrinterEmuStart();
    p.result = emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 0, out);
    p.error = emu::PrinterErrorNumber;
    emu::PrinterEmuStop();
    p.bitmap = testsupport::readFile(bitmap);
    return p;
}

TEST(RepliesInAPreview, AGraphicDeletedAfterTheFormatIsNotDrawn) {
    testsupport::TempDir dir;
    oracle::Picture block{32, 8, std::vector<bool>(32 * 8, true)};
    const std::string download =
        "\x1b"
        "0G" +
        oracle::embeddedGraphic("LOGO", block, 0, oracle::payloadRaw(block)).substr(2);
    const std::string frame = oracle::lineBox(100, 100, 300, 200, 5, 7);

    const Previewed drawn = preview(dir, download + line("FPAGE") + frame +
                                             oracle::graphicObject("LOGO", 500, 500, 1, 0) + line("K"));
    ASSERT_EQ(drawn.result, 1000);
    const Previewed frameOnly = preview(dir, line("FPAGE") + frame + line("K"));
    ASSERT_EQ(frameOnly.result, 1000);
    ASSERT_NE(drawn.bitmap, frameOnly.bitmap) << "the graphic should show when it stays";

    const Previewed deleted =
        preview(dir, download + line("FPAGE") + frame + oracle::graphicObject("LOGO", 500, 500, 1, 0) +
                         line("K") + line("DVLOGO"));
    EXPECT_EQ(deleted.result, 1000);
    EXPECT_EQ(deleted.bitmap, frameOnly.bitmap);
    EXPECT_EQ(deleted.error, 1038);
}

} // namespace
