// Data Matrix symbols: the raster form and its header, the four quarter turns, the refusals in
// their order, the kit's kept symbol, the Canvas path, and dmtxread as the outside reader.
#include "vazi/emulator/fields/DataMatrix.h"
#include "vazi/emulator/fields/MatrixKit.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include "MatrixOracle.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vazi::emu;

namespace {

struct Made {
    std::int32_t result = 0;
    std::int32_t size = 0;
    std::int32_t kitError = -1;
    MatrixRect rect;
    std::vector<std::uint8_t> bytes;
};

DataMatrixSettings settingsOf(int module, int rotation = 0) {
    DataMatrixSettings s;
    s.moduleSize = module;
    s.rotation = rotation;
    return s;
}

Made make(const std::string& text, const DataMatrixSettings& s, int flags = kMatrixBits | kMatrixEncode,
          int kind = kMatrixToBuffer, std::int32_t capacity = 200000, int x = 0, int y = 0) {
    Made m;
    m.bytes.assign(static_cast<std::size_t>(capacity), 0xEE);
    m.size = capacity;
    m.result = DataMatrixMake(text, x, y, m.size, s, m.kitError, flags, kind, m.bytes.data(), m.rect);
    return m;
}

// The modules of a written bits raster at module size 1 (header skipped).
std::vector<std::vector<bool>> modulesOf(const Made& m) {
    const int h = m.bytes[0] * 256 + m.bytes[1];
    const int w = m.bytes[2] * 256 + m.bytes[3];
    const std::size_t line = static_cast<std::size_t>((w + 7) / 8);
    std::vector<std::vector<bool>> g(static_cast<std::size_t>(h),
                                     std::vector<bool>(static_cast<std::size_t>(w)));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                (m.bytes[4 + static_cast<std::size_t>(r) * line + static_cast<std::size_t>(c / 8)] >>
                 (7 - c % 8)) &
                1;
    return g;
}

std::string decode(const Made& m, const std::string& name, const std::string& shape = "s") {
    testsupport::TempDir dir;
    const int h = m.bytes[0] * 256 + m.bytes[1];
    const int w = m.bytes[2] * 256 + m.bytes[3];
    const std::string path = (dir / name).string();
    matrixoracle::writePbm(path, m.bytes.data() + 4, w, h, 48);
    return matrixoracle::dmtxread(path, shape);
}

class DataMatrixTest : public ::testing::Test {
  protected:
    void SetUp() override { DataMatrixReset(); }
    void TearDown() override { DataMatrixReset(); }
};

TEST_F(DataMatrixTest, TenByTenAtModuleThreeCountsHeaderAndThirtyLinesOfFourBytes) {
    const Made m = make("123456", settingsOf(3));
    ASSERT_EQ(m.result, 0);
    EXPECT_EQ(m.size, 124);
    EXPECT_EQ(std::vector<int>(m.bytes.begin(), m.bytes.begin() + 4), (std::vector<int>{0, 30, 0, 30}));
    EXPECT_EQ(m.bytes[124], 0xEE) << "nothing beyond the count";
    EXPECT_EQ(m.kitError, 0);
}

TEST_F(DataMatrixTest, TwelveByTwelveAtModuleTwentyFiveHasAHeaderAboveOneByte) {
    const Made m = make("ABCDE", settingsOf(25));
    ASSERT_EQ(m.result, 0);
    EXPECT_EQ(std::vector<int>(m.bytes.begin(), m.bytes.begin() + 4), (std::vector<int>{1, 44, 1, 44}));
    EXPECT_EQ(m.size, 4 + 300 * 38);
}

TEST_F(DataMatrixTest, SizeOnlyCountsWhatTheBufferKindWritesAndWritesNothing) {
    const Made written = make("Lot 4711 best before 2027", settingsOf(4));
    Made counted = make("Lot 4711 best before 2027", settingsOf(4), kMatrixBits, kMatrixSizeOnly, 64);
    ASSERT_EQ(counted.result, 0);
    EXPECT_EQ(counted.size, written.size);
    EXPECT_EQ(counted.bytes, std::vector<std::uint8_t>(64, 0xEE));
}

TEST_F(DataMatrixTest, CharacterFormWritesOneDigitADotAndTheSolidEdgeFirst) {
    const Made m = make("123456", settingsOf(2), kMatrixEncode, kMatrixToBuffer);
    ASSERT_EQ(m.result, 0);
    EXPECT_EQ(m.size, 4 + 20 * 20);
    // Top row: the alternating edge, starting dark at the solid left column.
    EXPECT_EQ(std::string(m.bytes.begin() + 4, m.bytes.begin() + 24), "11001100110011001100");
    // Bottom row: solid.
    EXPECT_EQ(std::string(m.bytes.end() - (200000 - 404) - 20, m.bytes.end() - (200000 - 404)),
              std::string(20, '1'));
}

TEST_F(DataMatrixTest, RotationZeroHasTheSolidEdgesLeftAndBottom) {
    const Made m = make("HELLO WORLD 123", settingsOf(1));
    ASSERT_EQ(m.result, 0);
    const auto g = modulesOf(m);
    const std::size_t n = g.size();
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(g[i][0]) << "left column, row " << i;
        EXPECT_TRUE(g[n - 1][i]) << "bottom row, column " << i;
        EXPECT_EQ(g[0][i], i % 2 == 0) << "top row, column " << i;
    }
}

