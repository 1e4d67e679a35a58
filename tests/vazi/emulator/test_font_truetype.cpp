// Outline fonts: divisors, the accepted table counts, the exact edge and span rules on small
// hand-made glyphs, composites, and the refusal of damaged fonts.
#include "FontTestSupport.h"
#include "TinyTrueType.h"

#include <algorithm>
#include <cstdint>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

// 64 units an em at 300 dots an inch and 15 points: one unit a dot.
constexpr float kOneToOne = 15.0f;

std::vector<std::string> trimmedRows(const emu::GlyphBitmap& g) {
    std::vector<std::string> rows = glyphRows(g);
    for (std::string& r : rows)
        r.erase(r.find_last_not_of('.') + 1);
    return rows;
}

class TrueTypeTest : public FontTest {
  protected:
    int load(const TinyFont& font, float size = kOneToOne) {
        emu::FontCacheReset(false);
        int err = 0;
        fs::FsDelete("TINY", 3, err);
        store("TINY", outlineFontFile("TINY", font.Build()));
        return emu::FontLoad("TINY", size, size);
    }
    static int glyph(int code, emu::GlyphBitmap& g) {
        emu::FontReleaseGlyphs();
        return emu::FontGetGlyph(code, g);
    }
};

TEST_F(TrueTypeTest, DivisorsTruncateUnitsPerEmTimes72OverResolutionAndSizeAndStayAtLeast1) {
    store("ARIAL", outlineFontFile("ARIAL", readSourceFile("resources/fonts/DejaVuSans-Preview.ttf")));
    struct Case {
        float resolution;
        float sizeX;
        float sizeY;
        int divisorX;
        int divisorY;
    };
    const Case cases[] = {
        {300.0f, 10.0f, 10.0f, 49, 49}, // 2048 x 72 / 300 / 10 = 49.152
        {300.0f, 12.0f, 24.0f, 40, 20},
        {600.0f, 72.0f, 8.0f, 3, 30},
        {300.0f, 600.0f, 5000.0f, 1, 1}, // beyond unitsPerEm x 72 / resolution: 1, never 0
    };
    for (const Case& c : cases) {
        emu::FontSetResolution(c.resolution);
        ASSERT_EQ(emu::FontLoad("ARIAL", c.sizeX, c.sizeY), 0);
        EXPECT_EQ(emu::FontCurrentInfo().divisorX, c.divisorX) << c.sizeX;
        EXPECT_EQ(emu::FontCurrentInfo().divisorY, c.divisorY) << c.sizeY;
    }
}

TEST_F(TrueTypeTest, OnlyVersion1With10To25TablesIsAccepted) {
    const std::pair<int, int> counts[] = {{9, -4}, {10, 0}, {25, 0}, {26, -4}};
    for (const auto& [count, result] : counts) {
        TinyFont font;
        font.tableCount = count;
        EXPECT_EQ(load(font), result) << count;
    }
    TinyFont other;
    other.version = 0x00020000;
    EXPECT_EQ(load(other), -4);
}

TEST_F(TrueTypeTest, StraightEdgesStepWithTheirAccumulatorAndSpansFollowTheRules) {
    TinyFont font;
    font.characters['L'] = font.Add(simpleGlyph({{{0, 0}, {5, 0}, {0, 3}}}, 0, 0, 5, 3), 6);
    font.characters['R'] = font.Add(simpleGlyph({{{0, 0}, {5, 0}, {5, 3}}}, 0, 0, 5, 3), 7);
    ASSERT_EQ(load(font), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('L', g), 0);
    EXPECT_EQ(g.width, 16);
    EXPECT_EQ(g.height, 4);
    EXPECT_EQ(g.advance, 6);
    // A falling right edge ends one dot early while its accumulator holds a remainder; the
    // last row (the bitmap's bottom) is never filled.
    EXPECT_EQ(trimmedRows(g), (std::vector<std::string>{"#", "###", "#####", ""}));
    ASSERT_EQ(glyph('R', g), 0);
    EXPECT_EQ(trimmedRows(g), (std::vector<std::string>{"....#", "..###", "#####", ""}));
}

