// Any bytes as a transfer file: the lines sent are exactly the file up to its end mark with CR LF
// as LF, and the sum never reads outside a line.
#include "flashutil/HexFile.h"
#include "support/FuzzSupport.h"

#include <string_view>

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
    return 0;
}
