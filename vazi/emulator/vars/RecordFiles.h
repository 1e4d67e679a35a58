// Line-record files of the emulated file system: the global variables, the format files and the
// system-variable files are lines ending in LF, searched line by line and rewritten through a
// temporary copy. A graphic line (ESC "0V") is followed by raw bytes that every search skips.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vazi::emu {

constexpr std::size_t kRecordLineLimit = 280;

// 1: a line with its LF in line; 0: the end of the file (a last line without LF is dropped);
// -1: maximum bytes read without an LF.
int RecordFileReadLine(int handle, std::string& line, std::size_t maximum);

// Searches the open file from its start for the record of name behind prefix. 2: found, position
// at the start of its line; 1: not found, position where a new record goes; 0: a line too long.
int RecordFileSearch(std::string_view name, int handle, std::string_view prefix, std::int64_t& position);

// Writes into target the source's bytes before position, then (with a head) head, a blank and
// rest up to its LF, then the source after the old line (found 2) or from position (found 1).
// source -1: no source. Errors go to the printer error number.
bool RecordFileRewrite(int source, int target, std::string_view head, std::string_view rest,
                       std::int64_t position, int found);

// Rewrites file through temp (same type): source (open on file, or -1) is closed, the record at
// position replaced by head and rest, or dropped with an empty head; on success temp takes the
// file's name, otherwise temp is deleted and the file stays as it was.
bool RecordFileRewriteThrough(int source, const std::string& file, const std::string& temp, std::uint8_t type,
                              std::string_view head, std::string_view rest, std::int64_t position, int found);
// The record of name behind prefix in file replaced, added, or (empty head) removed through temp.
bool RecordFileUpdate(const std::string& file, const std::string& temp, std::uint8_t type,
                      std::string_view name, std::string_view prefix, std::string_view head,
                      std::string_view rest);

// Copies count bytes (-1: to the end) from the source's position in pieces of 100 bytes.
bool RecordFileCopy(int source, int target, std::int64_t count);

} // namespace vazi::emu
