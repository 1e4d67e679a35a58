// Parsed profile files kept between reads, so a read costs a lookup instead of a parse.
//
// Every read checks the file against the identity it had when it was parsed (device, inode,
// size, modification and change times to the nanosecond); any difference parses it again.
// File times only advance by their file system's tick, so a file changed within moments of
// being read could keep all of its identity: until its modification time lies safely in the
// past (50 ms on a local disk, 3 s on FAT, a share or a user-space file system), each read
// also compares the file's bytes with the parsed ones.
#pragma once

#include "platform/ProfileIndex.h"

#include <memory>
#include <string>

namespace platform::profile::detail {

// How many files are kept; the least recently read one goes first.
constexpr std::size_t kCachedFiles = 16;

// The parsed form of the file as it is now; nothing when it cannot be read. Safe to call from
// any thread; the index answered stays valid (and unchanged) for as long as it is held.
std::shared_ptr<const ProfileIndex> parsedFile(const std::string& file);

// Drops what is kept of the file (after this process wrote it).
void forgetFile(const std::string& file);

// Reads the whole file; false when it cannot be opened or read, or is too large to parse.
bool readWholeFile(const std::string& file, std::string& bytes);

} // namespace platform::profile::detail
