// The pieces of a linear barcode field's drawing: the symbology table, the bands the bars are
// drawn in, the guard-bar row, and the human-readable line (its pieces, where they stand, how
// they turn with the field).
#pragma once

#include "vazi/emulator/fields/BarcodeField.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vazi::emu {

// The field's effective rotation (the label's and the printer's turns added) and its position,
// moved to the far corner when the whole label is turned.
struct BarcodeTurn {
    int rotation = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool turned = false;
};
BarcodeTurn BarcodeFieldTurn(const BarcodeFieldRecord& record);

// The 1-D layer's code of a field type, 0 when the type is not linear.
int BarcodeKitCode(int type);

// Module counts of the left, centre and right guard-bar extensions; all 0 for types without.
struct GuardCounts {
    int left = 0;
    int centre = 0;
    int right = 0;
};
GuardCounts BarcodeGuards(int type);
bool BarcodeHasGuards(int type);

// Clears every dot of a pattern row (words, bit 15 leftmost) of width dots except the guard
// bars: the first module x left dots, module x centre dots centred on width / 2 and the last
// module x right dots.
void GuardRowBuild(std::uint16_t* row, int width, int module, const GuardCounts& guards);

// The bands of 16 rows that draw u rows of bars at rotation r, starting at offsets (dx, dy):
// calls band(rows, dx, dy) for each.
void BarcodeBandsForEach(int rotation, int u, int dx, int dy,
                         const std::function<void(int rows, int dx, int dy)>& band);

// The human-readable pieces: main, second, third, fourth; matched when the type's split applied
// (only then is the guard extension drawn).
struct HrPieces {
    std::string main;
    std::string second;
    std::string third;
    std::string fourth;
    bool matched = false;
};
// check: the check-digit byte; kitCheck and kitSecondCheck: what the 1-D layer produced.
HrPieces HrTextPieces(int type, std::string_view text, bool check, char kitCheck, char kitSecondCheck);

// What the placement of the human-readable line depends on.
struct HrGeometry {
    int type = 0;
    std::int32_t x = 0; // the record's position
    std::int32_t y = 0;
    std::int32_t height = 0;
    int rotation = 0;       // the field's own rotation
    int module = 0;         // the record's module digit
    int kitModule = 0;      // the module width the 1-D layer drew with
    std::int32_t width = 0; // pattern width in dots
    bool guardsDrawn = false;
    int mainLength = 0;
    int mainSize = 0;
    bool doubled = false; // SYSCODOUBLE
    double resolution = 300.0;
};

struct HrPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool present = false;
};
// P0 main, P1 end of main (EAN), P2 second, P3 end of the line, P4 fourth, P5 third.
using HrPoints = std::array<HrPoint, 6>;

// The points (and the baseline as their y) before turning.
HrPoints HrTextPlace(const HrGeometry& g);
// Turns the points by the field rotation around the record's position; baseline is their
// common y before turning.
void HrTextRotate(HrPoints& points, int rotation, std::int32_t x, std::int32_t y, bool doubled,
                  std::int32_t baseline);

// Main and secondary sizes in points by the record's module, before the system variables.
struct HrSizes {
    int main = 0;
    int secondary = 0;
};
HrSizes HrTextSizes(int module);

// The font sizes the line is drawn at: the sizes by module, published in SYSRBARMT and
// SYSRBARST, replaced by SYSBARMT and SYSBARST when set, and with SYSCODOUBLE the sizes across
// the doubled direction halved (4 at least for sizes up to 7).
struct HrFontSizes {
    int main = 0; // before halving, the size the centred line is spaced by
    float mainX = 0, mainY = 0;
    float secondX = 0, secondY = 0;
};
HrFontSizes HrTextFontSizes(int module, int rotation, bool doubled);

// Makes the barcode text font "_TRVBARL" current at these sizes, from the RAM disk or else the
// read-only device; false with the printer error set when it fails.
bool HrFontLoad(float sizeX, float sizeY);
// Draws a piece from the pen at, moving by pitch along the rotation after each character;
// false with printer error 4102 when a glyph fails.
bool HrPieceDraw(std::string_view piece, HrPoint at, int pitch, int rotation);

// Draws the linear field (types 0 to 16) from its whole text.
void BarcodeLinearDraw(std::string_view text, BarcodeFieldRecord& record);

} // namespace vazi::emu
