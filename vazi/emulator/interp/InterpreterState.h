// The interpreter's state, shared by its source files.
#pragma once

#include "vazi/emulator/interp/FieldReaders.h"

#include <cstdint>
#include <string>

namespace vazi::emu::detail {

struct InterpreterState {
    std::int32_t payloadCount = 0;
    bool passOver = false;
    bool skipToEsc = false;
    int downloadHandle = -1;
    std::string downloadName;
    std::uint8_t downloadType = 0;
    int definitionHandle = -1;
    std::string definitionName;
    bool definitionWriteFailed = false;
    bool redefining = false;
    bool redefinedSelection = false;
    // Graphic update (U V).
    bool updateActive = false;
    int updateSource = -1;
    std::string updateEntryName;
    std::int32_t updatePayload = 0;
    std::int64_t updateSourceRest = 0;
    std::string currentFormatName;
    bool formatSelected = false;
    std::int32_t requestedCount = 0;
    std::int32_t printedCount = 0;
    bool firstChoice = false;
    bool secondChoice = false;
};

extern InterpreterState state;

// Writes bytes to an open file handle; false on a failure.
bool WriteBytes(int handle, const void* bytes, std::size_t count);
bool WriteText(int handle, const std::string& text);
// The six-digit size line that downloads store: "%06ld" and LF.
std::string SizeLine(std::int32_t size);
// Clears the selection (A, INIT, INEW).
void ClearSelection();
// The command table: letter is the command letter in upper case; cursor stands at the
// command's fields (after the letter); line is the whole line from the digit on.
std::int32_t ExecuteTableCommand(char letter, FieldCursor cursor, const std::uint8_t* line,
                                 std::size_t length);
// The end of a graphic update's payload.
void GraphicUpdateFinish();
// U V: starts a graphic update; the payload count.
std::int32_t GraphicUpdateStart(FieldCursor cursor);

} // namespace vazi::emu::detail
