#include "vazi/commands/SingleCommands.h"

#include "vazi/commands/PrinterCommandFrame.h"

namespace vazi::SingleCommands {

namespace {

using namespace vazi::PrinterCommandFrame;

// Frame, the given pieces in order, then CR LF.
template <class... Pieces>
std::string Line(bool networkFlag, std::uint16_t networkNumber, const Pieces&... pieces) {
    std::string command = Build(networkFlag, networkNumber);
    (command.append(pieces), ...);
    command += kCrLf;
    return command;
}

std::string Parameter(bool networkFlag, std::uint16_t networkNumber, std::string_view key,
                      const std::string& value) {
    return Line(networkFlag, networkNumber, std::string_view("P"), Name10(key), value);
}

std::string LineBoxValue(std::int16_t value) {
    // A negative value is its sign and at least three digits, so small values stay four bytes wide.
    return value < 0 ? ZeroPadded(value, 3) : ZeroPadded(value, 4);
}

} // namespace

std::optional<std::string> GetIprog_ESC_CIPROG(bool networkFlag, std::uint16_t networkNumber) {
    // Firmware load mode is never sent to a printer addressed on a network.
    if (networkFlag) return std::nullopt;
    return Line(networkFlag, networkNumber, std::string_view("CIPROG"));
}

#define VAZI_REQUEST(function, letters)                                                                      \
    std::string function(bool networkFlag, std::uint16_t networkNumber) {                                    \
        return Line(networkFlag, networkNumber, std::string_view(letters));                                  \
    }

VAZI_REQUEST(GetStatus_ESC_ZS, "ZS")
VAZI_REQUEST(GetMemory_ESC_ZM, "ZM")
VAZI_REQUEST(GetVersion_ESC_Z, "Z")
VAZI_REQUEST(GetActiveFormat_ESC_ZN, "ZN")
VAZI_REQUEST(GetTotalPrints_ESC_ZT, "ZT")
VAZI_REQUEST(GetCurrentVariables_ESC_ZI, "ZI")
VAZI_REQUEST(GetCurrentErrors_ESC_ZZ, "ZZ")
VAZI_REQUEST(GetDeleteErrors_ESC_DZ, "DZ")
VAZI_REQUEST(GetClearError_ESC_DZ, "DZ")
VAZI_REQUEST(GetQuantity_ESC_ZQ, "ZQ")
VAZI_REQUEST(GetGroupInformation_ESC_Z9, "Z9")
VAZI_REQUEST(GetGroupInformation_ESC_ZH, "ZH")
VAZI_REQUEST(GetRequestFonts_ESC_ZA, "ZA")
VAZI_REQUEST(GetRequestFormats_ESC_ZF, "ZF")
VAZI_REQUEST(GetEndOfFormat_ESC_K, "K")
VAZI_REQUEST(GetPausePrinting_ESC_CC, "CC")
VAZI_REQUEST(GetDeleteGraphics_ESC_DV, "DV")
VAZI_REQUEST(GetRibbonLeft_ESC_SYS_RLEFT, "ZXSYSRLEFT")
VAZI_REQUEST(GetRibbonTotal_ESC_SYS_REEL, "ZXSYSREEL")
VAZI_REQUEST(GetPrintsPerMinute_ESC_SYS_PPM, "ZXSYSPPM")

#undef VAZI_REQUEST

std::string GetLoadAFont_ESC_A(bool networkFlag, std::uint16_t networkNumber) {
    // No ending: the caller appends the rest of the font header.
    return Build(networkFlag, networkNumber) + "A";
}

std::string GetSelectActiveFormat_ESC_S(bool networkFlag, std::uint16_t networkNumber,
                                        std::string_view format) {
    return Line(networkFlag, networkNumber, std::string_view("S"), Name15(format));
}

std::string GetFormat_ESC_F(bool networkFlag, std::uint16_t networkNumber, std::string_view format) {
    return Line(networkFlag, networkNumber, std::string_view("F"), Name15(format));
}

std::string GetDeleteAGraphic_ESC_DV(bool networkFlag, std::uint16_t networkNumber, std::string_view name) {
    return Line(networkFlag, networkNumber, std::string_view("DV"), name);
}

std::string GetDeleteAFont_ESC_DA(bool networkFlag, std::uint16_t networkNumber, std::string_view name) {
    return Line(networkFlag, networkNumber, std::string_view("DA"), name);
}

std::string GetDeleteAFormat_ESC_DF(bool networkFlag, std::uint16_t networkNumber, std::string_view name) {
    return Line(networkFlag, networkNumber, std::string_view("DF"), name);
}

std::string GetSpeed_ESC_P_SPEED(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value) {
    return Parameter(networkFlag, networkNumber, "SPEED", "0" + ZeroPadded(value / 10, 3));
}

std::string GetBurnAB_ESC_P_BURN1(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value) {
    return Parameter(networkFlag, networkNumber, "BURN1", "0" + ZeroPadded(value, 1));
}

std::string GetBurnAB_ESC_P_BURN2(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value) {
    return Parameter(networkFlag, networkNumber, "BURN2", "0" + ZeroPadded(value, 1));
}

std::string GetPressure_ESC_P_PRESSURE(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value) {
    return Parameter(networkFlag, networkNumber, "PRESSURE", ZeroPadded(value, 1));
}

std::string GetHomeOffset_ESC_P_HOMOFF(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value) {
    return Parameter(networkFlag, networkNumber, "HOMOFF", FixedOneDecimal(value / 100.0, 4));
}

std::string GetPeelHeight_ESC_P_PEEL(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value) {
    return Parameter(networkFlag, networkNumber, "PEEL", FixedOneDecimal(value / 100.0, 3));
}

std::string GetQuantity_ESC_Q(bool networkFlag, std::uint16_t networkNumber, std::int32_t quantity) {
    constexpr std::int32_t kCap = 999999;
    return Line(networkFlag, networkNumber, std::string_view("Q"),
                ZeroPadded(quantity > kCap ? kCap : quantity, 6));
}

std::string GetLineBox_ESC_L(bool networkFlag, std::uint16_t networkNumber, std::int16_t v1, std::int16_t v2,
                             std::int16_t v3, std::int16_t v4, std::int16_t v5, std::int16_t v6) {
    return Line(networkFlag, networkNumber, std::string_view("L"), LineBoxValue(v1), LineBoxValue(v2),
                LineBoxValue(v3), LineBoxValue(v4), LineBoxValue(v5), LineBoxValue(v6));
}

std::optional<std::string> GetDownloadAFont_ESC_DA(bool networkFlag, std::uint16_t networkNumber,
                                                   std::string_view fontName, std::uint16_t height,
                                                   std::int32_t size) {
    if (height > 99) return std::nullopt;
    std::string command = Line(networkFlag, networkNumber, std::string_view("A"), Name10(fontName),
                               ZeroPadded(height, 2), ZeroPadded(size, 6));
    // The font's data bytes follow on the link after this ESC.
    command += kEsc;
    return command;
}

std::string GetSetDate_ESC_SYS_DATE(bool networkFlag, std::uint16_t networkNumber, std::uint16_t v1,
                                    std::uint16_t v2, std::uint16_t v3) {
    return Line(networkFlag, networkNumber, std::string_view("XSYSDATE "), ZeroPadded(v1, 2),
                ZeroPadded(v2, 2), ZeroPadded(v3, 4));
}

std::string GetSetTime_ESC_SYS_TIME(bool networkFlag, std::uint16_t networkNumber, std::uint16_t v1,
                                    std::uint16_t v2) {
    return Line(networkFlag, networkNumber, std::string_view("XSYSTIME "), ZeroPadded(v1, 2),
                ZeroPadded(v2, 2));
}

std::string GetRequestOrSendSystemVariables(bool networkFlag, std::uint16_t networkNumber, bool request,
                                            std::string_view variable, std::string_view value) {
    if (request) return Line(networkFlag, networkNumber, std::string_view("ZX"), variable);
    return Line(networkFlag, networkNumber, std::string_view("X"), variable, std::string_view(" "), value);
}

} // namespace vazi::SingleCommands
