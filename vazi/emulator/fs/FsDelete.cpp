// Deleting a file: every following entry and its data move down, so the free space stays one
// piece at the end of the device.
#include "vazi/emulator/fs/FsInternal.h"

#include <algorithm>
#include <cstring>

namespace vazi::emu::fs {

using namespace detail;

namespace {

// Moves count bytes from `from` down to `to` (to < from), one sector at a time from the
// first byte. The last partial sector keeps the old bytes beyond count at the destination,
// so data that has not moved yet is never overwritten.
bool moveDown(Device& d, std::int64_t from, std::int64_t to, std::int64_t count) {
    std::array<std::uint8_t, kBufferSize> source{};
    std::array<std::uint8_t, kBufferSize> target{};
    const std::int64_t sector = d.sectorSize;
    for (std::int64_t done = 0; done < count; done += sector) {
        const std::int64_t n = std::min(sector, count - done);
        if (d.read(source.data(), from + done) != sector) return false;
        if (n < sector) {
            if (d.read(target.data(), to + done) != sector) return false;
            std::memcpy(target.data(), source.data(), static_cast<std::size_t>(n));
            if (d.write(target.data(), to + done) != sector) return false;
        } else if (d.write(source.data(), to + done) != sector) {
            return false;
        }
    }
    return true;
}

} // namespace

int FsDelete(const std::string& pattern, std::uint8_t type, int& err) {
    err = kFsOk;
    Device* d = CurrentDevice();
    if (!d) {
        err = kFsAccessFail;
        return -1;
    }
    if (d->readOnly) {
        err = kFsReadOnly;
        return -1;
    }
    FsFindRecord record;
    int searchErr = kFsOk;
    if (FsFindFirst(pattern, record, type, searchErr) != 0) {
        err = searchErr ? searchErr : kFsNoSuchFile;
        return -1;
    }
    const int deviceNumber = current + 1;
    const std::int64_t deleted = record.cursor;
    for (const Handle& h : handles) {
        if (h.device == deviceNumber && h.entryPosition == deleted) {
            err = kFsShareFail;
            return -1;
        }
    }
    auto work = std::find_if(handles.begin(), handles.end(), [](const Handle& h) { return h.Free(); });
    if (work == handles.end()) {
        err = kFsTooManyOpen;
        return -1;
    }
    Handle* writer = nullptr;
    for (Handle& h : handles) {
        if (h.device != deviceNumber) continue;
        // The open file's name taken as the pattern, the delete argument as the name.
        if (FsNameMatch(pattern, h.name, FsCaseless())) {
            err = kFsAlreadyOpen;
            return -1;
        }
        if (h.mode == 1) writer = &h;
    }
    NoteTypeChanged(record.foundType);
    // The work handle is held for the duration, so no open can take it meanwhile.
    work->device = deviceNumber;
    work->mode = -1;
    auto failed = [&]() {
        *work = Handle{};
        d->window = kWindowNone;
        err = kFsAccessFail;
        return -1;
    };
    const std::int64_t shift = record.foundSize;
    for (std::int64_t position = deleted;; position += kEntrySize) {
        Entry above;
        const std::int64_t abovePosition = position + kEntrySize;
        if (abovePosition < d->directorySize && EntryRead(*d, abovePosition, above) != kFsOk) return failed();
        const bool freeEntry = abovePosition >= d->directorySize || above.start == 0;
        Entry moved = freeEntry ? Entry{} : above;
        if (!freeEntry) moved.start -= shift;
        if (EntryWrite(*d, position, moved) != kFsOk) return failed();
        if (freeEntry) break;
        if (!moveDown(*d, above.start, moved.start, above.size)) return failed();
        for (Handle& h : handles) {
            if (h.device == deviceNumber && h.mode == 0 && h.entryPosition == abovePosition) {
                h.entryPosition -= kEntrySize;
                h.start -= shift;
            }
        }
    }
    if (writer) {
        const std::int64_t flushed = writer->window == kWindowNone ? 0 : writer->window;
        if (!moveDown(*d, writer->start, writer->start - shift, flushed)) return failed();
        writer->entryPosition -= kEntrySize;
        writer->start -= shift;
    }
    *work = Handle{};
    d->window = kWindowNone;
    return 0;
}

} // namespace vazi::emu::fs
