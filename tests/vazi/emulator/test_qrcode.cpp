// QR Code symbols: levels from their letters, the raster count and placement, 8-bit data
// whatever the mode letter, the refusals, and zbarimg as the outside reader at every turn.
#include "vazi/emulator/fields/QrCode.h"
#include "vazi/emulator/preview/Canvas.h"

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
    MatrixRect rect;
    std::vector<std::uint8_t> bytes;
};

QrCodeSettings settingsOf(int module, char level = 'M', int version = 0, int rotation = 0) {
    QrCodeSettings s;
    s.moduleSize = module;
    s.levelLetter = level;
    s.version = version;
    s.rotation = rotation;
    return s;
}

Made make(const std::string& text, const QrCodeSettings& s, int flags = kMatrixBits | kMatrixEncode,
          int kind = kMatrixToBuffer, std::int32_t capacity = 400000, int x = 0, int y = 0) {
    Made m;
    m.bytes.assign(static_cast<std::size_t>(capacity), 0xEE);
    m.size = capacity;
    m.result = QrCodeMake(text, x, y, m.size, s, flags, kind, m.bytes.data(), m.rect);
    return m;
}

// The written modules at module size 1 against a symbol of libqrencode made directly.
bool sameModules(const Made& m, const QRcode& reference) {
    const int w = reference.width;
    if (m.bytes[0] * 256 + m.bytes[1] != w || m.bytes[2] * 256 + m.bytes[3] != w) return false;
    const std::size_t line = static_cast<std::size_t>((w + 7) / 8);
    for (int r = 0; r < w; ++r)
        for (int c = 0; c < w; ++c) {
            const bool written =
                (m.bytes[4 + static_cast<std::size_t>(r) * line + static_cast<std::size_t>(c / 8)] >>
                 (7 - c % 8)) &
                1;
            if (written != ((reference.data[r * w + c] & 1) != 0)) return false;
        }
    return true;
}

TEST(QrCode, LevelLettersMapAndEveryModeLetterEncodesEightBitData) {
    struct Case {
        char letter;
        QRecLevel level;
    };
    const Case cases[] = {{'H', QR_ECLEVEL_H}, {'M', QR_ECLEVEL_M}, {'Q', QR_ECLEVEL_Q},
                          {'h', QR_ECLEVEL_L}, {'L', QR_ECLEVEL_L}, {' ', QR_ECLEVEL_L}};
    const std::string text = "Lot 4711 best before 18.12.2027";
    for (const Case& c : cases) {
        const QrSymbol reference(QRcode_encodeData(
            static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0, c.level));
        ASSERT_TRUE(reference);
        for (char mode : {'n', 'a', 'k', 'b'}) {
            QrCodeSettings s = settingsOf(1, c.letter);
            s.modeLetter = mode;
            const Made m = make(text, s);
            ASSERT_EQ(m.result, 0) << c.letter << " " << mode;
            EXPECT_TRUE(sameModules(m, *reference)) << "letter " << c.letter << " mode " << mode;
        }
    }
}

TEST(QrCode, VersionOneAtModuleFourCountsHeaderAndEightyFourLinesOfElevenBytes) {
    const Made m = make("12345", settingsOf(4, 'L', 1));
    ASSERT_EQ(m.result, 0);
    EXPECT_EQ(m.size, 928);
    EXPECT_EQ(std::vector<int>(m.bytes.begin(), m.bytes.begin() + 4), (std::vector<int>{0, 84, 0, 84}));
    EXPECT_EQ(m.bytes[928], 0xEE);
    Made counted = make("12345", settingsOf(4, 'L', 1), kMatrixBits, kMatrixSizeOnly, 16);
    EXPECT_EQ(counted.size, 928);
    EXPECT_EQ(counted.bytes, std::vector<std::uint8_t>(16, 0xEE));
}

