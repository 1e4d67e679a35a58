// Linear barcode fields drawn into the Canvas: where the bars go at each rotation and on a
// turned label, that every bar runs unbroken through its height, the guard bars below EAN and
// UPC symbols, the width limit, and zbarimg reading the printed symbols back.
#include "BarcodeCanvas.h"
#include "EmulatorRunning.h"

#include "vazi/emulator/fields/BarcodeField.h"
#include "vazi/emulator/fields/BarcodeLinear.h"
#include "vazi/emulator/fields/TextFields.h"
#include "vazi/emulator/fields/TextSegments.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/linear/BarcodeKit.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace emu = vazi::emu;

constexpr int kX = 400;
constexpr int kY = 600;

emu::BarcodeFieldRecord field(int type, int rotation, int height, int module, int hr = 0, int check = 0,
                              int ratio = 0) {
    emu::BarcodeFieldRecord r;
    r.type = static_cast<std::int8_t>(type);
    r.x = kX;
    r.y = kY;
    r.height = height;
    r.rotation = static_cast<std::uint8_t>(rotation);
    r.module = static_cast<std::uint8_t>(module);
    r.ratio = static_cast<std::uint8_t>(ratio);
    r.humanReadable = static_cast<std::uint8_t>(hr);
    r.checkDigit = static_cast<std::uint8_t>(check);
    return r;
}

// The width the 1-D layer gives the field's text.
int patternWidth(const emu::BarcodeFieldRecord& r, const std::string& text) {
    emu::BarcodeKit().moduleDots = r.module;
    emu::BarcodeKit().wideSelector = 3 - r.ratio;
    emu::BarcodeKit().upcENumberSystem = r.type == 15 ? 1 : 0;
    return emu::BarcodeMeasure(emu::BarcodeKitCode(r.type), text.c_str(), "", 0, 0, 1, r.checkDigit, 1);
}

// The box the bars cover at effective rotation r for a field at (x, y).
barcodecanvas::Box barsBox(int r, int x, int y, int width, int height) {
    switch (r) {
    case 0:
        return {x, y, x + width, y + height};
    case 1:
        return {x - height, y, x, y + width};
    case 2:
        return {x - width, y - height, x, y};
    default:
        return {x, y - width, x + height, y};
    }
}

// Dot c (0 = first) of the pattern, at depth d (0 = the field's edge) into a band that starts
// `from` dots beyond the field's edge, in Canvas coordinates for effective rotation r.
std::pair<int, int> patternDot(int r, int x, int y, int c, int d) {
    switch (r) {
    case 0:
        return {x + c, y + d};
    case 1:
        return {x - 1 - d, y + c};
    case 2:
        return {x - 1 - c, y - 1 - d};
    default:
        return {x + d, y - 1 - c};
    }
}

class LinearField : public emutest::RunningPrinter {
  protected:
    void SetUp() override {
        emutest::RunningPrinter::SetUp();
        emu::TheCanvas.Clear();
        emu::PrinterErrorNumber = 0;
    }
    std::string picture() const { return (dir.path() / "bars.pbm").string(); }
    testsupport::TempDir dir;
};

class BarPlacement : public LinearField, public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

// Each bar is one unbroken line through the whole height: along every pattern dot the printed
// dots are all set or all clear, and nothing is printed outside the bars' box.
TEST_P(BarPlacement, BarsFillTheirBoxAndRunUnbrokenThroughTheHeight) {
    const auto [rotation, height, turned] = GetParam();
    if (turned) emu::SystemVariableSetNumber("SYSDEFROT", 2);
    const std::string text = "ABC-123";
    emu::BarcodeFieldRecord r = field(5, rotation, height, 2);
    const int W = patternWidth(r, text);
    ASSERT_GT(W, 0);
    emu::BarcodeFieldDraw(text, r);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    const int er = (rotation + (turned ? 2 : 0)) % 4;
    const int X = turned ? emu::kCanvasWidth - kX : kX;
    const int Y = turned ? emu::kCanvasHeight - kY : kY;
    const barcodecanvas::Box expected = barsBox(er, X, Y, W, height);
    const barcodecanvas::Box got = barcodecanvas::printedBox();
    EXPECT_EQ(std::tie(got.x0, got.y0, got.x1, got.y1),
              std::tie(expected.x0, expected.y0, expected.x1, expected.y1));
    int bars = 0;
    for (int c = 0; c < W; ++c) {
        const auto [x0, y0] = patternDot(er, X, Y, c, 0);
        const bool bar = emu::TheCanvas.Dot(x0, y0);
        bars += bar && (c == 0 || !emu::TheCanvas.Dot(patternDot(er, X, Y, c - 1, 0).first,
                                                      patternDot(er, X, Y, c - 1, 0).second));
        for (int d = 1; d < height; ++d) {
            const auto [x, y] = patternDot(er, X, Y, c, d);
            ASSERT_EQ(emu::TheCanvas.Dot(x, y), bar) << "pattern dot " << c << " depth " << d;
        }
    }
    // Code 39: five bars a character, start and stop included.
    EXPECT_EQ(bars, 5 * static_cast<int>(text.size() + 2));
}

