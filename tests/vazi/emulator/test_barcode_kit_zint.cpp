// libzint as the reference for the module rows of the 1-D barcode layer, above all for MSI,
// which no reader here decodes, and HIBC. Module 1; zint draws Code 39, HIBC, Interleaved 2 of 5
// and Codabar at 3:1 or 2:1 as listed, so the kit is set to the same ratio.
#include "LinearOracle.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <string>
#include <vector>

using linearoracle::Settings;

namespace {

// The last row of zint's symbol as '1' (bar) and '0' (space).
std::string ZintRow(int symbology, const std::string& data, int option2) {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->option_2 = option2;
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR) return "zint: " + std::string(symbol->errtxt);
    std::string bits;
    const int row = symbol->rows - 1;
    for (int x = 0; x < symbol->width; ++x)
        bits += (symbol->encoded_data[row][x / 8] >> (x % 8)) & 1 ? '1' : '0';
    // zint ends Codabar with a space of its own; the kit draws no quiet zone.
    while (!bits.empty() && bits.back() == '0')
        bits.pop_back();
    return bits;
}

struct ZintCase {
    int kitCode;
    std::string text;
    int e;
    int zintSymbology;
    std::string zintData;
    int zintOption2 = 0;
    int wideSelector = 1;
    int upcENumberSystem = 0;
};

TEST(BarcodeKitZint, ModuleRowsMatchLibzint) {
    const std::vector<ZintCase> cases = {
        {11, "1234567", 0, BARCODE_MSI_PLESSEY, "1234567"},
        {11, "1234567", 1, BARCODE_MSI_PLESSEY, "1234567", 1},
        {11, "0", 1, BARCODE_MSI_PLESSEY, "0", 1},
        {11, "80523", 2, BARCODE_MSI_PLESSEY, "80523", 1},
        {11, "9876543210123456789", 1, BARCODE_MSI_PLESSEY, "9876543210123456789", 1},
        {15, "A123BJC5D6E71", 0, BARCODE_HIBC_39, "A123BJC5D6E71", 0, 3},
        {15, "A123BJC5D6E71", 1, BARCODE_HIBC_39, "A123BJC5D6E71", 0, 3},
        {15, "H123ABC01234567890", 0, BARCODE_HIBC_39, "H123ABC01234567890", 0, 3},
        {15, "1-. $/+%", 0, BARCODE_HIBC_39, "1-. $/+%", 0, 3},
        {3, "590123412345", 1, BARCODE_EANX, "590123412345"},
        {4, "9638507", 1, BARCODE_EANX, "9638507"},
        {1, "03600029145", 1, BARCODE_UPCA, "03600029145"},
        {2, "425261", 1, BARCODE_UPCE, "0425261"},
        {2, "654321", 0, BARCODE_UPCE, "1654321", 0, 1, 1},
        {5, "ABC123", 1, BARCODE_CODE39, "ABC123", 1},
        {6, "Hello world!~", 1, BARCODE_EXCODE39, "Hello world!~", 1},
        {7, "1234567", 1, BARCODE_C25INTER, "12345670", 0, 3},
        {9, "A40156B", 1, BARCODE_CODABAR, "A40156B", 1},
        {12, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", 0, BARCODE_CODE93,
         "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
        {13, "Hello world!~\x01", 0, BARCODE_CODE93, "Hello world!~\x01"},
        {8, "Hello World 123456", 0, BARCODE_CODE128, "Hello World 123456"},
        {14, "0012345678901234567", 1, BARCODE_GS1_128, "[00]123456789012345675"},
    };
    for (const ZintCase& c : cases) {
        const auto symbol =
            linearoracle::make(c.kitCode, c.text, c.e, Settings{1, c.wideSelector, c.upcENumberSystem});
        EXPECT_EQ(symbol.bits, ZintRow(c.zintSymbology, c.zintData, c.zintOption2))
            << "kit code " << c.kitCode << " \"" << c.text << "\" e " << c.e;
    }
}

} // namespace