TEST_F(TrueTypeTest, CurvesAreFlattenedAtEighthsWithTruncatedPoints) {
    TinyFont font;
    font.characters['C'] = font.Add(simpleGlyph({{{0, 0}, {8, 8, false}, {16, 0}}}, 0, 0, 16, 4), 17);
    ASSERT_EQ(load(font), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('C', g), 0);
    EXPECT_EQ(g.width, 32);
    EXPECT_EQ(g.height, 5);
    // Points (0,0) (2,1) (4,3) (6,3) (8,4) (10,3) (12,3) (14,1) (16,0).
    EXPECT_EQ(trimmedRows(g), (std::vector<std::string>{"......####", "...##########", "..############",
                                                        "################", ""}));
}

// Between two off-curve points the implied on-curve point is their sum shifted right by one:
// -5 and 0 meet at -3, not at -2.
TEST_F(TrueTypeTest, ImpliedMidpointsRoundTowardMinusInfinity) {
    TinyFont font;
    const auto arch = [](std::vector<TinyPoint> middle) {
        std::vector<TinyPoint> contour = {{-8, 0}};
        contour.insert(contour.end(), middle.begin(), middle.end());
        contour.push_back({2, 0});
        return simpleGlyph({contour}, -8, -7, 2, 9);
    };
    font.characters['i'] = font.Add(arch({{-5, 9, false}, {0, -7, false}}), 11);
    font.characters['f'] = font.Add(arch({{-5, 9, false}, {-3, 1}, {0, -7, false}}), 11);
    font.characters['t'] = font.Add(arch({{-5, 9, false}, {-2, 1}, {0, -7, false}}), 11);
    ASSERT_EQ(load(font), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('i', g), 0);
    const auto implied = glyphRows(g);
    ASSERT_EQ(glyph('f', g), 0);
    EXPECT_EQ(glyphRows(g), implied);
    ASSERT_EQ(glyph('t', g), 0);
    EXPECT_NE(glyphRows(g), implied) << "the glyph cannot tell the two roundings apart";
}

TEST_F(TrueTypeTest, OffsetsTruncateTowardZeroAndAFlatGlyphIsOneClearRow) {
    TinyFont font;
    font.characters['d'] = font.Add(simpleGlyph({{{-3, -5}, {7, -5}, {7, 5}, {-3, 5}}}, -3, -5, 7, 5), 9);
    font.characters['_'] = font.Add(simpleGlyph({{{0, 2}, {9, 2}}}, 0, 2, 9, 2), 9);
    ASSERT_EQ(load(font, kOneToOne / 2), 0); // two units a dot
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('d', g), 0);
    EXPECT_EQ(g.xOffset, -1);
    EXPECT_EQ(g.yOffset, -2);
    EXPECT_EQ(g.height, 6);
    EXPECT_EQ(g.advance, 4);
    ASSERT_EQ(glyph('_', g), 0);
    EXPECT_EQ(g.height, 1);
    EXPECT_EQ(g.width, 16);
    ASSERT_NE(g.bits, nullptr);
    EXPECT_EQ(trimmedRows(g), std::vector<std::string>{""});
}

TEST_F(TrueTypeTest, UnmappedCharactersDrawGlyph0AndSpacesOnlyAdvance) {
    TinyFont font;
    font.characters[' '] = font.Add("", 20);
    font.characters['x'] = 40; // past the glyph count
    ASSERT_EQ(load(font), 0);
    EXPECT_EQ(emu::FontGlyphIndex('x'), 0);
    EXPECT_EQ(emu::FontGlyphIndex('q'), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('q', g), 0);
    EXPECT_EQ(trimmedRows(g), (std::vector<std::string>{"####", "####", "####", "####", ""}));
    EXPECT_EQ(g.advance, 8);
    ASSERT_EQ(glyph(' ', g), 0);
    EXPECT_EQ(g.bits, nullptr);
    EXPECT_EQ(g.width, 0);
    EXPECT_EQ(g.advance, 20);
}

