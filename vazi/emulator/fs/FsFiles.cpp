// Files of the flash file system: open, read, write, seek, close and rename.
#include "vazi/emulator/fs/FsInternal.h"

#include <algorithm>
#include <cstring>

namespace vazi::emu::fs {

using namespace detail;

namespace {

// Folds only the ASCII letters a to z; every other byte passes unchanged, whatever the locale.
std::string upperName(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Sets err and, given a handle, its lastError, which FsHandleError reports later. The -1 suits
// callers that return a status; those that answer with a byte count ignore it and return their own
// value.
int fail(Handle* h, int& err, int number) {
    err = number;
    if (h) h->lastError = number;
    return -1;
}

// Gives the handle only if it is in use and was opened in the wanted mode, so reading calls reject
// a writer and the reverse. A handle in use records the mismatch in lastError; a free one stays
// untouched, so its next owner starts clean.
Handle* openHandle(int handle, int mode, int& err) {
    Handle* h = HandleAt(handle);
    if (!h || h->Free() || h->mode != mode) {
        fail(h && !h->Free() ? h : nullptr, err, kFsBadHandle);
        return nullptr;
    }
    return h;
}

// Handle device numbers start at 1 because 0 marks a free handle, so h must be in use; a free one
// would index -1.
Device& deviceOf(const Handle& h) {
    return devices[h.device - 1];
}

// The window is an offset within the file, so the file's start is added: start 2688 and window 128
// read the device at 2816. A whole sector is transferred, so the sector size must not exceed
// kBufferSize.
bool readWindow(Handle& h) {
    return deviceOf(h).read(h.buffer.data(), h.start + h.window) == deviceOf(h).sectorSize;
}

bool writeWindow(Handle& h) {
    return deviceOf(h).write(h.buffer.data(), h.start + h.window) == deviceOf(h).sectorSize;
}

} // namespace

int FsOpen(const std::string& name, int mode, std::uint8_t type, int& err) {
    const auto first = name.empty() ? 0u : static_cast<unsigned char>(name[0]);
    if (first <= ' ' || first > '~') return fail(nullptr, err, kFsBadName);
    // The name goes to FsFindFirst as a pattern, and the record's cursor then serves both modes:
    // the entry found when reading, the place for the new entry when writing.
    err = kFsOk;
    Device* d = CurrentDevice();
    if (!d) return fail(nullptr, err, kFsAccessFail);
    FsFindRecord record;
    int searchErr = kFsOk;
    const bool found = FsFindFirst(name, record, type, searchErr) == 0;
    auto free = std::find_if(handles.begin(), handles.end(), [](const Handle& h) { return h.Free(); });
    if (free == handles.end()) return fail(nullptr, err, kFsTooManyOpen);
    const int deviceNumber = current + 1;
    // One writer per device: a new file's data goes at the end of the used space, and its size is
    // unknown until FsClose writes the entry. A second writer would get the same start.
    const bool otherWriter = std::any_of(handles.begin(), handles.end(), [&](const Handle& h) {
        return h.device == deviceNumber && h.mode == 1;
    });
    Handle& h = *free;
    // Built apart from the table, so a failed check below leaves the free handle free.
    Handle fresh;
    fresh.mode = mode;
    fresh.entryPosition = record.cursor;
    fresh.name = name.substr(0, kMaxName);
    fresh.type = type;
    if (mode == 1) {
        if (d->readOnly) return fail(nullptr, err, kFsReadOnly);
        if (searchErr) return fail(nullptr, err, searchErr);
        if (found) return fail(nullptr, err, kFsExists);
        if (otherWriter) return fail(nullptr, err, kFsTooManyWriters);
        if (record.cursor >= d->directorySize) return fail(nullptr, err, kFsDirectoryFull);
        // The first file's data begins right behind the directory. Later ones begin where the file
        // of the entry before ends: one starting at 2688 with 300 bytes puts the next at 2988.
        if (record.cursor - kEntrySize <= 0) {
            fresh.start = d->directoryBase + d->directorySize;
        } else {
            Entry below;
            if (const int e = EntryRead(*d, record.cursor - kEntrySize, below)) return fail(nullptr, err, e);
            fresh.start = below.start + below.size;
        }
        if (fresh.start >= d->size) return fail(nullptr, err, kFsFull);
    } else if (mode == 0) {
        if (!found) return fail(nullptr, err, searchErr ? searchErr : kFsNoSuchFile);
        Entry e;
        if (const int readErr = EntryRead(*d, record.cursor, e)) return fail(nullptr, err, readErr);
        // The handle takes start, length and type from the directory entry, not from the caller's
        // arguments.
        fresh.name = upperName(fresh.name);
        fresh.start = e.start;
        fresh.length = e.size;
        fresh.type = e.type;
    } else {
        return fail(nullptr, err, kFsInvalidArgument);
    }
    // A nonzero device is what marks the handle as used, so it is set last, once nothing can fail.
    fresh.device = deviceNumber;
    h = std::move(fresh);
    return static_cast<int>(&h - handles.data());
}

std::int64_t FsRead(int handle, std::uint8_t* target, std::int64_t length, int& err) {
    err = kFsOk;
    Handle* h = openHandle(handle, 0, err);
    if (!h) return 0;
    h->lastError = kFsOk;
    if (length < 0) length = 0;
    // A read past the end is shortened but still delivers: at position 250 of 300, asking for 100
    // copies 50 and returns 50 with err set to kFsEndOfFile. At the end itself it returns 0.
    if (h->position + length > h->length) {
        fail(h, err, kFsEndOfFile);
        length = h->length - h->position;
        if (length <= 0) return 0;
    }
    const std::int64_t sector = deviceOf(*h).sectorSize;
    std::int64_t copied = 0;
    while (copied < length) {
        // Loads the sector holding the position unless it is already buffered. With 128-byte
        // sectors, position 300 gives window 256, and up to 84 bytes come from it before the next
        // load.
        if (h->window == kWindowNone || h->position < h->window || h->position >= h->window + sector) {
            h->window = h->position / sector * sector;
            if (!readWindow(*h)) {
                // A failed transfer may have left anything in the buffer, so the window is dropped
                // and the next read loads it again.
                h->window = kWindowNone;
                fail(h, err, kFsAccessFail);
                return 0;
            }
        }
        const std::int64_t n = std::min(length - copied, h->window + sector - h->position);
        // With a null target the position still advances, so the bytes are skipped.
        if (target)
            std::memcpy(target + copied, h->buffer.data() + (h->position - h->window),
                        static_cast<std::size_t>(n));
        h->position += n;
        copied += n;
    }
    return length;
}

std::int64_t FsWrite(int handle, const std::uint8_t* source, std::int64_t length, int& err) {
    err = kFsOk;
    Handle* h = openHandle(handle, 1, err);
    if (!h) return 0;
    Device& d = deviceOf(*h);
    const std::int64_t sector = d.sectorSize;
    // The first write opens the window at the file's start; until then kWindowNone tells FsClose
    // that there is no buffered data to store.
    if (h->window == kWindowNone) h->window = 0;
    if (h->start + h->window + sector - 1 >= d.size) {
        h->position = d.size - h->start;
        fail(h, err, kFsFull);
        return 0;
    }
    if (length <= 0 || !source) return 0;
    std::int64_t done = 0;
    // A sector goes out only when more data follows, so an exactly full buffer waits. With
    // 128-byte sectors, writing 128 bytes stores nothing yet; one more byte makes room 0, flushes
    // the sector and moves the window to 128. FsDelete relies on this: window is the count of
    // bytes already on the device.
    while (length - done > h->window + sector - h->position) {
        const std::int64_t room = h->window + sector - h->position;
        std::memcpy(h->buffer.data() + (h->position - h->window), source + done,
                    static_cast<std::size_t>(room));
        if (!writeWindow(*h)) {
            fail(h, err, kFsWriteFailed);
            return 0;
        }
        done += room;
        h->position += room;
        h->window += sector;
    }
    const std::int64_t rest = length - done;
    std::memcpy(h->buffer.data() + (h->position - h->window), source + done, static_cast<std::size_t>(rest));
    h->position += rest;
    return length;
}

int FsSeek(int handle, std::int64_t position, int& err) {
    err = kFsOk;
    Handle* h = openHandle(handle, 0, err);
    if (!h) return -1;
    // Seeking to the length itself is allowed; the next read then reports kFsEndOfFile.
    if (position < 0 || position > h->length) return fail(h, err, kFsEndOfFile);
    h->position = position;
    const std::int64_t sector = deviceOf(*h).sectorSize;
    // A target inside the buffered sector keeps the buffer, saving a device read.
    if (h->window != kWindowNone && (position < h->window || position >= h->window + sector))
        h->window = kWindowNone;
    return 0;
}

int FsTell(int handle, std::int64_t& position, int& err) {
    err = kFsOk;
    Handle* h = openHandle(handle, 0, err);
    if (!h) return -1;
    position = h->position;
    return 0;
}

std::int32_t FsSize(int handle, int& err) {
    err = kFsOk;
    Handle* h = openHandle(handle, 0, err);
    if (!h) return -1;
    // The length was taken from the entry at open, and a file being written has none yet, so
    // openHandle turns writers away.
    return static_cast<std::int32_t>(h->length);
}

int FsClose(int handle, int& err) {
    err = kFsOk;
    Handle* h = HandleAt(handle);
    if (!h || h->Free()) return fail(nullptr, err, kFsBadHandle);
    // The handle is freed before anything can fail, so it is gone even when FsClose returns -1;
    // the rest works on the moved copy.
    Handle closing = std::move(*h);
    *h = Handle{};
    if (closing.mode == 0) return 0;
    NoteTypeChanged(closing.type);
    Device& d = deviceOf(closing);
    int result = 0;
    // Stores the last, possibly partial, sector that FsWrite left in the buffer.
    if (closing.window != kWindowNone) {
        if (closing.start + closing.window + d.sectorSize - 1 >= d.size) {
            err = kFsFull;
            result = -1;
        } else {
            const std::int64_t written = d.write(closing.buffer.data(), closing.start + closing.window);
            if (written != d.sectorSize) {
                err = kFsWriteFailed;
                result = -1;
                // The size is cut to what reached the device: window 256, position 300 and a
                // transfer of 10 give 266; a negative answer gives 256.
                closing.position =
                    std::min(closing.position, closing.window + std::max<std::int64_t>(0, written));
            }
        }
    }
    // The file enters the directory only now, with the size of what was written.
    const Entry entry{closing.name, closing.start, closing.position, closing.type};
    // Written even after a failed last sector, so the sectors stored earlier remain reachable as a
    // file.
    if (EntryWrite(d, closing.entryPosition, entry) != kFsOk) {
        err = kFsAccessFail;
        result = -1;
    }
    return result;
}

int FsRename(const std::string& oldName, const std::string& newName, std::uint8_t type, int& err) {
    err = kFsOk;
    Device* d = CurrentDevice();
    if (!d) return fail(nullptr, err, kFsAccessFail);
    if (d->readOnly) return fail(nullptr, err, kFsReadOnly);
    FsFindRecord record;
    int searchErr = kFsOk;
    if (FsFindFirst(newName, record, type, searchErr) == 0) return fail(nullptr, err, kFsNoSuchFile);
    // This search must come last, since the cursor it leaves in the shared record is the entry
    // that gets changed.
    if (FsFindFirst(oldName, record, type, searchErr) != 0)
        return fail(nullptr, err, searchErr ? searchErr : kFsNoSuchFile);
    const int deviceNumber = current + 1;
    // An open handle refers to its file by entry position and keeps its own copy of the name, so
    // an entry in use is not renamed.
    for (const Handle& h : handles)
        if (h.device == deviceNumber && h.entryPosition == record.cursor)
            return fail(nullptr, err, kFsShareFail);
    Entry e;
    if (EntryRead(*d, record.cursor, e) != kFsOk) return fail(nullptr, err, kFsAccessFail);
    e.name = newName.substr(0, kMaxName);
    // Start, size and type stay as read, so no data moves. The count moves before the write, so
    // readers drop what they derived even if it fails.
    NoteTypeChanged(e.type);
    if (EntryWrite(*d, record.cursor, e) != kFsOk) return fail(nullptr, err, kFsAccessFail);
    return 0;
}

// Only reading handles answer. The value stays until the next FsRead clears it or another failure
// replaces it.
int FsHandleError(int handle) {
    const Handle* h = HandleAt(handle);
    if (!h || h->Free() || h->mode != 0) return -1;
    return h->lastError;
}

} // namespace vazi::emu::fs