TEST_F(DataMatrixTest, QuarterTurnsMoveTheReferenceAndTurnTheModules) {
    DataMatrixSettings s = settingsOf(1);
    const auto upright = modulesOf(make("Turned 42", s));
    const int n = static_cast<int>(upright.size());
    for (int rotation = 1; rotation <= 3; ++rotation) {
        s.rotation = rotation;
        const Made m = make("Turned 42", s, kMatrixBits | kMatrixEncode, kMatrixToBuffer, 200000, 500, 600);
        ASSERT_EQ(m.result, 0);
        const auto g = modulesOf(m);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                // Where the upright module (r, c) lands after `rotation` clockwise quarter turns.
                int rr = r, cc = c;
                for (int t = 0; t < rotation; ++t) {
                    const int nr = cc, nc = n - 1 - rr;
                    rr = nr;
                    cc = nc;
                }
                ASSERT_EQ(g[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)],
                          upright[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                    << "rotation " << rotation;
            }
        const MatrixRect expected[] = {
            {}, {500 - n, 600, 500, 600 + n}, {500 - n, 600 - n, 500, 600}, {500, 600 - n, 500 + n, 600}};
        EXPECT_EQ(m.rect.x0, expected[rotation].x0);
        EXPECT_EQ(m.rect.y0, expected[rotation].y0);
        EXPECT_EQ(m.rect.x1, expected[rotation].x1);
        EXPECT_EQ(m.rect.y1, expected[rotation].y1);
    }
}

TEST_F(DataMatrixTest, RectangularSymbolsTurnedAQuarterExchangeTheirSizes) {
    DataMatrixSettings s = settingsOf(2);
    s.sizeGiven = true;
    s.size1 = 8;
    s.size2 = 18;
    const Made upright = make("AB12", s);
    ASSERT_EQ(upright.result, 0);
    EXPECT_EQ(std::vector<int>(upright.bytes.begin(), upright.bytes.begin() + 4),
              (std::vector<int>{0, 16, 0, 36}));
    for (int rotation : {1, 3}) {
        s.rotation = rotation;
        const Made m = make("AB12", s, kMatrixBits | kMatrixEncode, kMatrixToBuffer, 200000, 100, 100);
        ASSERT_EQ(m.result, 0);
        EXPECT_EQ(std::vector<int>(m.bytes.begin(), m.bytes.begin() + 4), (std::vector<int>{0, 36, 0, 16}));
        EXPECT_EQ(m.size, 4 + 36 * 2);
        EXPECT_EQ(m.rect.x1 - m.rect.x0, 16);
        EXPECT_EQ(m.rect.y1 - m.rect.y0, 36);
    }
}

