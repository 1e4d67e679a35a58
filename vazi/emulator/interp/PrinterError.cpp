#include "vazi/emulator/interp/PrinterError.h"

namespace vazi::emu {

std::uint16_t PrinterErrorNumber = 0;

std::int32_t SetPrinterError(std::int32_t number, int /*sourceLine*/, int /*severity*/) {
    PrinterErrorNumber = static_cast<std::uint16_t>(number & 0xFFFF);
    return number;
}

} // namespace vazi::emu