TEST_F(TrueTypeTest, ASymbolMapIsAddressedInTheF000Page) {
    TinyFont font;
    font.encoding = 0;
    font.characters[0xF041] = font.Add(simpleGlyph({{{0, 0}, {2, 0}, {2, 2}}}, 0, 0, 2, 2), 33);
    ASSERT_EQ(load(font), 0);
    EXPECT_EQ(emu::FontGlyphIndex('A'), 1);
}

TEST_F(TrueTypeTest, CompositesPlaceTheirPartsBySignedOffsets) {
    TinyFont font;
    const int l = font.Add(simpleGlyph({{{0, 0}, {5, 0}, {0, 3}}}, 0, 0, 5, 3), 6);
    font.characters['a'] = font.Add(compositeGlyph({{l, -1, -1}}, -1, -1, 4, 2), 6);
    font.characters['b'] = font.Add(compositeGlyph({{l, 0, 0}, {l, 300, 0, true}}, 0, 0, 305, 3), 6);
    ASSERT_EQ(load(font), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('a', g), 0);
    EXPECT_EQ(g.xOffset, -1);
    EXPECT_EQ(g.yOffset, -1);
    EXPECT_EQ(trimmedRows(g), (std::vector<std::string>{"#", "###", "#####", ""}));
    ASSERT_EQ(glyph('b', g), 0);
    const std::vector<std::string> rows = trimmedRows(g);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], "#####" + std::string(295, '.') + "#####");
}

TEST_F(TrueTypeTest, PartsOutsideTheGlyphBoxAreCutAwayAsIfDrawn) {
    TinyFont font;
    const int l = font.Add(simpleGlyph({{{0, 0}, {5, 0}, {0, 3}}}, 0, 0, 5, 3), 6);
    // The box claims 0 to 3 while the part lies two units lower: only its top line is left.
    font.characters['a'] = font.Add(compositeGlyph({{l, 0, -2}}, 0, 0, 5, 3), 6);
    font.characters['f'] =
        font.Add(compositeGlyph({{l, -30000, -30000, true}, {l, 30000, 30000, true}, {l}}, 0, 0, 5, 3), 6);
    ASSERT_EQ(load(font), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('a', g), 0);
    EXPECT_EQ(trimmedRows(g), (std::vector<std::string>{"", "", "#", ""}));
    ASSERT_EQ(glyph('f', g), 0);
    EXPECT_EQ(trimmedRows(g), (std::vector<std::string>{"#", "###", "#####", ""}));
}

TEST_F(TrueTypeTest, CompositesNestAtMost8DeepAndNeverNameThemselves) {
    TinyFont font;
    int inner = font.Add(simpleGlyph({{{0, 0}, {5, 0}, {0, 3}}}, 0, 0, 5, 3), 6);
    for (int depth = 1; depth <= 9; ++depth)
        inner = font.Add(compositeGlyph({{inner}}, 0, 0, 5, 3), 6);
    font.characters['8'] = inner - 1; // eight composites above the simple glyph
    font.characters['9'] = inner;
    const int self = static_cast<int>(font.glyphs.size());
    font.characters['s'] = font.Add(compositeGlyph({{self}}, 0, 0, 5, 3), 6);
    const int loopA = static_cast<int>(font.glyphs.size());
    font.characters['p'] = font.Add(compositeGlyph({{loopA + 1}}, 0, 0, 5, 3), 6);
    font.Add(compositeGlyph({{loopA}}, 0, 0, 5, 3), 6);
    font.characters['o'] = font.Add(compositeGlyph({{500}}, 0, 0, 5, 3), 6);
    ASSERT_EQ(load(font), 0);
    emu::GlyphBitmap g;
    EXPECT_EQ(glyph('8', g), 0);
    EXPECT_EQ(trimmedRows(g), (std::vector<std::string>{"#", "###", "#####", ""}));
    for (int code : {'9', 's', 'p', 'o'}) {
        EXPECT_EQ(glyph(code, g), -4) << char(code);
        EXPECT_EQ(g.bits, nullptr);
    }
}

