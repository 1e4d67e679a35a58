// The index file data.ini of a printer-image store: reading a section the way every walk reads
// it, and the text of a whole new index.
#pragma once

#include <string>
#include <vector>

namespace DataIni {

inline constexpr const char* kFileName = "data.ini";
inline constexpr int kMaxKeys = 999;
inline constexpr int kGapLimit = 31;

struct Entry {
    int key = 0;
    std::string value;
};

// The entries of a section in key order, keys 1 to 999, as far as the walks see them: an
// empty or missing key is a gap, and the section ends at its 31st gap.
std::vector<Entry> WalkSection(const std::string& iniFile, const std::string& section);

// Every non-empty value of every section, also those behind the 31st gap.
std::vector<std::string> AllValues(const std::string& iniFile);

// A whole index built in memory, section by section in the order they were first written to,
// each with keys 1, 2, 3 ...; its text is what the profile writer gives for the same writes.
class IndexText {
  public:
    // False (nothing added) when the section already holds 999 entries.
    bool Add(const std::string& section, const std::string& value);
    // True when every section name and value can be stored in an INI file and reads back as
    // written (no line break, no "[" or "]" in a section name, no blanks at either end, not in quotes).
    bool IsStorable() const;
    std::string Text() const;
    bool Empty() const { return sections_.empty(); }

  private:
    struct Section {
        std::string name;
        std::vector<std::string> values;
    };
    std::vector<Section> sections_;
};

} // namespace DataIni
