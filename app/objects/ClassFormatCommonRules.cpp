/*
 * Rewrites or inspects whole texts held in memory, byte by byte and without any link or file
 * access. The rewriting functions build a new string and leave their argument alone, so they can
 * be chained in whatever order the caller needs. Where removing one piece could expose another,
 * the check is made against the output built so far instead of the input. MultiReplace is the one
 * piece with state: its constructor builds a lookup table that its const methods then only read.
 */
#include "app/objects/ClassFormatCommonRules.h"

namespace FormatTextRules {

std::string CollapseCrBeforeLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t crs = 0; // CR bytes held back until it is known what follows them
    for (const char c : text) {
        if (c == '\r') {
            ++crs;
            continue;
        }
        // Held CR bytes come back only when something other than LF follows: "a\r\r\nb\rc" becomes
        // "a\nb\rc".
        if (c != '\n') out.append(crs, '\r');
        crs = 0;
        out += c;
    }
    // CR bytes at the very end have no LF after them, so they are kept.
    out.append(crs, '\r');
    return out;
}

std::string CollapseLfRuns(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\n' || out.empty() || out.back() != '\n') out += c;
    return out;
}

std::string RemoveByte(const std::string& text, char byte) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != byte) out += c;
    return out;
}

std::string AfterEachLf(const std::string& text, const std::string& after) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        out += c;
        if (c == '\n') out += after;
    }
    return out;
}

std::string DropMarkerRunsBeforeLf(const std::string& text, const std::string& marker) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // An empty marker would match forever without shortening the output, hence the guard. With
        // marker "AB", "xABAB\n" becomes "x\n".
        if (c == '\n' && !marker.empty())
            while (out.size() >= marker.size() &&
                   out.compare(out.size() - marker.size(), marker.size(), marker) == 0)
                out.resize(out.size() - marker.size());
        out += c;
    }
    return out;
}

std::string RemoveAtLineStarts(const std::string& text, const std::string& marker) {
    if (marker.empty()) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Looks at the input, not the output, so only the first of two adjacent markers goes: with
        // "AB", "ABABx" becomes "ABx".
        const bool lineStart = i == 0 || text[i - 1] == '\n';
        if (lineStart && text.compare(i, marker.size(), marker) == 0) {
            i += marker.size();
            continue;
        }
        out += text[i++];
    }
    return out;
}

bool OccursInsideALine(const std::string& text, const std::string& marker) {
    if (marker.empty()) return false;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        if (at != 0 && text[at - 1] != '\n') return true;
    return false;
}

std::size_t UploadEndLength(const std::string& text) {
    for (const char* end : {"OK\n\r\n", "OK\n\n", "OK\n"}) {
        const std::string e = end;
        if (text.size() < e.size() || text.compare(text.size() - e.size(), e.size(), e) != 0) continue;
        const std::size_t start = text.size() - e.size();
        // "OK" must fill its line: "x\nOK\n" gives 3, while "BOOK\n" gives 0.
        if (start == 0 || text[start - 1] == '\n') return e.size();
    }
    return 0;
}

MultiReplace::MultiReplace(std::vector<std::pair<std::string, std::string>> pairs)
    : pairs_(std::move(pairs)), byFirstByte_(256) {
    // Pairs with an empty searched text are not indexed, as they would match everywhere without
    // advancing. The cast keeps bytes above 127 from becoming negative indexes.
    for (std::size_t i = 0; i < pairs_.size(); ++i)
        if (!pairs_[i].first.empty())
            byFirstByte_[static_cast<unsigned char>(pairs_[i].first[0])].push_back(i);
}

std::string MultiReplace::Apply(const std::string& text) const {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // Only pairs starting with this byte are tried, in the order given, and the first match
        // wins. Replacements go straight to the output and are not searched again.
        for (const std::size_t p : byFirstByte_[static_cast<unsigned char>(text[i])]) {
            const auto& [searched, replacement] = pairs_[p];
            if (text.compare(i, searched.size(), searched) == 0) {
                out += replacement;
                i += searched.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

bool MultiReplace::FoundIn(const std::string& text) const {
    for (std::size_t i = 0; i < text.size(); ++i)
        for (const std::size_t p : byFirstByte_[static_cast<unsigned char>(text[i])])
            if (text.compare(i, pairs_[p].first.size(), pairs_[p].first) == 0) return true;
    return false;
}

} // namespace FormatTextRules
