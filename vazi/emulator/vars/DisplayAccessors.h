// The emulated printer's display side of its system variables: the printer's type and version
// texts, the counts it shows, and the accessors its display menus use.
#pragma once

#include <cstdint>
#include <string>

namespace vazi::emu {

// "%3d%c" of the head width in twelfths and the model letter, "_H" added with SYSHS; empty
// when that would be longer than 6 characters.
std::string PrinterTypeText();
std::string PrinterVersionText();
// The two counts the display shows; nothing in this library sets them.
std::string CountText();
std::string CountText2();
std::int32_t CanvasHeightGet();
std::int32_t CanvasWidthGet();

} // namespace vazi::emu
