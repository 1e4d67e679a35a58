// Devices, directory and search of the flash file system.
#include "vazi/emulator/fs/FsInternal.h"

#include "vazi/emulator/interp/MachineStubs.h"

#include <algorithm>
#include <cstring>

namespace vazi::emu::fs {

namespace detail {

std::array<Device, kMaxDevices> devices;
std::array<Handle, kMaxHandles> handles;
int current = -1;

namespace {
std::array<std::uint32_t, 256> typeChanges{};
std::uint32_t deviceChanges = 0;
} // namespace

void NoteTypeChanged(std::uint8_t type) {
    ++typeChanges[type];
}

void NoteDevicesChanged() {
    ++deviceChanges;
}

Device* CurrentDevice() {
    if (current < 0 || current >= kMaxDevices || !devices[current].Mounted()) return nullptr;
    return &devices[current];
}

Handle* HandleAt(int handle) {
    if (handle < 0 || handle >= kMaxHandles) return nullptr;
    return &handles[handle];
}

int DeviceIndex(const Device& device) {
    return static_cast<int>(&device - devices.data());
}

Entry EntryParse(const std::uint8_t* b) {
    Entry e;
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(b, 0, kMaxName));
    e.name.assign(reinterpret_cast<const char*>(b), end ? static_cast<std::size_t>(end - b) : kMaxName);
    e.start = b[15] | (b[16] << 8) | (b[17] << 16);
    e.size = b[18] | (b[19] << 8) | ((b[20] & 0x0F) << 16);
    e.type = static_cast<std::uint8_t>(b[20] >> 4);
    return e;
}

void EntryBuild(const Entry& e, std::uint8_t* b) {
    std::memset(b, 0, kEntrySize);
    std::memcpy(b, e.name.data(), std::min<std::size_t>(e.name.size(), kMaxName));
    b[15] = static_cast<std::uint8_t>(e.start);
    b[16] = static_cast<std::uint8_t>(e.start >> 8);
    b[17] = static_cast<std::uint8_t>(e.start >> 16);
    b[18] = static_cast<std::uint8_t>(e.size);
    b[19] = static_cast<std::uint8_t>(e.size >> 8);
    b[20] = static_cast<std::uint8_t>(((e.size >> 16) & 0x0F) | ((e.type & 0x0F) << 4));
}

int WindowLoad(Device& device, std::int64_t position) {
    if (device.window != kWindowNone && device.window <= position &&
        position + kEntrySize <= device.window + device.sectorSize)
        return kFsOk;
    // Scans run downwards: place the entry near the window's end so the next ones are in it.
    device.window = std::max<std::int64_t>(0, position - (device.sectorSize - 2 * kEntrySize));
    if (!device.ReadSector(device.window)) {
        device.window = kWindowNone;
        return kFsAccessFail;
    }
    return kFsOk;
}

int EntryRead(Device& device, std::int64_t position, Entry& entry) {
    if (const int err = WindowLoad(device, position)) return err;
    entry = EntryParse(device.buffer.data() + (position - device.window));
    return kFsOk;
}

int EntryWrite(Device& device, std::int64_t position, const Entry& entry) {
    device.window = position;
    if (!device.ReadSector(position)) {
        device.window = kWindowNone;
        return kFsAccessFail;
    }
    EntryBuild(entry, device.buffer.data());
    if (!device.WriteSector(position)) {
        device.window = kWindowNone;
        return kFsAccessFail;
    }
    return kFsOk;
}

} // namespace detail

using namespace detail;

namespace {

bool caselessNames = false;

struct Header {
    std::string volumeName;
    std::int64_t deviceSize = 0;
    std::int64_t entryCount = 0;
    bool readOnly = false;
};

bool headerParse(const std::uint8_t* b, Header& h) {
    if (((b[19] >> 4) & 0x07) != 5 || b[20] != 0xA5) return false;
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(b, 0, kMaxName));
    h.volumeName.assign(reinterpret_cast<const char*>(b), end ? static_cast<std::size_t>(end - b) : kMaxName);
    h.deviceSize = b[15] | (b[16] << 8) | (b[17] << 16);
    h.entryCount = b[18] | ((b[19] & 0x0F) << 8);
    h.readOnly = (b[19] & 0x80) != 0;
    return true;
}

void headerBuild(const Header& h, std::uint8_t* b) {
    std::memset(b, 0, kEntrySize);
    std::memcpy(b, h.volumeName.data(), std::min<std::size_t>(h.volumeName.size(), kMaxName));
    b[15] = static_cast<std::uint8_t>(h.deviceSize);
    b[16] = static_cast<std::uint8_t>(h.deviceSize >> 8);
    b[17] = static_cast<std::uint8_t>(h.deviceSize >> 16);
    b[18] = static_cast<std::uint8_t>(h.entryCount);
    b[19] = static_cast<std::uint8_t>(((h.entryCount >> 8) & 0x0F) | (5 << 4) | (h.readOnly ? 0x80 : 0));
    b[20] = 0xA5;
}

