// Glyphs kept for reuse within a preview: a glyph drawn again has the dots of a fresh drawing
// whatever changed in between, takes the glyph arena its drawing took (so one that does not
// fit still fails), and nothing is kept from one preview to the next. And the text of a
// preview turned by each quarter turn keeps its exact dots.
#include "FontTestSupport.h"

#include "vazi/emulator/fonts/FontArena.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include "support/TempDir.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

const std::string& shippedFont(const char* file) {
    static std::map<std::string, std::string> fonts;
    std::string& bytes = fonts[file];
    if (bytes.empty()) bytes = readSourceFile(std::string("resources/fonts/") + file);
    return bytes;
}

class GlyphCache : public FontTest {
  protected:
    void SetUp() override {
        FontTest::SetUp();
        storeFont("DejaVuSans-Preview.ttf");
        store("OTHER", outlineFontFile("OTHER", shippedFont("DejaVuSansMono-Ascii.ttf")));
    }
    void storeFont(const char* file) {
        int err = 0;
        fs::FsDelete("SANS", 3, err);
        store("SANS", outlineFontFile("SANS", shippedFont(file)));
    }
    static int glyph(int code, emu::GlyphBitmap& g) {
        emu::FontReleaseGlyphs();
        return emu::FontGetGlyph(code, g);
    }
    // The glyph as the engine draws it with nothing kept.
    static std::vector<std::string> freshRows(int code, float size) {
        emu::FontCacheReset(false);
        EXPECT_EQ(emu::FontLoad("SANS", size, size), 0);
        emu::GlyphBitmap g;
        EXPECT_EQ(glyph(code, g), 0);
        EXPECT_EQ(emu::FontCurrentInfo().glyphsKept, 1);
        return glyphRows(g);
    }
};

// What changes between two drawings of the same character.
struct Change {
    const char* what;
    int code;
    float firstSize;
    float secondSize;
    int firstCharset;
    int secondCharset;
    const char* secondFont; // the font file stored under the same name, or null
};

class GlyphCacheChange : public GlyphCache, public ::testing::WithParamInterface<Change> {};

TEST_P(GlyphCacheChange, AGlyphDrawnAgainHasTheDotsOfAFreshDrawing) {
    const Change& c = GetParam();
    emu::SystemVariableSetNumber("SYSCHARSET", c.firstCharset);
    ASSERT_EQ(emu::FontLoad("SANS", c.firstSize, c.firstSize), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph(c.code, g), 0);
    const std::vector<std::string> before = glyphRows(g);
    ASSERT_EQ(emu::FontCurrentInfo().glyphsKept, 1);

    // The change as a format makes it: no reset of the fonts in between.
    emu::SystemVariableSetNumber("SYSCHARSET", c.secondCharset);
    if (c.secondFont) {
        // Another font lets the file go, so it can be replaced as a typed download replaces it.
        ASSERT_EQ(emu::FontLoad("OTHER", 24.0f, 24.0f), 0);
        storeFont(c.secondFont);
    }
    ASSERT_EQ(emu::FontLoad("SANS", c.secondSize, c.secondSize), 0);
    ASSERT_EQ(glyph(c.code, g), 0);
    const std::vector<std::string> after = glyphRows(g);

    EXPECT_NE(after, before) << "the change must matter to the dots";
    EXPECT_EQ(after, freshRows(c.code, c.secondSize));
}