TEST_F(TrueTypeTest, ContourCountsBeyond100OrOfZeroAreReported) {
    TinyFont font;
    std::vector<std::vector<TinyPoint>> many(101, std::vector<TinyPoint>{{0, 0}, {1, 1}});
    font.characters['m'] = font.Add(simpleGlyph(many, 0, 0, 1, 1), 6);
    std::string none(10, '\0');
    none[9] = 1;
    font.characters['n'] = font.Add(none, 6);
    ASSERT_EQ(load(font), 0);
    emu::GlyphBitmap g;
    EXPECT_EQ(glyph('m', g), -1);
    EXPECT_EQ(glyph('n', g), 2);
}

TEST_F(TrueTypeTest, DamagedGlyphsGiveMinus4) {
    TinyFont font;
    font.characters['b'] = font.Add(simpleGlyph({{{0, 0}, {5, 0}, {0, 3}}}, 5, 0, 0, 3), 6); // box reversed
    std::string cut = simpleGlyph({{{0, 0}, {5, 0}, {0, 3}}}, 0, 0, 5, 3);
    font.characters['c'] = font.Add(cut.substr(0, cut.size() - 4), 6);
    std::string backwards = simpleGlyph({{{0, 0}, {5, 0}}, {{0, 3}}}, 0, 0, 5, 3);
    backwards[12] = 9; // first contour ends after the second
    font.characters['e'] = font.Add(backwards, 6);
    ASSERT_EQ(load(font), 0);
    emu::GlyphBitmap g;
    // A reversed box, data that end before the glyph does (its neighbour's are never read),
    // contour ends out of order.
    for (int code : {'b', 'c', 'e'})
        EXPECT_EQ(glyph(code, g), -4) << char(code);
}

TEST_F(TrueTypeTest, DamagedTablesRefuseTheFont) {
    TinyFont pastEnd;
    pastEnd.locaShift = 100000; // glyph positions outside the file
    EXPECT_EQ(load(pastEnd), -4);
    TinyFont noGlyphs;
    noGlyphs.numGlyphs = 0;
    EXPECT_EQ(load(noGlyphs), -4);
    TinyFont tooMany;
    tooMany.numGlyphs = 400; // more than loca holds
    EXPECT_EQ(load(tooMany), -4);
    EXPECT_EQ(emu::FontCurrentInfo().kind, 0);
}

TEST_F(TrueTypeTest, TablesBeyondTheFontArenaGiveMinus9AndError4104) {
    TinyFont font;
    for (int i = 0; i < 3000; ++i)
        font.Add("", 10); // 12,004 bytes of positions, 6,000 of advances
    emu::PrinterErrorNumber = 0;
    EXPECT_EQ(load(font), -9);
    EXPECT_EQ(emu::PrinterErrorNumber, 4104);
    EXPECT_EQ(emu::FontCurrentInfo().kind, 0);
    TinyFont fits;
    for (int i = 0; i < 2000; ++i)
        fits.Add("", 10);
    EXPECT_EQ(load(fits), 0);
}

TEST_F(TrueTypeTest, AGlyphBeyondTheGlyphArenaGivesMinus9AndError4103) {
    store("ARIAL", outlineFontFile("ARIAL", readSourceFile("resources/fonts/DejaVuSans-Preview.ttf")));
    emu::FontSetResolution(600.0f);
    ASSERT_EQ(emu::FontLoad("ARIAL", 200.0f, 200.0f), 0);
    emu::PrinterErrorNumber = 0;
    emu::GlyphBitmap g;
    EXPECT_EQ(glyph('W', g), -9);
    EXPECT_EQ(emu::PrinterErrorNumber, 4103);
    EXPECT_EQ(g.bits, nullptr);
    // The next character starts from an empty glyph arena again.
    EXPECT_EQ(glyph('.', g), 0);
    EXPECT_NE(g.bits, nullptr);
}

