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
// The same read from a file; nothing when it cannot be opened or read.
std::optional<std::vector<std::string>> ReadTransferLines(const std::string& path);
// The whole of a file; nothing when it cannot be opened or read (a folder, no permission).
std::optional<std::string> ReadFileBytes(const std::string& path);

// What is wrong with a transfer file as Intel HEX. Lines that do not begin with ':' are the
// file's own comments and are never faults.
struct HexFault {
    enum class Kind {
        BadLine,     // a record that is not sound: checksum, digits, type, length, place
        NoEndRecord, // the file ends without its end-of-file record
        NoData       // no record carries data
    };
    Kind kind;
    int line = 0; // 1-based, for BadLine
};
// The first fault of the records of a file's lines (as SplitTransferLines gives them), nothing
// when the file is sound. A record is bad when its checksum is wrong, a pair is not hexadecimal,
// its length disagrees with its byte count, its type is outside 00-05 (or its count does not fit
// the type), it follows the end record, its data run past the end of its 64 KB segment or cover
// an address an earlier record already gave.
std::optional<HexFault> CheckHexRecords(const std::vector<std::string>& lines);
// The message naming the file (and the line) of a fault.
std::string HexFaultMessage(const HexFault& fault, const std::string& path);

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
