// Raster operations on the Canvas: band placement, byte rows, clearing, decoders and bit helpers.
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/raster/GraphicDecoders.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

namespace emu = vazi::emu;
using emu::TheCanvas;

class Raster : public ::testing::Test {
  protected:
    void SetUp() override { emu::PrinterEmuStart(); }
    void TearDown() override { emu::PrinterEmuStop(); }

    // Dots set in a row, from first to last (inclusive); -1, -1 when none.
    static std::pair<int, int> rowSpan(int y) {
        int first = -1, last = -1;
        for (int x = 0; x < emu::kCanvasWidth; ++x) {
            if (!TheCanvas.Dot(x, y)) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }
    static int dotsSet() {
        int n = 0;
        for (auto w : TheCanvas.words)
            n += __builtin_popcount(w);
        return n;
    }
};

TEST_F(Raster, ABandTurnedAQuarterCoversTheSixteenDotsLeftOfX) {
    std::array<std::uint16_t, 16 * emu::kBandStride> band{};
    for (int r = 0; r < 16; ++r)
        band[static_cast<std::size_t>(r) * emu::kBandStride] = 0xFFFF;
    emu::CanvasBlit(band.data(), emu::kBandStride, 1, 1, 1, 1, 100, 200, 0);
    EXPECT_EQ(rowSpan(200), (std::pair<int, int>{84, 99}));
    EXPECT_EQ(rowSpan(215), (std::pair<int, int>{84, 99}));
    EXPECT_EQ(rowSpan(216), (std::pair<int, int>{-1, -1}));
    EXPECT_EQ(dotsSet(), 256);
}

TEST_F(Raster, OneDotFollowsEachRotationAndMagnification) {
    struct Case {
        int rotation, mag;
        int x, y; // where the band's top-left dot lands
    };
    // The band's dot (0, 0) placed at (500, 500).
    const Case cases[] = {{0, 1, 500, 500}, {1, 1, 499, 500}, {2, 1, 499, 499},
                          {3, 1, 500, 499}, {0, 2, 500, 500}, {0, 4, 500, 500}};
    for (const auto& c : cases) {
        TheCanvas.Clear();
        std::array<std::uint16_t, 16 * emu::kBandStride> band{};
        band[0] = 0x8000;
        emu::CanvasBlit(band.data(), emu::kBandStride, 1, c.mag, c.mag, c.rotation, 500, 500, 0);
        EXPECT_TRUE(TheCanvas.Dot(c.x, c.y)) << c.rotation << " " << c.mag;
        EXPECT_EQ(dotsSet(), c.mag * c.mag) << c.rotation << " " << c.mag;
    }
}

TEST_F(Raster, AnUprightBandSetsEachOfItsDotsAtItsPlaceAndClipsAtTheEdges) {
    // Five words a row of a band twice as wide; a pattern that differs in every word.
    constexpr int kColumns = 5, kStride = 10;
    std::array<std::uint16_t, 16 * kStride> band{};
    std::uint32_t seed = 12345;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < kColumns; ++c) {
            seed = seed * 1103515245u + 12345u;
            band[static_cast<std::size_t>(r * kStride + c)] = static_cast<std::uint16_t>(seed >> 9);
        }
    band[15 * kStride + kColumns - 1] |= 1; // the band reaches its last row and column
    struct Place {
        int x, y, vmag;
    };
    for (const Place p : {Place{300, 400, 1}, Place{307, 400, 1}, Place{-21, 400, 1}, Place{1230, 400, 2},
                          Place{1279, 10, 1}, Place{100, 1990, 1}, Place{-3, -5, 2}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << " x" << p.vmag);
        TheCanvas.Clear();
        emu::CanvasBlit(band.data(), kStride, kColumns, 1, p.vmag, 0, p.x, p.y, 0);
        int expected = 0;
        for (int r = 0; r < 16; ++r)
            for (int d = 0; d < 16 * kColumns; ++d) {
                if (!(band[static_cast<std::size_t>(r * kStride + d / 16)] & (0x8000u >> (d % 16)))) continue;
                for (int v = 0; v < p.vmag; ++v) {
                    const int x = p.x + d, y = p.y + r * p.vmag + v;
                    if (x < 0 || y < 0 || x >= emu::kCanvasWidth || y >= emu::kCanvasHeight) continue;
                    ASSERT_TRUE(TheCanvas.Dot(x, y)) << x << "," << y;
                    ++expected;
                }
            }
        EXPECT_EQ(dotsSet(), expected);
    }
}

