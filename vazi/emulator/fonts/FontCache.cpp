// The cache of loaded fonts, the current font and the font file reader.
#include "vazi/emulator/fonts/FontCache.h"

#include "vazi/emulator/fonts/FontInternal.h"
#include "vazi/emulator/fonts/GlyphCache.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <algorithm>

namespace vazi::emu {

namespace fontdetail {

CurrentFont current;
float resolution = 300.0f;
std::array<CacheEntry, kCacheSize> cache;
int cacheCursor = 0;

namespace {
bool started = false;
int resets = 0;
} // namespace

void CloseHandle(std::int32_t handle) {
    if (handle < 0) return;
    int err = 0;
    fs::FsClose(handle, err);
    // A font whose file is gone can no longer be drawn from.
    if (current.handle == handle) current = CurrentFont{};
}

void EnsureStarted() {
    if (started) return;
    started = true;
    cache.fill(CacheEntry{});
    cacheCursor = 0;
    GlyphArena().Reset();
    FontArena().Reset();
}

void CacheEmpty() {
    EnsureStarted();
    GlyphArena().Reset();
    FontArena().Reset();
    for (CacheEntry& entry : cache) {
        CloseHandle(entry.handle);
        entry = CacheEntry{};
    }
    cacheCursor = 0;
    current = CurrentFont{};
}

void CacheDropLast() {
    EnsureStarted();
    GlyphArena().Release();
    FontArena().Release();
    if (cacheCursor > 0) --cacheCursor;
    CacheEntry& entry = cache[static_cast<std::size_t>(cacheCursor)];
    CloseHandle(entry.handle);
    entry = CacheEntry{};
}

bool FontReader::Seek(std::int64_t position) {
    if (position < 0 || position > end_) return false;
    position_ = position;
    return true;
}

bool FontReader::Bytes(std::uint8_t* target, std::int64_t n) {
    if (n < 0 || n > Remaining()) return false;
    while (n > 0) {
        if (position_ < bufferStart_ || position_ >= bufferStart_ + bufferLength_) {
            int err = 0;
            const std::int64_t want = std::min<std::int64_t>(static_cast<std::int64_t>(buffer_.size()),
                                                             fileLength_ - base_ - position_);
            if (fs::FsSeek(handle_, base_ + position_, err) != 0) return false;
            if (fs::FsRead(handle_, buffer_.data(), want, err) != want) return false;
            bufferStart_ = position_;
            bufferLength_ = want;
        }
        const std::int64_t offset = position_ - bufferStart_;
        const std::int64_t chunk = std::min(n, bufferLength_ - offset);
        if (target) {
            std::copy_n(buffer_.data() + offset, chunk, target);
            target += chunk;
        }
        position_ += chunk;
        n -= chunk;
    }
    return true;
}

bool FontReader::U8(std::uint8_t& v) {
    return Bytes(&v, 1);
}

bool FontReader::U16(std::uint16_t& v) {
    std::uint8_t b[2];
    if (!Bytes(b, 2)) return false;
    v = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
    return true;
}

bool FontReader::S16(std::int16_t& v) {
    std::uint16_t u = 0;
    if (!U16(u)) return false;
    v = static_cast<std::int16_t>(u);
    return true;
}

bool FontReader::U32(std::uint32_t& v) {
    std::uint8_t b[4];
    if (!Bytes(b, 4)) return false;
    v = static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
        static_cast<std::uint32_t>(b[2]) << 8 | b[3];
    return true;
}

} // namespace fontdetail

using namespace fontdetail;

void FontCacheReset(bool keepCache) {
    ++resets;
    GlyphCacheEmpty();
    ForgetLastLoad();
    if (keepCache && SystemVariableGet("SYSFASTFONT") != 0)
        CacheDropLast();
    else
        CacheEmpty();
}

void FontReleaseGlyphs() {
    GlyphArena().Reset();
}

std::string FontCacheEntryName(int index) {
    if (index < 0 || index >= kCacheSize) return {};
    const CacheEntry& entry = cache[static_cast<std::size_t>(index)];
    return entry.handle < 0 ? std::string() : std::string(entry.name.data());
}

int FontCacheResetCount() {
    return resets;
}

void FontCacheResetCountClear() {
    resets = 0;
}

} // namespace vazi::emu
