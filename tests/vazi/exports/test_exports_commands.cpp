// The command builders and status exports as the main program sees them: through the C
// interface of the shared library, into buffers whose size the library is not told.
#include "vazi/exports/Vazi_TVL.h"
#include "test_guarded_buffer.h"
#include "vazi/CommandCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace command_cases;

// Far larger than any result, and every byte a canary before the call, so that a refused
// call is seen to write nothing at all.
struct CommandBuffer : GuardedBuffer {
    CommandBuffer() : GuardedBuffer(8192, std::nullopt) {}
};

struct ExportCase {
    const char* label;
    std::function<int32_t(char*)> call;
    std::optional<std::string> expected; // nothing: refused, the buffer stays untouched
};

const std::string kLong5000(5000, 'x');

const std::vector<ExportCase>& Cases() {
    static const std::vector<ExportCase> cases = {
        {"StartShort", [](char* o) { return TVL_CMD_GetStart_ESC_NN_0(0, 5, o); }, kEsc + "0"},
        {"StartNetwork", [](char* o) { return TVL_CMD_GetStart_ESC_NN_0(1, 7, o); }, kEsc + "07,0"},
        {"StartNumberLowHalf", [](char* o) { return TVL_CMD_GetStart_ESC_NN_0(1, 0x10007, o); },
         kEsc + "07,0"},
        {"StartFlagLowHalfZero", [](char* o) { return TVL_CMD_GetStart_ESC_NN_0(0x10000, 7, o); },
         kEsc + "0"},
        {"StartFlagMinusOne", [](char* o) { return TVL_CMD_GetStart_ESC_NN_0(-1, 99, o); }, kEsc + "99,0"},
        {"StartNumberMinusOne", [](char* o) { return TVL_CMD_GetStart_ESC_NN_0(1, -1, o); }, kEsc + "0"},
        {"StartNumber100", [](char* o) { return TVL_CMD_GetStart_ESC_NN_0(1, 100, o); }, kEsc + "0"},

        {"OneStatus", [](char* o) { return TVL_CMD_GetOneCommand(0, 0, 5, "", o); }, kEsc + "0ZS" + kCrLf},
        {"OneCommandLowHalf", [](char* o) { return TVL_CMD_GetOneCommand(0, 0, 0x10005, "", o); },
         kEsc + "0ZS" + kCrLf},
        {"OneDownloadHeader", [](char* o) { return TVL_CMD_GetOneCommand(1, 7, 42, "LOGO,1234", o); },
         kEsc + "07,0HLOGO" + Blanks(11) + "9001234" + kCrLf + kEsc},
        {"OneFrameAlone", [](char* o) { return TVL_CMD_GetOneCommand(1, 7, 35, "x", o); }, kEsc + "07,0"},
        {"OneFallbackNullParameter", [](char* o) { return TVL_CMD_GetOneCommand(0, 0, 70, nullptr, o); },
         kEsc + "0F" + kCrLf},
        {"OneDeleteNullParameter", [](char* o) { return TVL_CMD_GetOneCommand(0, 0, 18, nullptr, o); },
         kEsc + "0DV" + kCrLf},
        {"OneFallback321", [](char* o) { return TVL_CMD_GetOneCommand(0, 0, 321, "P", o); },
         kEsc + "0AP" + kCrLf},
        {"OneCommandMinusOne", [](char* o) { return TVL_CMD_GetOneCommand(0, 0, -1, "", o); },
         kEsc + "0\xFF" + kCrLf},
        {"OneLowByteZero", [](char* o) { return TVL_CMD_GetOneCommand(1, 7, 256, "P", o); }, ""},
        {"OneZero", [](char* o) { return TVL_CMD_GetOneCommand(0, 0, 0, "", o); }, ""},
        {"OneLongParameterCut", [](char* o) { return TVL_CMD_GetOneCommand(0, 0, 18, kLong5000.c_str(), o); },
         kEsc + "0DV" + std::string(VAZI_MAX_COMMAND_TEXT, 'x') + kCrLf},

        {"Iprog", [](char* o) { return TVL_CMD_GetIprog_ESC_CIPROG(0, 5, o); }, kEsc + "0CIPROG" + kCrLf},
        {"IprogFlagLowHalfZero", [](char* o) { return TVL_CMD_GetIprog_ESC_CIPROG(0x10000, 5, o); },
         kEsc + "0CIPROG" + kCrLf},
        {"IprogNetworkRefused", [](char* o) { return TVL_CMD_GetIprog_ESC_CIPROG(1, 5, o); }, std::nullopt},
        {"IprogNetworkNumberZeroRefused", [](char* o) { return TVL_CMD_GetIprog_ESC_CIPROG(1, 0, o); },
         std::nullopt},
        {"Status", [](char* o) { return TVL_CMD_GetStatus_ESC_ZS(1, 7, o); }, kEsc + "07,0ZS" + kCrLf},
        {"Memory", [](char* o) { return TVL_CMD_GetMemory_ESC_ZM(1, 7, o); }, kEsc + "07,0ZM" + kCrLf},
        {"Version", [](char* o) { return TVL_CMD_GetVersion_ESC_Z(1, 7, o); }, kEsc + "07,0Z" + kCrLf},
        {"ActiveFormat", [](char* o) { return TVL_CMD_GetActiveFormat_ESC_ZN(1, 7, o); },
         kEsc + "07,0ZN" + kCrLf},
        {"TotalPrints", [](char* o) { return TVL_CMD_GetTotalPrints_ESC_ZT(1, 7, o); },
         kEsc + "07,0ZT" + kCrLf},
        {"CurrentVariables", [](char* o) { return TVL_CMD_GetCurrentVariables_ESC_ZI(1, 7, o); },
         kEsc + "07,0ZI" + kCrLf},
        {"CurrentErrors", [](char* o) { return TVL_CMD_GetCurrentErrors_ESC_ZZ(1, 7, o); },
         kEsc + "07,0ZZ" + kCrLf},
        {"DeleteErrors", [](char* o) { return TVL_CMD_GetDeleteErrors_ESC_DZ(1, 7, o); },
         kEsc + "07,0DZ" + kCrLf},
        {"ClearError", [](char* o) { return TVL_CMD_GetClearError_ESC_DZ(1, 7, o); },
         kEsc + "07,0DZ" + kCrLf},
        {"QuantityRequest", [](char* o) { return TVL_CMD_GetQuantity_ESC_ZQ(1, 7, o); },
         kEsc + "07,0ZQ" + kCrLf},
        {"GroupZ9", [](char* o) { return TVL_CMD_GetGroupInformation_ESC_Z9(1, 7, o); },
         kEsc + "07,0Z9" + kCrLf},
        {"GroupZH", [](char* o) { return TVL_CMD_GetGroupInformation_ESC_ZH(1, 7, o); },
         kEsc + "07,0ZH" + kCrLf},
        {"RequestFonts", [](char* o) { return TVL_CMD_GetRequestFonts_ESC_ZA(1, 7, o); },
         kEsc + "07,0ZA" + kCrLf},
        {"RequestFormats", [](char* o) { return TVL_CMD_GetRequestFormats_ESC_ZF(1, 7, o); },
         kEsc + "07,0ZF" + kCrLf},
        {"LoadAFont", [](char* o) { return TVL_CMD_GetLoadAFont_ESC_A(1, 7, o); }, kEsc + "07,0A"},
        {"EndOfFormat", [](char* o) { return TVL_CMD_GetEndOfFormat_ESC_K(1, 7, o); },
         kEsc + "07,0K" + kCrLf},
        {"PausePrinting", [](char* o) { return TVL_CMD_GetPausePrinting_ESC_CC(1, 7, o); },
         kEsc + "07,0CC" + kCrLf},
        {"DeleteGraphics", [](char* o) { return TVL_CMD_GetDeleteGraphics_ESC_DV(1, 7, o); },
         kEsc + "07,0DV" + kCrLf},
        {"RibbonLeft", [](char* o) { return TVL_CMD_GetRibbonLeft_ESC_SYS_RLEFT(1, 7, o); },
         kEsc + "07,0ZXSYSRLEFT" + kCrLf},
        {"RibbonTotal", [](char* o) { return TVL_CMD_GetRibbonTotal_ESC_SYS_REEL(1, 7, o); },
         kEsc + "07,0ZXSYSREEL" + kCrLf},
        {"PrintsPerMinute", [](char* o) { return TVL_CMD_GetPrintsPerMinute_ESC_SYS_PPM(1, 7, o); },
         kEsc + "07,0ZXSYSPPM" + kCrLf},

        {"SelectFormat", [](char* o) { return TVL_CMD_GetSelectActiveFormat_ESC_S(0, 0, "FMT", o); },
         kEsc + "0SFMT" + Blanks(12) + kCrLf},
        {"SelectFormatNull", [](char* o) { return TVL_CMD_GetSelectActiveFormat_ESC_S(0, 0, nullptr, o); },
         kEsc + "0S" + Blanks(15) + kCrLf},
        {"Format", [](char* o) { return TVL_CMD_GetFormat_ESC_F(0, 0, kLong20.c_str(), o); },
         kEsc + "0F" + kLong20.substr(0, 15) + kCrLf},
        {"DeleteAGraphic", [](char* o) { return TVL_CMD_GetDeleteAGraphic_ESC_DV(0, 0, "LOGO", o); },
         kEsc + "0DVLOGO" + kCrLf},
        {"DeleteAGraphicNull", [](char* o) { return TVL_CMD_GetDeleteAGraphic_ESC_DV(0, 0, nullptr, o); },
         kEsc + "0DV" + kCrLf},
        {"DeleteAFont", [](char* o) { return TVL_CMD_GetDeleteAFont_ESC_DA(0, 0, "ARIAL", o); },
         kEsc + "0DAARIAL" + kCrLf},
        {"DeleteAFormatCut",
         [](char* o) { return TVL_CMD_GetDeleteAFormat_ESC_DF(0, 0, kLong5000.c_str(), o); },
         kEsc + "0DF" + std::string(VAZI_MAX_COMMAND_TEXT, 'x') + kCrLf},

        {"Speed", [](char* o) { return TVL_CMD_GetSpeed_ESC_P_SPEED(0, 0, 1505, o); },
         kEsc + "0PSPEED" + Blanks(5) + "0150" + kCrLf},
        {"SpeedLowHalf", [](char* o) { return TVL_CMD_GetSpeed_ESC_P_SPEED(0, 0, 0x10000 + 1505, o); },
         kEsc + "0PSPEED" + Blanks(5) + "0150" + kCrLf},
        {"Burn1Unsigned", [](char* o) { return TVL_CMD_GetBurnAB_ESC_P_BURN1(0, 0, 70000, o); },
         kEsc + "0PBURN1" + Blanks(5) + "04464" + kCrLf},
        {"Burn2", [](char* o) { return TVL_CMD_GetBurnAB_ESC_P_BURN2(0, 0, 250, o); },
         kEsc + "0PBURN2" + Blanks(5) + "0250" + kCrLf},
        {"PressureMinusOne", [](char* o) { return TVL_CMD_GetPressure_ESC_P_PRESSURE(0, 0, -1, o); },
         kEsc + "0PPRESSURE" + Blanks(2) + "65535" + kCrLf},
        {"HomeOffset", [](char* o) { return TVL_CMD_GetHomeOffset_ESC_P_HOMOFF(0, 0, 1234, o); },
         kEsc + "0PHOMOFF" + Blanks(4) + "12.3" + kCrLf},
        {"PeelHeight", [](char* o) { return TVL_CMD_GetPeelHeight_ESC_P_PEEL(0, 0, 1234, o); },
         kEsc + "0PPEEL" + Blanks(6) + "12.3" + kCrLf},

        {"QuantityCapped", [](char* o) { return TVL_CMD_GetQuantity_ESC_Q(0, 0, 1000000, o); },
         kEsc + "0Q999999" + kCrLf},
        {"QuantityNegative", [](char* o) { return TVL_CMD_GetQuantity_ESC_Q(0, 0, -5, o); },
         kEsc + "0Q-000005" + kCrLf},
        {"LineBoxSigned16",
         [](char* o) { return TVL_CMD_GetLineBox_ESC_L(0, 0, 0x1FFFF, 0x18000, 5, -5, 70000, 0, o); },
         kEsc + "0L-001-327680005-00544640000" + kCrLf},
        {"DownloadFont", [](char* o) { return TVL_CMD_GetDownloadAFont_ESC_DA(0, 0, "ARIAL", 0, 158548, o); },
         kEsc + "0AARIAL" + Blanks(5) + "00158548" + kCrLf + kEsc},
        {"DownloadFontHeightLowHalf",
         [](char* o) { return TVL_CMD_GetDownloadAFont_ESC_DA(1, 7, nullptr, 0x10005, 12, o); },
         kEsc + "07,0A" + Blanks(10) + "05000012" + kCrLf + kEsc},
        {"DownloadFontHeight100Refused",
         [](char* o) { return TVL_CMD_GetDownloadAFont_ESC_DA(0, 0, "ARIAL", 100, 10, o); }, std::nullopt},
        {"DownloadFontHeightMinusOneRefused",
         [](char* o) { return TVL_CMD_GetDownloadAFont_ESC_DA(0, 0, "ARIAL", -1, 10, o); }, std::nullopt},
        {"SetDate", [](char* o) { return TVL_CMD_GetSetDate_ESC_SYS_DATE(0, 0, 1, 2, 2003, o); },
         kEsc + "0XSYSDATE 01022003" + kCrLf},
        {"SetDateLowHalf", [](char* o) { return TVL_CMD_GetSetDate_ESC_SYS_DATE(0, 0, 0x10001, 2, 2003, o); },
         kEsc + "0XSYSDATE 01022003" + kCrLf},
        {"SetTime", [](char* o) { return TVL_CMD_GetSetTime_ESC_SYS_TIME(0, 0, 9, 5, o); },
         kEsc + "0XSYSTIME 0905" + kCrLf},
        {"RequestAllSystemVariables",
         [](char* o) { return TVL_CMD_GetRequestOrSendSystemVariables(0, 0, 1, "", nullptr, o); },
         kEsc + "0ZX" + kCrLf},
        {"SendSystemVariable",
         [](char* o) { return TVL_CMD_GetRequestOrSendSystemVariables(0, 0, 0, "SYSPPM", "30", o); },
         kEsc + "0XSYSPPM 30" + kCrLf},
        {"RequestFlagLowHalfZeroSends",
         [](char* o) { return TVL_CMD_GetRequestOrSendSystemVariables(0, 0, 0x10000, "SYSPPM", "30", o); },
         kEsc + "0XSYSPPM 30" + kCrLf},
        {"SendNullTexts",
         [](char* o) { return TVL_CMD_GetRequestOrSendSystemVariables(0, 0, 0, nullptr, nullptr, o); },
         kEsc + "0X " + kCrLf},
        {"SendNameAndValueShareTheCut",
         [](char* o) {
             const std::string name(600, 'n');
             const std::string value(600, 'v');
             return TVL_CMD_GetRequestOrSendSystemVariables(0, 0, 0, name.c_str(), value.c_str(), o);
         },
         kEsc + "0X" + std::string(600, 'n') + " " + std::string(VAZI_MAX_COMMAND_TEXT - 600, 'v') + kCrLf},
        {"SendLongNameLeavesNoValue",
         [](char* o) { return TVL_CMD_GetRequestOrSendSystemVariables(0, 0, 0, kLong5000.c_str(), "30", o); },
         kEsc + "0X" + std::string(VAZI_MAX_COMMAND_TEXT, 'x') + " " + kCrLf},
    };
    return cases;
}

