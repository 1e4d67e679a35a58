// The shipped outline fonts measured against FreeType: glyph indices, advances and boxes in
// font units exactly, and each rendered glyph close to FreeType's monochrome rendering at the
// same scale.
#include "FontTestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

struct ShippedFont {
    const char* file;
    const char* name;
};

const ShippedFont kShipped[] = {
    {"resources/fonts/DejaVuSans-Preview.ttf", "ARIAL"},
    {"resources/fonts/DejaVuSansMono-Ascii.ttf", "_TRVBARL"},
};

// The length of a glyph's outline in font units, curves flattened finely.
struct LengthWalk {
    FT_Vector at{};
    double length = 0;
    static int move(const FT_Vector* to, void* user) {
        static_cast<LengthWalk*>(user)->at = *to;
        return 0;
    }
    static int line(const FT_Vector* to, void* user) {
        auto* w = static_cast<LengthWalk*>(user);
        w->length += std::hypot(double(to->x - w->at.x), double(to->y - w->at.y));
        w->at = *to;
        return 0;
    }
    static int conic(const FT_Vector* control, const FT_Vector* to, void* user) {
        auto* w = static_cast<LengthWalk*>(user);
        double px = double(w->at.x);
        double py = double(w->at.y);
        for (int k = 1; k <= 16; ++k) {
            const double t = k / 16.0;
            const double x = (1 - t) * (1 - t) * double(w->at.x) + 2 * t * (1 - t) * double(control->x) +
                             t * t * double(to->x);
            const double y = (1 - t) * (1 - t) * double(w->at.y) + 2 * t * (1 - t) * double(control->y) +
                             t * t * double(to->y);
            w->length += std::hypot(x - px, y - py);
            px = x;
            py = y;
        }
        w->at = *to;
        return 0;
    }
    static int cubic(const FT_Vector*, const FT_Vector*, const FT_Vector* to, void* user) {
        return line(to, user);
    }
};

// Dots by position, for quick look-ups around a glyph.
class DotGrid {
  public:
    explicit DotGrid(const std::vector<std::pair<int, int>>& dots) {
        if (dots.empty()) return;
        x0_ = y0_ = 1 << 30;
        int x1 = -(1 << 30);
        int y1 = -(1 << 30);
        for (const auto& [x, y] : dots) {
            x0_ = std::min(x0_, x);
            y0_ = std::min(y0_, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        w_ = x1 - x0_ + 1;
        h_ = y1 - y0_ + 1;
        set_.assign(static_cast<std::size_t>(w_ * h_), false);
        for (const auto& [x, y] : dots)
            set_[static_cast<std::size_t>((y - y0_) * w_ + (x - x0_))] = true;
    }
    bool At(int x, int y) const {
        x -= x0_;
        y -= y0_;
        return x >= 0 && y >= 0 && x < w_ && y < h_ && set_[static_cast<std::size_t>(y * w_ + x)];
    }

  private:
    int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
    std::vector<bool> set_;
};

class FreeTypeOracle : public FontTest, public ::testing::WithParamInterface<ShippedFont> {
  protected:
    void SetUp() override {
        FontTest::SetUp();
        bytes_ = readSourceFile(GetParam().file);
        ASSERT_FALSE(bytes_.empty());
        store(GetParam().name, outlineFontFile(GetParam().name, bytes_));
        FT_Library library = nullptr;
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        library_.reset(library);
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                                     static_cast<FT_Long>(bytes_.size()), 0, &face),
                  0);
        face_.reset(face);
    }
    void TearDown() override {
        face_.reset();
        library_.reset();
        FontTest::TearDown();
    }

    double outlineLengthUnits(int glyph) {
        if (FT_Load_Glyph(face_.get(), static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE) != 0) return 0;
        FT_Outline_Funcs funcs{};
        funcs.move_to = LengthWalk::move;
        funcs.line_to = LengthWalk::line;
        funcs.conic_to = LengthWalk::conic;
        funcs.cubic_to = LengthWalk::cubic;
        LengthWalk walk;
        FT_Outline_Decompose(&face_->glyph->outline, &funcs, &walk);
        return walk.length;
    }

    std::string bytes_;
    std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter> library_;
    std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter> face_;
};

TEST_P(FreeTypeOracle, LoadsWithoutExhaustingTheFontArena) {
    emu::PrinterErrorNumber = 0;
    ASSERT_EQ(emu::FontLoad(GetParam().name, 12.0f, 12.0f), 0);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(emu::FontCurrentInfo().numGlyphs, face_->num_glyphs);
    EXPECT_EQ(emu::FontCurrentInfo().unitsPerEm, face_->units_per_EM);
    // Room is left for two more fonts of this kind in the cache.
    EXPECT_LT(emu::FontCurrentInfo().fontArenaTop, 5000);
}

TEST_P(FreeTypeOracle, GlyphAdvancesAndBoxesInFontUnitsAreFreeTypes) {
    ASSERT_EQ(emu::FontLoad(GetParam().name, 12.0f, 12.0f), 0);
    for (int g = 0; g < face_->num_glyphs; ++g) {
        emu::GlyphUnits units;
        ASSERT_EQ(emu::FontGlyphUnits(g, units), 0) << g;
        ASSERT_EQ(FT_Load_Glyph(face_.get(), static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE), 0) << g;
        const FT_Glyph_Metrics& m = face_->glyph->metrics;
        EXPECT_EQ(units.advance, m.horiAdvance) << g;
        if (units.empty) {
            EXPECT_EQ(m.width, 0) << g;
            continue;
        }
        EXPECT_EQ(units.xMin, m.horiBearingX) << g;
        EXPECT_EQ(units.xMax, m.horiBearingX + m.width) << g;
        EXPECT_EQ(units.yMax, m.horiBearingY) << g;
        EXPECT_EQ(units.yMin, m.horiBearingY - m.height) << g;
    }
}