TEST(QrCode, TurnsPlaceTheSymbolAroundItsPoint) {
    const MatrixRect expected[] = {
        {300, 400, 384, 484}, {216, 400, 300, 484}, {216, 316, 300, 400}, {300, 316, 384, 400}};
    for (int rotation = 0; rotation < 4; ++rotation) {
        const Made m = make("12345", settingsOf(4, 'L', 1, rotation), kMatrixBits | kMatrixEncode,
                            kMatrixToBuffer, 2000, 300, 400);
        ASSERT_EQ(m.result, 0);
        EXPECT_EQ(m.rect.x0, expected[rotation].x0) << rotation;
        EXPECT_EQ(m.rect.y0, expected[rotation].y0) << rotation;
        EXPECT_EQ(m.rect.x1, expected[rotation].x1) << rotation;
        EXPECT_EQ(m.rect.y1, expected[rotation].y1) << rotation;
    }
}

TEST(QrCode, RefusalsLeaveTheBufferAndSize) {
    struct Case {
        const char* what;
        std::string text;
        QrCodeSettings settings;
        int flags;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"version 41", "12345", settingsOf(2, 'L', 41), kMatrixBits | kMatrixEncode, -3},
        {"empty text", "", settingsOf(2), kMatrixBits | kMatrixEncode, -3},
        {"not asked to encode", "12345", settingsOf(2), kMatrixBits, -3},
        {"module 0", "12345", settingsOf(0), kMatrixBits | kMatrixEncode, -9},
        {"side above 65,535 dots", "12345", settingsOf(3121, 'L', 1), kMatrixBits | kMatrixEncode, -9},
        {"rotation 4", "12345", settingsOf(2, 'L', 0, 4), kMatrixBits | kMatrixEncode, -11},
    };
    for (const Case& c : cases) {
        const Made m = make(c.text, c.settings, c.flags, kMatrixToBuffer, 3000);
        EXPECT_EQ(m.result, c.expected) << c.what;
        EXPECT_EQ(m.size, 3000) << c.what;
        EXPECT_EQ(m.bytes, std::vector<std::uint8_t>(3000, 0xEE)) << c.what;
    }
    EXPECT_EQ(make("12345", settingsOf(3120, 'L', 1), kMatrixBits | kMatrixEncode, kMatrixSizeOnly, 4).result,
              0);
}

TEST(QrCode, CanvasKindDrawsTheLinesThatAreOnTheCanvas) {
    const Made buffer = make("BOTTOM", settingsOf(4, 'L', 1));
    TheCanvas.Clear();
    const Made m = make("BOTTOM", settingsOf(4, 'L', 1), kMatrixBits | kMatrixEncode, kMatrixToCanvas, 0, 10,
                        kCanvasHeight - 40);
    ASSERT_EQ(m.result, 0);
    EXPECT_EQ(m.size, 84 * 11);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 84; ++x)
            ASSERT_EQ(
                TheCanvas.Dot(10 + x, kCanvasHeight - 40 + y),
                ((buffer.bytes[4 + static_cast<std::size_t>(y) * 11 + static_cast<std::size_t>(x / 8)] >>
                  (7 - x % 8)) &
                 1) != 0)
                << x << "," << y;
    TheCanvas.Clear();
    DrawnAreaBounds = DrawnAreaBoundsValues{};
}

TEST(QrCode, ZbarimgReadsEveryTurn) {
    if (!matrixoracle::have("zbarimg")) GTEST_SKIP() << "zbarimg (package zbar-tools) is not installed";
    const std::string texts[] = {"H", "5901234123457", "Lot 4711 / best before 18.12.2027 / Line 3",
                                 std::string(300, 'q') + "END"};
    testsupport::TempDir dir;
    for (const std::string& text : texts)
        for (int rotation = 0; rotation < 4; ++rotation) {
            const Made m = make(text, settingsOf(3, 'M', 0, rotation));
            ASSERT_EQ(m.result, 0);
            const int side = m.bytes[0] * 256 + m.bytes[1];
            const std::string path = (dir / "qr.pbm").string();
            matrixoracle::writePbm(path, m.bytes.data() + 4, side, side, 24);
            EXPECT_EQ(matrixoracle::zbarimg(path), text) << "rotation " << rotation;
        }
}

} // namespace
