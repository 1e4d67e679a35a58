// The two fixed work areas of the font engine: bump allocation from static memory, freed only
// as a whole (reset) or back to a mark. Nothing on the glyph path allocates from the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vazi::emu {

class BumpArena {
  public:
    BumpArena(std::span<std::uint8_t> memory, std::int32_t exhaustedError)
        : memory_(memory), exhaustedError_(exhaustedError) {}

    void Reset() { top_ = mark_ = 0; }
    void Release() { top_ = mark_; }
    void SetMark() { mark_ = top_; }
    // n bytes rounded up to an even count; null (and the arena's printer error) when the new
    // top would not stay strictly below the end.
    std::uint8_t* Allocate(std::uint64_t n);
    std::uint8_t* AllocateCleared(std::uint64_t n);

    std::size_t Top() const { return top_; }
    std::size_t Mark() const { return mark_; }
    std::size_t Capacity() const { return memory_.size(); }
    std::uint8_t* Base() const { return memory_.data(); }

  private:
    std::span<std::uint8_t> memory_;
    std::int32_t exhaustedError_;
    std::size_t top_ = 0;
    std::size_t mark_ = 0;
};

constexpr std::size_t kGlyphArenaSize = 30000;
constexpr std::size_t kFontArenaSize = 16000;
constexpr std::int32_t kGlyphArenaError = 4103;
constexpr std::int32_t kFontArenaError = 4104;

// Glyph bitmaps and all scan-conversion scratch.
BumpArena& GlyphArena();
// The tables of loaded fonts.
BumpArena& FontArena();

// Arena blocks are only 2-byte aligned, so wider values go through memcpy.
template <class T> T LoadAt(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T> void StoreAt(std::uint8_t* p, const T& v) {
    std::memcpy(p, &v, sizeof v);
}

} // namespace vazi::emu
