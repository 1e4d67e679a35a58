// Our own 1-D barcode layer: turns a text into one row of bars for the barcode fields.
// Symbologies are addressed by kit code (1 UPC-A, 2 UPC-E, 3 EAN-13, 4 EAN-8, 5 Code 39,
// 6 Code 39 full ASCII, 7 Interleaved 2 of 5, 8 Code 128, 9 Codabar, 11 MSI, 12 Code 93,
// 13 Code 93 full ASCII, 14 UCC/EAN-128, 15 HIBC).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vazi::emu {

// The settings a caller sets before each measure or render, and the check digits the last
// call produced (0 when none).
struct BarcodeKitState {
    int moduleDots = 1;       // narrow module width in dots
    int wideSelector = 3;     // 3: wide 3 to narrow 1; 2: 5 to 2; 1: 2 to 1
    int upcENumberSystem = 0; // 0, 1 or 2
    char checkDigit = 0;
    char secondCheckDigit = 0;
};
BarcodeKitState& BarcodeKit();

// Sets one of the kit's 15 slots (the fields set slot 0 to 180, 100, 100 before each call).
void BarcodeKitSetSlot(int slot, int a, int b, int c);

// Width of the bar pattern in dots, or a negative refusal. c, d, f are range-checked; e is the
// check-digit switch (2 counts as 1).
int BarcodeMeasure(int kitCode, const char* text, const char* supplementary, int slot, int c, int d, int e,
                   int f);

// Writes the pattern into row (rowBytes long), most significant bit first, 1 = bar, no quiet
// zone, and answers the number of bytes it covers. Refusals: no row -1, code outside 1-15 -2,
// text missing or over 50 characters -3, supplementary text missing or over 50 -4, slot 15 or
// more -5, c over 250 -6, d outside 1-20 -7, e outside 0-2 -8, f outside 1-5 -9, the kit fails
// -10, a length over 7FFFh -11.
int BarcodeRender(std::uint8_t* row, std::size_t rowBytes, int kitCode, const char* text,
                  const char* supplementary, int slot, int c, int d, int e, int f);

} // namespace vazi::emu
