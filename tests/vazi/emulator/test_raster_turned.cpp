// Bands placed with every turn and magnification land dot for dot where the placement rule puts
// them, clipped at the Canvas edges and the image length; and a stack of bands given already
// turned (as the glyphs of a text are kept) draws, bounds and refuses exactly what blitting
// its bands one by one does.
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/raster/RasterOps.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

namespace emu = vazi::emu;
using emu::TheCanvas;
using Dot = std::pair<int, int>;

constexpr int kColumns = 3, kStride = 5, kBands = 3;
using Band = std::array<std::uint16_t, 16 * kStride>;

// Dots in every column and row, the last row and the last column's last dot among them, and
// words past the used columns that must never show.
Band patternBand(std::uint32_t seed = 4711) {
    Band band{};
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < kStride; ++c) {
            seed = seed * 1103515245u + 12345u;
            band[static_cast<std::size_t>(r * kStride + c)] = static_cast<std::uint16_t>(seed >> 11);
        }
    band[15 * kStride + kColumns - 1] |= 1;
    return band;
}

// Where the rule puts each set dot of the band: each column's 16 x 16 block turned (dot (c, r)
// to (15 - r, c) clockwise, (15 - c, 15 - r) by a half turn, (r, 15 - c) counter-clockwise),
// widened to H dots a dot (at most 4), each row taken V times, the blocks one after the other
// from the start the turn gives; nothing left of or above the Canvas, nor at or past its right
// edge or the row limit.
std::set<Dot> placedDots(const Band& band, int hmag, int vmag, int rotation, int x, int y, bool turnedPrint,
                         int rowLimit) {
    if (turnedPrint) {
        x = emu::kCanvasWidth - x;
        y = emu::kCanvasHeight - y;
        rotation = (rotation + 2) % 4;
    }
    const bool sideways = rotation == 1 || rotation == 3;
    const int H = sideways ? vmag : hmag, V = sideways ? hmag : vmag;
    const int widen = std::clamp(H, 1, 4), repeat = std::max(V, 1);
    if (rotation == 1) x -= 16;
    if (rotation == 2) x -= 16 * hmag, y -= 16;
    if (rotation == 3) y -= 16 * hmag;
    std::set<Dot> dots;
    for (int c = 0; c < kColumns; ++c) {
        const int step = 16 * hmag * c;
        const int px = x + (rotation == 0 ? step : rotation == 2 ? -step : 0);
        const int py = y + (rotation == 1 ? step : rotation == 3 ? -step : 0);
        for (int r = 0; r < 16; ++r)
            for (int i = 0; i < 16; ++i) {
                if (!(band[static_cast<std::size_t>(r * kStride + c)] & (0x8000u >> i))) continue;
                const int bc = rotation == 0 ? i : rotation == 1 ? 15 - r : rotation == 2 ? 15 - i : r;
                const int br = rotation == 0 ? r : rotation == 1 ? i : rotation == 2 ? 15 - r : 15 - i;
                for (int k = 0; k < widen; ++k)
                    for (int v = 0; v < repeat; ++v) {
                        const int X = px + bc * widen + k, Y = py + br * repeat + v;
                        if (X >= 0 && X < emu::kCanvasWidth && Y >= 0 &&
                            Y < std::min(rowLimit, emu::kCanvasHeight))
                            dots.insert({X, Y});
                    }
            }
    }
    return dots;
}

std::set<Dot> canvasDots() {
    std::set<Dot> dots;
    for (int y = 0; y < emu::kCanvasHeight; ++y)
        for (int w = 0; w < emu::kCanvasWordsPerRow; ++w) {
            const std::uint16_t word = TheCanvas.Word(y, w);
            for (int i = 0; word && i < 16; ++i)
                if (word & (0x8000u >> i)) dots.insert({w * 16 + i, y});
        }
    return dots;
}

// What a blit leaves: the dots and the bounds it widened.
struct Drawn {
    std::vector<std::uint16_t> words;
    std::array<std::int32_t, 4> bounds{};
    std::array<std::int32_t, 4> lastRect{};
    bool operator==(const Drawn&) const = default;
};

Drawn drawn() {
    const auto& b = emu::DrawnAreaBounds;
    return {std::vector<std::uint16_t>(TheCanvas.words.begin(), TheCanvas.words.end()),
            {b.minColumn, b.maxColumn, b.minRow, b.maxRow},
            emu::LastDrawnRect};
}

// A stack of bands turned beforehand, as the glyphs of a text are kept.
class TurnedAhead final : public emu::TurnedStackSource {
  public:
    explicit TurnedAhead(const std::vector<std::uint16_t>& rows) : rows_(rows) {}
    const std::uint16_t* Turned(int rotation) override {
        image_.assign(emu::TurnedStackWords(kColumns, kBands), 0);
        emu::TurnBandStack(rows_.data(), kStride, kColumns, kBands, rotation, image_.data());
        ++asked_;
        return image_.data();
    }
    int asked_ = 0;

  private:
    const std::vector<std::uint16_t>& rows_;
    std::vector<std::uint16_t> image_;
};