// Finds the size of the current device by writing markers and reading them back.
int measureDevice(Device& d, std::int64_t& size) {
    const std::int64_t sector = d.sectorSize;
    auto writeBytes = [&](std::int64_t position, std::uint8_t a, std::uint8_t b) {
        d.buffer.fill(0);
        d.buffer[0] = a;
        d.buffer[1] = b;
        return d.WriteSector(position);
    };
    auto firstMarkerIntact = [&](bool& ok) {
        ok = d.ReadSector(0);
        return ok && d.buffer[0] == 0xA5 && d.buffer[1] == 0x5A;
    };
    if (!writeBytes(0, 0xA5, 0x5A)) return kFsAccessFail;
    constexpr std::int64_t kStep = 64;
    std::int64_t position = 0;
    for (;;) {
        bool good = true;
        const std::int64_t stepEnd = position + kStep * sector;
        for (std::int64_t p = position + sector; p < stepEnd && good; p += sector)
            good = writeBytes(p, 0, 0);
        if (good) good = writeBytes(stepEnd, 0x5A, 0xA5);
        bool readOk = true;
        const bool intact = firstMarkerIntact(readOk);
        if (!readOk) return kFsAccessFail;
        if (good) good = intact && d.ReadSector(stepEnd) && d.buffer[0] == 0x5A && d.buffer[1] == 0xA5;
        if (!good) {
            if (!intact && !writeBytes(0, 0xA5, 0x5A)) return kFsAccessFail;
            break;
        }
        position = stepEnd;
    }
    // Sector by sector from the last good step.
    std::int64_t probe = std::max(position, sector);
    for (;; probe += sector) {
        bool readOk = true;
        const bool good = writeBytes(probe, 0x5A, 0xA5) && firstMarkerIntact(readOk) && d.ReadSector(probe) &&
                          d.buffer[0] == 0x5A && d.buffer[1] == 0xA5;
        if (!good) break;
    }
    bool readOk = true;
    if (!firstMarkerIntact(readOk) && !writeBytes(0, 0xA5, 0x5A)) return kFsAccessFail;
    size = probe;
    d.window = kWindowNone;
    return kFsOk;
}

} // namespace

std::uint32_t FsChangeCount(std::uint8_t type) {
    // Both parts only grow, so their sum moves whenever either does.
    return deviceChanges + typeChanges[type];
}

void FsReset() {
    NoteDevicesChanged();
    for (auto& d : devices)
        d = Device{};
    current = -1;
}

void FsHandlesReset() {
    for (auto& h : handles)
        h = Handle{};
}

void FsSetCaseless(bool caseless) {
    caselessNames = caseless;
}

bool FsCaseless() {
    return caselessNames;
}

int FsCurrentDevice() {
    return CurrentDevice() ? current : -1;
}

bool FsHandleInUse(int handle) {
    const Handle* h = HandleAt(handle);
    return h && !h->Free();
}

int FsMount(DeviceRead readOp, DeviceWrite writeOp, int& err) {
    err = kFsOk;
    NoteDevicesChanged();
    if (!readOp) {
        if (current >= 0 && current < kMaxDevices) devices[current] = Device{};
        current = -1;
        return 0;
    }
    auto free = std::find_if(devices.begin(), devices.end(), [](const Device& d) { return !d.Mounted(); });
    if (free == devices.end()) {
        err = kFsMountsUsed;
        return -1;
    }
    Device& d = *free;
    current = DeviceIndex(d);
    d.read = readOp;
    d.write = writeOp;
    d.sectorSize = readOp(nullptr, 0);
    d.window = kWindowNone;
    if (d.sectorSize <= 0 || d.sectorSize > kBufferSize) {
        err = kFsNoSectors;
        return -1;
    }
    if (!d.ReadSector(0)) {
        err = kFsAccessFail;
        return -1;
    }
    Header h;
    if (!headerParse(d.buffer.data(), h)) {
        err = kFsBadDirectory;
        return -1;
    }
    d.volumeName = h.volumeName;
    d.directorySize = h.entryCount * kEntrySize;
    d.size = h.deviceSize;
    d.readOnly = h.readOnly;
    d.window = 0;
    d.directoryBase = 0;
    return 0;
}