class CommandExport : public ::testing::TestWithParam<std::size_t> {};

TEST_P(CommandExport, WritesTheCommandItsNulAndNothingMore) {
    const ExportCase& c = Cases()[GetParam()];
    CommandBuffer buffer;
    const int32_t length = c.call(buffer.data());
    if (!c.expected) {
        EXPECT_EQ(length, 0);
        EXPECT_TRUE(buffer.Untouched());
        return;
    }
    EXPECT_TRUE(buffer.Holds(length, *c.expected));
}

INSTANTIATE_TEST_SUITE_P(Builders, CommandExport, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Cases()[info.param].label);
                         });

// The most each export can write, NUL included, as the header documents it, reached with
// the worst inputs there are.
struct MaximumCase {
    const char* label;
    std::function<int32_t(char*)> call;
    int32_t documented;
};

TEST(CommandExportSizes, WorstInputsWriteExactlyTheDocumentedMaximum) {
    const char* big = kLong5000.c_str();
    const MaximumCase cases[] = {
        {"Start", [](char* o) { return TVL_CMD_GetStart_ESC_NN_0(1, 99, o); }, VAZI_MAX_FRAME},
        {"OneDownloadHeader",
         [](char* o) { return TVL_CMD_GetOneCommand(1, 99, 42, ("N," + kLong5000).c_str(), o); },
         VAZI_MAX_COMMAND},
        {"Iprog", [](char* o) { return TVL_CMD_GetIprog_ESC_CIPROG(0, 99, o); }, 11},
        {"Status", [](char* o) { return TVL_CMD_GetStatus_ESC_ZS(1, 99, o); }, 10},
        {"Memory", [](char* o) { return TVL_CMD_GetMemory_ESC_ZM(1, 99, o); }, 10},
        {"Version", [](char* o) { return TVL_CMD_GetVersion_ESC_Z(1, 99, o); }, 9},
        {"ActiveFormat", [](char* o) { return TVL_CMD_GetActiveFormat_ESC_ZN(1, 99, o); }, 10},
        {"TotalPrints", [](char* o) { return TVL_CMD_GetTotalPrints_ESC_ZT(1, 99, o); }, 10},
        {"CurrentVariables", [](char* o) { return TVL_CMD_GetCurrentVariables_ESC_ZI(1, 99, o); }, 10},
        {"CurrentErrors", [](char* o) { return TVL_CMD_GetCurrentErrors_ESC_ZZ(1, 99, o); }, 10},
        {"DeleteErrors", [](char* o) { return TVL_CMD_GetDeleteErrors_ESC_DZ(1, 99, o); }, 10},
        {"ClearError", [](char* o) { return TVL_CMD_GetClearError_ESC_DZ(1, 99, o); }, 10},
        {"QuantityRequest", [](char* o) { return TVL_CMD_GetQuantity_ESC_ZQ(1, 99, o); }, 10},
        {"GroupZ9", [](char* o) { return TVL_CMD_GetGroupInformation_ESC_Z9(1, 99, o); }, 10},
        {"GroupZH", [](char* o) { return TVL_CMD_GetGroupInformation_ESC_ZH(1, 99, o); }, 10},
        {"RequestFonts", [](char* o) { return TVL_CMD_GetRequestFonts_ESC_ZA(1, 99, o); }, 10},
        {"RequestFormats", [](char* o) { return TVL_CMD_GetRequestFormats_ESC_ZF(1, 99, o); }, 10},
        {"LoadAFont", [](char* o) { return TVL_CMD_GetLoadAFont_ESC_A(1, 99, o); }, 7},
        {"EndOfFormat", [](char* o) { return TVL_CMD_GetEndOfFormat_ESC_K(1, 99, o); }, 9},
        {"PausePrinting", [](char* o) { return TVL_CMD_GetPausePrinting_ESC_CC(1, 99, o); }, 10},
        {"DeleteGraphics", [](char* o) { return TVL_CMD_GetDeleteGraphics_ESC_DV(1, 99, o); }, 10},
        {"RibbonLeft", [](char* o) { return TVL_CMD_GetRibbonLeft_ESC_SYS_RLEFT(1, 99, o); }, 18},
        {"RibbonTotal", [](char* o) { return TVL_CMD_GetRibbonTotal_ESC_SYS_REEL(1, 99, o); }, 17},
        {"PrintsPerMinute", [](char* o) { return TVL_CMD_GetPrintsPerMinute_ESC_SYS_PPM(1, 99, o); }, 16},
        {"SelectFormat", [big](char* o) { return TVL_CMD_GetSelectActiveFormat_ESC_S(1, 99, big, o); }, 24},
        {"Format", [big](char* o) { return TVL_CMD_GetFormat_ESC_F(1, 99, big, o); }, 24},
        {"DeleteAGraphic", [big](char* o) { return TVL_CMD_GetDeleteAGraphic_ESC_DV(1, 99, big, o); }, 1010},
        {"DeleteAFont", [big](char* o) { return TVL_CMD_GetDeleteAFont_ESC_DA(1, 99, big, o); }, 1010},
        {"DeleteAFormat", [big](char* o) { return TVL_CMD_GetDeleteAFormat_ESC_DF(1, 99, big, o); }, 1010},
        {"Speed", [](char* o) { return TVL_CMD_GetSpeed_ESC_P_SPEED(1, 99, 65535, o); }, 24},
        {"Burn1", [](char* o) { return TVL_CMD_GetBurnAB_ESC_P_BURN1(1, 99, 65535, o); }, 25},
        {"Burn2", [](char* o) { return TVL_CMD_GetBurnAB_ESC_P_BURN2(1, 99, 65535, o); }, 25},
        {"Pressure", [](char* o) { return TVL_CMD_GetPressure_ESC_P_PRESSURE(1, 99, 65535, o); }, 24},
        {"HomeOffset", [](char* o) { return TVL_CMD_GetHomeOffset_ESC_P_HOMOFF(1, 99, 65535, o); }, 24},
        {"PeelHeight", [](char* o) { return TVL_CMD_GetPeelHeight_ESC_P_PEEL(1, 99, 65535, o); }, 24},
        {"Quantity", [](char* o) { return TVL_CMD_GetQuantity_ESC_Q(1, 99, INT32_MIN, o); }, 20},
        {"LineBox",
         [](char* o) {
             return TVL_CMD_GetLineBox_ESC_L(1, 99, -32768, -32768, -32768, -32768, -32768, -32768, o);
         },
         45},
        {"DownloadFont",
         [big](char* o) { return TVL_CMD_GetDownloadAFont_ESC_DA(1, 99, big, 99, INT32_MIN, o); }, 33},
        {"SetDate", [](char* o) { return TVL_CMD_GetSetDate_ESC_SYS_DATE(1, 99, 65535, 65535, 65535, o); },
         32},
        {"SetTime", [](char* o) { return TVL_CMD_GetSetTime_ESC_SYS_TIME(1, 99, 65535, 65535, o); }, 27},
        {"SystemVariableRequest",
         [big](char* o) { return TVL_CMD_GetRequestOrSendSystemVariables(1, 99, 1, big, big, o); }, 1010},
        {"SystemVariableSend",
         [big](char* o) { return TVL_CMD_GetRequestOrSendSystemVariables(1, 99, 0, big, big, o); }, 1010},
        {"SystemVariableSendValueOnly",
         [big](char* o) { return TVL_CMD_GetRequestOrSendSystemVariables(1, 99, 0, "", big, o); }, 1010},
    };
    for (const MaximumCase& c : cases) {
        CommandBuffer buffer;
        const int32_t length = c.call(buffer.data());
        EXPECT_EQ(length + 1, c.documented) << c.label;
        EXPECT_LE(c.documented, VAZI_MAX_COMMAND) << c.label;
        EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(length)) << c.label;
        EXPECT_TRUE(buffer.AfterNulUntouched(static_cast<std::size_t>(length))) << c.label;
    }
}

