// The replies of the emulated printer to delete and request commands.
#pragma once

#include <cstdint>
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
// kind: a file type 0 to 15, or a RequestKind.
void BuildVariableReply(const std::string& name, std::int32_t kind, int mode);

} // namespace vazi::emu