TEST_F(DataMatrixTest, RefusalsComeInTheirOrderAndLeaveTheBufferAndSize) {
    struct Case {
        const char* what;
        int format, level, kitSetting, module, rotation;
        bool sizeGiven;
        int size1, size2;
        std::int32_t expected;
        bool kitCode;
    };
    const Case cases[] = {
        {"format 14", 14, 1, 1, 3, 0, false, 0, 0, -5, false},
        {"level 0", 13, 0, 1, 3, 0, false, 0, 0, -10, false},
        {"level before format", 14, 8, 1, 3, 0, false, 0, 0, -10, false},
        {"size 7", 13, 1, 1, 3, 0, true, 7, 10, -7, false},
        {"size 149", 13, 1, 1, 3, 0, true, 10, 149, -7, false},
        {"not an ECC 200 size", 13, 1, 1, 3, 0, true, 9, 9, -3, true},
        {"kit setting 16", 13, 1, 16, 3, 0, false, 0, 0, -8, false},
        {"kit setting 0", 13, 1, 0, 3, 0, false, 0, 0, -8, false},
        {"older form 0", 0, 1, 1, 3, 0, false, 0, 0, -3, true},
        {"older form 12", 12, 1, 1, 3, 0, false, 0, 0, -3, true},
        {"module 0", 13, 1, 1, 0, 0, false, 0, 0, -9, false},
        {"module 100", 13, 1, 1, 100, 0, false, 0, 0, -9, false},
        {"module before rotation", 13, 1, 1, 0, 4, false, 0, 0, -9, false},
        {"rotation 4", 13, 1, 1, 3, 4, false, 0, 0, -11, false},
    };
    for (const Case& c : cases) {
        DataMatrixSettings s;
        s.format = c.format;
        s.level = c.level;
        s.kitSetting = c.kitSetting;
        s.moduleSize = c.module;
        s.rotation = c.rotation;
        s.sizeGiven = c.sizeGiven;
        s.size1 = c.size1;
        s.size2 = c.size2;
        const Made m = make("12345", s, kMatrixBits | kMatrixEncode, kMatrixToBuffer, 4000);
        EXPECT_EQ(m.result, c.expected) << c.what;
        EXPECT_EQ(m.size, 4000) << c.what;
        EXPECT_EQ(m.bytes, std::vector<std::uint8_t>(4000, 0xEE)) << c.what;
        EXPECT_EQ(m.kitError != 0, c.kitCode) << c.what;
    }
}

TEST_F(DataMatrixTest, TextsAbove255BytesAndRowsAbove160BytesAreRefused) {
    EXPECT_EQ(make(std::string(255, '7'), settingsOf(1)).result, 0);
    const Made empty = make("", settingsOf(1));
    EXPECT_EQ(empty.result, -3);
    EXPECT_EQ(empty.kitError, kMatrixKitDataRefused);
    const Made tooLong = make(std::string(256, '7'), settingsOf(1));
    EXPECT_EQ(tooLong.result, -3);
    EXPECT_EQ(tooLong.kitError, kMatrixKitTextTooLong);
    // 10 modules at 16 dots as characters: 160 bytes a row; at 17 dots, 170.
    EXPECT_EQ(make("123456", settingsOf(16), kMatrixEncode).result, 0);
    EXPECT_EQ(make("123456", settingsOf(17), kMatrixEncode).result, -9);
}

TEST_F(DataMatrixTest, KeptSymbolIsWrittenAgainUntilTheStartDropsIt) {
    const Made first = make("KEPT", settingsOf(2));
    ASSERT_EQ(first.result, 0);
    // Without the encode flag, the text is not looked at: the kept symbol is written.
    const Made again = make("OTHER TEXT", settingsOf(2), kMatrixBits);
    ASSERT_EQ(again.result, 0);
    EXPECT_EQ(again.bytes, first.bytes);
    // Starting the emulated printer forgets it.
    PrinterEmuStart();
    EXPECT_EQ(make("KEPT", settingsOf(2), kMatrixBits).result, -3);
    PrinterEmuStop();
    // A failed encoding leaves nothing to write either.
    ASSERT_EQ(make("KEPT", settingsOf(2)).result, 0);
    ASSERT_EQ(make(std::string(300, 'x'), settingsOf(2)).result, -3);
    EXPECT_EQ(make("KEPT", settingsOf(2), kMatrixBits).result, -3);
}

