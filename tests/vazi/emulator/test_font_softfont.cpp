// Bitmap soft fonts: loading at their size only, characters drawn dot for dot, advances from
// the character or the font's pitch, and malformed fonts refused.
#include "FontTestSupport.h"

namespace {

using namespace emutest;
namespace emu = vazi::emu;

const std::vector<std::string> kA = {
    "....##....", "...#..#...", "..#....#..", ".#......#.", "##########",
    "#........#", "#........#", "#........#", "#........#", "#.......##",
};

// Pitch 48 quarter dots: a space advances 12 dots.
SoftFont sampleFont() {
    SoftFont font(48);
    font.Character('A', 1, 10, kA, 44);
    font.Character('i', 0, 3, {"#", "#", "#"});
    font.Character('B', 2, 2, {"##", "##"}, 40);
    return font;
}

using SoftFontTest = FontTest;

TEST_F(SoftFontTest, LoadsAtItsOwnVerticalSizeAndRefusesAnyOther) {
    store("BITMAP", sampleFont().File("BITMAP", 12));
    EXPECT_EQ(emu::FontLoad("BITMAP         ", 7.0f, 12.0f), emu::kFontLoaded);
    EXPECT_EQ(emu::FontCurrentInfo().kind, 2);
    for (float other : {10.0f, 12.5f, 6.0f, 24.0f})
        EXPECT_EQ(emu::FontLoad("BITMAP         ", 12.0f, other), emu::kFontBitmapSizeDiffers) << other;
    // A size of 0 on either axis is never taken, whatever the font.
    EXPECT_EQ(emu::FontLoad("BITMAP         ", 0.0f, 12.0f), emu::kFontBitmapSizeDiffers);
    EXPECT_EQ(emu::FontLoad("BITMAP         ", 12.0f, 0.0f), emu::kFontBitmapSizeDiffers);
    EXPECT_EQ(emu::FontLoad("NOSUCHFONT     ", 12.0f, 12.0f), emu::kFontNotFound);
}

TEST_F(SoftFontTest, DrawsACharacterDotForDotWithItsOffsetsAndAdvance) {
    store("BITMAP", sampleFont().File("BITMAP", 12));
    ASSERT_EQ(emu::FontLoad("BITMAP", 12.0f, 12.0f), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(emu::FontGetGlyph('A', g), 0);
    EXPECT_EQ(g.width, 16);
    EXPECT_EQ(g.height, 10);
    EXPECT_EQ(g.xOffset, 1);
    EXPECT_EQ(g.yOffset, 0); // top 10 less 10 rows
    EXPECT_EQ(g.advance, 11);
    std::vector<std::string> expected;
    for (const std::string& row : kA)
        expected.push_back(row + "......");
    EXPECT_EQ(glyphRows(g), expected);
    // Rows up to the next multiple of 16 are taken and stay clear.
    for (int i = g.height * 2; i < 16 * 2; ++i)
        EXPECT_EQ(g.bits[i], 0) << i;
}

TEST_F(SoftFontTest, AdvancesComeFromTheCharacterOrFromThePitch) {
    store("BITMAP", sampleFont().File("BITMAP", 12));
    ASSERT_EQ(emu::FontLoad("BITMAP", 12.0f, 12.0f), 0);
    struct Case {
        int code;
        int advance;
        int width;
        int height;
        int yOffset;
        bool bits;
    };
    const Case cases[] = {
        {'i', 12, 16, 3, 0, true}, // short descriptor: pitch / 4
        {'B', 10, 16, 2, 0, true}, // delta X 40 / 4
        {' ', 12, 0, 0, 0, false}, // no space in the font: pitch / 4
        {'Z', 0, 0, 0, 0, false},  // no such character
        {300, 0, 0, 0, 0, false},  // outside the codes
    };
    for (const Case& c : cases) {
        emu::GlyphBitmap g;
        g.advance = 99;
        EXPECT_EQ(emu::FontGetGlyph(c.code, g), 0) << c.code;
        EXPECT_EQ(g.advance, c.advance) << c.code;
        EXPECT_EQ(g.width, c.width) << c.code;
        EXPECT_EQ(g.height, c.height) << c.code;
        EXPECT_EQ(g.yOffset, c.yOffset) << c.code;
        EXPECT_EQ(g.bits != nullptr, c.bits) << c.code;
    }
}

TEST_F(SoftFontTest, ALaterCodeReplacesAnEarlierOneAndCodesAbove255AreSkipped) {
    SoftFont font(40);
    font.Character('x', 0, 1, {"#"}, 8);
    font.Character('x' + 256, 0, 1, {"##"}, 16);
    font.Character('x', 0, 1, {".#"}, 12);
    // Bytes without a further ESC end the list.
    font.Raw(std::string(40, 'z'));
    store("BITMAP", font.File("BITMAP", 10));
    ASSERT_EQ(emu::FontLoad("BITMAP", 10.0f, 10.0f), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(emu::FontGetGlyph('x', g), 0);
    EXPECT_EQ(g.advance, 3);
    EXPECT_EQ(glyphRows(g), std::vector<std::string>{".#" + std::string(14, '.')});
}

TEST_F(SoftFontTest, ADownloadThroughTheFontLoadCommandLoads) {
    const std::string payload = sampleFont().Bytes();
    char count[8];
    std::snprintf(count, sizeof count, "%06zu", payload.size());
    send(command(std::string("AKDOWN     12") + count) + "\x1b" + payload);
    EXPECT_EQ(emu::FontLoad("KDOWN", 12.0f, 12.0f), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(emu::FontGetGlyph('A', g), 0);
    EXPECT_EQ(g.height, 10);
}

TEST_F(SoftFontTest, MalformedFontsAreRefusedWithMinus4) {
    std::string descriptor(64, '\0');
    descriptor[1] = 0x40;
    const std::string goodHead = "\x1b)s64W" + descriptor;
    const std::string character =
        "\x1b*c65E\x1b(s17W" + std::string("\x04\x00\x0e\x01\x00\x00", 6) + std::string(10, '\0') + "x";
    const std::pair<const char*, std::string> cases[] = {
        {"no font descriptor command", "\x1b)t64W" + descriptor},
        {"descriptor count without W", "\x1b)s64X" + descriptor},
        {"descriptor count without digits", "\x1b)sW" + descriptor},
        {"descriptor not of size 64", "\x1b)s64W" + std::string("\x00\x41\x00", 3) + descriptor.substr(3)},
        {"header format not 0", "\x1b)s64W" + std::string("\x00\x40\x14", 3) + descriptor.substr(3)},
        {"character code without E", goodHead + "\x1b*c65F\x1b(s17W" + character.substr(12)},
        {"character data command missing", goodHead + "\x1b*c65E\x1b(t17W" + character.substr(12)},
        {"character count without W", goodHead + "\x1b*c65E\x1b(s17V" + character.substr(12)},
        {"cut inside the descriptor", "\x1b)s64W" + descriptor.substr(0, 2)},
    };
    for (const auto& [what, payload] : cases) {
        emu::FontCacheReset(false);
        int err = 0;
        fs::FsDelete("BAD", 3, err);
        store("BAD", fontHeader("BAD", "12", payload.size()) + payload);
        EXPECT_EQ(emu::FontLoad("BAD", 12.0f, 12.0f), emu::kFontMalformed) << what;
        EXPECT_EQ(emu::FontCurrentInfo().kind, 0) << what;
    }
}

TEST_F(SoftFontTest, MalformedOrCutCharactersGiveMinus4AndAClearedRecord) {
    const auto descriptorOf = [](const std::string& head4) {
        return head4 + std::string(2, '\0') + be16(0) + be16(4) + be16(8) + be16(4) + be16(32);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"format not 4", descriptorOf(std::string("\x05\x00\x0e\x01", 4)) + std::string(4, '\xff')},
        {"continuation", descriptorOf(std::string("\x04\x01\x0e\x01", 4)) + std::string(4, '\xff')},
        {"descriptor size 16", descriptorOf(std::string("\x04\x00\x10\x01", 4)) + std::string(4, '\xff')},
        {"compressed class", descriptorOf(std::string("\x04\x00\x0e\x02", 4)) + std::string(4, '\xff')},
        {"rows cut short", descriptorOf(std::string("\x04\x00\x0e\x01", 4)) + std::string(2, '\xff')},
    };
    for (const auto& [what, data] : cases) {
        SoftFont font(40);
        font.Raw("\x1b*c66E\x1b(s" + std::to_string(data.size()) + "W" + data);
        emu::FontCacheReset(false);
        int err = 0;
        fs::FsDelete("CUT", 3, err);
        store("CUT", font.File("CUT", 12));
        ASSERT_EQ(emu::FontLoad("CUT", 12.0f, 12.0f), 0) << what;
        emu::GlyphBitmap g;
        g.width = 77;
        EXPECT_EQ(emu::FontGetGlyph('B', g), -4) << what;
        EXPECT_EQ(g.width, 0) << what;
        EXPECT_EQ(g.bits, nullptr) << what;
    }
}

TEST_F(SoftFontTest, AHugeCharacterExhaustsTheGlyphArenaWith4103) {
    SoftFont font(40);
    const std::string data = std::string("\x04\x00\x0e\x01\x00\x00", 6) + be16(0) + be16(2000) + be16(2000) +
                             be16(2000) + be16(40) + std::string(8, '\0');
    font.Raw("\x1b*c66E\x1b(s" + std::to_string(data.size()) + "W" + data);
    store("HUGE", font.File("HUGE", 12));
    ASSERT_EQ(emu::FontLoad("HUGE", 12.0f, 12.0f), 0);
    emu::PrinterErrorNumber = 0;
    emu::GlyphBitmap g;
    EXPECT_EQ(emu::FontGetGlyph('B', g), -9);
    EXPECT_EQ(emu::PrinterErrorNumber, 4103);
}

} // namespace
