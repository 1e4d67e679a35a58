#include "vazi/emulator/fs/Devices.h"

#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vazi::embedded {
extern const unsigned char kReadOnlyImage[];
extern const std::size_t kReadOnlyImage_size;
} // namespace vazi::embedded

namespace vazi::emu::fs {

namespace {

// Mapped afresh from the system, which hands out zeroed pages as they are first touched, so only
// the pages a preview writes are ever filled: filling 640,000 bytes by hand cost more than most
// previews (and the heap, once such a block was given back, hands out used memory that must be
// filled).
struct UnmapBlock {
    void operator()(std::uint8_t* p) const { ::munmap(p, static_cast<std::size_t>(kRamDiskSize)); }
};
std::unique_ptr<std::uint8_t, UnmapBlock> ramDisk;

// Bytes a sector transfer moves at position: a whole sector, or what is left before the end.
std::int64_t transferSize(std::int64_t position, std::int64_t deviceSize) {
    if (position < 0 || position >= deviceSize) return 0;
    return std::min<std::int64_t>(kBufferSize, deviceSize - position);
}

} // namespace

bool RamDiskAlloc() {
    if (ramDisk) return true;
    void* block = ::mmap(nullptr, static_cast<std::size_t>(kRamDiskSize), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return false;
    ramDisk.reset(static_cast<std::uint8_t*>(block));
    TheCanvas.width = kCanvasWidth;
    TheCanvas.height = kCanvasHeight;
    return true;
}

void RamDiskFree() {
    ramDisk.reset();
}

bool RamDiskAllocated() {
    return ramDisk != nullptr;
}

std::int64_t RamDiskRead(std::uint8_t* target, std::int64_t position) {
    if (!target) return kBufferSize;
    if (!RamDiskAlloc()) return 0;
    const std::int64_t n = transferSize(position, kRamDiskSize);
    std::memcpy(target, ramDisk.get() + position, static_cast<std::size_t>(n));
    return n;
}

std::int64_t RamDiskWrite(const std::uint8_t* source, std::int64_t position) {
    if (!source || !RamDiskAlloc()) return 0;
    const std::int64_t n = transferSize(position, kRamDiskSize);
    std::memcpy(ramDisk.get() + position, source, static_cast<std::size_t>(n));
    return n;
}

std::span<const std::uint8_t> ReadOnlyImage() {
    return {embedded::kReadOnlyImage, embedded::kReadOnlyImage_size};
}

std::int64_t ReadOnlyDiskRead(std::uint8_t* target, std::int64_t position) {
    if (!target) return kBufferSize;
    const auto image = ReadOnlyImage();
    if (position < 0 || position + kBufferSize > static_cast<std::int64_t>(image.size())) return 0;
    std::memcpy(target, image.data() + position, kBufferSize);
    return kBufferSize;
}

std::int64_t ReadOnlyDiskWrite(const std::uint8_t*, std::int64_t) {
    SetPrinterError(kReadOnlyWriteError);
    return kReadOnlyWriteError;
}

int MountRamDisk() {
    FsReset();
    int err = 0;
    // A fresh block holds no valid header: the mount reports it and the format below mends it.
    FsMount(RamDiskRead, RamDiskWrite, err);
    std::int64_t size = kRamDiskSize;
    FsFormat(size, kRamDiskVolume, {}, err);
    FsMount(ReadOnlyDiskRead, ReadOnlyDiskWrite, err);
    const int result = FsSelectDevice(0);
    FsSetCaseless(true);
    return result;
}

} // namespace vazi::emu::fs