TEST_F(DataMatrixTest, SmallBuffersTakeTheLinesThatFitAndTheCountStaysFull) {
    const Made whole = make("123456", settingsOf(3));
    const Made part = make("123456", settingsOf(3), kMatrixBits | kMatrixEncode, kMatrixToBuffer, 14);
    ASSERT_EQ(part.result, 0);
    EXPECT_EQ(part.size, 124);
    EXPECT_EQ(std::vector<std::uint8_t>(part.bytes.begin(), part.bytes.begin() + 12),
              std::vector<std::uint8_t>(whole.bytes.begin(), whole.bytes.begin() + 12));
    EXPECT_EQ(part.bytes[12], 0xEE);
    const Made tiny = make("123456", settingsOf(3), kMatrixBits | kMatrixEncode, kMatrixToBuffer, 3);
    EXPECT_EQ(tiny.size, 124);
    EXPECT_EQ(tiny.bytes, std::vector<std::uint8_t>(3, 0xEE)) << "no header when 4 bytes do not fit";
}

TEST_F(DataMatrixTest, CanvasKindDrawsTheSameDotsAndWidensTheBounds) {
    const Made buffer = make("CANVAS 1", settingsOf(3));
    TheCanvas.Clear();
    DrawnAreaBounds = DrawnAreaBoundsValues{};
    Made drawn = make("CANVAS 1", settingsOf(3), kMatrixBits | kMatrixEncode, kMatrixToCanvas, 0, 101, 203);
    ASSERT_EQ(drawn.result, 0);
    EXPECT_EQ(drawn.size, buffer.size - 4) << "no header counted on the Canvas";
    const int n = buffer.bytes[0] * 256 + buffer.bytes[1];
    const std::size_t line = static_cast<std::size_t>((n + 7) / 8);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            ASSERT_EQ(
                TheCanvas.Dot(101 + x, 203 + y),
                ((buffer.bytes[4 + static_cast<std::size_t>(y) * line + static_cast<std::size_t>(x / 8)] >>
                  (7 - x % 8)) &
                 1) != 0);
    EXPECT_EQ(DrawnAreaBounds.minColumn, 101);
    EXPECT_EQ(DrawnAreaBounds.minRow, 203);
    EXPECT_EQ(DrawnAreaBounds.maxColumn, 101 + n);
    EXPECT_EQ(DrawnAreaBounds.maxRow, 203 + n);
    TheCanvas.Clear();
    DrawnAreaBounds = DrawnAreaBoundsValues{};
}

TEST_F(DataMatrixTest, DmtxreadReadsEveryTurnSizeAndText) {
    if (!matrixoracle::have("dmtxread")) GTEST_SKIP() << "dmtxread (package dmtx-utils) is not installed";
    const std::string texts[] = {"A", "5901234123457", "Lot 4711, best before 18.12.2027 (Line 3)",
                                 std::string(120, 'Z') + "0123456789"};
    for (const std::string& text : texts)
        for (int rotation = 0; rotation < 4; ++rotation) {
            const Made m = make(text, settingsOf(4, rotation));
            ASSERT_EQ(m.result, 0);
            EXPECT_EQ(decode(m, "dm.pbm"), text) << "rotation " << rotation << " text " << text;
        }
    DataMatrixSettings s = settingsOf(5, 1);
    s.sizeGiven = true;
    s.size1 = 16;
    s.size2 = 48;
    const Made rectangle = make("RECTANGLE 16x48", s);
    ASSERT_EQ(rectangle.result, 0);
    EXPECT_EQ(decode(rectangle, "rect.pbm", "r"), "RECTANGLE 16x48");
}

} // namespace
