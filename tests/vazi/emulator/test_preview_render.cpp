// Formats previewed end to end through the core, checked dot for dot against pages that
// ImageMagick draws: graphics in every data form, magnification and rotation, the turned print,
// clipping at the edges, frames, lines and filled boxes.
#include "ImageOracle.h"

#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <gtest/gtest.h>

#include <array>

namespace {

namespace emu = vazi::emu;
using oracle::line;

constexpr int kW = 37;
constexpr int kH = 21;

// The preview of a format file on a full page, with the outputs.
struct Rendered {
    std::int32_t result = 0;
    std::array<std::int16_t, 6> outputs{};
};

class RenderedPage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        picturePath = new std::string((folder() / "g.pbm").string());
        picture = new oracle::Picture(oracle::magickPicture(
            *picturePath, kW, kH,
            "-draw 'rectangle 0,0 3,20' -draw 'line 0,20 36,0' -draw 'circle 24,8 24,3'"));
    }
    static void TearDownTestSuite() {
        delete picture;
        delete picturePath;
    }
    static testsupport::TempDir& folder() {
        static testsupport::TempDir dir;
        return dir;
    }

    Rendered preview(const std::string& formatText, bool turned = false) {
        const std::string format = (folder() / "TVL.TMP").string();
        testsupport::writeFile(format, formatText);
        Rendered r;
        emu::PreviewOutputs out{&r.outputs[0], &r.outputs[1], &r.outputs[2],
                                &r.outputs[3], &r.outputs[4], &r.outputs[5]};
        emu::PrinterEmuStart();
        if (turned) emu::SystemVariableSetNumber("SYSDEFROT", 2);
        r.result = emu::GetPreviewFromFormat(format.c_str(), bitmap().c_str(), 0, out);
        emu::PrinterEmuStop();
        return r;
    }
    std::string bitmap() const { return (folder() / "TVL.TMP.Bmp").string(); }
    std::string page() const { return (folder() / "page.pbm").string(); }
    std::string reference() const { return (folder() / "reference.pbm").string(); }

    // A white page with the picture scaled, turned and placed at (left, top), plus drawing.
    void referencePage(int scale, int rotate, int left, int top, const std::string& draw = "") {
        std::string picturePart;
        if (scale > 0)
            picturePart = "\\( '" + *picturePath + "' -scale " + std::to_string(scale * 100) + "% -rotate " +
                          std::to_string(rotate) + " \\) -geometry " + oracle::signedNumber(left) +
                          oracle::signedNumber(top) + " -composite ";
        oracle::run("convert -size 1280x2000 xc:white " + picturePart + "-fill black -stroke none " + draw +
                    " -threshold 50% pbm:'" + reference() + "'");
    }
    void expectSamePage(const Rendered& r) {
        ASSERT_EQ(r.result, 1000);
        oracle::fullPage(bitmap(), r.outputs[2], r.outputs[4], page());
        EXPECT_EQ(oracle::differingDots(page(), reference()), "0");
    }

    static std::string formatWith(const std::string& graphic, const std::string& object) {
        return line("FPAGE") + graphic + object + line("K");
    }

    static inline oracle::Picture* picture = nullptr;
    static inline std::string* picturePath = nullptr;
};

struct GraphicCase {
    const char* what;
    int compression;
    int magnification;
    int rotation;
    int x, y;
    bool turned;
};

class GraphicForms : public RenderedPage, public ::testing::WithParamInterface<GraphicCase> {};

std::string payloadFor(const oracle::Picture& p, int compression) {
    switch (compression) {
    case 0:
        return oracle::payloadRaw(p);
    case 1:
        return oracle::payloadRunLength(p);
    case 2:
        return oracle::payloadPlainRows(p);
    default:
        return oracle::payloadLz(p);
    }
}

TEST_P(GraphicForms, DrawEqualToTheReference) {
    const auto& c = GetParam();
    ASSERT_EQ(picture->width, kW);
    const std::string graphic =
        oracle::embeddedGraphic("LOGO", *picture, c.compression, payloadFor(*picture, c.compression));
    const Rendered r = preview(
        formatWith(graphic, oracle::graphicObject("LOGO", c.x, c.y, c.magnification, c.rotation)), c.turned);
    // Where the printer puts a graphic: raw graphics are magnified and turned as bands of 16
    // rows; the other forms are drawn row by row, unmagnified and unturned.
    const int factor = c.compression == 0 ? (c.magnification == 1 ? 2 : c.magnification == 2 ? 4 : 1) : 1;
    int left = c.x, top = c.y, rotate = 0;
    if (c.compression == 0) {
        const int rotation = c.turned ? (c.rotation + 2) % 4 : c.rotation;
        const int x = c.turned ? 1280 - c.x : c.x;
        const int y = c.turned ? 2000 - c.y : c.y;
        rotate = rotation * 90;
        switch (rotation) {
        case 0:
            left = x;
            top = y;
            break;
        case 1:
            left = x - 16 + 16 * factor - factor * kH;
            top = y;
            break;
        case 2:
            left = x - factor * kW;
            top = y - 16 + 16 * factor - factor * kH;
            break;
        default:
            left = x;
            top = y - factor * kW;
            break;
        }
    } else if (c.turned) {
        rotate = 180;
        left = 1280 - c.x - kW;
        top = 2000 - c.y - kH + 1;
    }
    referencePage(factor, rotate, left, top);
    expectSamePage(r);
}

