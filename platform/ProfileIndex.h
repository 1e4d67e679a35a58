// The parsed form of one profile file, kept lean: the file's bytes once, and for every
// section and key that a read can reach only offsets into them, with hash tables for lookup.
// Lines that no read can reach (blank lines, comments, repeated sections) cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile::detail {

class ProfileIndex {
  public:
    struct Span {
        std::uint32_t offset = 0, length = 0;
    };
    struct Entry {
        Span name, value;
    };

    // Files this large are not profile files; an index of one would not fit the offsets.
    static constexpr std::size_t kMaxFileSize = 0xFFFFFFFFu;

    // Parses the bytes (at most kMaxFileSize of them).
    explicit ProfileIndex(std::string bytes);

    const std::string& bytes() const { return bytes_; }
    std::string_view text(Span s) const { return std::string_view(bytes_).substr(s.offset, s.length); }

    // Section names in file order, each once (first spelling).
    std::vector<std::string> sectionNames() const;
    bool hasSection(std::string_view name) const { return findSection(name) != kNone; }
    // The reachable entries of the first section of this name, in file order, each key once.
    std::vector<Entry> entries(std::string_view section) const;
    // The value of the first key of this name in the first section of that name.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    // Bytes held by this object, for the memory figures of the benchmarks.
    std::size_t memoryBytes() const;

  private:
    struct Section {
        Span name;
        std::uint32_t firstEntry = 0, entryCount = 0;
        std::uint32_t hash = 0;
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::uint32_t findSection(std::string_view name) const;
    void addSectionSlot(std::uint32_t index);
    void buildEntryTable(const std::vector<std::uint32_t>& keyHashes);
    std::uint32_t findEntry(std::uint32_t section, std::string_view key, std::uint32_t hash) const;

    std::string bytes_;
    std::vector<Section> sections_;
    std::vector<Entry> entries_;
    // Open addressing, index + 1 (0 is free); sizes are powers of two, at most half full.
    std::vector<std::uint32_t> sectionSlots_;
    std::vector<std::uint32_t> entrySlots_;
};

} // namespace platform::profile::detail
