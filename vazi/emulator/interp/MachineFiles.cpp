// The machine's system-variable files read at INEW.
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/Interpreter.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <array>
#include <string>

namespace vazi::emu {

namespace {

struct MachineFile {
    const char* name;
    int device;
    std::uint8_t mask;
};

constexpr MachineFile kMachineFileTable[] = {
    {"_GEN_64", 1, 0x17},  {"_GEN_209", 1, 0x27}, {"_ECO_64", 1, 0x11},   {"_INT_64", 1, 0x12},
    {"_INT_209", 1, 0x22}, {"_CONT_64", 1, 0x14}, {"_CONT_209", 1, 0x24}, {"_INT_FAST", 1, 0x18},
    {"SYS", 0, 0xFF},      {"MECH", 0, 0xFF},     {"FORM", 0, 0xFF},
};

// The machine kind of the emulated printer.
constexpr std::uint8_t kMachineKind = 2;
constexpr std::size_t kMaxRecord = 280;

bool rowWanted(std::uint8_t m, int all) {
    if (all == 0) return m == 0xFF;
    const std::uint8_t t = kMachineKind;
    const bool kind = ((t & 8) && (m & 1)) || ((t & 2) && (m & 2)) ||
                      ((t & 2) && (m & 8) && SystemVariableGet("SYSHS") != 0 && !(t & 8)) ||
                      ((t & 1) && (m & 4));
    const int headWidth = kCanvasWidth;
    const bool head = ((m & 0x10) && headWidth < 1000) || ((m & 0x20) && headWidth > 1000);
    return kind && head;
}

// Reads the lines of one file; false when a line of 280 bytes without LF ended the load.
bool readFile(int handle) {
    std::string pending;
    std::array<std::uint8_t, 256> block{};
    int err = 0;
    for (;;) {
        const std::int64_t got =
            fs::FsRead(handle, block.data(), static_cast<std::int64_t>(block.size()), err);
        pending.append(reinterpret_cast<const char*>(block.data()), static_cast<std::size_t>(got));
        for (std::size_t lf; (lf = pending.find('\n')) != std::string::npos;) {
            if (lf + 1 > kMaxRecord) return false;
            FieldCursor c(std::string_view(pending.data(), lf + 1));
            const std::string name = ReadWordField(c);
            SystemVariableSet(name, ReadRestOfLine(c), 0);
            pending.erase(0, lf + 1);
        }
        if (pending.size() >= kMaxRecord) return false;
        if (got < static_cast<std::int64_t>(block.size())) return true; // a last line without LF is not used
    }
}

} // namespace

void LoadMachineFiles(int all) {
    for (const MachineFile& row : kMachineFileTable) {
        if (!rowWanted(row.mask, all)) continue;
        fs::FsSelectDevice(row.device);
        int err = 0;
        const int handle = fs::FsOpen(row.name, 0, fs::kTypeSystem, err);
        if (handle < 0) continue;
        const bool whole = readFile(handle);
        fs::FsClose(handle, err);
        if (!whole) {
            SetPrinterError(kErrorMachineLine);
            break;
        }
    }
    fs::FsSelectDevice(0);
}

} // namespace vazi::emu
