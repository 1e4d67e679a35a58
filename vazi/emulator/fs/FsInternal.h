// Records shared by the file system's own source files.
#pragma once

#include "vazi/emulator/fs/FlashFs.h"

namespace vazi::emu::fs::detail {

struct Device {
    DeviceRead read = nullptr;
    DeviceWrite write = nullptr;
    std::int64_t size = 0;
    std::int64_t sectorSize = 0;
    std::int64_t directoryBase = 0;
    std::int64_t directorySize = 0;
    // Each device owns its buffer, so no buffer ever has two owners.
    std::array<std::uint8_t, kBufferSize> buffer{};
    std::int64_t window = kWindowNone;
    std::string volumeName;
    bool readOnly = false;

    bool Mounted() const { return read != nullptr; }
    // One sector in or out of the buffer; false on a short transfer.
    bool ReadSector(std::int64_t position) { return read(buffer.data(), position) == sectorSize; }
    bool WriteSector(std::int64_t position) { return write(buffer.data(), position) == sectorSize; }
};

struct Handle {
    int device = 0; // 1 or 2 = device 0 or 1; 0 = free
    std::string name;
    int mode = 0;
    int lastError = 0;
    std::uint8_t type = 0;
    std::int64_t window = kWindowNone;
    std::array<std::uint8_t, kBufferSize> buffer{};
    std::int64_t start = 0;
    std::int64_t position = 0;
    std::int64_t length = 0;
    std::int64_t entryPosition = 0;

    bool Free() const { return device == 0; }
};

struct Entry {
    std::string name;
    std::int64_t start = 0;
    std::int64_t size = 0;
    std::uint8_t type = 0;
};

extern std::array<Device, kMaxDevices> devices;
extern std::array<Handle, kMaxHandles> handles;
extern int current;

Device* CurrentDevice();
Entry EntryParse(const std::uint8_t* bytes);
void EntryBuild(const Entry& entry, std::uint8_t* bytes);
// Places the device's window so that it holds the entry at position; 0 or 9.
int WindowLoad(Device& device, std::int64_t position);
// Reads or writes one entry through the device's window; 0 or 9.
int EntryRead(Device& device, std::int64_t position, Entry& entry);
int EntryWrite(Device& device, std::int64_t position, const Entry& entry);
// The handle record of a number, or null when out of 0 to 6.
Handle* HandleAt(int handle);
// The device number (0 or 1) of a device record.
int DeviceIndex(const Device& device);
// Moves FsChangeCount on for one type, or for every type.
void NoteTypeChanged(std::uint8_t type);
void NoteDevicesChanged();

} // namespace vazi::emu::fs::detail