INSTANTIATE_TEST_SUITE_P(Emulator, GraphicForms,
                         ::testing::Values(GraphicCase{"raw", 0, 0, 0, 300, 400, false},
                                           GraphicCase{"rawTimes2", 0, 1, 0, 300, 400, false},
                                           GraphicCase{"rawTimes4", 0, 2, 0, 300, 400, false},
                                           GraphicCase{"rawRotation1", 0, 0, 1, 300, 400, false},
                                           GraphicCase{"rawRotation2", 0, 0, 2, 300, 400, false},
                                           GraphicCase{"rawRotation3", 0, 0, 3, 300, 400, false},
                                           GraphicCase{"rawRotation1Times2", 0, 1, 1, 300, 400, false},
                                           GraphicCase{"rawRotation2Times2", 0, 1, 2, 300, 400, false},
                                           GraphicCase{"rawRotation3Times4", 0, 2, 3, 300, 400, false},
                                           GraphicCase{"rawTurned", 0, 0, 0, 300, 400, true},
                                           GraphicCase{"rawTurnedTimes2", 0, 1, 0, 300, 400, true},
                                           GraphicCase{"runLength", 1, 0, 0, 300, 400, false},
                                           GraphicCase{"plainRows", 2, 0, 0, 300, 400, false},
                                           GraphicCase{"plainRowsMagnificationIgnored", 2, 2, 0, 300, 400,
                                                       false},
                                           GraphicCase{"lz", 3, 0, 0, 300, 400, false},
                                           GraphicCase{"runLengthTurned", 1, 0, 0, 300, 400, true},
                                           GraphicCase{"plainRowsTurned", 2, 0, 0, 300, 400, true},
                                           GraphicCase{"lzTurned", 3, 0, 0, 300, 400, true},
                                           GraphicCase{"rawClippedLeft", 0, 0, 0, -10, 500, false},
                                           GraphicCase{"rawClippedRight", 0, 0, 0, 1270, 500, false},
                                           GraphicCase{"rawClippedTop", 0, 0, 0, 500, -5, false},
                                           GraphicCase{"rawClippedBottom", 0, 0, 0, 500, 1990, false},
                                           GraphicCase{"rowsClippedLeft", 2, 0, 0, -10, 500, false},
                                           GraphicCase{"rowsClippedRight", 2, 0, 0, 1270, 500, false},
                                           GraphicCase{"rowsClippedTop", 1, 0, 0, 500, -5, false},
                                           GraphicCase{"rowsClippedBottom", 3, 0, 0, 500, 1990, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RenderedPage, RawGraphicsRefuseMagnificationDigitsAboveTwo) {
    const std::string graphic = oracle::embeddedGraphic("LOGO", *picture, 0, oracle::payloadRaw(*picture));
    for (int digit : {3, 7}) {
        emu::PrinterErrorNumber = 0;
        EXPECT_EQ(preview(formatWith(graphic, oracle::graphicObject("LOGO", 10, 10, digit, 0))).result, 1062);
    }
    // Forms drawn row by row take no magnification at all.
    const std::string rows = oracle::embeddedGraphic("LOGO", *picture, 2, oracle::payloadPlainRows(*picture));
    const Rendered r = preview(formatWith(rows, oracle::graphicObject("LOGO", 300, 400, 7, 0)));
    referencePage(1, 0, 300, 400);
    expectSamePage(r);
}

TEST_F(RenderedPage, FramesLinesAndFilledBoxesDrawEqualToTheReference) {
    const Rendered r = preview(
        line("FBOXES") + oracle::lineBox(100, 100, 300, 200, 5, 7) + oracle::lineBox(500, 120, 400, 1, 0, 0) +
        oracle::lineBox(600, 300, 1, 250, 0, 0) + oracle::lineBox(700, 700, 45, 33, 0, 0) +
        oracle::lineBox(900, 900, 60, 40, 3, 20) + oracle::lineBox(1200, 1950, 200, 100, 0, 0) + line("K"));
    referencePage(0, 0, 0, 0,
                  "-draw 'rectangle 100,100 399,106' -draw 'rectangle 100,293 399,299' "
                  "-draw 'rectangle 100,107 104,292' -draw 'rectangle 395,107 399,292' "
                  "-draw 'rectangle 500,120 899,120' -draw 'rectangle 600,300 600,549' "
                  "-draw 'rectangle 700,700 744,732' -draw 'rectangle 900,900 959,939' "
                  "-draw 'rectangle 1200,1950 1279,1999'");
    expectSamePage(r);
}

TEST_F(RenderedPage, TwoPreviewsInARowGiveTheSameFileAfterAnotherDrawing) {
    const std::string first = formatWith("", oracle::lineBox(10, 10, 100, 50, 2, 2));
    const std::string other = formatWith("", oracle::lineBox(500, 900, 30, 30, 0, 0));
    ASSERT_EQ(preview(first).result, 1000);
    const std::string once = testsupport::readFile(bitmap());
    ASSERT_EQ(preview(other).result, 1000);
    ASSERT_EQ(preview(first).result, 1000);
    EXPECT_EQ(testsupport::readFile(bitmap()), once);
}

} // namespace
