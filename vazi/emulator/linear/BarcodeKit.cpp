// Stand-in until the symbologies land: every text is refused.
#include "vazi/emulator/linear/BarcodeKit.h"

namespace vazi::emu {

BarcodeKitState& BarcodeKit() {
    static BarcodeKitState state;
    return state;
}

void BarcodeKitSetSlot(int, int, int, int) {}

int BarcodeMeasure(int, const char*, const char*, int, int, int, int, int) {
    return -10;
}

int BarcodeRender(std::uint8_t* row, std::size_t, int, const char*, const char*, int, int, int, int, int) {
    return row ? -10 : -1;
}

} // namespace vazi::emu
