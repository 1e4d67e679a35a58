// Any bytes as a bitmap file, converted for both printer versions: never a memory fault, and
// a conversion that reports success has written its command file.
#include "support/FuzzSupport.h"
#include "vazi/exports/Vazi_TVL.h"

#include <filesystem>

namespace {

int32_t silentBox(const char*, const char*, int32_t, void*) {
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (TVL_SetUserInterfaceCallbacks(silentBox, nullptr, nullptr), true);
    (void)quiet;
    const std::string source = fuzzsupport::writeScratchFile("in.bmp", data, size);
    const std::string destination = fuzzsupport::scratch().file("out.var");
    for (const int32_t version : {GetPrinterVersionOLD(), GetPrinterVersionNEW()}) {
        std::error_code ec;
        std::filesystem::remove(destination, ec);
        if (BMP_TO_TVLCommandFile(source.c_str(), destination.c_str(), version) == 1)
            FUZZ_CHECK(std::filesystem::is_regular_file(destination));
    }
    return 0;
}