INSTANTIATE_TEST_SUITE_P(RotationsHeightsTurns, BarPlacement,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(10, 16, 40),
                                            ::testing::Bool()));

class Decoded : public LinearField, public ::testing::WithParamInterface<std::tuple<int, bool, int>> {};

TEST_P(Decoded, ZbarimgReadsEveryRotation) {
    if (!matrixoracle::have("zbarimg")) GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    const auto [rotation, turned, hr] = GetParam();
    if (turned) emu::SystemVariableSetNumber("SYSDEFROT", 2);
    struct Case {
        int type;
        int check;
        std::string text;
        std::string read;
    };
    const std::vector<Case> cases{
        {1, 1, "590123412345", "5901234123457"},
        {0, 1, "1234567", "12345670"},
        // zbarimg reads UPC-A as the EAN-13 it is part of.
        {3, 1, "03600029145", "0036000291452"},
        {5, 0, "ABC123", "ABC123"},
        {6, 0, "Lot 17/b", "Lot 17/b"},
    };
    for (const Case& c : cases) {
        emu::TheCanvas.Clear();
        emu::PrinterErrorNumber = 0;
        emu::BarcodeFieldRecord r = field(c.type, rotation, 60, 2, hr, c.check);
        emu::BarcodeFieldDraw(c.text, r);
        EXPECT_EQ(emu::PrinterErrorNumber, 0) << c.text;
        barcodecanvas::writePrinted(picture());
        EXPECT_EQ(barcodecanvas::zbarAll(picture()), c.read) << "type " << c.type;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRotation, Decoded,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Bool(),
                                            ::testing::Values(0, 1)));

// The printed dots of the Canvas.
std::vector<std::pair<int, int>> printedDots() {
    std::vector<std::pair<int, int>> dots;
    const barcodecanvas::Box b = barcodecanvas::printedBox();
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            if (emu::TheCanvas.Dot(x, y)) dots.emplace_back(x, y);
    return dots;
}

constexpr int kCentreX = 640;
constexpr int kCentreY = 1000;

// A dot of the unturned field at rotation 0 where it lands at rotation r (around the field's
// position) and, on a turned label, after the half turn of the whole label.
std::pair<int, int> turnedDot(std::pair<int, int> dot, int r, bool label) {
    const int dx = dot.first - kCentreX;
    const int dy = dot.second - kCentreY;
    std::pair<int, int> p;
    switch (r) {
    case 0:
        p = dot;
        break;
    case 1:
        p = {kCentreX - 1 - dy, kCentreY + dx};
        break;
    case 2:
        p = {kCentreX - 1 - dx, kCentreY - 1 - dy};
        break;
    default:
        p = {kCentreX + dy, kCentreY - 1 - dx};
        break;
    }
    if (label) p = {emu::kCanvasWidth - 1 - p.first, emu::kCanvasHeight - 1 - p.second};
    return p;
}

std::string sampleText(int type) {
    switch (type) {
    case 0:
        return "1234567";
    case 1:
        return "590123412345";
    case 2:
        return "0012345678";
    case 3:
        return "03600029145";
    case 5:
        return "ABC123";
    default:
        return "123456";
    }
}

class Turns : public LinearField, public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

