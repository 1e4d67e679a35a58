// How one line of a profile file reads: the rules shared by the parsed index and the writers.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::profile::detail {

struct LineView {
    enum Kind { Other, Section, Entry } kind = Other;
    std::size_t begin = 0, end = 0;           // the line without its line end
    std::size_t nameBegin = 0, nameEnd = 0;   // section or key name, trimmed
    std::size_t valueBegin = 0, valueEnd = 0; // value, trimmed and without a matching pair of quotes
    bool blank = true;                        // nothing but blanks
};

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline void trimRange(std::string_view bytes, std::size_t& b, std::size_t& e) {
    while (b < e && isBlank(bytes[b]))
        ++b;
    while (e > b && isBlank(bytes[e - 1]))
        --e;
}

// Reads the line [begin, end) of bytes (line end already cut off).
inline LineView readLine(std::string_view bytes, std::size_t begin, std::size_t end) {
    LineView l;
    l.begin = begin;
    l.end = end;
    std::size_t tb = begin, te = end;
    trimRange(bytes, tb, te);
    l.blank = tb == te;
    if (l.blank || bytes[tb] == ';') return l;
    const std::string_view t = bytes.substr(tb, te - tb);
    if (t.front() == '[') {
        const auto close = t.find(']', 1);
        l.kind = LineView::Section;
        l.nameBegin = tb + 1;
        l.nameEnd = close == std::string_view::npos ? te : tb + close;
        trimRange(bytes, l.nameBegin, l.nameEnd);
        return l;
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return l;
    l.kind = LineView::Entry;
    l.nameBegin = tb;
    l.nameEnd = tb + eq;
    trimRange(bytes, l.nameBegin, l.nameEnd);
    l.valueBegin = tb + eq + 1;
    l.valueEnd = te;
    trimRange(bytes, l.valueBegin, l.valueEnd);
    const std::size_t n = l.valueEnd - l.valueBegin;
    if (n >= 2) {
        const char q = bytes[l.valueBegin];
        if ((q == '"' || q == '\'') && bytes[l.valueEnd - 1] == q) {
            ++l.valueBegin;
            --l.valueEnd;
        }
    }
    return l;
}

// Calls f(LineView) for every line in file order. Lines end at LF; one CR before it is not
// part of the line; a last line without its LF counts when it is not empty.
template <class F> void forEachLine(std::string_view bytes, F&& f) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) nl = bytes.size();
        std::size_t end = nl;
        if (end > start && bytes[end - 1] == '\r') --end;
        f(readLine(bytes, start, end));
        start = nl + 1;
    }
}

} // namespace platform::profile::detail
