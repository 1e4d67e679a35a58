// The replies of the emulated printer to delete and request commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vazi::emu {

// Request kinds of the D and Z commands that name no file type.
enum class RequestKind : std::int32_t {
    AllTypes = 100,
    GlobalVariables,
    FormatVariables,
    Memory,
    SelectedFormat,
    FormatDefaults,
    Counts,
    Status,
    TotalCounter,
    SystemLists,
    MechanicalList,
    DisplayMessages,
    PrintImage,
    FullStatus,
    PrinterType,
};

// Deletes (mode 0) or reports (mode 1) the objects of a kind named by name (empty: all).
// kind: a file type 0 to 15, or a RequestKind. Every call ends with the reply "OK\n".
void BuildVariableReply(const std::string& name, std::int32_t kind, int mode);

// The emulated printer has no line back to a host, so its reply bytes are dropped. A sink set
// here sees them first; only the emulator's own tests set one (an empty sink: none).
using ReplySink = std::function<void(const std::uint8_t* bytes, std::size_t count)>;
void SetReplySink(ReplySink sink);

void ReplyText(const std::string& text);
void ReplyOutput(const std::uint8_t* bytes, std::size_t length);
// The rest of an open file in pieces of up to 300 bytes; answers 1.
int ReplyFileContent(int handle);
// arm 1: the deadline five seconds from the clock's second; arm 0: 1 while it has not passed,
// else error 3141 and 0.
int ReplyDeadline(int arm);
// The drawn area of the Canvas as a 1-bit bitmap file; the name is not used.
void PrintImageReply(const std::string& name);
// The text up to its first blank.
std::string CutAtBlank(const std::string& text);

// The deadline back to its start (the sink stays).
void RepliesReset();

} // namespace vazi::emu