TEST_F(Raster, TheTurnedPrintPlacesABandAtTheFarCorner) {
    emu::SystemVariableSetNumber("SYSDEFROT", 2);
    std::array<std::uint16_t, 16 * emu::kBandStride> band{};
    band[0] = 0x8000;
    emu::CanvasBlit(band.data(), emu::kBandStride, 1, 1, 1, 0, 0, 0, 0);
    EXPECT_TRUE(TheCanvas.Dot(1279, 1999));
    EXPECT_EQ(dotsSet(), 1);
}

TEST_F(Raster, WithoutClippingABandOffAnEdgeDrawsNothingAndNamesTheEdge) {
    emu::SystemVariableSetNumber("SYSNOOVERFLOWMSG", 0);
    std::array<std::uint16_t, 16 * emu::kBandStride> band{};
    band[0] = 0xFFFF;
    const std::pair<std::array<int, 2>, std::int32_t> cases[] = {
        {{-5, 10}, 1056}, {{1275, 10}, 1057}, {{10, -3}, 1058}, {{10, 2000}, 1059}};
    for (const auto& [at, error] : cases) {
        emu::PrinterErrorNumber = 0;
        emu::CanvasBlit(band.data(), emu::kBandStride, 1, 1, 1, 0, at[0], at[1], 0);
        EXPECT_EQ(emu::PrinterErrorNumber, error);
    }
    EXPECT_EQ(dotsSet(), 0);
}

TEST_F(Raster, DrawBytesClipsAtTheRightEdgeAndForNegativePositions) {
    const std::uint8_t bytes[] = {0xFF, 0xFF};
    emu::CanvasDrawBytes(bytes, 2, 1275, 7);
    EXPECT_EQ(rowSpan(7), (std::pair<int, int>{1275, 1279}));
    emu::CanvasDrawBytes(bytes, 2, -4, 8);
    EXPECT_EQ(rowSpan(8), (std::pair<int, int>{0, 11}));
    emu::CanvasDrawBytes(bytes, 2, 10, 2000);
    emu::CanvasDrawBytes(bytes, 2, 10, -1);
    emu::CanvasDrawBytes(bytes, 1, 3, 9);
    EXPECT_EQ(rowSpan(9), (std::pair<int, int>{3, 10}));
    EXPECT_EQ(dotsSet(), 5 + 12 + 8);
}

TEST_F(Raster, ClearRectClearsOnlyItsDots) {
    const std::vector<std::uint8_t> full(20, 0xFF);
    emu::CanvasDrawBytes(full.data(), full.size(), 0, 3);
    emu::CanvasClearRect(32, 3, 40, 4);
    for (int x = 0; x < 160; ++x)
        EXPECT_EQ(TheCanvas.Dot(x, 3), x < 32 || x >= 40) << x;
}