TEST(CommandExportSizes, EveryCommandNumberStaysWithinTheMaximumWithALongParameter) {
    const std::string parameters[] = {kLong5000, "N," + kLong5000,
                                      "N" + std::string(4000, ' ') + "," + kLong5000,
                                      kLong5000 + "," + kLong5000};
    for (const std::string& parameter : parameters) {
        for (int32_t command = 0; command <= 0xFFFF; ++command) {
            CommandBuffer buffer;
            const int32_t length = TVL_CMD_GetOneCommand(1, 99, command, parameter.c_str(), buffer.data());
            ASSERT_LT(length, VAZI_MAX_COMMAND) << command;
            ASSERT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(length)) << command;
            ASSERT_TRUE(buffer.AfterNulUntouched(static_cast<std::size_t>(length))) << command;
        }
    }
}

TEST(CommandExportSizes, LowByteZeroWritesOnlyTheNul) {
    for (int32_t command : {0, 256, 0x4600, 0xFF00, 0x10000}) {
        CommandBuffer buffer;
        EXPECT_TRUE(buffer.Holds(TVL_CMD_GetOneCommand(1, 7, command, "P", buffer.data()), "")) << command;
    }
}

TEST(CommandExportSizes, MissingBufferIsLeftAlone) {
    EXPECT_EQ(TVL_CMD_GetStart_ESC_NN_0(1, 7, nullptr), 0);
    EXPECT_EQ(TVL_CMD_GetOneCommand(1, 7, 42, "LOGO,1", nullptr), 0);
    EXPECT_EQ(TVL_CMD_GetStatus_ESC_ZS(0, 0, nullptr), 0);
    EXPECT_EQ(TVL_CMD_GetRequestOrSendSystemVariables(0, 0, 0, "A", "B", nullptr), 0);
}

