// Any bytes as a printer reply under any completion flags (the first byte): the rule ends, a
// reply that was complete stays complete as more bytes come, and an upload is never complete
// before the data its header declares.
#include "app/link/ReplyRule.h"
#include "support/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// The number of data bytes a graphic header line declares (characters 25-29), or -1.
long declaredGraphicBytes(std::string_view reply) {
    const std::size_t lineEnd = reply.find('\n');
    if (lineEnd == std::string_view::npos || lineEnd < 29) return -1;
    std::string_view field = reply.substr(24, 5);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    if (field.empty()) return -1;
    long n = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return static_cast<long>(lineEnd) + 1 + n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int32_t flags = data[0];
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool complete = TVL_Serie2::IsReplyComplete(reply, flags);
    // Only "complete while empty" can stop holding once bytes arrive.
    if (!(flags & TVL_Serie2::kReplyWhenEmpty)) {
        for (std::size_t cut : {reply.size() / 3, reply.size() / 2, reply.size() - reply.size() / 4}) {
            if (TVL_Serie2::IsReplyComplete(reply.substr(0, cut), flags)) FUZZ_CHECK(complete);
        }
    }
    if (flags == TVL_Serie2::kReplyGraphicUpload && complete) {
        const long dataEnd = declaredGraphicBytes(reply);
        if (dataEnd >= 0) FUZZ_CHECK(static_cast<long>(reply.size()) >= dataEnd + 3);
    }
    return 0;
}
