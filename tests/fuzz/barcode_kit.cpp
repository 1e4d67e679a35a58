// Any kit code, settings and text through the 1-D barcode layer: measure and render agree, the
// pattern fits a row of exactly the bytes it needs, and nothing is written past it.
#include "support/FuzzSupport.h"
#include "vazi/emulator/linear/BarcodeKit.h"

#include <vector>

using fuzzsupport::InputReader;
using namespace vazi::emu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const int kitCode = in.byte() % 17;
    const int e = in.byte() % 4;
    BarcodeKitState& kit = BarcodeKit();
    kit.moduleDots = in.byte() % 10;
    kit.wideSelector = in.byte() % 4;
    kit.upcENumberSystem = in.byte() % 3;
    const std::string text = in.text();

    const int width = BarcodeMeasure(kitCode, text.c_str(), "", 0, 0, 1, e, 1);
    const char check = kit.checkDigit, secondCheck = kit.secondCheckDigit;
    FUZZ_CHECK(width > 0 || (width >= -11 && width <= -2));
    FUZZ_CHECK(width > 0 || (check == 0 && secondCheck == 0));
    if (width <= 0) {
        std::uint8_t row[4] = {};
        FUZZ_CHECK(BarcodeRender(row, sizeof row, kitCode, text.c_str(), "", 0, 0, 1, e, 1) == width);
        return 0;
    }
    const std::size_t bytes = (static_cast<std::size_t>(width) + 7) / 8;
    // One guard byte past the pattern shows a write beyond it even without a sanitizer.
    std::vector<std::uint8_t> row(bytes + 1, 0xA5);
    const int n = BarcodeRender(row.data(), bytes, kitCode, text.c_str(), "", 0, 0, 1, e, 1);
    FUZZ_CHECK(n == static_cast<int>(bytes));
    FUZZ_CHECK(row[bytes] == 0xA5);
    FUZZ_CHECK(kit.checkDigit == check && kit.secondCheckDigit == secondCheck);
    // The pattern starts and ends with a bar, and nothing is set after its last dot.
    FUZZ_CHECK(row[0] & 0x80);
    const int last = width - 1;
    FUZZ_CHECK((row[static_cast<std::size_t>(last / 8)] >> (7 - last % 8)) & 1);
    FUZZ_CHECK((row[bytes - 1] & (0xFFu >> (width % 8 == 0 ? 8 : width % 8))) == 0);
    FUZZ_CHECK(BarcodeRender(row.data(), bytes - 1, kitCode, text.c_str(), "", 0, 0, 1, e, 1) == -10);
    return 0;
}
