// Transfer files as the unit takes them: lines ending in LF, and the 16-bit sum of the data bytes
// of their Intel HEX records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ladrin {

// The lines of a text file as the transfer sends them: CR LF becomes LF, a 0x1A byte ends the
// file, each line keeps its LF (the last one may have none). Lines of any length stay whole.
std::vector<std::string> SplitTransferLines(std::string_view bytes);
// The same read from a file; nothing when it cannot be opened.
std::optional<std::vector<std::string>> ReadTransferLines(const std::string& path);

class HexChecksum {
  public:
    // Adds the data bytes of one record (a line beginning with ':'); other lines add nothing.
    // Only hexadecimal pairs inside the line count: a bad pair, or data the byte count asks for
    // past the end of the line, adds nothing and marks the line as malformed (false).
    bool addLine(std::string_view line);
    std::uint16_t sum() const { return sum_; }
    void clear() { sum_ = 0; }

  private:
    std::uint16_t sum_ = 0;
};

// The number at the start of a unit's reply (leading white space skipped), low 16 bits; nothing
// when the text starts with no hexadecimal digit.
std::optional<std::uint16_t> LeadingHexNumber(std::string_view text);

} // namespace ladrin
