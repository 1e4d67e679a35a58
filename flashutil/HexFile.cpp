#include "flashutil/HexFile.h"

#include <fstream>
#include <iterator>

namespace ladrin {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<unsigned> hexPair(std::string_view s, std::size_t at) {
    if (at + 1 >= s.size()) return std::nullopt;
    int hi = hexDigit(s[at]);
    int lo = hexDigit(s[at + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    return static_cast<unsigned>(hi * 16 + lo);
}

} // namespace

std::vector<std::string> SplitTransferLines(std::string_view bytes) {
    auto eof = bytes.find('\x1A');
    if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        line.push_back(c);
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::optional<std::vector<std::string>> ReadTransferLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return SplitTransferLines(bytes);
}

bool HexChecksum::addLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.empty() || line[0] != ':') return true;
    auto count = hexPair(line, 1);
    if (!count) return false;
    bool whole = true;
    for (unsigned i = 0; i < *count; ++i) {
        std::size_t at = 9 + 2 * static_cast<std::size_t>(i);
        if (at >= line.size()) return false; // the count runs past the line
        if (auto b = hexPair(line, at))
            sum_ = static_cast<std::uint16_t>(sum_ + *b);
        else
            whole = false;
    }
    return whole;
}

std::optional<std::uint16_t> LeadingHexNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    std::uint32_t v = 0;
    std::size_t start = i;
    for (; i < text.size(); ++i) {
        int d = hexDigit(text[i]);
        if (d < 0) break;
        v = ((v << 4) | static_cast<std::uint32_t>(d)) & 0xFFFFu;
    }
    if (i == start) return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

} // namespace ladrin
