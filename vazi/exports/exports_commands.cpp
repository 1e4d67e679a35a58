// Command builders as C exports: the 16-bit arguments are taken from the low half of their
// slots, free texts are cut to the sizes the header promises, and the result is copied with
// its NUL into the caller's buffer. Nothing here may throw into the caller.
#include "vazi/exports/Vazi_TVL.h"

#include "vazi/commands/PrinterCommandFrame.h"
#include "vazi/commands/PrinterCommandNumbers.h"
#include "vazi/commands/SingleCommands.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace cmd = vazi::SingleCommands;

bool Flag16(int32_t slot) {
    return static_cast<uint16_t>(slot) != 0;
}
uint16_t U16(int32_t slot) {
    return static_cast<uint16_t>(slot);
}
int16_t S16(int32_t slot) {
    return static_cast<int16_t>(slot);
}

// A missing text counts as an empty one; a longer one is cut to `limit` bytes.
std::string_view Text(const char* text, std::size_t limit = VAZI_MAX_COMMAND_TEXT) {
    if (!text) return {};
    return std::string_view(text, strnlen(text, limit));
}

int32_t CopyOut(const std::string& command, char* out) {
    // Never reached with the cuts above; it keeps the documented maximum whatever happens.
    if (command.size() >= VAZI_MAX_COMMAND) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, command.c_str(), command.size() + 1);
    return static_cast<int32_t>(command.size());
}

// Runs one builder at the boundary: a refused input leaves the buffer untouched, a failure
// inside (out of memory) gives the empty text.
template <class Builder> int32_t Export(char* out, Builder&& build) noexcept {
    if (!out) return 0;
    try {
        const std::optional<std::string> command = build();
        return command ? CopyOut(*command, out) : 0;
    } catch (...) {
        out[0] = '\0';
        return 0;
    }
}

} // namespace

extern "C" {

int32_t TVL_CMD_GetStart_ESC_NN_0(int32_t flag, int32_t number, char* out) {
    return Export(out, [&] { return vazi::PrinterCommandFrame::Build(Flag16(flag), U16(number)); });
}

int32_t TVL_CMD_GetOneCommand(int32_t flag, int32_t number, int32_t command, const char* parameter,
                              char* out) {
    return Export(out, [&] {
        return vazi::PrinterCommandNumbers::GetOneCommand(Flag16(flag), U16(number), U16(command),
                                                          Text(parameter));
    });
}

int32_t TVL_CMD_GetIprog_ESC_CIPROG(int32_t flag, int32_t number, char* out) {
    return Export(out, [&] { return cmd::GetIprog_ESC_CIPROG(Flag16(flag), U16(number)); });
}

#define VAZI_EXPORT_REQUEST(name)                                                                            \
    int32_t TVL_CMD_##name(int32_t flag, int32_t number, char* out) {                                        \
        return Export(out, [&] { return cmd::name(Flag16(flag), U16(number)); });                            \
    }

VAZI_EXPORT_REQUEST(GetStatus_ESC_ZS)
VAZI_EXPORT_REQUEST(GetMemory_ESC_ZM)
VAZI_EXPORT_REQUEST(GetVersion_ESC_Z)
VAZI_EXPORT_REQUEST(GetActiveFormat_ESC_ZN)
VAZI_EXPORT_REQUEST(GetTotalPrints_ESC_ZT)
VAZI_EXPORT_REQUEST(GetCurrentVariables_ESC_ZI)
VAZI_EXPORT_REQUEST(GetCurrentErrors_ESC_ZZ)
VAZI_EXPORT_REQUEST(GetDeleteErrors_ESC_DZ)
VAZI_EXPORT_REQUEST(GetClearError_ESC_DZ)
VAZI_EXPORT_REQUEST(GetQuantity_ESC_ZQ)
VAZI_EXPORT_REQUEST(GetGroupInformation_ESC_Z9)
VAZI_EXPORT_REQUEST(GetGroupInformation_ESC_ZH)
VAZI_EXPORT_REQUEST(GetRequestFonts_ESC_ZA)
VAZI_EXPORT_REQUEST(GetRequestFormats_ESC_ZF)
VAZI_EXPORT_REQUEST(GetLoadAFont_ESC_A)
VAZI_EXPORT_REQUEST(GetEndOfFormat_ESC_K)
VAZI_EXPORT_REQUEST(GetPausePrinting_ESC_CC)
VAZI_EXPORT_REQUEST(GetDeleteGraphics_ESC_DV)
VAZI_EXPORT_REQUEST(GetRibbonLeft_ESC_SYS_RLEFT)
VAZI_EXPORT_REQUEST(GetRibbonTotal_ESC_SYS_REEL)
VAZI_EXPORT_REQUEST(GetPrintsPerMinute_ESC_SYS_PPM)