// Every number of the command table (and the one-letter fallback) and every single builder,
// under each network address a caller can pass, through the C boundary into a guarded buffer.
struct AddressCase {
    int32_t flag;
    int32_t number;
    std::string frame;
    const char* label;
};

// The core's network pairs, and values only a C caller can pass: any non-zero flag means
// "network", and only the low half of each value counts.
const std::vector<AddressCase>& Addresses() {
    static const std::vector<AddressCase> addresses = [] {
        std::vector<AddressCase> all;
        for (const NetworkPair& pair : NetworkPairs())
            all.push_back({pair.flag ? 1 : 0, pair.number, pair.frame, pair.label});
        all.push_back({-1, 42, kEsc + "42,0", "flagTrue_42"});
        all.push_back({0x10000, 7, kEsc + "0", "flagLowHalf0_7"});
        return all;
    }();
    return addresses;
}

class NumberedCommandExport : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

TEST_P(NumberedCommandExport, WritesFrameRowNulAndNothingMore) {
    const NumberedCase& row = NumberedCases()[std::get<0>(GetParam())];
    const AddressCase& address = Addresses()[std::get<1>(GetParam())];
    CommandBuffer buffer;
    const int32_t length =
        TVL_CMD_GetOneCommand(address.flag, address.number, row.command, row.parameter.c_str(), buffer.data());
    EXPECT_TRUE(buffer.Holds(length, address.frame + row.body));
}

