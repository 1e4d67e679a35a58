// The command interpreter of the emulated printer: it reads each command line as the printer
// does, stores downloads (fonts, formats, graphics, typed files) on the RAM disk and keeps the
// state of a format definition under way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vazi::emu {

constexpr std::int32_t kErrorBadRequest = 1030;
constexpr std::int32_t kErrorBadDelete = 1031;
constexpr std::int32_t kErrorBadLine = 1034;
constexpr std::int32_t kErrorNotInDefinition = 1035;
constexpr std::int32_t kErrorLineTooLong = 1036;
constexpr std::int32_t kErrorGraphicUpdate = 1037;
constexpr std::int32_t kErrorNoFormatSelected = 1041;
constexpr std::int32_t kErrorDownloadAborted = 1060;
constexpr std::int32_t kErrorDefinitionAborted = 1061;
constexpr std::int32_t kErrorFontFile = 1063;
constexpr std::int32_t kErrorAddressed = 1088;
constexpr std::int32_t kErrorTypedFile = 1133;
constexpr std::int32_t kErrorDefinitionWrite = 3137;
constexpr std::int32_t kErrorSourceEnded = 4098;
constexpr std::int32_t kErrorMachineLine = 4100;
constexpr std::int32_t kErrorFormatFile = 4101;

constexpr const char* kGraphicUpdateFile = "_GUTMP";

// Interprets one command line (line end included) or one piece of a payload; answers the
// payload count after the command (0 when no payload follows).
std::int32_t ExecutePrinterCommands(const std::uint8_t* line, std::size_t length);
// Closes and deletes whatever download, format definition or graphic update is half received.
void AbortDownload();
// Deletes a file of that name and type when there is one and creates it for writing; the
// handle or -1.
int CreateReplacingFile(const std::string& name, std::uint8_t type);
// Reads the system-variable files of the machine (all 0: only the printer's own ones).
void LoadMachineFiles(int all);

// The selected format (15 characters blank-padded; empty when none) and its mark.
const std::string& CurrentFormatName();
bool FormatSelected();
void SetCurrentFormatName(const std::string& name);
// The requested and printed counts.
std::int32_t RequestedCount();
void SetRequestedCount(std::int32_t count);
std::int32_t PrintedCount();
// The choice marks set by C C and C R.
bool FirstChoiceMark();
bool SecondChoiceMark();
// The payload bytes still expected.
std::int32_t PendingPayload();

// Interpreter state back to its start, closing nothing (start of a preview).
void InterpreterReset();

} // namespace vazi::emu