#undef VAZI_EXPORT_REQUEST

#define VAZI_EXPORT_NAMED(name)                                                                              \
    int32_t TVL_CMD_##name(int32_t flag, int32_t number, const char* text, char* out) {                      \
        return Export(out, [&] { return cmd::name(Flag16(flag), U16(number), Text(text)); });                \
    }

VAZI_EXPORT_NAMED(GetSelectActiveFormat_ESC_S)
VAZI_EXPORT_NAMED(GetFormat_ESC_F)
VAZI_EXPORT_NAMED(GetDeleteAGraphic_ESC_DV)
VAZI_EXPORT_NAMED(GetDeleteAFont_ESC_DA)
VAZI_EXPORT_NAMED(GetDeleteAFormat_ESC_DF)

#undef VAZI_EXPORT_NAMED

#define VAZI_EXPORT_PARAMETER(name)                                                                          \
    int32_t TVL_CMD_##name(int32_t flag, int32_t number, int32_t value, char* out) {                         \
        return Export(out, [&] { return cmd::name(Flag16(flag), U16(number), U16(value)); });                \
    }

VAZI_EXPORT_PARAMETER(GetSpeed_ESC_P_SPEED)
VAZI_EXPORT_PARAMETER(GetBurnAB_ESC_P_BURN1)
VAZI_EXPORT_PARAMETER(GetBurnAB_ESC_P_BURN2)
VAZI_EXPORT_PARAMETER(GetPressure_ESC_P_PRESSURE)
VAZI_EXPORT_PARAMETER(GetHomeOffset_ESC_P_HOMOFF)
VAZI_EXPORT_PARAMETER(GetPeelHeight_ESC_P_PEEL)

#undef VAZI_EXPORT_PARAMETER

int32_t TVL_CMD_GetQuantity_ESC_Q(int32_t flag, int32_t number, int32_t quantity, char* out) {
    return Export(out, [&] { return cmd::GetQuantity_ESC_Q(Flag16(flag), U16(number), quantity); });
}

int32_t TVL_CMD_GetLineBox_ESC_L(int32_t flag, int32_t number, int32_t v1, int32_t v2, int32_t v3, int32_t v4,
                                 int32_t v5, int32_t v6, char* out) {
    return Export(out, [&] {
        return cmd::GetLineBox_ESC_L(Flag16(flag), U16(number), S16(v1), S16(v2), S16(v3), S16(v4), S16(v5),
                                     S16(v6));
    });
}

int32_t TVL_CMD_GetDownloadAFont_ESC_DA(int32_t flag, int32_t number, const char* fontName, int32_t height,
                                        int32_t size, char* out) {
    return Export(out, [&] {
        return cmd::GetDownloadAFont_ESC_DA(Flag16(flag), U16(number), Text(fontName), U16(height), size);
    });
}

int32_t TVL_CMD_GetSetDate_ESC_SYS_DATE(int32_t flag, int32_t number, int32_t v1, int32_t v2, int32_t v3,
                                        char* out) {
    return Export(out, [&] {
        return cmd::GetSetDate_ESC_SYS_DATE(Flag16(flag), U16(number), U16(v1), U16(v2), U16(v3));
    });
}

int32_t TVL_CMD_GetSetTime_ESC_SYS_TIME(int32_t flag, int32_t number, int32_t v1, int32_t v2, char* out) {
    return Export(out,
                  [&] { return cmd::GetSetTime_ESC_SYS_TIME(Flag16(flag), U16(number), U16(v1), U16(v2)); });
}

int32_t TVL_CMD_GetRequestOrSendSystemVariables(int32_t flag, int32_t number, int32_t request,
                                                const char* variable, const char* value, char* out) {
    return Export(out, [&] {
        // Name and value share one text allowance, so the line stays within its documented size.
        const std::string_view name = Text(variable);
        return cmd::GetRequestOrSendSystemVariables(Flag16(flag), U16(number), Flag16(request), name,
                                                    Text(value, VAZI_MAX_COMMAND_TEXT - name.size()));
    });
}

} // extern "C"
