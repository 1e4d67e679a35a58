#include "vazi/emulator/fonts/FontArena.h"

#include "vazi/emulator/interp/PrinterError.h"

#include <array>

namespace vazi::emu {

namespace {
alignas(16) std::array<std::uint8_t, kGlyphArenaSize> glyphMemory{};
alignas(16) std::array<std::uint8_t, kFontArenaSize> fontMemory{};
} // namespace

std::uint8_t* BumpArena::Allocate(std::uint64_t n) {
    const std::uint64_t room = memory_.size() - top_;
    // The first test keeps the rounding from wrapping.
    if (n >= room || (n = (n + 1) & ~std::uint64_t{1}) >= room) {
        SetPrinterError(exhaustedError_);
        return nullptr;
    }
    std::uint8_t* p = memory_.data() + top_;
    top_ += static_cast<std::size_t>(n);
    return p;
}

std::uint8_t* BumpArena::AllocateCleared(std::uint64_t n) {
    std::uint8_t* p = Allocate(n);
    if (p) std::memset(p, 0, static_cast<std::size_t>((n + 1) & ~std::uint64_t{1}));
    return p;
}

BumpArena& GlyphArena() {
    static BumpArena arena(glyphMemory, kGlyphArenaError);
    return arena;
}

BumpArena& FontArena() {
    static BumpArena arena(fontMemory, kFontArenaError);
    return arena;
}

} // namespace vazi::emu
