// Any bytes as a format file to preview: the preview answers one of its result numbers, never
// hangs or crashes, writes a bitmap only on success, and leaves the emulated printer able to
// preview the next format.
#include "support/FuzzSupport.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"

#include <array>
#include <filesystem>

namespace emu = vazi::emu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string format = fuzzsupport::writeScratchFile("TVL.TMP", data, size);
    const std::string bitmap = fuzzsupport::scratch().file("TVL.TMP.Bmp");
    std::error_code ec;
    std::filesystem::remove(bitmap, ec); // what an earlier input left
    std::array<std::int16_t, 6> o{};
    const emu::PreviewOutputs out{&o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
    const std::int32_t result = emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 1, out);
    FUZZ_CHECK(result == 1000 || result == 1052 || result == 1060 || result == 1062 || result == 1063);
    FUZZ_CHECK((result == 1000) == std::filesystem::exists(bitmap, ec));
    if (result == 1000) {
        FUZZ_CHECK(o[0] == 1280 && o[1] == 2000);
        FUZZ_CHECK(o[2] >= 0 && o[2] <= o[3] && o[3] <= 79);
        FUZZ_CHECK(o[4] >= 0 && o[4] <= o[5] && o[5] <= 1999);
    }
    if (result == 1063) FUZZ_CHECK(o == (std::array<std::int16_t, 6>{}));
    FUZZ_CHECK(!emu::PrinterEmuRunning());
    return 0;
}