INSTANTIATE_TEST_SUITE_P(EveryNumber, NumberedCommandExport,
                         ::testing::Combine(::testing::Range<std::size_t>(0, NumberedCases().size()),
                                            ::testing::Range<std::size_t>(0, Addresses().size())),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                             const std::size_t index = std::get<0>(info.param);
                             return "cmd" + std::to_string(NumberedCases()[index].command) + "_row" +
                                    std::to_string(index) + "_" + Addresses()[std::get<1>(info.param)].label;
                         });

TEST(NumberedCommandExportTable, RowsCoverEveryNumberOneToFortyFive) {
    std::set<int32_t> seen;
    for (const NumberedCase& row : NumberedCases())
        seen.insert(row.command);
    for (int32_t n = 1; n <= 45; ++n)
        EXPECT_TRUE(seen.count(n)) << "no row for command " << n;
}

struct SingleRow {
    const char* label;
    std::function<int32_t(int32_t, int32_t, char*)> call;
    std::string body;              // the bytes after the frame
    bool refusedOnNetwork = false; // a non-zero flag gives 0 and leaves the buffer untouched
};

const std::vector<SingleRow>& SingleRows() {
    using I = int32_t;
    static const std::vector<SingleRow> rows = {
        {"Iprog", TVL_CMD_GetIprog_ESC_CIPROG, "CIPROG" + kCrLf, true},
        {"Status", TVL_CMD_GetStatus_ESC_ZS, "ZS" + kCrLf},
        {"Memory", TVL_CMD_GetMemory_ESC_ZM, "ZM" + kCrLf},
        {"Version", TVL_CMD_GetVersion_ESC_Z, "Z" + kCrLf},
        {"ActiveFormat", TVL_CMD_GetActiveFormat_ESC_ZN, "ZN" + kCrLf},
        {"TotalPrints", TVL_CMD_GetTotalPrints_ESC_ZT, "ZT" + kCrLf},
        {"CurrentVariables", TVL_CMD_GetCurrentVariables_ESC_ZI, "ZI" + kCrLf},
        {"CurrentErrors", TVL_CMD_GetCurrentErrors_ESC_ZZ, "ZZ" + kCrLf},
        {"DeleteErrors", TVL_CMD_GetDeleteErrors_ESC_DZ, "DZ" + kCrLf},
        {"ClearError", TVL_CMD_GetClearError_ESC_DZ, "DZ" + kCrLf},
        {"QuantityRequest", TVL_CMD_GetQuantity_ESC_ZQ, "ZQ" + kCrLf},
        {"GroupZ9", TVL_CMD_GetGroupInformation_ESC_Z9, "Z9" + kCrLf},
        {"GroupZH", TVL_CMD_GetGroupInformation_ESC_ZH, "ZH" + kCrLf},
        {"RequestFonts", TVL_CMD_GetRequestFonts_ESC_ZA, "ZA" + kCrLf},
        {"RequestFormats", TVL_CMD_GetRequestFormats_ESC_ZF, "ZF" + kCrLf},
        {"LoadAFont", TVL_CMD_GetLoadAFont_ESC_A, "A"},
        {"EndOfFormat", TVL_CMD_GetEndOfFormat_ESC_K, "K" + kCrLf},
        {"PausePrinting", TVL_CMD_GetPausePrinting_ESC_CC, "CC" + kCrLf},
        {"DeleteGraphics", TVL_CMD_GetDeleteGraphics_ESC_DV, "DV" + kCrLf},
        {"RibbonLeft", TVL_CMD_GetRibbonLeft_ESC_SYS_RLEFT, "ZXSYSRLEFT" + kCrLf},
        {"RibbonTotal", TVL_CMD_GetRibbonTotal_ESC_SYS_REEL, "ZXSYSREEL" + kCrLf},
        {"PrintsPerMinute", TVL_CMD_GetPrintsPerMinute_ESC_SYS_PPM, "ZXSYSPPM" + kCrLf},
        {"SelectFormat",
         [](I f, I n, char* o) { return TVL_CMD_GetSelectActiveFormat_ESC_S(f, n, "FMT", o); },
         "SFMT" + Blanks(12) + kCrLf},
        {"Format", [](I f, I n, char* o) { return TVL_CMD_GetFormat_ESC_F(f, n, "ABCDEFGHIJKLMNOPQRST", o); },
         "FABCDEFGHIJKLMNO" + kCrLf},
        {"DeleteAGraphic",
         [](I f, I n, char* o) { return TVL_CMD_GetDeleteAGraphic_ESC_DV(f, n, "LOGO", o); },
         "DVLOGO" + kCrLf},
        {"DeleteAFont", [](I f, I n, char* o) { return TVL_CMD_GetDeleteAFont_ESC_DA(f, n, "ARIAL", o); },
         "DAARIAL" + kCrLf},
        {"DeleteAFormat", [](I f, I n, char* o) { return TVL_CMD_GetDeleteAFormat_ESC_DF(f, n, "FMT 1", o); },
         "DFFMT 1" + kCrLf},
        {"Speed", [](I f, I n, char* o) { return TVL_CMD_GetSpeed_ESC_P_SPEED(f, n, 1505, o); },
         "PSPEED" + Blanks(5) + "0150" + kCrLf},
        {"Burn1", [](I f, I n, char* o) { return TVL_CMD_GetBurnAB_ESC_P_BURN1(f, n, 5, o); },
         "PBURN1" + Blanks(5) + "05" + kCrLf},
        {"Burn2", [](I f, I n, char* o) { return TVL_CMD_GetBurnAB_ESC_P_BURN2(f, n, 250, o); },
         "PBURN2" + Blanks(5) + "0250" + kCrLf},
        {"Pressure", [](I f, I n, char* o) { return TVL_CMD_GetPressure_ESC_P_PRESSURE(f, n, 5, o); },
         "PPRESSURE" + Blanks(2) + "5" + kCrLf},
        {"HomeOffset", [](I f, I n, char* o) { return TVL_CMD_GetHomeOffset_ESC_P_HOMOFF(f, n, 250, o); },
         "PHOMOFF" + Blanks(4) + "02.5" + kCrLf},
        {"PeelHeight", [](I f, I n, char* o) { return TVL_CMD_GetPeelHeight_ESC_P_PEEL(f, n, 250, o); },
         "PPEEL" + Blanks(6) + "2.5" + kCrLf},
        {"Quantity", [](I f, I n, char* o) { return TVL_CMD_GetQuantity_ESC_Q(f, n, 12, o); },
         "Q000012" + kCrLf},
        {"LineBox",
         [](I f, I n, char* o) { return TVL_CMD_GetLineBox_ESC_L(f, n, -5, 5, -1234, 0, 1, 2, o); },
         "L-0050005-1234000000010002" + kCrLf},
        {"DownloadFont",
         [](I f, I n, char* o) { return TVL_CMD_GetDownloadAFont_ESC_DA(f, n, "ARIAL", 0, 158548, o); },
         "AARIAL" + Blanks(5) + "00158548" + kCrLf + kEsc},
        {"SetDate", [](I f, I n, char* o) { return TVL_CMD_GetSetDate_ESC_SYS_DATE(f, n, 1, 2, 2003, o); },
         "XSYSDATE 01022003" + kCrLf},
        {"SetTime", [](I f, I n, char* o) { return TVL_CMD_GetSetTime_ESC_SYS_TIME(f, n, 9, 5, o); },
         "XSYSTIME 0905" + kCrLf},
        {"RequestSystemVariables",
         [](I f, I n, char* o) { return TVL_CMD_GetRequestOrSendSystemVariables(f, n, 1, "", "", o); },
         "ZX" + kCrLf},
        {"SendSystemVariable",
         [](I f, I n, char* o) {
             return TVL_CMD_GetRequestOrSendSystemVariables(f, n, 0, "SYSPPM", "30", o);
         },
         "XSYSPPM 30" + kCrLf},
    };
    return rows;
}

