#include "app/link/ReplyRule.h"

#include <optional>

namespace TVL_Serie2 {
namespace {

constexpr std::string_view kDone = "\x1B"
                                   "DONE";
constexpr std::string_view kReady = "\x1B"
                                    "READY";
constexpr std::string_view kOk = "OK\n";

bool holds(std::string_view reply, std::string_view marker) {
    return reply.find(marker) != std::string_view::npos;
}

// A field of decimal digits, blanks around them allowed; nothing when it is not one.
std::optional<std::size_t> decimalField(std::string_view field) {
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    if (field.empty()) return std::nullopt;
    std::size_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

// The number of data bytes a graphic header line declares: characters 25 to 29.
std::optional<std::size_t> graphicDataBytes(std::string_view line) {
    if (line.size() < 29) return std::nullopt;
    return decimalField(line.substr(24, 5));
}

// The number of data bytes a font header line declares: its last six characters, after the two
// of the height.
std::optional<std::size_t> fontDataBytes(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 8) return std::nullopt;
    return decimalField(line.substr(line.size() - 6));
}

bool uploadComplete(std::string_view reply, bool graphic) {
    const std::size_t lineEnd = reply.find('\n');
    if (lineEnd == std::string_view::npos) return false;
    const std::string_view line = reply.substr(0, lineEnd);
    const std::optional<std::size_t> declared = graphic ? graphicDataBytes(line) : fontDataBytes(line);
    if (!declared) return holds(reply, kOk);
    // The end marker counts only behind the declared data; inside it, it is data. (A font's data
    // follows one ESC after the line, so the search may start one byte early: "OK" LF cannot
    // begin on the last data byte and still be followed by the printer's own "OK" LF.)
    const std::size_t dataEnd = lineEnd + 1 + *declared;
    if (dataEnd >= reply.size()) return false;
    return reply.find(kOk, dataEnd) != std::string_view::npos;
}

} // namespace

std::string ReplyEndDone() {
    return std::string(kDone);
}
std::string ReplyEndReady() {
    return std::string(kReady);
}
std::string ReplyEndOk() {
    return std::string(kOk);
}
std::string GetReplyOkText() {
    return std::string(kOk);
}

bool IsReplyComplete(std::string_view reply, int32_t flags) {
    const auto bits = static_cast<uint8_t>(flags & 0xFF);
    bool complete = false;
    if ((bits & kReplyUntilDoneOrReady) && (holds(reply, kDone) || holds(reply, kReady))) complete = true;
    if (bits & kReplyAtOnce) complete = true;
    if ((bits & kReplyWhenEmpty) && reply.empty()) complete = true;
    if (bits == kReplyUntilOk && holds(reply, kOk)) complete = true;
    if ((bits & kReplyGraphicUpload) && uploadComplete(reply, true)) complete = true;
    if ((bits & kReplyFontUpload) && uploadComplete(reply, false)) complete = true;
    return complete;
}

} // namespace TVL_Serie2
