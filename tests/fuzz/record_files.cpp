// Any bytes as a stored format and as the global-variable file of the emulated printer: a host
// update of a variable line and the loading and rewriting of "GVARS" never crash, never leave a
// temporary file behind, and leave a format without the variable's line byte for byte as it was.
#include "support/FuzzSupport.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/RecordFiles.h"
#include "vazi/emulator/vars/Variables.h"

#include <string>

namespace emu = vazi::emu;
namespace fs = vazi::emu::fs;

namespace {

bool store(const std::string& name, std::uint8_t type, const std::string& bytes) {
    int err = 0;
    const int h = fs::FsOpen(name, 1, type, err);
    if (h < 0) return false;
    fs::FsWrite(h, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                static_cast<std::int64_t>(bytes.size()), err);
    fs::FsClose(h, err);
    return err == 0;
}

std::string load(const std::string& name, std::uint8_t type) {
    int err = 0;
    const int h = fs::FsOpen(name, 0, type, err);
    if (h < 0) return {};
    std::string bytes(static_cast<std::size_t>(fs::FsSize(h, err)), '\0');
    fs::FsRead(h, reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::int64_t>(bytes.size()),
               err);
    fs::FsClose(h, err);
    return bytes;
}

bool exists(const std::string& name, std::uint8_t type) {
    int err = 0;
    const int h = fs::FsOpen(name, 0, type, err);
    if (h < 0) return false;
    fs::FsClose(h, err);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Both copies must fit the emulated RAM disk.
    if (size > 200000) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    emu::PrinterEmuStart();
    FUZZ_CHECK(store("FMT", 4, bytes));
    FUZZ_CHECK(store("GVARS", 5, bytes));

    const bool updated = emu::FormatFileVariableUpdate("FMT", "PRICE", "0new\n");
    FUZZ_CHECK(!exists("FTMP1", 4));
    if (!updated) FUZZ_CHECK(load("FMT", 4) == bytes);

    emu::GlobalVariablesLoad();
    emu::GlobalVariablesUpdate("PRICE", '0', std::string_view("new"));
    FUZZ_CHECK(!exists("GTMP1", 5));
    emu::GlobalVariablesUpdate("PRICE", '0', std::nullopt);
    FUZZ_CHECK(!exists("GTMP1", 5));

    emu::PrinterEmuStop();
    return 0;
}