TEST_P(FreeTypeOracle, EveryCodeSelectsFreeTypesGlyphInBothCodePages) {
    ASSERT_EQ(emu::FontLoad(GetParam().name, 12.0f, 12.0f), 0);
    for (int charset : {1252, 1250}) {
        emu::SystemVariableSetNumber("SYSCHARSET", charset);
        for (int code = 0; code < 256; ++code) {
            const FT_UInt expected = FT_Get_Char_Index(face_.get(), emu::CodePageToUnicode(code));
            EXPECT_EQ(emu::FontGlyphIndex(code), static_cast<int>(expected)) << charset << " " << code;
        }
    }
    emu::SystemVariableSetNumber("SYSCHARSET", 1252);
}

TEST_P(FreeTypeOracle, RenderedGlyphsMatchFreeTypesMonochromeRenderingAtItsScale) {
    for (float points : {8.0f, 12.0f, 24.0f, 72.0f}) {
        ASSERT_EQ(emu::FontLoad(GetParam().name, points, points), 0);
        const int divisor = emu::FontCurrentInfo().divisorX;
        ASSERT_EQ(divisor, emu::FontCurrentInfo().divisorY);
        // unitsPerEm / divisor dots an em, in FreeType's 26.6 pixels at 72 dots an inch.
        ASSERT_EQ(
            FT_Set_Char_Size(face_.get(), 0, (face_->units_per_EM * 64 + divisor / 2) / divisor, 72, 72), 0);
        std::set<int> seen;
        for (int charset : {1252, 1250}) {
            emu::SystemVariableSetNumber("SYSCHARSET", charset);
            for (int code = 0x21; code < 256; ++code) {
                const int glyph = emu::FontGlyphIndex(code);
                if (!seen.insert(glyph).second) continue;
                const std::string where = std::to_string(points) + "pt glyph " + std::to_string(glyph);
                emu::FontReleaseGlyphs();
                emu::PrinterErrorNumber = 0;
                emu::GlyphBitmap ours;
                ASSERT_EQ(emu::FontGetGlyph(code, ours), 0) << where;
                ASSERT_EQ(emu::PrinterErrorNumber, 0) << where;
                ASSERT_EQ(FT_Load_Glyph(face_.get(), static_cast<FT_UInt>(glyph),
                                        FT_LOAD_NO_HINTING | FT_LOAD_RENDER | FT_LOAD_TARGET_MONO),
                          0)
                    << where;
                const FT_GlyphSlot slot = face_->glyph;
                const FT_Bitmap& theirs = slot->bitmap;
                std::vector<std::pair<int, int>> b;
                for (unsigned r = 0; r < theirs.rows; ++r)
                    for (unsigned x = 0; x < theirs.width; ++x)
                        if (theirs.buffer[r * static_cast<unsigned>(theirs.pitch) + x / 8] &
                            (0x80 >> (x % 8)))
                            b.push_back({slot->bitmap_left + static_cast<int>(x),
                                         slot->bitmap_top - 1 - static_cast<int>(r)});
                if (!ours.bits) {
                    EXPECT_TRUE(b.empty()) << where;
                    continue;
                }
                emu::GlyphUnits units;
                ASSERT_EQ(emu::FontGlyphUnits(glyph, units), 0);
                const int w = (units.xMax - units.xMin) / divisor + 1;
                const int h = ours.height;
                EXPECT_LE(std::abs(w - static_cast<int>(theirs.width)), 1) << where;
                EXPECT_LE(std::abs(h - static_cast<int>(theirs.rows)), 1) << where;
                // Dots by position against the pen and the baseline (x, y of the dot's lower left).
                std::vector<std::pair<int, int>> a;
                for (int r = 0; r < ours.height; ++r)
                    for (int x = 0; x < ours.width; ++x)
                        if (ours.bits[r * (ours.width / 8) + x / 8] & (0x80 >> (x % 8)))
                            a.push_back({ours.xOffset + x, ours.yOffset + (ours.height - 1 - r)});
                // Placement truncates toward zero where FreeType rounds, so the shapes are compared
                // at the best of the one-dot shifts.
                const DotGrid ourGrid(a);
                const DotGrid theirGrid(b);
                int differing = 1 << 30;
                for (int sx = -1; sx <= 1; ++sx)
                    for (int sy = -1; sy <= 1; ++sy) {
                        int n = 0;
                        for (const auto& dot : a)
                            n += theirGrid.At(dot.first + sx, dot.second + sy) ? 0 : 1;
                        for (const auto& dot : b)
                            n += ourGrid.At(dot.first - sx, dot.second - sy) ? 0 : 1;
                        differing = std::min(differing, n);
                    }
                const double outline = outlineLengthUnits(glyph) / divisor;
                EXPECT_LT(differing, outline) << where;
            }
        }
    }
    emu::SystemVariableSetNumber("SYSCHARSET", 1252);
}

INSTANTIATE_TEST_SUITE_P(Shipped, FreeTypeOracle, ::testing::ValuesIn(kShipped), [](const auto& info) {
    return std::string(info.param.name[0] == '_' ? "BarcodeText" : "Preview");
});

} // namespace