INSTANTIATE_TEST_SUITE_P(Fonts, GlyphCacheChange,
                         ::testing::Values(Change{"size", 'R', 24.0f, 25.0f, 1252, 1252, nullptr},
                                           Change{"codePage", 0x8C, 24.0f, 24.0f, 1252, 1250, nullptr},
                                           Change{"fontFileReplaced", 'R', 24.0f, 24.0f, 1252, 1252,
                                                  "DejaVuSansMono-Ascii.ttf"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(GlyphCache, EachAxisOfTheSizeHasItsOwnGlyph) {
    ASSERT_EQ(emu::FontLoad("SANS", 24.0f, 36.0f), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('R', g), 0);
    const std::vector<std::string> tall = glyphRows(g);
    ASSERT_EQ(emu::FontLoad("SANS", 36.0f, 24.0f), 0);
    ASSERT_EQ(glyph('R', g), 0);
    EXPECT_NE(glyphRows(g), tall);
    EXPECT_EQ(emu::FontCurrentInfo().glyphsKept, 2);
}

TEST_F(GlyphCache, AGlyphThatDoesNotFitTheArenaFailsEveryTime) {
    emu::FontSetResolution(600.0f);
    ASSERT_EQ(emu::FontLoad("SANS", 200.0f, 200.0f), 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        emu::PrinterErrorNumber = 0;
        emu::GlyphBitmap g;
        EXPECT_EQ(glyph('W', g), -9) << attempt;
        EXPECT_EQ(emu::PrinterErrorNumber, 4103) << attempt;
        EXPECT_EQ(g.bits, nullptr) << attempt;
    }
    EXPECT_EQ(emu::FontCurrentInfo().glyphsKept, 0);
}

TEST_F(GlyphCache, AKeptGlyphTakesTheArenaItsDrawingTookAndFitsOnlyWhereThatFits) {
    ASSERT_EQ(emu::FontLoad("SANS", 48.0f, 48.0f), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('@', g), 0);
    const std::size_t took = emu::GlyphArena().Top();
    ASSERT_GT(took, 0u);
    const std::size_t capacity = emu::GlyphArena().Capacity();
    for (const bool kept : {false, true}) {
        // room: what the arena has left when the glyph is asked for.
        for (const std::size_t room : {took, took + 2}) {
            SCOPED_TRACE(testing::Message() << (kept ? "kept" : "fresh") << " room " << room);
            if (!kept) emu::FontCacheReset(false);
            ASSERT_EQ(emu::FontLoad("SANS", 48.0f, 48.0f), 0);
            emu::FontReleaseGlyphs();
            ASSERT_NE(emu::GlyphArena().Allocate(capacity - room), nullptr);
            emu::PrinterErrorNumber = 0;
            const bool fits = room > took;
            EXPECT_EQ(emu::FontGetGlyph('@', g), fits ? 0 : -9);
            EXPECT_EQ(emu::PrinterErrorNumber, fits ? 0 : 4103);
            // (After a failure every caller gives the arena back before its next glyph.)
            if (fits) {
                EXPECT_EQ(emu::GlyphArena().Top(), capacity - room + took);
            }
        }
    }
}

TEST_F(GlyphCache, NothingIsKeptFromOnePreviewToTheNext) {
    ASSERT_EQ(emu::FontLoad("SANS", 24.0f, 24.0f), 0);
    emu::GlyphBitmap g;
    ASSERT_EQ(glyph('R', g), 0);
    ASSERT_EQ(emu::FontCurrentInfo().glyphsKept, 1);
    emu::PrinterEmuStop();
    EXPECT_EQ(emu::FontCurrentInfo().glyphsKept, 0);
    emu::PrinterEmuStart();
    EXPECT_EQ(emu::FontCurrentInfo().glyphsKept, 0);
}

using Dot = std::pair<int, int>;

// The dots of a preview of one text field at a quarter turn, moved so the first row and
// column drawn are 0.
std::set<Dot> previewedText(const std::string& text, int points, int rotation) {
    testsupport::TempDir folder;
    const std::string format = (folder.path() / "TVL.TMP").string();
    const std::string bitmap = (folder.path() / "TVL.TMP.Bmp").string();
    // The preview's own outline font, in the middle of the page so every turn fits.
    std::string font = "ARIAL";
    font.resize(10, ' ');
    testsupport::writeFile(format, command("FTURN") +
                                       command("T" + font + "06401000" + std::to_string(points) +
                                               std::to_string(rotation) + "00" + text) +
                                       command("K"));
    std::array<std::int16_t, 6> o{};
    const emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
    emu::PrinterEmuStart();
    EXPECT_EQ(emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 0, out), 1000);
    std::vector<Dot> dots;
    for (int y = 0; y < emu::kCanvasHeight; ++y)
        for (int x = 0; x < emu::kCanvasWidth; ++x)
            if (emu::TheCanvas.Dot(x, y)) dots.emplace_back(x, y);
    emu::PrinterEmuStop();
    int left = emu::kCanvasWidth, top = emu::kCanvasHeight;
    for (const auto& [x, y] : dots) {
        left = std::min(left, x);
        top = std::min(top, y);
    }
    std::set<Dot> moved;
    for (const auto& [x, y] : dots)
        moved.insert({x - left, y - top});
    return moved;
}

// Dots turned clockwise by quarter turns, moved back to row and column 0.
std::set<Dot> turned(const std::set<Dot>& dots, int quarterTurns) {
    int height = 0;
    for (const auto& d : dots)
        height = std::max(height, d.second + 1);
    std::set<Dot> out = dots;
    for (int t = 0; t < quarterTurns; ++t) {
        std::set<Dot> next;
        for (const auto& [x, y] : out)
            next.insert({height - 1 - y, x});
        height = 0;
        for (const auto& d : next)
            height = std::max(height, d.second + 1);
        out = std::move(next);
    }
    return out;
}

TEST(TurnedText, EveryQuarterTurnGivesTheUprightDotsTurned) {
    for (const int points : {12, 48}) {
        // At 48 points under 600 dots long: it stays on the page whichever way it runs.
        const std::string text = "g@W";
        const std::set<Dot> upright = previewedText(text, points, 0);
        ASSERT_GT(upright.size(), 100u);
        for (int rotation = 1; rotation < 4; ++rotation)
            EXPECT_EQ(previewedText(text, points, rotation), turned(upright, rotation))
                << points << " points, rotation " << rotation;
    }
}

} // namespace
