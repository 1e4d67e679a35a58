// One builder per printer command, each giving the complete command in the common frame.
// Builders that can refuse their input return nothing; the others always build.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vazi::SingleCommands {

// Requests and one-word commands.
std::optional<std::string> GetIprog_ESC_CIPROG(bool networkFlag, std::uint16_t networkNumber);
std::string GetStatus_ESC_ZS(bool networkFlag, std::uint16_t networkNumber);
std::string GetMemory_ESC_ZM(bool networkFlag, std::uint16_t networkNumber);
std::string GetVersion_ESC_Z(bool networkFlag, std::uint16_t networkNumber);
std::string GetActiveFormat_ESC_ZN(bool networkFlag, std::uint16_t networkNumber);
std::string GetTotalPrints_ESC_ZT(bool networkFlag, std::uint16_t networkNumber);
std::string GetCurrentVariables_ESC_ZI(bool networkFlag, std::uint16_t networkNumber);
std::string GetCurrentErrors_ESC_ZZ(bool networkFlag, std::uint16_t networkNumber);
std::string GetDeleteErrors_ESC_DZ(bool networkFlag, std::uint16_t networkNumber);
std::string GetClearError_ESC_DZ(bool networkFlag, std::uint16_t networkNumber);
std::string GetQuantity_ESC_ZQ(bool networkFlag, std::uint16_t networkNumber);
std::string GetGroupInformation_ESC_Z9(bool networkFlag, std::uint16_t networkNumber);
std::string GetGroupInformation_ESC_ZH(bool networkFlag, std::uint16_t networkNumber);
std::string GetRequestFonts_ESC_ZA(bool networkFlag, std::uint16_t networkNumber);
std::string GetRequestFormats_ESC_ZF(bool networkFlag, std::uint16_t networkNumber);
std::string GetLoadAFont_ESC_A(bool networkFlag, std::uint16_t networkNumber);
std::string GetEndOfFormat_ESC_K(bool networkFlag, std::uint16_t networkNumber);
std::string GetPausePrinting_ESC_CC(bool networkFlag, std::uint16_t networkNumber);
std::string GetDeleteGraphics_ESC_DV(bool networkFlag, std::uint16_t networkNumber);
std::string GetRibbonLeft_ESC_SYS_RLEFT(bool networkFlag, std::uint16_t networkNumber);
std::string GetRibbonTotal_ESC_SYS_REEL(bool networkFlag, std::uint16_t networkNumber);
std::string GetPrintsPerMinute_ESC_SYS_PPM(bool networkFlag, std::uint16_t networkNumber);

// Commands with a name.
std::string GetSelectActiveFormat_ESC_S(bool networkFlag, std::uint16_t networkNumber,
                                        std::string_view format);
std::string GetFormat_ESC_F(bool networkFlag, std::uint16_t networkNumber, std::string_view format);
std::string GetDeleteAGraphic_ESC_DV(bool networkFlag, std::uint16_t networkNumber, std::string_view name);
std::string GetDeleteAFont_ESC_DA(bool networkFlag, std::uint16_t networkNumber, std::string_view name);
std::string GetDeleteAFormat_ESC_DF(bool networkFlag, std::uint16_t networkNumber, std::string_view name);

// Printer parameters: "P", the key in 10 bytes, the value.
std::string GetSpeed_ESC_P_SPEED(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value);
std::string GetBurnAB_ESC_P_BURN1(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value);
std::string GetBurnAB_ESC_P_BURN2(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value);
std::string GetPressure_ESC_P_PRESSURE(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value);
std::string GetHomeOffset_ESC_P_HOMOFF(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value);
std::string GetPeelHeight_ESC_P_PEEL(bool networkFlag, std::uint16_t networkNumber, std::uint16_t value);

// Others.
std::string GetQuantity_ESC_Q(bool networkFlag, std::uint16_t networkNumber, std::int32_t quantity);
std::string GetLineBox_ESC_L(bool networkFlag, std::uint16_t networkNumber, std::int16_t v1, std::int16_t v2,
                             std::int16_t v3, std::int16_t v4, std::int16_t v5, std::int16_t v6);
// Refuses a height above 99 (the field has two digits).
std::optional<std::string> GetDownloadAFont_ESC_DA(bool networkFlag, std::uint16_t networkNumber,
                                                   std::string_view fontName, std::uint16_t height,
                                                   std::int32_t size);
std::string GetSetDate_ESC_SYS_DATE(bool networkFlag, std::uint16_t networkNumber, std::uint16_t v1,
                                    std::uint16_t v2, std::uint16_t v3);
std::string GetSetTime_ESC_SYS_TIME(bool networkFlag, std::uint16_t networkNumber, std::uint16_t v1,
                                    std::uint16_t v2);
// Request: "ZX" and the name (empty: all system variables); otherwise "X", name, blank, value.
std::string GetRequestOrSendSystemVariables(bool networkFlag, std::uint16_t networkNumber, bool request,
                                            std::string_view variable, std::string_view value);

} // namespace vazi::SingleCommands