TEST_F(TrueTypeTest, AShippedFontCutAtAnyTableBoundaryIsRefusedOrDrawsSafely) {
    const std::string bytes = readSourceFile("resources/fonts/DejaVuSans-Preview.ttf");
    ASSERT_GT(bytes.size(), 100u);
    const auto be32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    const int tables = static_cast<unsigned char>(bytes[4]) << 8 | static_cast<unsigned char>(bytes[5]);
    std::vector<std::size_t> cuts = {0, 6, 12, 12 + 16u * static_cast<unsigned>(tables) - 1};
    std::uint32_t usedEnd = 0;
    for (int i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16u * static_cast<unsigned>(i);
        const std::uint32_t offset = be32(record + 8);
        const std::uint32_t end = offset + be32(record + 12);
        cuts.push_back(offset);
        cuts.push_back(offset + 1);
        cuts.push_back(end);
        const std::string tag = bytes.substr(record, 4);
        if (tag != "name" && tag != "post" && tag != "OS/2") usedEnd = std::max(usedEnd, end);
    }
    for (std::size_t cut : cuts) {
        TinyFont unused;
        emu::FontCacheReset(false);
        int err = 0;
        fs::FsDelete("CUT", 3, err);
        store("CUT", outlineFontFile("CUT", bytes.substr(0, cut)));
        const int result = emu::FontLoad("CUT", 12.0f, 12.0f);
        EXPECT_EQ(result, cut < usedEnd ? -4 : 0) << cut;
        if (result != 0) continue;
        for (int code = 0; code < 256; ++code) {
            emu::GlyphBitmap g;
            emu::FontReleaseGlyphs();
            EXPECT_EQ(emu::FontGetGlyph(code, g), 0) << cut << " " << code;
        }
    }
}

TEST_F(TrueTypeTest, CodePagesMapTheUpperHalfAsPythonsCodecsDo) {
    struct Page {
        int charset;
        const char* codec;
    };
    for (const Page page : {Page{1252, "cp1252"}, Page{1250, "cp1250"}}) {
        const std::string command =
            std::string("python3 -c \"import sys\nfor b in range(128, 256):\n    try: "
                        "print(ord(bytes([b]).decode('") +
            page.codec + "')))\n    except UnicodeDecodeError: print(b)\"";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::vector<unsigned> expected;
        unsigned value = 0;
        while (std::fscanf(pipe, "%u", &value) == 1)
            expected.push_back(value);
        ASSERT_EQ(pclose(pipe), 0);
        ASSERT_EQ(expected.size(), 128u);
        expected[0x02] = ','; // 82h stays a plain comma
        emu::SystemVariableSetNumber("SYSCHARSET", page.charset);
        for (unsigned code = 0x80; code < 0x100; ++code)
            EXPECT_EQ(emu::CodePageToUnicode(code), expected[code - 0x80]) << page.codec << " " << code;
        for (unsigned code : {0u, 0x41u, 0x7Fu, 0x100u, 0xF041u})
            EXPECT_EQ(emu::CodePageToUnicode(code), code);
    }
    emu::SystemVariableSetNumber("SYSCHARSET", 1250);
    EXPECT_EQ(emu::CodePageToUnicode(0xE5), 0x013Au);
    EXPECT_EQ(emu::CodePageToUnicode(0xC3), 0x0102u);
    emu::SystemVariableSetNumber("SYSCHARSET", 437);
    EXPECT_EQ(emu::CodePageToUnicode(0x80), 0x80u);
    emu::SystemVariableSetNumber("SYSCHARSET", 1252);
    EXPECT_EQ(emu::CodePageToUnicode(0x80), 0x20ACu);
}

} // namespace
