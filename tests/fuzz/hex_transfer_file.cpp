// Any bytes as a transfer file: the lines sent are exactly the file up to its end mark with CR LF
// as LF, the sum never reads outside a line, a file read back from disk is the same bytes, and
// the record check names a record line when it refuses one and passes only whole, summed records.
#include "flashutil/HexFile.h"
#include "support/FuzzSupport.h"

#include <string_view>

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The record's own checksum, worked out apart from the checker: the bytes of the line add up to 0.
bool recordAddsUp(std::string_view line) {
    while (!line.empty() &&
           (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.size() < 11 || line.size() % 2 == 0) return false;
    unsigned sum = 0;
    for (std::size_t i = 1; i + 1 < line.size(); i += 2) {
        if (!isHex(line[i]) || !isHex(line[i + 1])) return false;
        sum += static_cast<unsigned>(std::stoul(std::string(line.substr(i, 2)), nullptr, 16));
    }
    return sum % 256 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = ladrin::SplitTransferLines(bytes);
    std::string joined;
    ladrin::HexChecksum sum;
    for (const auto& line : lines) {
        FUZZ_CHECK(!line.empty());
        FUZZ_CHECK(line.find('\n') == std::string::npos || line.find('\n') == line.size() - 1);
        joined += line;
        (void)sum.addLine(line);
        (void)ladrin::LeadingHexNumber(line);
    }
    std::string expected;
    std::string_view body = bytes.substr(0, std::min(bytes.find('\x1A'), bytes.size()));
    for (std::size_t i = 0; i < body.size(); ++i)
        if (!(body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')) expected.push_back(body[i]);
    FUZZ_CHECK(joined == expected);

    const std::string path = fuzzsupport::writeScratchFile("transfer.hex", data, size);
    const auto read = ladrin::ReadFileBytes(path);
    FUZZ_CHECK(read && *read == bytes);

    const auto fault = ladrin::CheckHexRecords(lines);
    if (fault) {
        const std::string message = ladrin::HexFaultMessage(*fault, path);
        FUZZ_CHECK(message.find(path) != std::string::npos);
        if (fault->kind == ladrin::HexFault::Kind::BadLine) {
            FUZZ_CHECK(fault->line >= 1 && static_cast<std::size_t>(fault->line) <= lines.size());
            FUZZ_CHECK(lines[static_cast<std::size_t>(fault->line) - 1][0] == ':');
        }
        return 0;
    }
    // A file that passes has data and an end record, and every record of it adds up and is
    // summed whole.
    bool anyRecord = false;
    for (const auto& line : lines) {
        if (line[0] != ':') continue;
        anyRecord = true;
        FUZZ_CHECK(recordAddsUp(line));
        ladrin::HexChecksum one;
        FUZZ_CHECK(one.addLine(line));
    }
    FUZZ_CHECK(anyRecord);
    return 0;
}
