#include "platform/Profile.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::profile {
namespace {

struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string raw;  // the line as it stands, without its line end
    std::string name; // section or key name, trimmed
    std::string value;
};

struct Document {
    std::vector<Line> lines;
    bool crlf = true;
    bool exists = false;
};

std::string unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

Line parseLine(const std::string& raw) {
    Line l;
    l.raw = raw;
    const std::string t = trim(raw);
    if (t.empty() || t.front() == ';') return l;
    if (t.front() == '[') {
        const auto close = t.find(']');
        l.kind = Line::Section;
        l.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return l;
    }
    const auto eq = t.find('=');
    if (eq == std::string::npos) return l;
    l.kind = Line::Entry;
    l.name = trim(t.substr(0, eq));
    l.value = unquote(trim(t.substr(eq + 1)));
    return l;
}

Document load(const std::string& file) {
    Document d;
    std::ifstream in(file, std::ios::binary);
    if (!in) return d;
    d.exists = true;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    d.crlf = text.find('\n') == std::string::npos || text.find("\r\n") != std::string::npos;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        d.lines.push_back(parseLine(raw));
        start = end + 1;
    }
    return d;
}

// A file that lacks its owner's write permission is read-only, as is one this process may not
// write: it is never replaced, although a rename in a writable folder (or a privileged user)
// would get past its permissions.
bool writable(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return true; // not there yet: created by the write
    return (st.st_mode & S_IWUSR) != 0 && ::access(file.c_str(), W_OK) == 0;
}

bool save(const std::string& file, const Document& d) {
    if (!writable(file)) return false;
    std::string out;
    const char* eol = d.crlf ? "\r\n" : "\n";
    for (const auto& l : d.lines) {
        out += l.raw;
        out += eol;
    }
    return writeFileAtomically(file, out);
}

// Index of the first section line with this name, or npos.
std::size_t findSection(const Document& d, const std::string& section) {
    for (std::size_t i = 0; i < d.lines.size(); ++i)
        if (d.lines[i].kind == Line::Section && equalsNoCase(d.lines[i].name, section)) return i;
    return std::string::npos;
}

// One past the last line of the section that starts at index s.
std::size_t sectionEnd(const Document& d, std::size_t s) {
    std::size_t i = s + 1;
    while (i < d.lines.size() && d.lines[i].kind != Line::Section) ++i;
    return i;
}

std::size_t findKey(const Document& d, std::size_t s, const std::string& key) {
    const std::size_t end = sectionEnd(d, s);
    for (std::size_t i = s + 1; i < end; ++i)
        if (d.lines[i].kind == Line::Entry && equalsNoCase(d.lines[i].name, key)) return i;
    return std::string::npos;
}

// The entry line of the key in the section, or nothing.
const Line* findEntry(const Document& d, const std::string& section, const std::string& key) {
    const auto s = findSection(d, section);
    if (s == std::string::npos) return nullptr;
    const auto k = findKey(d, s, key);
    return k == std::string::npos ? nullptr : &d.lines[k];
}

bool badName(const std::string& n) {
    return n.find_first_of("[]=\r\n") != std::string::npos || trim(n).empty();
}

} // namespace

std::string readString(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    const Document d = load(file);
    const Line* entry = findEntry(d, section, key);
    if (!entry) return defaultValue;
    return entry->value.size() > kMaxValueLength ? entry->value.substr(0, kMaxValueLength) : entry->value;
}

long long readInt(const std::string& file, const std::string& section, const std::string& key,
                  long long defaultValue) {
    const Document d = load(file);
    const Line* entry = findEntry(d, section, key);
    return entry ? leadingInteger(entry->value) : defaultValue;
}

std::vector<std::string> sectionNames(const std::string& file) {
    const Document d = load(file);
    std::vector<std::string> names;
    for (const auto& l : d.lines) {
        if (l.kind != Line::Section) continue;
        bool seen = false;
        for (const auto& n : names) seen = seen || equalsNoCase(n, l.name);
        if (!seen) names.push_back(l.name);
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> sectionEntries(const std::string& file,
                                                                const std::string& section) {
    const Document d = load(file);
    std::vector<std::pair<std::string, std::string>> entries;
    const auto s = findSection(d, section);
    if (s == std::string::npos) return entries;
    const auto end = sectionEnd(d, s);
    for (std::size_t i = s + 1; i < end; ++i) {
        if (d.lines[i].kind != Line::Entry) continue;
        bool seen = false;
        for (const auto& e : entries) seen = seen || equalsNoCase(e.first, d.lines[i].name);
        if (!seen) {
            std::string v = d.lines[i].value;
            if (v.size() > kMaxValueLength) v.resize(kMaxValueLength);
            entries.emplace_back(d.lines[i].name, v);
        }
    }
    return entries;
}

std::vector<std::string> keyNames(const std::string& file, const std::string& section) {
    std::vector<std::string> names;
    for (auto& e : sectionEntries(file, section)) names.push_back(std::move(e.first));
    return names;
}

bool sectionExists(const std::string& file, const std::string& section) {
    return findSection(load(file), section) != std::string::npos;
}

bool writeString(const std::string& file, const std::string& section, const std::string& key,
                 const std::string& value) {
    if (badName(section) || badName(key) || value.find_first_of("\r\n") != std::string::npos) return false;
    Document d = load(file);
    const std::string entry = trim(key) + "=" + value;
    auto s = findSection(d, section);
    if (s == std::string::npos) {
        if (!d.lines.empty() && !trim(d.lines.back().raw).empty()) d.lines.push_back(parseLine(""));
        d.lines.push_back(parseLine("[" + trim(section) + "]"));
        d.lines.push_back(parseLine(entry));
        return save(file, d);
    }
    const auto k = findKey(d, s, key);
    if (k != std::string::npos) {
        // Keep the spelling the key already has in the file.
        d.lines[k] = parseLine(d.lines[k].name + "=" + value);
        return save(file, d);
    }
    // After the last non-blank line of the section, so the blank line before the next stays.
    std::size_t insertAt = sectionEnd(d, s);
    while (insertAt > s + 1 && trim(d.lines[insertAt - 1].raw).empty()) --insertAt;
    d.lines.insert(d.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), parseLine(entry));
    return save(file, d);
}

bool deleteKey(const std::string& file, const std::string& section, const std::string& key) {
    Document d = load(file);
    const auto s = findSection(d, section);
    if (s == std::string::npos) return true;
    const auto k = findKey(d, s, key);
    if (k == std::string::npos) return true;
    d.lines.erase(d.lines.begin() + static_cast<std::ptrdiff_t>(k));
    return save(file, d);
}

bool deleteSection(const std::string& file, const std::string& section) {
    Document d = load(file);
    auto s = findSection(d, section);
    if (s == std::string::npos) return true;
    while (s != std::string::npos) {
        const auto end = sectionEnd(d, s);
        d.lines.erase(d.lines.begin() + static_cast<std::ptrdiff_t>(s),
                      d.lines.begin() + static_cast<std::ptrdiff_t>(end));
        s = findSection(d, section);
    }
    return save(file, d);
}

} // namespace platform::profile