// Bars, guards and the human-readable line turn as one picture: every other rotation, and the
// turned label, print exactly the dots of rotation 0 turned.
TEST_P(Turns, EveryRotationIsTheUnturnedFieldTurned) {
    const auto [type, rotation, label] = GetParam();
    const std::string text = sampleText(type);
    emu::BarcodeFieldRecord r = field(type, 0, 50, 3, 1, 1);
    r.x = kCentreX;
    r.y = kCentreY;
    emu::BarcodeFieldDraw(text, r);
    ASSERT_EQ(emu::PrinterErrorNumber, 0);
    std::vector<std::pair<int, int>> expected;
    for (const auto& dot : printedDots())
        expected.push_back(turnedDot(dot, rotation, label));
    std::sort(expected.begin(), expected.end(),
              [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    emu::TheCanvas.Clear();
    if (label) emu::SystemVariableSetNumber("SYSDEFROT", 2);
    r.rotation = static_cast<std::uint8_t>(rotation);
    emu::BarcodeFieldDraw(text, r);
    ASSERT_EQ(emu::PrinterErrorNumber, 0);
    const std::vector<std::pair<int, int>> got = printedDots();
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

INSTANTIATE_TEST_SUITE_P(TypesRotationsLabels, Turns,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3, 4, 5, 15),
                                            ::testing::Values(0, 1, 2, 3), ::testing::Bool()));

// Below the guard bars only the digits are printed: each piece stands at its place.
TEST_F(LinearField, EachHumanReadablePieceStandsAtItsPlace) {
    struct Case {
        int type;
        bool fourth, third;
    };
    for (const Case& c : std::vector<Case>{
             {0, true, true}, {1, true, true}, {3, true, true}, {4, false, false}, {15, true, true}}) {
        emu::TheCanvas.Clear();
        emu::PrinterErrorNumber = 0;
        const std::string text = sampleText(c.type);
        emu::BarcodeFieldRecord r = field(c.type, 0, 50, 3, 1, 1);
        emu::BarcodeFieldDraw(text, r);
        ASSERT_EQ(emu::PrinterErrorNumber, 0) << c.type;
        const int W = patternWidth(r, text);
        emu::HrGeometry g;
        g.type = c.type;
        g.x = kX;
        g.y = kY;
        g.height = 50;
        g.module = 3;
        g.kitModule = 3;
        g.width = W;
        g.guardsDrawn = true;
        const emu::HrPoints p = emu::HrTextPlace(g);
        const int top = kY + 50 + 15; // below the guard bars
        const int bottom = p[0].y;
        ASSERT_GT(bottom, top);
        EXPECT_FALSE(barcodecanvas::anyDot(0, top, p[4].x - 1, bottom)) << c.type;
        EXPECT_EQ(barcodecanvas::anyDot(p[4].x, top, kX, bottom), c.fourth) << c.type;
        EXPECT_TRUE(barcodecanvas::anyDot(p[0].x, top, p[1].present ? p[1].x : p[3].x, bottom)) << c.type;
        if (p[2].present) {
            EXPECT_TRUE(barcodecanvas::anyDot(p[2].x, top, p[3].x, bottom)) << c.type;
        }
        EXPECT_EQ(barcodecanvas::anyDot(kX + W, top, emu::kCanvasWidth, bottom), c.third) << c.type;
        // Nothing below the baseline but the descent of the digits.
        EXPECT_FALSE(barcodecanvas::anyDot(0, bottom + 3, emu::kCanvasWidth, emu::kCanvasHeight)) << c.type;
    }
}

// The height of the digits of a Code 39 field without bars (height 0): only its line prints.
int digitHeight(int module) {
    emu::TheCanvas.Clear();
    emu::BarcodeFieldRecord r = field(5, 0, 0, module, 1);
    emu::BarcodeFieldDraw("12345", r);
    const barcodecanvas::Box b = barcodecanvas::printedBox();
    return b.y1 - b.y0;
}

TEST_F(LinearField, TheFormatsTextSizeHoldsWhateverTheModule) {
    const int small = digitHeight(2);
    const int large = digitHeight(4);
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small);
    emu::SystemVariableSetNumber("SYSBARMT", 20);
    EXPECT_EQ(digitHeight(2), digitHeight(4));
    EXPECT_GT(digitHeight(2), large);
    // The size by module is still published.
    digitHeight(4);
    EXPECT_EQ(emu::SystemVariableGet("SYSRBARMT"), 12);
}

