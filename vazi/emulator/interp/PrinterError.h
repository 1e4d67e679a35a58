// The emulated printer's error number: the one place where every part of it records the
// error it met. The printer never stops on an error; callers give up the current command,
// record or field and go on.
#pragma once

#include <cstdint>

namespace vazi::emu {

// The number of the last error (class x 1000 + entry), 0 when none was raised.
extern std::uint16_t PrinterErrorNumber;

// Stores the low 16 bits of number and returns number. sourceLine and severity only say
// where the error came from; nothing reads them.
std::int32_t SetPrinterError(std::int32_t number, int sourceLine = 0, int severity = 0);

} // namespace vazi::emu
