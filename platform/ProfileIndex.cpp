#include "platform/ProfileIndex.h"

#include "platform/CodePage.h"
#include "platform/ProfileLines.h"

#include <array>

namespace platform::profile::detail {
namespace {

// Names compare by the Windows-1252 upper case of each byte; the hash folds the same way.
const std::array<unsigned char, 256>& upperTable() {
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (unsigned i = 0; i < 256; ++i)
            t[i] = toUpper1252(static_cast<unsigned char>(i));
        return t;
    }();
    return table;
}

std::uint32_t hashNoCase(std::string_view s) {
    const auto& up = upperTable();
    std::uint32_t h = 2166136261u;
    for (const char c : s) {
        h ^= up[static_cast<unsigned char>(c)];
        h *= 16777619u;
    }
    return h;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto& up = upperTable();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (up[static_cast<unsigned char>(a[i])] != up[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

// A key's slot depends on its section too, so one table serves every section.
std::uint32_t entryHash(std::uint32_t keyHash, std::uint32_t section) {
    std::uint32_t h = keyHash ^ (section * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

std::size_t tableSizeFor(std::size_t count) {
    std::size_t size = 8;
    while (size < 2 * count)
        size <<= 1;
    return size;
}

ProfileIndex::Span spanOf(std::size_t begin, std::size_t end) {
    return {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)};
}

} // namespace

ProfileIndex::ProfileIndex(std::string bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() > kMaxFileSize) bytes_.clear();
    sectionSlots_.assign(tableSizeFor(0), 0);
    // Entries are taken from the first section of each name only: reads never reach the others.
    // Blanks (line ends included) are passed over byte by byte: blank lines and the blanks
    // that start a line change nothing, and a file of millions of empty lines stays cheap.
    bool taking = false;
    std::vector<std::uint32_t> keyHashes; // hashed while the line is at hand, for the key table
    const std::string_view all(bytes_);
    std::size_t pos = 0;
    while (pos < all.size()) {
        if (isBlank(all[pos])) {
            ++pos;
            continue;
        }
        std::size_t nl = all.find('\n', pos);
        if (nl == std::string_view::npos) nl = all.size();
        const LineView l = readLine(all, pos, nl);
        pos = nl + 1;
        if (l.kind == LineView::Section) {
            const std::string_view name = all.substr(l.nameBegin, l.nameEnd - l.nameBegin);
            taking = findSection(name) == kNone;
            if (!taking) continue;
            sections_.push_back({spanOf(l.nameBegin, l.nameEnd), static_cast<std::uint32_t>(entries_.size()),
                                 0, hashNoCase(name)});
            addSectionSlot(static_cast<std::uint32_t>(sections_.size() - 1));
        } else if (l.kind == LineView::Entry && taking) {
            entries_.push_back({spanOf(l.nameBegin, l.nameEnd), spanOf(l.valueBegin, l.valueEnd)});
            keyHashes.push_back(hashNoCase(all.substr(l.nameBegin, l.nameEnd - l.nameBegin)));
            ++sections_.back().entryCount;
        }
    }
    buildEntryTable(keyHashes);
    sections_.shrink_to_fit();
    entries_.shrink_to_fit();
}

void ProfileIndex::addSectionSlot(std::uint32_t index) {
    if (2 * sections_.size() > sectionSlots_.size()) {
        sectionSlots_.assign(2 * sectionSlots_.size(), 0);
        for (std::uint32_t i = 0; i < index; ++i)
            addSectionSlot(i);
    }
    const std::size_t mask = sectionSlots_.size() - 1;
    std::size_t at = sections_[index].hash & mask;
    while (sectionSlots_[at] != 0)
        at = (at + 1) & mask;
    sectionSlots_[at] = index + 1;
}

std::uint32_t ProfileIndex::findSection(std::string_view name) const {
    const std::size_t mask = sectionSlots_.size() - 1;
    const std::uint32_t hash = hashNoCase(name);
    for (std::size_t at = hash & mask; sectionSlots_[at] != 0; at = (at + 1) & mask) {
        const Section& s = sections_[sectionSlots_[at] - 1];
        if (s.hash == hash && sameName(text(s.name), name)) return sectionSlots_[at] - 1;
    }
    return kNone;
}

std::uint32_t ProfileIndex::findEntry(std::uint32_t section, std::string_view key, std::uint32_t hash) const {
    const Section& s = sections_[section];
    const std::size_t mask = entrySlots_.size() - 1;
    for (std::size_t at = hash & mask; entrySlots_[at] != 0; at = (at + 1) & mask) {
        const std::uint32_t e = entrySlots_[at] - 1;
        if (e >= s.firstEntry && e - s.firstEntry < s.entryCount && sameName(text(entries_[e].name), key))
            return e;
    }
    return kNone;
}

// Fills the key table in file order. A key that stands twice in its section needs no care:
// linear probing puts a later copy after the first one on the way of every lookup, so the
// first line always answers.
void ProfileIndex::buildEntryTable(const std::vector<std::uint32_t>& keyHashes) {
    entrySlots_.assign(tableSizeFor(entries_.size()), 0);
    const std::size_t mask = entrySlots_.size() - 1;
    for (std::uint32_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        for (std::uint32_t e = section.firstEntry; e < section.firstEntry + section.entryCount; ++e) {
            std::size_t at = entryHash(keyHashes[e], s) & mask;
            while (entrySlots_[at] != 0)
                at = (at + 1) & mask;
            entrySlots_[at] = e + 1;
        }
    }
}

std::vector<std::string> ProfileIndex::sectionNames() const {
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (const auto& s : sections_)
        names.emplace_back(text(s.name));
    return names;
}

std::vector<ProfileIndex::Entry> ProfileIndex::entries(std::string_view section) const {
    std::vector<Entry> unique;
    const std::uint32_t s = findSection(section);
    if (s == kNone) return unique;
    // A repeated key is listed once, where its first line stands.
    for (std::uint32_t e = sections_[s].firstEntry; e < sections_[s].firstEntry + sections_[s].entryCount;
         ++e) {
        const std::string_view key = text(entries_[e].name);
        if (findEntry(s, key, entryHash(hashNoCase(key), s)) == e) unique.push_back(entries_[e]);
    }
    return unique;
}

std::optional<std::string_view> ProfileIndex::value(std::string_view section, std::string_view key) const {
    const std::uint32_t s = findSection(section);
    if (s == kNone) return std::nullopt;
    const std::uint32_t e = findEntry(s, key, entryHash(hashNoCase(key), s));
    if (e == kNone) return std::nullopt;
    return text(entries_[e].value);
}

std::size_t ProfileIndex::memoryBytes() const {
    return sizeof(*this) + bytes_.capacity() + sections_.capacity() * sizeof(Section) +
           entries_.capacity() * sizeof(Entry) +
           (sectionSlots_.capacity() + entrySlots_.capacity()) * sizeof(std::uint32_t);
}

} // namespace platform::profile::detail
