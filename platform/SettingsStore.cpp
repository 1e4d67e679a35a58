/*
 * Keeps settings as sections of keys and values in a text file, with no cache outside a batch. The
 * methods take one process-wide lock, load the document from the file or its open batch, and
 * search names without regard to case; changes go back whole through storeFile. While a batch is
 * open, storeFile only replaces the batch's document, and the last commit writes it once. Batches
 * and refused files are shared by all stores in the process and found by path, so the same file
 * must be spelled the same way.
 */
#include "platform/SettingsStore.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/FdIo.h"
#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Names and values are held unescaped; escaping happens only in parse and serialise. The vectors
// keep the order of the file.
struct Entry {
    std::string key;
    std::string value;
};

struct Section {
    std::string name;
    std::vector<Entry> entries;
};

using Document = std::vector<Section>;

// Writes collected by open batches, by file.
struct PendingBatch {
    // The file's content with the batch's changes so far; loadFile hands this out instead of
    // reading the disk.
    Document doc;
    // How many Batch objects are open on the file; the one that brings it to 0 writes.
    int depth = 0;
    // Set by storeFile. A batch that changed nothing leaves the file untouched.
    bool dirty = false;
};

// Held over the whole load, change and store, so that two threads writing different keys do not
// lose one of them. It also guards the three collections below. It is not recursive: the public
// methods take it, and the helpers here expect it to be held.
std::mutex& storeMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, PendingBatch>& batches() {
    static std::map<std::string, PendingBatch> b;
    return b;
}

// Files found unreadable in this run. What the program holds of such a store are defaults, not
// the user's settings, so nothing is ever written over the file for the rest of the run.
std::set<std::string>& refusedFiles() {
    static std::set<std::string> files;
    return files;
}

// Paths that readWholeFile treats as unreadable; filled only by failReadsForTest.
std::set<std::string>& failingReads() {
    static std::set<std::string> files;
    return files;
}

bool needsEscape(unsigned char c) {
    // Everything up to and including the space is escaped, so line ends and blanks at the edges
    // survive. Bytes from 0x80 up pass unchanged, which leaves UTF-8 text readable.
    if (c < 0x21 || c == 0x7F) return true;
    switch (c) {
    // The percent sign must be among these, or a raw "%41" would come back as "A".
    case '%': case '[': case ']': case '=': case ';': case '"': case '\'': case '#': case '\\':
        return true;
    default:
        return false;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The structure is found in the escaped text and each part is unescaped afterwards, so a "%5D"
// inside a section name does not end the name. Comments and lines that fit no form are not kept in
// the document, so a later write leaves them out.
Document parse(const std::string& text) {
    Document doc;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string::npos) continue;
            doc.push_back(Section{unescapeSettingText(line.substr(1, close - 1)), {}});
            continue;
        }
        // The first equals sign divides the line: "a=b=c" gives the key "a" and the value "b=c".
        // Blanks around it are not trimmed.
        const auto eq = line.find('=');
        if (eq == std::string::npos || doc.empty()) continue;
        doc.back().entries.push_back(
            Entry{unescapeSettingText(line.substr(0, eq)), unescapeSettingText(line.substr(eq + 1))});
    }
    return doc;
}

std::string serialise(const Document& doc) {
    std::string out;
    for (const auto& s : doc) {
        out += '[';
        out += escapeSettingText(s.name);
        out += "]\n";
        for (const auto& e : s.entries) {
            out += escapeSettingText(e.key);
            out += '=';
            out += escapeSettingText(e.value);
            out += '\n';
        }
    }
    return out;
}