class Guards : public LinearField, public ::testing::WithParamInterface<std::tuple<int, int>> {};

// With the human-readable line on, the guard bars run on below the bars by 5 modules; the
// barcode font is not needed for that (without it the field ends after the guards, 1075).
TEST_P(Guards, GuardBarsRunOnBelowTheBars) {
    const auto [rotation, height] = GetParam();
    struct Case {
        int type;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{1, "590123412345"}, {0, "1234567"}, {3, "03600029145"}}) {
        emu::TheCanvas.Clear();
        emu::PrinterErrorNumber = 0;
        emu::BarcodeFieldRecord r = field(c.type, rotation, height, 2, 1, 1);
        const int W = patternWidth(r, c.text);
        ASSERT_GT(W, 0);
        emu::BarcodeFieldDraw(c.text, r);
        // Without the barcode font nothing but the bars and guards is printed; with it, the
        // digits stand between the guards, so only the guard columns are looked at.
        const bool textless = emu::PrinterErrorNumber == 1075;
        const int p = 2 * 20 / 4;
        std::vector<std::uint16_t> guardRow(static_cast<std::size_t>((W + 15) / 16), 0xFFFF);
        emu::GuardRowBuild(guardRow.data(), W, 2, emu::BarcodeGuards(c.type));
        for (int col = 0; col < W; ++col) {
            const auto [bx, by] = patternDot(rotation, kX, kY, col, 0);
            const bool bar = emu::TheCanvas.Dot(bx, by);
            const bool kept = guardRow[static_cast<std::size_t>(col / 16)] & (0x8000u >> (col % 16));
            for (int d = height; d < height + p && (kept || textless); ++d) {
                const auto [x, y] = patternDot(rotation, kX, kY, col, d);
                ASSERT_EQ(emu::TheCanvas.Dot(x, y), bar && kept)
                    << "type " << c.type << " dot " << col << " depth " << d;
            }
            if (!kept && !textless) continue;
            const auto [x, y] = patternDot(rotation, kX, kY, col, height + p);
            ASSERT_FALSE(emu::TheCanvas.Dot(x, y)) << "type " << c.type << " dot " << col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RotationsHeights, Guards,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(8, 40)));

TEST_F(LinearField, NoGuardsWhenTheDigitsDoNotMakeTheSymbolsLength) {
    // EAN-13 from twelve digits without the check-digit byte: the line has twelve characters,
    // so it is not split and no guard bar runs on below the bars.
    emu::BarcodeFieldRecord r = field(1, 0, 30, 2, 1, 0);
    const int W = patternWidth(r, "590123412345");
    ASSERT_GT(W, 0);
    emu::BarcodeFieldDraw("590123412345", r);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    // The left guard's place (the centred line starts further right).
    EXPECT_FALSE(barcodecanvas::anyDot(kX, kY + 30, kX + 6, kY + 30 + 10));
    r.checkDigit = 1;
    emu::BarcodeFieldDraw("590123412345", r);
    EXPECT_TRUE(barcodecanvas::anyDot(kX, kY + 30, kX + 6, kY + 30 + 10));
}

