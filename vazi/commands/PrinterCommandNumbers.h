// The numbered command table: one command number and one parameter text give a complete
// printer command. Numbers outside the table send their low byte as a one-letter command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vazi::PrinterCommandNumbers {

// The frame followed by the command of `command`. A number whose low byte is 0 cannot be
// sent as a letter (it would put a NUL into the text), so it gives the empty text.
std::string GetOneCommand(bool networkFlag, std::uint16_t networkNumber, std::uint16_t command,
                          std::string_view parameter);

} // namespace vazi::PrinterCommandNumbers