TEST(Decoders, RunLengthAndLzDecodeTheirCodes) {
    const std::uint8_t rle[] = {0xC3, 0x00, 0x12};
    EXPECT_EQ(emu::RleDecodeRow(rle, 2), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(emu::RleDecodeRow(rle, 3), (std::vector<std::uint8_t>{0, 0, 0, 0x12}));
    // Four literals 1, 2, 3, 4 then a copy of length 2 (n = 0) at offset 1 (m = 0): bytes 2
    // and 3 again. Bits least significant first: flag 0 + 8 bits per literal, then 1, 000,
    // 000000000.
    std::vector<bool> bits;
    auto put = [&](unsigned value, int count) {
        for (int i = 0; i < count; ++i)
            bits.push_back((value >> i) & 1);
    };
    for (unsigned b : {1u, 2u, 3u, 4u}) {
        put(0, 1);
        put(b, 8);
    }
    put(1, 1);
    put(0, 3);
    put(0, 9);
    std::vector<std::uint8_t> code((bits.size() + 7) / 8);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) code[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    EXPECT_EQ(emu::LzDecodeBlock(code.data(), code.size(), 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 3, 4}));
    // A copy never runs past the announced count, and a reference before the start stops.
    EXPECT_EQ(emu::LzDecodeBlock(code.data(), code.size(), 5), (std::vector<std::uint8_t>{1, 2, 3, 4, 3}));
    const std::uint8_t early[] = {0x01, 0x00, 0x00};
    EXPECT_TRUE(emu::LzDecodeBlock(early, 3, 10).empty());
}

TEST(BitHelpers, RotationsWideningAndReversal) {
    std::array<std::uint16_t, 16> block{};
    block[0] = 0x8000; // dot (0, 0)
    std::array<std::uint16_t, 16> out{};
    emu::RotateWordBlock16(block.data(), out.data(), 1, 1, 1);
    EXPECT_EQ(out[0], 0x0001); // clockwise: to (15, 0)
    emu::RotateWordBlock16(block.data(), out.data(), 1, 1, 3);
    EXPECT_EQ(out[15], 0x8000); // counter-clockwise: to (0, 15)
    emu::RotateWordBlock16(block.data(), out.data(), 1, 1, 2);
    EXPECT_EQ(out[15], 0x0001);
    std::array<std::uint16_t, 16 * 4> rows{};
    rows[0] = 0xC000;
    emu::WidenBits(rows.data(), 4, 4);
    EXPECT_EQ(rows[0], 0xFF00);
    EXPECT_EQ(rows[1], 0);
    EXPECT_EQ(emu::ReverseBits(0x01), 0x80);
    const std::uint8_t row[] = {0x01, 0xF0};
    std::uint8_t mirrored[2];
    emu::ReverseRow(2, row, mirrored);
    EXPECT_EQ(mirrored[0], 0x0F);
    EXPECT_EQ(mirrored[1], 0x80);
    EXPECT_EQ(emu::SwapWordBytes(0x1234), 0x3412);
    const std::uint8_t b8[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};
    std::uint8_t t8[8];
    emu::RotateByteBlock8(b8, t8, 1, 1, 1);
    EXPECT_EQ(t8[0], 0x01);
}

struct BoxCase {
    const char* what;
    emu::LineBoxRecord box;
    std::int32_t error;
    int dots;
};

class LineBox : public Raster, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(LineBox, DrawsFramesAndFilledBoxes) {
    emu::PrinterErrorNumber = 0;
    emu::LineBoxDraw(GetParam().box);
    EXPECT_EQ(emu::PrinterErrorNumber, GetParam().error);
    EXPECT_EQ(dotsSet(), GetParam().dots);
}

INSTANTIATE_TEST_SUITE_P(Raster, LineBox,
                         ::testing::Values(BoxCase{"filled", {10, 10, 30, 20, 0, 0}, 0, 600},
                                           BoxCase{"frame", {10, 10, 30, 20, 2, 3}, 0, 30 * 6 + 4 * 14},
                                           BoxCase{"halfHeightBorderFills", {10, 10, 30, 20, 2, 10}, 0, 600},
                                           BoxCase{"line", {0, 0, 1280, 1, 0, 0}, 0, 1280},
                                           BoxCase{"tallerThanABand", {5, 5, 3, 40, 0, 0}, 0, 120},
                                           BoxCase{"widthBelowBorder", {10, 10, 3, 20, 4, 0}, 1042, 0},
                                           BoxCase{"heightBelowBorder", {10, 10, 30, 2, 0, 3}, 1043, 0},
                                           BoxCase{"tooWide", {0, 0, 2561, 1, 0, 0}, 1044, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
