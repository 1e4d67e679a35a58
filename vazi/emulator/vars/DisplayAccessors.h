// The emulated printer's display side of its system variables: the printer's type and version
// texts, the counts it shows, and the accessors its display menus use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

namespace vazi::emu {

// The value of one of the display's system variables as its menu shows it, printed with the
// caller's format (used only when it holds one conversion of the value's kind). low and high
// bound SYSROLLER (in tenths); state is the two-state value to show (negative: the current
// one) and choice receives its character. Names the display does not show give "".
std::string DisplayValueGet(std::string_view name, const std::string& format, std::int32_t low = 0,
                            std::int32_t high = 0, int state = -1, char* choice = nullptr);
// Takes the value from the menu's text: it is written into the variable first and then stored,
// so a value outside the limits stays in memory while its storing is refused (1084). offChoice
// is the character that turns a two-state variable off.
void DisplayValueSet(std::string_view name, const std::string& text, char offChoice = 0);
// The text the display shows after a default rotation (SYSDEFROT): "(0)" for 0 and "(180)"
// for 2; the quarter turns have none.
std::string RotationText(std::int32_t rotation);

} // namespace vazi::emu