int FsFormat(std::int64_t& size, const std::string& volumeName, std::span<const DirectorySizePair> table,
             int& err) {
    err = kFsOk;
    Device* d = CurrentDevice();
    if (!d) {
        err = kFsNoSectors;
        return -1;
    }
    if (size == 0) {
        err = measureDevice(*d, size);
        return err ? -1 : 0;
    }
    std::int64_t directorySize = kDefaultDirectorySize;
    if (!table.empty()) {
        const DirectorySizePair* chosen = nullptr;
        for (const auto& pair : table) {
            if (pair.limitKiB == 0) break;
            chosen = &pair;
            if (pair.limitKiB >= size / 1024) break;
        }
        if (chosen) directorySize = static_cast<std::int64_t>(chosen->entries + 1) * kEntrySize;
    }
    NoteDevicesChanged();
    d->window = kWindowNone;
    d->buffer.fill(0);
    headerBuild(Header{volumeName, size, directorySize / kEntrySize, false}, d->buffer.data());
    if (!d->WriteSector(0)) {
        err = kFsAccessFail;
        return -1;
    }
    d->buffer.fill(0);
    for (std::int64_t p = d->sectorSize; p < directorySize; p += d->sectorSize) {
        if (!d->WriteSector(p)) {
            err = kFsAccessFail;
            return -1;
        }
    }
    d->volumeName = volumeName.substr(0, kMaxName);
    d->size = size;
    d->directorySize = directorySize;
    d->directoryBase = 0;
    d->readOnly = false;
    return 0;
}

int FsSelectDevice(int index) {
    if (index < 0 || index >= kMaxDevices || !devices[index].Mounted()) return -1;
    if (index != current) NoteDevicesChanged();
    current = index;
    return static_cast<int>(
        std::count_if(devices.begin(), devices.end(), [](const Device& d) { return d.Mounted(); }));
}

int FsFindFirst(const std::string& pattern, FsFindRecord& record, std::uint8_t type, int& err) {
    Device* d = CurrentDevice();
    record.pattern = pattern.substr(0, kMaxPattern);
    record.typeFilter = type;
    record.cursor = d ? d->directorySize : 0;
    if (d) d->window = kWindowNone;
    return FsFindNext(record, err);
}

int FsFindNext(FsFindRecord& record, int& err) {
    err = kFsOk;
    Device* d = CurrentDevice();
    if (!d) {
        err = kFsAccessFail;
        return -1;
    }
    std::int64_t lowestFree = record.cursor;
    std::int64_t cursor = record.cursor - kEntrySize;
    for (; cursor > 0; cursor -= kEntrySize) {
        Entry e;
        if ((err = EntryRead(*d, cursor, e)) != kFsOk) return -1;
        if (e.start == 0) {
            lowestFree = cursor;
            continue;
        }
        if ((record.typeFilter == 0 || record.typeFilter == e.type) &&
            FsNameMatch(e.name, record.pattern, caselessNames)) {
            record.foundSize = static_cast<std::uint32_t>(e.size);
            record.foundType = e.type;
            record.foundName = e.name;
            record.cursor = cursor;
            return 0;
        }
    }
    record.cursor = lowestFree;
    return -1;
}

void FsSpace(int device, FsSpaceResult& result) {
    result = FsSpaceResult{};
    if (device < 0 || device >= kMaxDevices || !devices[device].Mounted()) return;
    Device& d = devices[device];
    result.dataBytes = d.size - d.directorySize;
    result.freeBytes = result.dataBytes;
    for (std::int64_t p = kEntrySize; p < d.directorySize; p += kEntrySize) {
        Entry e;
        if (EntryRead(d, p, e) != kFsOk || e.start == 0) break;
        result.freeBytes = d.size - (e.start + e.size);
    }
}

const char* FsErrorText(int number) {
    static constexpr const char* texts[] = {
        "No error",          "No such file",         "Mount structs all used",
        "Bad file handle",   "Invalid argument",     "End of file",
        "File system full",  "Bad directory",        "No more sectors",
        "Card access fail",  "file already exists",  "too many open files",
        "File already open", "Too many write files", "",
        "Failed to write",   "Directory full",       "Trying to write to read only",
        "Share fail"};
    if (number < 0 || number >= static_cast<int>(std::size(texts))) return "unknown error";
    return texts[number];
}

int FsMakeReadOnly(int& err) {
    err = kFsOk;
    Device* d = CurrentDevice();
    if (!d) {
        err = kFsAccessFail;
        return -1;
    }
    d->window = kWindowNone;
    Header h;
    if (!d->ReadSector(0) || !headerParse(d->buffer.data(), h)) {
        err = kFsAccessFail;
        return -1;
    }
    d->readOnly = true;
    h.readOnly = true;
    headerBuild(h, d->buffer.data());
    if (!d->WriteSector(0)) {
        err = kFsAccessFail;
        return -1;
    }
    d->window = 0;
    return 0;
}

} // namespace vazi::emu::fs
