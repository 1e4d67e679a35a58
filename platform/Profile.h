// Reading, writing and listing of INI ("profile") files.
//
// Behaviour callers rely on:
//  - section and key names are compared without regard to case (Windows-1252 table) and
//    without the blanks around them, on every path (read, list, write, delete);
//  - values are trimmed of blanks; a value wrapped in a pair of matching quotes loses them;
//  - a missing file, section or key gives the caller's default, a key present with an empty
//    value gives the empty text;
//  - values are cut to 1023 characters on reading;
//  - lines starting with ';' are comments; lines before the first section are ignored;
//  - writing creates the file and the section when missing and replaces an existing value,
//    keeping every other line of the file as it stands; a write goes through a temporary
//    file and a rename, so a failed write leaves the old file intact;
//  - a read-only file (no owner write permission, or not writable by this process) is never
//    written: the write fails;
//  - a file is parsed once and later reads are answered from what was parsed, as long as the
//    file is still the same (see ProfileCache.h): a change by anyone is seen by the next read.
// Every function may be called from any thread.
// Files are bytes; line ends CR LF or LF are both read, new files are written with CR LF.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::profile {

constexpr std::size_t kMaxValueLength = 1023;

std::string readString(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& defaultValue);

// Leading integer of the value (see CodePage.h leadingInteger); the default when the key is missing.
long long readInt(const std::string& file, const std::string& section, const std::string& key,
                  long long defaultValue);

// Section names in file order (each once, first spelling kept).
std::vector<std::string> sectionNames(const std::string& file);

// Key names of one section in file order; empty when the section is missing.
std::vector<std::string> keyNames(const std::string& file, const std::string& section);

// Key / value pairs of one section in file order (values trimmed and unquoted).
std::vector<std::pair<std::string, std::string>> sectionEntries(const std::string& file,
                                                                const std::string& section);

bool sectionExists(const std::string& file, const std::string& section);

// Writes one value; false when the file cannot be written. Section and key names holding
// '[', ']', '=' or a line break, a key name starting with ';', and values holding a line break
// are refused (false).
bool writeString(const std::string& file, const std::string& section, const std::string& key,
                 const std::string& value);

// Removes a key (every line of it, in every section of that name) / a whole section (every
// copy); true when the file is as asked afterwards.
bool deleteKey(const std::string& file, const std::string& section, const std::string& key);
bool deleteSection(const std::string& file, const std::string& section);

} // namespace platform::profile
