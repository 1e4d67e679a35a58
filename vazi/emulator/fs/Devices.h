// The two devices of the emulated printer: the RAM disk (640,000 bytes of PC memory standing
// for the printer's flash, formatted afresh for every preview) and the read-only device whose
// image is built into the library.
#pragma once

#include <cstdint>
#include <span>

namespace vazi::emu::fs {

constexpr std::int64_t kRamDiskSize = 640000;
constexpr const char* kRamDiskVolume = "ROOT";
constexpr const char* kReadOnlyVolume = "WONLYROOT";
// Raised when anything tries to write to the read-only device.
constexpr std::int32_t kReadOnlyWriteError = 4105;

std::int64_t RamDiskRead(std::uint8_t* target, std::int64_t position);
std::int64_t RamDiskWrite(const std::uint8_t* source, std::int64_t position);
// Takes the RAM disk's block (zeroed) when it is missing; also sets the Canvas geometry.
bool RamDiskAlloc();
// Gives the block back; the next access takes a new one.
void RamDiskFree();
bool RamDiskAllocated();

std::int64_t ReadOnlyDiskRead(std::uint8_t* target, std::int64_t position);
std::int64_t ReadOnlyDiskWrite(const std::uint8_t* source, std::int64_t position);
// The read-only device's image as built into the library.
std::span<const std::uint8_t> ReadOnlyImage();

// Resets the devices, mounts and formats the RAM disk as "ROOT", mounts the read-only device
// and makes the RAM disk current, with names compared without regard to case. Answers the
// result of the final device selection (the number of mounted devices).
int MountRamDisk();

} // namespace vazi::emu::fs
