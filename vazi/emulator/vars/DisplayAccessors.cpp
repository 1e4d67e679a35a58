#include "vazi/emulator/vars/DisplayAccessors.h"

#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <cstdio>

namespace vazi::emu {

namespace {

// The value set every system variable takes its limits from.
constexpr int kMachineKind = 2;
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 7;
constexpr int kVersionBuild = 297;

bool kindHas(int bits) {
    return (kMachineKind & bits) == bits;
}

} // namespace

std::int32_t CanvasHeightGet() {
    return kCanvasHeight;
}

std::int32_t CanvasWidthGet() {
    return kCanvasWidth;
}

std::string PrinterTypeText() {
    char letter = ' ';
    const std::int32_t length = CanvasHeightGet();
    if (kindHas(8 | 2))
        letter = 'E';
    else if (kindHas(1))
        letter = 'C';
    else if (length > 1270 && length < 1290)
        letter = 'M';
    else if (length > 1910 && length < 1930)
        letter = 'L';
    else if (length > 630 && length < 650)
        letter = 'S';
    char text[32];
    std::snprintf(text, sizeof text, "%3d%c", (CanvasWidthGet() + 6) / 12, letter);
    std::string result = text;
    if (SystemVariableGet("SYSHS") != 0) result += "_H";
    return result.size() < 7 ? result : std::string{};
}

std::string PrinterVersionText() {
    const char first = SystemVariableGet("SYSKXRNON") == 1 ? 'P' : ' ';
    char second = 'I';
    if (kindHas(8 | 2))
        second = 'E';
    else if (kindHas(2))
        second = 'I';
    else if (kindHas(1))
        second = 'C';
    char text[48];
    if (kVersionBuild != 0)
        std::snprintf(text, sizeof text, "%1d%02d-%03d%c%c%c", kVersionMajor, kVersionMinor, kVersionBuild,
                      first, second, 'D');
    else
        std::snprintf(text, sizeof text, "%1d.%02d%c%c%c", kVersionMajor, kVersionMinor, first, second, 'D');
    return text;
}

std::string CountText() {
    return "0";
}

std::string CountText2() {
    return "0";
}

} // namespace vazi::emu