// Patterns wider than the 2,560 dots of a row raise 1128 and draw nothing; 2,560 still draw.
TEST_F(LinearField, PatternsWiderThanTheRowRaise1128AndDrawNothing) {
    // Code 39 "A..." at each module and ratio: find the widths on both sides of the limit.
    int below = -1, above = -1;
    emu::BarcodeFieldRecord atLimit, overLimit;
    std::string belowText, aboveText;
    for (int ratio = 0; ratio <= 2; ++ratio)
        for (int module = 1; module <= 9; ++module)
            for (int n = 1; n <= 50; ++n) {
                const std::string text(static_cast<std::size_t>(n), 'A');
                emu::BarcodeFieldRecord r = field(5, 0, 20, module, 0, 0, ratio);
                const int w = patternWidth(r, text);
                if (w <= 2560 && w > below) {
                    below = w;
                    atLimit = r;
                    belowText = text;
                }
                if (w > 2560 && (above < 0 || w < above)) {
                    above = w;
                    overLimit = r;
                    aboveText = text;
                }
            }
    ASSERT_GT(below, 2400);
    ASSERT_GT(above, 2560);
    overLimit.x = atLimit.x = 0;
    emu::BarcodeFieldDraw(aboveText, overLimit);
    EXPECT_EQ(emu::PrinterErrorNumber, 1128) << above;
    EXPECT_TRUE(barcodecanvas::printedBox().empty());
    emu::PrinterErrorNumber = 0;
    emu::SystemVariableSetNumber("SYSNOOVERFLOWMSG", 1);
    emu::BarcodeFieldDraw(belowText, atLimit);
    EXPECT_EQ(emu::PrinterErrorNumber, 0) << below;
    EXPECT_FALSE(barcodecanvas::printedBox().empty());
}

TEST_F(LinearField, TextsTheLayerRefusesRaise1054) {
    for (const auto& [type, text] : std::vector<std::pair<int, std::string>>{
             {1, "59012341234X"}, {5, std::string(51, 'A')}, {7, "12AB"}, {16, "123456"}}) {
        emu::PrinterErrorNumber = 0;
        emu::BarcodeFieldRecord r = field(type, 0, 20, 2);
        emu::BarcodeFieldDraw(text, r);
        EXPECT_EQ(emu::PrinterErrorNumber, 1054) << type << " " << text;
    }
    EXPECT_TRUE(barcodecanvas::printedBox().empty());
}

// A doubled print halves the field's y; at rotations 0 and 2 the bars' height, at 1 and 3 the
// module (so the pattern's length).
TEST_F(LinearField, DoubledPrintHalvesHeightOrModule) {
    emu::SystemVariableSetNumber("SYSCODOUBLE", 1);
    const std::string text = "ABC";
    emu::BarcodeFieldRecord r = field(5, 0, 40, 4);
    const int W4 = patternWidth(r, text);
    r.module = 2;
    const int W2 = patternWidth(r, text);
    r.module = 4;
    struct Case {
        int rotation;
        barcodecanvas::Box box;
    };
    for (const Case& c : std::vector<Case>{{0, {kX, kY / 2, kX + W4, kY / 2 + 20}},
                                           {1, {kX - 40, kY / 2, kX, kY / 2 + W2}},
                                           {2, {kX - W4, kY / 2 - 20, kX, kY / 2}},
                                           {3, {kX, kY / 2 - W2, kX + 40, kY / 2}}}) {
        emu::TheCanvas.Clear();
        r.rotation = static_cast<std::uint8_t>(c.rotation);
        emu::BarcodeFieldDraw(text, r);
        const barcodecanvas::Box got = barcodecanvas::printedBox();
        EXPECT_EQ(std::tie(got.x0, got.y0, got.x1, got.y1), std::tie(c.box.x0, c.box.y0, c.box.x1, c.box.y1))
            << c.rotation;
    }
}

// The field update draws a barcode again when a variable in its text changed: its old box is
// cleared and the new text printed.
TEST_F(LinearField, ChangedVariableRedrawsTheField) {
    if (!matrixoracle::have("zbarimg")) GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    using namespace std::string_literals;
    emutest::send(emutest::command("FREDRAW") + emutest::command("ELOT 0L-17") +
                  emutest::command("B05"
                                   "0100"
                                   "0200"
                                   "0040"
                                   "0"
                                   "2"
                                   "0"
                                   "0"
                                   "0"
                                   "0"
                                   "LOT \0LOT\0"s) +
                  emutest::command("K"));
    ASSERT_EQ(emu::RenderFormatFile(emu::PadName("REDRAW"), 0, 0), 0);
    barcodecanvas::writePrinted(picture());
    EXPECT_EQ(barcodecanvas::zbarAll(picture()), "LOT L-17");
    emu::VarRecord* lot = emu::VariableFind("LOT", 0);
    ASSERT_NE(lot, nullptr);
    lot->text = "M-2";
    lot->flags |= 1;
    emu::TextSegmentsRefresh(false);
    emu::BarcodeRedraw(0);
    barcodecanvas::writePrinted(picture());
    EXPECT_EQ(barcodecanvas::zbarAll(picture()), "LOT M-2");
    const emu::BarcodeFieldRecord& r = emu::BarcodeFieldAt(0);
    for (const emu::TextSegment* s = r.firstSegment; s; s = s->next)
        EXPECT_EQ(s->changed, 0);
}

