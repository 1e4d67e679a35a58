/*
 * Matches a name against a pattern in one forward pass, with one index into each text. Trailing
 * blanks are cut from both first, then each pattern element either consumes name characters or
 * ends the match with false; sets are handed to a helper that also reports where the pattern
 * resumes. Letter case is folded only where plain characters are compared.
 */
#include "vazi/emulator/fs/FlashFs.h"

#include <string_view>

namespace vazi::emu::fs {

namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same(char a, char b, bool caseless) {
    return caseless ? upper(a) == upper(b) : a == b;
}

// A set "[...]" at pattern[open]; the index after its "]" in next, or false when the set is
// empty, not closed or holds a range without its upper character.
bool setMatches(std::string_view pattern, std::size_t open, char c, std::size_t& next, bool& matched) {
    // The first "]" closes the set, so it cannot be a member.
    const std::size_t close = pattern.find(']', open + 1);
    if (close == std::string_view::npos) return false;
    std::string_view set = pattern.substr(open + 1, close - open - 1);
    bool negate = false;
    if (!set.empty() && set.front() == '^') {
        negate = true;
        set.remove_prefix(1);
    }
    if (set.empty()) return false;
    bool inSet = false;
    for (std::size_t k = 0; k < set.size();) {
        // In "[a-cx]" the range takes three characters and x is then tested alone. A leading "-"
        // is an ordinary member, and a range with its bounds reversed matches nothing.
        if (k + 1 < set.size() && set[k + 1] == '-') {
            if (k + 2 >= set.size()) return false;
            const auto lo = static_cast<unsigned char>(set[k]);
            const auto hi = static_cast<unsigned char>(set[k + 2]);
            const auto u = static_cast<unsigned char>(c);
            if (u >= lo && u <= hi) inSet = true;
            k += 3;
        } else {
            if (set[k] == c) inSet = true;
            ++k;
        }
    }
    matched = negate ? !inSet : inSet;
    next = close + 1;
    return true;
}

} // namespace

bool FsNameMatch(const std::string& nameText, const std::string& patternText, bool caseless) {
    const std::string_view name = trimBlanks(nameText);
    const std::string_view pattern = trimBlanks(patternText);
    std::size_t i = 0;
    std::size_t j = 0;
    while (j < pattern.size()) {
        const char p = pattern[j];
        if (p == '*') {
            while (j < pattern.size() && pattern[j] == '*')
                ++j;
            // A closing star accepts any rest, even an empty one.
            if (j == pattern.size()) return true;
            // No backtracking: the first occurrence of the next character is taken.
            const std::size_t found = name.find(pattern[j], i);
            if (found == std::string_view::npos) return false;
            // What the star covered is skipped: "*.T" on "AB.T" finds the dot at 2 and goes on at
            // 3.
            i = found + 1;
            ++j;
        } else if (p == '?') {
            if (i >= name.size()) return false;
            ++i;
            ++j;
        } else if (p == '[') {
            if (i >= name.size()) return false;
            std::size_t next = 0;
            bool matched = false;
            if (!setMatches(pattern, j, name[i], next, matched) || !matched) return false;
            ++i;
            j = next;
        } else {
            // A backslash at the very end stands for itself.
            if (p == '\\' && j + 1 < pattern.size()) ++j;
            if (i >= name.size() || !same(name[i], pattern[j], caseless)) return false;
            ++i;
            ++j;
        }
    }
    // Leftover name characters fail, so "A" does not match "AB", and an empty pattern matches only
    // a blank name.
    return i == name.size();
}

} // namespace vazi::emu::fs