// The whole file; an empty text when it does not exist, nothing when it exists and cannot be
// read (no permission, a folder in its place, an I/O error).
std::optional<std::string> readWholeFile(const std::string& file) {
    if (failingReads().count(file)) return std::nullopt;
    // O_NONBLOCK: a pipe put at the name must not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an empty store, which lets the first write create it.
        if (errno == ENOENT) return std::string();
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat st {};
    // A folder can be opened for reading too, so the type is checked on the descriptor.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string bytes;
        char buffer[16384];
        ssize_t n = 0;
        while ((n = readUpTo(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        // Only a read that reached the end counts. After an error the text stays unset, so half a
        // file is never taken for the whole.
        if (n == 0) text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

// The document of the file (or of its open batch); nothing when the file cannot be read, and
// the file is then refused every write of this run.
std::optional<Document> loadFile(const std::string& file) {
    // An open batch is ahead of the file, so reads made meanwhile see its unsaved writes.
    if (auto it = batches().find(file); it != batches().end()) return it->second.doc;
    const auto text = readWholeFile(file);
    if (!text) {
        refusedFiles().insert(file);
        return std::nullopt;
    }
    return parse(*text);
}

bool isRefused(const std::string& file) {
    return refusedFiles().count(file) != 0;
}

bool storeFile(const std::string& file, const Document& doc) {
    // Comes before the batch lookup, so a batch on an unreadable file takes no writes either.
    if (isRefused(file)) return false;
    if (auto it = batches().find(file); it != batches().end()) {
        it->second.doc = doc;
        it->second.dirty = true;
        // Inside a batch, true means only that the change is held in memory; commit tells whether
        // it reached the disk.
        return true;
    }
    return writeFileAtomically(file, serialise(doc), 0600);
}

// With duplicate names the first one wins. The pointer leads into doc and is no longer valid once
// sections are added or removed.
Section* findSection(Document& doc, const std::string& name) {
    for (auto& s : doc)
        if (equalsNoCase(s.name, name)) return &s;
    return nullptr;
}

const Section* findSection(const Document& doc, const std::string& name) {
    for (const auto& s : doc)
        if (equalsNoCase(s.name, name)) return &s;
    return nullptr;
}

const Entry* findEntry(const Section& s, const std::string& key) {
    for (const auto& e : s.entries)
        if (equalsNoCase(e.key, key)) return &e;
    return nullptr;
}

} // namespace

// For example, "a b=1" becomes "a%20b%3D1".
std::string escapeSettingText(const std::string& raw) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size());
    for (const char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string unescapeSettingText(const std::string& escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // A percent sign without two hex digits after it stays as it is, so "100%" is unchanged.
        // The text is gone through once: "%2541" gives "%41" and not "A".
        if (escaped[i] == '%' && i + 2 < escaped.size()) {
            const int hi = hexValue(escaped[i + 1]);
            const int lo = hexValue(escaped[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>((hi << 4) | lo);
                i += 2;
                continue;
            }
        }
        out += escaped[i];
    }
    return out;
}

// A title is a folder name: it may not climb out of the settings root or name a sub-folder.
static std::string folderNameOf(const std::string& applicationTitle) {
    std::string name = applicationTitle;
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    // "a/b" becomes "a_b" above; here ".." becomes "_.." and an empty title "_".
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    return name;
}

SettingsStore::SettingsStore(const std::string& applicationTitle)
    : file_(settingsFolder(folderNameOf(applicationTitle)) + "/settings.ini") {}

// The int only sets this constructor apart from the one that takes a title; its value is not used.
SettingsStore::SettingsStore(std::string filePath, int) : file_(std::move(filePath)) {}

SettingsStore SettingsStore::onFile(const std::string& filePath) { return SettingsStore(filePath, 0); }

std::string SettingsStore::read(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    std::lock_guard lock(storeMutex());
    // An unreadable file counts as empty here, so the caller gets the default, but loadFile has
    // then barred the file from later writes.
    const Document doc = loadFile(file_).value_or(Document{});
    if (const Section* s = findSection(doc, section))
        if (const Entry* e = findEntry(*s, key)) return e->value;
    return defaultValue;
}

bool SettingsStore::contains(const std::string& section, const std::string& key) const {
    std::lock_guard lock(storeMutex());
    const Document doc = loadFile(file_).value_or(Document{});
    const Section* s = findSection(doc, section);
    // True for a key with an empty value too, which read alone cannot tell from a missing key.
    return s && findEntry(*s, key);
}

bool SettingsStore::write(const std::string& section, const std::string& key, const std::string& value) {
    std::lock_guard lock(storeMutex());
    auto loaded = loadFile(file_);
    // Going on with an empty document, as read does, would replace the user's settings with this
    // one value.
    if (!loaded) return false;
    Document& doc = *loaded;
    Section* s = findSection(doc, section);
    if (!s) {
        doc.push_back(Section{section, {}});
        // Taken after the push_back, which may move the sections in memory.
        s = &doc.back();
    }
    bool found = false;
    for (auto& e : s->entries) {
        if (equalsNoCase(e.key, key)) {
            // Only the value changes; a key already there keeps its place and its spelling.
            e.value = value;
            found = true;
            break;
        }
    }
    if (!found) s->entries.push_back(Entry{key, value});
    return storeFile(file_, doc);
}

bool SettingsStore::deleteKey(const std::string& section, const std::string& key) {
    std::lock_guard lock(storeMutex());
    auto loaded = loadFile(file_);
    if (!loaded) return false;
    Document& doc = *loaded;
    Section* s = findSection(doc, section);
    if (!s) return true;
    const auto before = s->entries.size();
    // Removes every spelling of the key in the section, so that no duplicate shows up in its
    // place.
    std::erase_if(s->entries, [&](const Entry& e) { return equalsNoCase(e.key, key); });
    // Nothing to delete is a success, and the file is not rewritten.
    if (s->entries.size() == before) return true;
    return storeFile(file_, doc);
}

bool SettingsStore::deleteSection(const std::string& section) {
    std::lock_guard lock(storeMutex());
    auto loaded = loadFile(file_);
    if (!loaded) return false;
    Document& doc = *loaded;
    const auto before = doc.size();
    // Takes all sections of that name, while the lookups see only the first.
    std::erase_if(doc, [&](const Section& s) { return equalsNoCase(s.name, section); });
    if (doc.size() == before) return true;
    return storeFile(file_, doc);
}

std::vector<std::string> SettingsStore::sections() const {
    std::lock_guard lock(storeMutex());
    std::vector<std::string> names;
    for (const auto& s : loadFile(file_).value_or(Document{}))
        names.push_back(s.name);
    return names;
}

std::vector<std::string> SettingsStore::keys(const std::string& section) const {
    std::lock_guard lock(storeMutex());
    std::vector<std::string> names;
    const Document doc = loadFile(file_).value_or(Document{});
    if (const Section* s = findSection(doc, section))
        for (const auto& e : s->entries) names.push_back(e.key);
    return names;
}

bool SettingsStore::sectionExists(const std::string& section) const {
    std::lock_guard lock(storeMutex());
    return findSection(loadFile(file_).value_or(Document{}), section) != nullptr;
}

bool SettingsStore::readable() const {
    std::lock_guard lock(storeMutex());
    // This really reads the file unless a batch is open, and a failure here also bars later
    // writes.
    return loadFile(file_).has_value();
}

bool SettingsStore::writesRefused() const {
    std::lock_guard lock(storeMutex());
    // Looks only at what earlier loads recorded and does not touch the file.
    return isRefused(file_);
}

// Turning the failure off again does not lift a refusal that a read has already recorded.
void SettingsStore::failReadsForTest(const std::string& filePath, bool fail) {
    std::lock_guard lock(storeMutex());
    if (fail)
        failingReads().insert(filePath);
    else
        failingReads().erase(filePath);
}

SettingsStore::Batch::Batch(const SettingsStore& store) : file_(store.filePath()) {
    std::lock_guard lock(storeMutex());
    auto it = batches().find(file_);
    if (it == batches().end()) {
        PendingBatch pending;
        // For an unreadable file the batch starts empty and reads give defaults; loadFile has
        // marked the file as refused, so commit writes nothing over it.
        pending.doc = loadFile(file_).value_or(Document{});
        it = batches().emplace(file_, std::move(pending)).first;
    }
    // Nested batches on one file share the document that the first one loaded.
    ++it->second.depth;
}

bool SettingsStore::Batch::commit() {
    // Lets the destructor follow an explicit commit without lowering the depth twice.
    if (!open_) return true;
    open_ = false;
    std::lock_guard lock(storeMutex());
    auto it = batches().find(file_);
    if (it == batches().end()) return false;
    // For an inner batch, true means only that an outer one still holds the changes.
    if (--it->second.depth > 0) return true;
    const PendingBatch pending = std::move(it->second);
    // Removed before the write, so the batch is over even when writing fails; its changes are then
    // dropped.
    batches().erase(it);
    if (isRefused(file_)) return false;
    if (!pending.dirty) return true;
    return writeFileAtomically(file_, serialise(pending.doc), 0600);
}

// The result is lost here, so a caller who must know whether the settings were saved calls commit
// first.
SettingsStore::Batch::~Batch() { commit(); }

} // namespace platform
