// Any Data Matrix request text through the one-string export, answered into the caller's
// buffer or as a size: nothing is written past the capacity the buffer states (or the error
// text), and a buffer answer's header matches the count.
#include "support/FuzzSupport.h"
#include "vazi/exports/Vazi_TVL.h"

#include <cstring>
#include <string>
#include <vector>

using fuzzsupport::InputReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const std::size_t capacity = in.byte() * 16u;
    const bool sizeOnly = (in.byte() & 1) != 0;
    std::string request = in.text();
    // Never a file answer: that would write into the working folder.
    if (request.size() > 1 && request[1] == '1') request[1] = '2';

    const std::size_t room = std::max<std::size_t>(capacity, VAZI_MAX_ONE_STRING_ERROR);
    std::vector<char> buffer(room + 64, '\x7F');
    const std::string held = sizeOnly ? std::string() : std::to_string(capacity);
    std::memcpy(buffer.data(), held.c_str(), held.size() + 1);
    const int32_t result = TVL_GetOneString(')', request.c_str(), buffer.data());
    for (std::size_t i = room; i < buffer.size(); ++i)
        FUZZ_CHECK(buffer[i] == '\x7F');
    if (sizeOnly && result != 2000 && result != 2100 && result != 1051) FUZZ_CHECK(buffer[0] == '\0');
    if (!sizeOnly && result > 0 && result < 1000 && capacity >= 4 && request.size() >= 16 &&
        request[1] == '2') {
        const auto* b = reinterpret_cast<const unsigned char*>(buffer.data());
        const std::size_t h = b[0] * 256u + b[1], w = b[2] * 256u + b[3];
        const std::size_t line = request[0] == '2' ? w : (w + 7) / 8;
        FUZZ_CHECK(4 + h * line == static_cast<std::size_t>(result));
    }
    return 0;
}
