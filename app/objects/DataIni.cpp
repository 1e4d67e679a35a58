/*
 * Reads numbered entries from an INI index and builds the text of a new one in memory. Reading
 * goes through the profile reader and filters its entries by key number. Writing gathers values
 * per section with Add, and Text numbers them from 1 so that a walk finds them without gaps.
 * IsStorable is a separate check that neither Add nor Text makes, so callers run it before relying
 * on the text.
 */
#include "app/objects/DataIni.h"

#include "platform/CodePage.h"
#include "platform/Profile.h"

#include <charconv>
#include <map>

namespace DataIni {
namespace {

// "1" to "999" exactly as written; "01" or "1a" is no key of the walk.
int KeyNumber(const std::string& name) {
    int number = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // An empty name already fails the parse, so front() always has a character to look at. "-5"
    // parses but falls to the range check below.
    if (ec != std::errc() || end != name.data() + name.size() || name.front() == '0') return 0;
    return number >= 1 && number <= kMaxKeys ? number : 0;
}

// Reads back as written: no line end, no blanks at the ends, not wrapped in quotes (the reader
// takes them off).
bool StorableText(const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos || platform::trim(text) != text) return false;
    // The size test lets a lone quote character through, since it wraps nothing.
    return !(text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
             text.back() == text.front());
}

} // namespace

std::vector<Entry> WalkSection(const std::string& iniFile, const std::string& section) {
    // One read of the section; the profile reader keeps the first of keys written twice.
    std::map<int, std::string> byKey;
    for (auto& [name, value] : platform::profile::sectionEntries(iniFile, section))
        if (const int key = KeyNumber(name); key != 0 && !byKey.count(key))
            byKey.emplace(key, std::move(value));
    std::vector<Entry> entries;
    int gaps = 0;
    for (int key = 1; key <= kMaxKeys; ++key) {
        const auto found = byKey.find(key);
        if (found == byKey.end() || found->second.empty()) {
            // Gaps add up over the whole section and are not reset by a found entry. With only
            // keys 1 and 33 present, key 32 is the 31st gap and 33 is not reached.
            if (++gaps >= kGapLimit) break;
            continue;
        }
        entries.push_back(Entry{key, found->second});
    }
    return entries;
}

std::vector<std::string> AllValues(const std::string& iniFile) {
    std::vector<std::string> values;
    for (const auto& section : platform::profile::sectionNames(iniFile))
        for (auto& entry : platform::profile::sectionEntries(iniFile, section))
            if (!entry.second.empty()) values.push_back(std::move(entry.second));
    return values;
}

bool IndexText::Add(const std::string& section, const std::string& value) {
    for (auto& s : sections_) {
        // Names differing only in case share one section, which keeps its first spelling.
        if (!platform::equalsNoCase(s.name, section)) continue;
        // A 1000th value would get a key that WalkSection does not read.
        if (s.values.size() >= static_cast<std::size_t>(kMaxKeys)) return false;
        s.values.push_back(value);
        return true;
    }
    sections_.push_back(Section{section, {value}});
    return true;
}

bool IndexText::IsStorable() const {
    for (const auto& s : sections_) {
        if (s.name.empty() || !StorableText(s.name) || s.name.find_first_of("[]") != std::string::npos)
            return false;
        for (const auto& v : s.values)
            if (v.empty() || !StorableText(v)) return false;
    }
    return true;
}

std::string IndexText::Text() const {
    std::string text;
    for (const auto& s : sections_) {
        if (!text.empty()) text += "\r\n";
        text += "[" + s.name + "]\r\n";
        for (std::size_t i = 0; i < s.values.size(); ++i)
            text += platform::toDecimal(static_cast<long long>(i + 1)) + "=" + s.values[i] + "\r\n";
    }
    return text;
}

} // namespace DataIni