class TurnedBands : public ::testing::Test {
  protected:
    void SetUp() override { emu::PrinterEmuStart(); }
    void TearDown() override { emu::PrinterEmuStop(); }
    static void fresh() {
        TheCanvas.Clear();
        emu::DrawnAreaBounds = emu::DrawnAreaBoundsValues{};
        emu::LastDrawnRect = {0, 0, 0, 0};
    }
};

TEST_F(TurnedBands, EveryTurnAndMagnificationPutsEachDotWhereTheRuleDoes) {
    const Band band = patternBand();
    struct Place {
        int x, y;
        bool turnedPrint;
        int imageLength; // SYSILEN, 0 for the whole Canvas
    };
    // Inside, astride each edge, wholly off it, at an odd dot, and cut by the image length.
    const Place places[] = {{600, 900, false, 0},  {603, 905, true, 0},    {5, 7, false, 0},
                            {-21, -9, false, 0},   {1270, 1990, false, 0}, {1275, 1995, true, 0},
                            {-200, 900, false, 0}, {600, 2100, false, 0},  {611, 990, false, 1000}};
    const std::pair<int, int> magnifications[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 1}, {1, 3}, {4, 4}};
    for (const Place& p : places)
        for (const auto& [hmag, vmag] : magnifications)
            for (int rotation = 0; rotation < 4; ++rotation) {
                SCOPED_TRACE(testing::Message()
                             << "at " << p.x << "," << p.y << (p.turnedPrint ? " turned" : "") << " length "
                             << p.imageLength << ", x" << hmag << " y" << vmag << ", rotation " << rotation);
                emu::SystemVariableSetNumber("SYSDEFROT", p.turnedPrint ? 2 : 0);
                emu::SystemVariableSetNumber("SYSILEN", p.imageLength);
                fresh();
                emu::CanvasBlit(band.data(), kStride, kColumns, hmag, vmag, rotation, p.x, p.y, 0);
                const int limit = p.imageLength ? p.imageLength : emu::kCanvasHeight;
                ASSERT_EQ(canvasDots(),
                          placedDots(band, hmag, vmag, rotation, p.x, p.y, p.turnedPrint, limit));
            }
}

TEST_F(TurnedBands, AStackTurnedAheadDrawsBoundsAndRefusesAsItsBandsOneByOne) {
    std::vector<std::uint16_t> rows;
    std::vector<Band> bands;
    for (int k = 0; k < kBands; ++k) {
        bands.push_back(patternBand(100 + k));
        rows.insert(rows.end(), bands.back().begin(), bands.back().end());
    }
    std::vector<emu::BandMeasure> measures;
    for (const Band& band : bands)
        measures.push_back(emu::MeasureBand(band.data(), kStride, kColumns));
    struct Place {
        int x, y;
        bool turnedPrint;
        bool offCanvas = false;
    };
    // Inside; with bands beyond each edge (drawn in part, or refused one by one without
    // clipping); wholly off the Canvas.
    const Place places[] = {{600, 900, false},        {603, 905, true},        {5, 7, false},
                            {20, 30, true},           {1270, 1990, false},     {-21, -9, false},
                            {-300, 900, false, true}, {600, 2200, false, true}};
    for (const bool clip : {true, false})
        for (const Place& p : places)
            for (int rotation = 0; rotation < 4; ++rotation) {
                SCOPED_TRACE(testing::Message()
                             << "at " << p.x << "," << p.y << (p.turnedPrint ? " turned" : "")
                             << (clip ? " clipped" : " refused") << ", rotation " << rotation);
                emu::SystemVariableSetNumber("SYSDEFROT", p.turnedPrint ? 2 : 0);
                emu::SystemVariableSetNumber("SYSNOOVERFLOWMSG", clip ? 1 : 0);
                const int dx = rotation == 1 ? -16 : rotation == 3 ? 16 : 0;
                const int dy = rotation == 0 ? 16 : rotation == 2 ? -16 : 0;
                fresh();
                emu::PrinterErrorNumber = 0;
                std::vector<std::uint16_t> errors;
                for (int k = 0; k < kBands; ++k) {
                    emu::CanvasBlit(bands[static_cast<std::size_t>(k)].data(), kStride, kColumns, 1, 1,
                                    rotation, p.x + dx * k, p.y + dy * k, 0);
                    errors.push_back(emu::PrinterErrorNumber);
                }
                const Drawn oneByOne = drawn();
                fresh();
                emu::PrinterErrorNumber = 0;
                TurnedAhead ahead(rows);
                emu::CanvasBlitStack(measures.data(), kBands, kColumns, rotation, p.x, p.y, 0, ahead);
                EXPECT_TRUE(drawn() == oneByOne);
                EXPECT_EQ(emu::PrinterErrorNumber, errors.back());
                // Turned at most once, when a dot can reach the Canvas.
                const bool drewDots = oneByOne.words != std::vector<std::uint16_t>(oneByOne.words.size());
                EXPECT_EQ(ahead.asked_, drewDots ? 1 : ahead.asked_);
                EXPECT_LE(ahead.asked_, p.offCanvas ? 0 : 1);
            }
}

} // namespace
