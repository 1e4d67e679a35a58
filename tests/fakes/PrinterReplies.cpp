/*
 * Builds the fake printer's replies: uploads put a fixed-width header before the raw data, and
 * each reply ends with kOk.
 */
#include "fakes/PrinterReplies.h"

#include <cstdio>

namespace fakeprinter {
namespace {

// Cuts or pads with blanks, so the fields behind it keep their places.
std::string fitted(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// The width is a minimum: 42 at width 5 gives 00042, while six digits widen the field.
std::string zeroFilled(std::size_t value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*zu", width, value);
    return buf;
}

} // namespace

std::string ListReply(std::initializer_list<std::string_view> lines) {
    std::string reply;
    for (std::string_view line : lines) {
        reply += line;
        reply += '\n';
    }
    return reply + kOk;
}

std::string GraphicUploadReply(std::string_view name, std::string_view data) {
    // The literal is split because the hex escape would take the 0 as one more digit.
    std::string header = "\x1B"
                         "0GV" +
                         fitted(name, 10) + "0000000000" + zeroFilled(data.size(), 5) + "\r\n";
    return header + std::string(data) + kOk;
}

std::string FontUploadReply(std::string_view name, int height, std::string_view data) {
    return "\x1B"
           "0A" +
           fitted(name, 10) + zeroFilled(static_cast<std::size_t>(height), 2) + zeroFilled(data.size(), 6) +
           "\n\x1B" + std::string(data) + kOk;
}

} // namespace fakeprinter