class SingleCommandExport : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

TEST_P(SingleCommandExport, WritesFrameBytesNulAndNothingMore) {
    const SingleRow& row = SingleRows()[std::get<0>(GetParam())];
    const AddressCase& address = Addresses()[std::get<1>(GetParam())];
    CommandBuffer buffer;
    const int32_t length = row.call(address.flag, address.number, buffer.data());
    if (row.refusedOnNetwork && static_cast<uint16_t>(address.flag) != 0) {
        EXPECT_EQ(length, 0);
        EXPECT_TRUE(buffer.Untouched());
        return;
    }
    EXPECT_TRUE(buffer.Holds(length, address.frame + row.body));
}

INSTANTIATE_TEST_SUITE_P(EveryBuilder, SingleCommandExport,
                         ::testing::Combine(::testing::Range<std::size_t>(0, SingleRows().size()),
                                            ::testing::Range<std::size_t>(0, Addresses().size())),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                             return std::string(SingleRows()[std::get<0>(info.param)].label) + "_" +
                                    Addresses()[std::get<1>(info.param)].label;
                         });

struct StatusCase {
    const char* text;
    int32_t message;
};

TEST(StatusExports, StatusTextGivesItsMessageNumber) {
    const StatusCase cases[] = {
        {"On Line", 6108},         {"ONLINE", 6108},
        {"Printer on line", 6108}, {"Offline", 6117},
        {"Loading image", 6109},   {"Cancel printing", 6111},
        {"Count warning", 6119},   {"Initialisation", 6114},
        {"PARKED", 6121},          {"", 6117},
        {nullptr, 6117},           {"Cassette", 6112},
        {"Ribbon break", 6113},    {"Measure", 6115},
        {"Cancelled", 6118},       {"Warn", 6120},
        {"Image", 6110},
    };
    for (const StatusCase& c : cases)
        EXPECT_EQ(TVL_CONST_All_ZS(c.text), c.message) << (c.text ? c.text : "(null)");
}

TEST(StatusExports, ErrorNumberIs6117AndTheCallersTextStaysUnchanged) {
    EXPECT_EQ(TVL_CONST_MsgError_ZS(), 6117);
    char text[] = "On LINE";
    EXPECT_EQ(TVL_CONST_All_ZS(text), 6108);
    EXPECT_STREQ(text, "On LINE");
}

} // namespace
