// The emulated printer's flash file system: a flat directory of 21-byte entries at the start
// of a device, file data stored contiguously in entry order, one file written at a time, and
// deletion by moving the following files down, so the free space is one piece at the end.
// Two devices can be mounted (the RAM disk and the read-only device); every operation but
// FsSpace works on the current device. Errors come back in err (0 = none) and, for a
// handle, in its last error.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vazi::emu::fs {

constexpr int kEntrySize = 21;
constexpr int kBufferSize = 256;
constexpr int kMaxDevices = 2;
constexpr int kMaxHandles = 7;
constexpr std::int64_t kWindowNone = 2147483647;
constexpr int kMaxName = 15;
constexpr int kMaxPattern = 24;
constexpr std::int64_t kDefaultDirectorySize = 128 * kEntrySize;

// File types the callers use.
constexpr std::uint8_t kTypeFont = 3;
constexpr std::uint8_t kTypeFormat = 4;
constexpr std::uint8_t kTypeSystem = 5;
constexpr std::uint8_t kTypeGraphic = 6;
constexpr std::uint8_t kTypeBurnTable = 7;
constexpr std::uint8_t kTypeEncodedTable = 8;
constexpr std::uint8_t kTypeText = 9;

enum FsError : int {
    kFsOk = 0,
    kFsNoSuchFile = 1,
    kFsMountsUsed = 2,
    kFsBadHandle = 3,
    kFsInvalidArgument = 4,
    kFsEndOfFile = 5,
    kFsFull = 6,
    kFsBadDirectory = 7,
    kFsNoSectors = 8,
    kFsAccessFail = 9,
    kFsExists = 10,
    kFsTooManyOpen = 11,
    kFsAlreadyOpen = 12,
    kFsTooManyWriters = 13,
    kFsWriteFailed = 15,
    kFsDirectoryFull = 16,
    kFsReadOnly = 17,
    kFsShareFail = 18,
    kFsBadName = 19,
};

// Device operations: copy sector-size bytes at a byte position; a null target answers the
// sector size. Any answer other than the sector size is a failure.
using DeviceRead = std::int64_t (*)(std::uint8_t* target, std::int64_t position);
using DeviceWrite = std::int64_t (*)(const std::uint8_t* source, std::int64_t position);

// A caller's search record.
struct FsFindRecord {
    std::string pattern;
    std::uint8_t typeFilter = 0;
    std::string foundName;
    std::uint32_t foundSize = 0;
    std::uint8_t foundType = 0;
    std::int64_t cursor = 0;
};

// One (entry count, limit in KiB) pair of a directory-size table; a limit of 0 ends it.
struct DirectorySizePair {
    int entries;
    int limitKiB;
};

struct FsSpaceResult {
    std::int64_t dataBytes = 0;
    std::int64_t freeBytes = 0;
};

int FsMount(DeviceRead readOp, DeviceWrite writeOp, int& err);
int FsFormat(std::int64_t& size, const std::string& volumeName, std::span<const DirectorySizePair> table,
             int& err);
int FsSelectDevice(int index);
int FsFindFirst(const std::string& pattern, FsFindRecord& record, std::uint8_t type, int& err);
int FsFindNext(FsFindRecord& record, int& err);
int FsOpen(const std::string& name, int mode, std::uint8_t type, int& err);
std::int64_t FsRead(int handle, std::uint8_t* target, std::int64_t length, int& err);
std::int64_t FsWrite(int handle, const std::uint8_t* source, std::int64_t length, int& err);
int FsSeek(int handle, std::int64_t position, int& err);
int FsTell(int handle, std::int64_t& position, int& err);
std::int32_t FsSize(int handle, int& err);
int FsClose(int handle, int& err);
int FsRename(const std::string& oldName, const std::string& newName, std::uint8_t type, int& err);
int FsDelete(const std::string& pattern, std::uint8_t type, int& err);
void FsSpace(int device, FsSpaceResult& result);
const char* FsErrorText(int number);
int FsHandleError(int handle);
int FsMakeReadOnly(int& err);

// Both device records cleared (no device mounted or current).
void FsReset();
// Every handle freed.
void FsHandlesReset();
// Whether names compare without regard to letter case.
void FsSetCaseless(bool caseless);
bool FsCaseless();
// The current device (-1 when none) and whether a handle is in use.
int FsCurrentDevice();
bool FsHandleInUse(int handle);

// A count that moves on whenever what the files of a type hold may have changed: a file of that
// type written and closed, deleted or renamed, or a device mounted, formatted or switched to.
// Lets a reader keep what it derived from such files until the count moves.
std::uint32_t FsChangeCount(std::uint8_t type);

// Name matching: "*", "?", sets "[a-c]" and "[^a-c]", "\" quoting; trailing blanks ignored.
bool FsNameMatch(const std::string& name, const std::string& pattern, bool caseless);

} // namespace vazi::emu::fs
