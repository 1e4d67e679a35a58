#include "platform/Profile.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/ProfileCache.h"
#include "platform/ProfileLines.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::profile {
namespace {

using detail::LineView;
using detail::ProfileIndex;

std::string cut(std::string_view value) {
    return std::string(value.substr(0, std::min(value.size(), kMaxValueLength)));
}

std::string_view nameOf(std::string_view bytes, const LineView& l) {
    return bytes.substr(l.nameBegin, l.nameEnd - l.nameBegin);
}

// A file that lacks its owner's write permission is read-only, as is one this process may not
// write: it is never replaced, although a rename in a writable folder (or a privileged user)
// would get past its permissions.
bool writable(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return true; // not there yet: created by the write
    return (st.st_mode & S_IWUSR) != 0 && ::access(file.c_str(), W_OK) == 0;
}

// Section and key names that the file could not give back as written are refused: a bracket,
// an equals sign or a line break would change the line's meaning, and a key that begins with
// ';' would read as a comment.
bool badName(const std::string& name, bool isKey) {
    const std::string t = trim(name);
    return t.empty() || name.find_first_of("[]=\r\n") != std::string::npos || (isKey && t.front() == ';');
}

// The file rewritten line by line: each line keeps its text unless the editor says otherwise,
// every line ends the way the file's lines already end (CR LF for a new file).
class Rewrite {
  public:
    explicit Rewrite(const std::string& bytes)
        : bytes_(bytes),
          eol_(bytes.find('\n') == std::string::npos || bytes.find("\r\n") != std::string::npos ? "\r\n"
                                                                                                : "\n") {
        out_.reserve(bytes.size() + 256);
    }
    void line(std::string_view text) {
        out_ += text;
        out_ += eol_;
    }
    void keep(const LineView& l) { line(bytes_.substr(l.begin, l.end - l.begin)); }
    std::string& result() { return out_; }

  private:
    std::string_view bytes_;
    const char* eol_;
    std::string out_;
};

bool save(const std::string& file, const std::string& bytes) {
    if (!writable(file)) return false;
    const bool written = writeFileAtomically(file, bytes);
    detail::forgetFile(file);
    return written;
}

// Writers of one process take turns, so no write undoes another's.
std::mutex& writeLock() {
    static std::mutex m;
    return m;
}

} // namespace

std::string readString(const std::string& file, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    const auto index = detail::parsedFile(file);
    const auto value = index ? index->value(trim(section), trim(key)) : std::nullopt;
    return value ? cut(*value) : defaultValue;
}

long long readInt(const std::string& file, const std::string& section, const std::string& key,
                  long long defaultValue) {
    const auto index = detail::parsedFile(file);
    const auto value = index ? index->value(trim(section), trim(key)) : std::nullopt;
    return value ? leadingInteger(*value) : defaultValue;
}

std::vector<std::string> sectionNames(const std::string& file) {
    const auto index = detail::parsedFile(file);
    return index ? index->sectionNames() : std::vector<std::string>();
}

std::vector<std::pair<std::string, std::string>> sectionEntries(const std::string& file,
                                                                const std::string& section) {
    std::vector<std::pair<std::string, std::string>> entries;
    const auto index = detail::parsedFile(file);
    if (!index) return entries;
    for (const auto& e : index->entries(trim(section)))
        entries.emplace_back(index->text(e.name), cut(index->text(e.value)));
    return entries;
}

std::vector<std::string> keyNames(const std::string& file, const std::string& section) {
    std::vector<std::string> names;
    const auto index = detail::parsedFile(file);
    if (!index) return names;
    for (const auto& e : index->entries(trim(section)))
        names.emplace_back(index->text(e.name));
    return names;
}

bool sectionExists(const std::string& file, const std::string& section) {
    const auto index = detail::parsedFile(file);
    return index && index->hasSection(trim(section));
}

bool writeString(const std::string& file, const std::string& section, const std::string& key,
                 const std::string& value) {
    if (badName(section, false) || badName(key, true) || value.find_first_of("\r\n") != std::string::npos)
        return false;
    const std::string s = trim(section), k = trim(key);
    const std::lock_guard<std::mutex> guard(writeLock());
    std::string bytes;
    // A file that is there but cannot be read is not replaced by one holding this value alone.
    if (!detail::readWholeFile(file, bytes) && ::access(file.c_str(), F_OK) == 0) return false;

    // Where the value goes: the key's line in the first section of that name, else after the
    // last non-blank line of that section (so the blank line before the next one stays).
    std::size_t line = 0, sectionLine = SIZE_MAX, keyLine = SIZE_MAX, insertAfter = SIZE_MAX;
    bool inSection = false, lastBlank = true;
    detail::forEachLine(bytes, [&](const LineView& l) {
        if (l.kind == LineView::Section) {
            inSection = sectionLine == SIZE_MAX && equalsNoCase(nameOf(bytes, l), s);
            if (inSection) sectionLine = insertAfter = line;
        } else if (inSection) {
            if (!l.blank) insertAfter = line;
            if (l.kind == LineView::Entry && keyLine == SIZE_MAX && equalsNoCase(nameOf(bytes, l), k))
                keyLine = line;
        }
        lastBlank = l.blank;
        ++line;
    });

    Rewrite out(bytes);
    line = 0;
    detail::forEachLine(bytes, [&](const LineView& l) {
        if (line == keyLine) {
            // The key keeps the spelling it already has in the file.
            out.line(std::string(nameOf(bytes, l)) + "=" + value);
        } else {
            out.keep(l);
            if (line == insertAfter && keyLine == SIZE_MAX) out.line(k + "=" + value);
        }
        ++line;
    });
    if (sectionLine == SIZE_MAX) {
        if (line > 0 && !lastBlank) out.line("");
        out.line("[" + s + "]");
        out.line(k + "=" + value);
    }
    return save(file, out.result());
}

bool deleteKey(const std::string& file, const std::string& section, const std::string& key) {
    const std::string s = trim(section), k = trim(key);
    const std::lock_guard<std::mutex> guard(writeLock());
    std::string bytes;
    if (!detail::readWholeFile(file, bytes)) return true;
    // Every line of the key goes, in every section of that name: afterwards no read finds it.
    bool inSection = false, found = false;
    Rewrite out(bytes);
    detail::forEachLine(bytes, [&](const LineView& l) {
        if (l.kind == LineView::Section) inSection = equalsNoCase(nameOf(bytes, l), s);
        if (inSection && l.kind == LineView::Entry && equalsNoCase(nameOf(bytes, l), k)) {
            found = true;
            return;
        }
        out.keep(l);
    });
    return !found || save(file, out.result());
}

bool deleteSection(const std::string& file, const std::string& section) {
    const std::string s = trim(section);
    const std::lock_guard<std::mutex> guard(writeLock());
    std::string bytes;
    if (!detail::readWholeFile(file, bytes)) return true;
    bool inSection = false, found = false;
    Rewrite out(bytes);
    detail::forEachLine(bytes, [&](const LineView& l) {
        if (l.kind == LineView::Section) inSection = equalsNoCase(nameOf(bytes, l), s);
        found = found || inSection;
        if (!inSection) out.keep(l);
    });
    return !found || save(file, out.result());
}

} // namespace platform::profile