// The field box kept in the first segment (for a redraw): the bars alone at every rotation, and
// with the human-readable line everything printed lies inside it.
TEST_F(LinearField, FieldBoxHoldsWhatIsPrinted) {
    for (int hr = 0; hr < 2; ++hr)
        for (int type : {0, 1, 3, 5, 15})
            for (int rotation = 0; rotation < 4; ++rotation) {
                emu::TheCanvas.Clear();
                emu::PrinterErrorNumber = 0;
                emu::TextSegment segment;
                // The box ends at the baseline: Code 39 without its check character "$", whose
                // stroke reaches below it.
                emu::BarcodeFieldRecord r = field(type, rotation, 50, 3, hr, type == 5 ? 0 : 1);
                r.x = kCentreX;
                r.y = kCentreY;
                r.firstSegment = r.lastSegment = &segment;
                emu::BarcodeFieldDraw(sampleText(type), r);
                ASSERT_EQ(emu::PrinterErrorNumber, 0);
                const barcodecanvas::Box p = barcodecanvas::printedBox();
                for (const emu::SegmentBox& b : segment.box) {
                    const std::string where = "type " + std::to_string(type) + " rotation " +
                                              std::to_string(rotation) + " hr " + std::to_string(hr);
                    if (hr == 0) {
                        EXPECT_EQ(std::tie(b.x0, b.y0, b.x1, b.y1), std::tie(p.x0, p.y0, p.x1, p.y1))
                            << where;
                    } else {
                        EXPECT_LE(b.x0, p.x0) << where;
                        EXPECT_LE(b.y0, p.y0) << where;
                        EXPECT_GE(b.x1, p.x1) << where;
                        EXPECT_GE(b.y1, p.y1) << where;
                    }
                }
            }
}

// The B line of a linear field: type, x, y, height, rotation, module, ratio 0, human-readable,
// check digit, reserved 0, then the text.
std::string linearLine(int type, int x, int y, int height, int rotation, int module, int hr, int check,
                       const std::string& text) {
    return oracle::line("B" + oracle::digits(type, 2) + oracle::digits(x, 4) + oracle::digits(y, 4) +
                        oracle::digits(height, 4) + std::to_string(rotation) + std::to_string(module) + "0" +
                        std::to_string(hr) + std::to_string(check) + "0" + text);
}

// A format previewed end to end: its bitmap, put on a white page, reads back at every rotation.
TEST(BarcodePreview, ZbarimgReadsThePreviewBitmapAtEveryRotation) {
    if (!matrixoracle::have("zbarimg")) GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    using namespace std::string_literals;
    testsupport::TempDir dir;
    const std::string format = (dir / "TVL.TMP").string();
    const std::string bitmap = format + ".Bmp";
    const std::string page = (dir / "page.pbm").string();
    for (int rotation = 0; rotation < 4; ++rotation) {
        testsupport::writeFile(format, oracle::line("FPAGE") + oracle::line("ELOT 012345") +
                                           linearLine(1, 600, 900, 80, rotation, 3, 1, 1, "5901234\0LOT\0"s) +
                                           linearLine(5, 500, 1500, 60, rotation, 2, 1, 0, "LOT-\0LOT\0"s) +
                                           oracle::line("K"));
        std::array<std::int16_t, 6> o{};
        emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
        ASSERT_EQ(emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 1, out), 1000) << rotation;
        oracle::fullPage(bitmap, o[2], o[4], page);
        const std::string read = barcodecanvas::zbarAll(page);
        EXPECT_NE(read.find("5901234123457"), std::string::npos) << rotation << ": " << read;
        EXPECT_NE(read.find("LOT-12345"), std::string::npos) << rotation << ": " << read;
    }
}

} // namespace
