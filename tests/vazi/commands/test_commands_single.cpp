// One builder per printer command, each under every kind of network address.
#include "vazi/commands/SingleCommands.h"
#include "vazi/CommandCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace sc = vazi::SingleCommands;

namespace {

using namespace command_cases;

using Builder = std::function<std::optional<std::string>(bool, std::uint16_t)>;

// Wraps a builder that always builds.
template <class F> Builder Always(F f) {
    // The lambda turns a plain string result into a filled optional, which gives these builders
    // the same signature as the ones that can refuse. It holds its own copy of f, because the
    // returned Builder is called long after Always has returned. Builders that already return an
    // optional go into the table unwrapped, so that an empty result still reaches the test.
    return [f](bool flag, std::uint16_t number) -> std::optional<std::string> { return f(flag, number); };
}

// One row is one call with fixed arguments. Only the network flag and number are left open, and
// the test fills them in from each network pair, so the body must not depend on the address.
struct SingleCase {
    // The label becomes part of the test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* label;
    Builder build;
    std::string body;              // bytes after the frame
    // Rows that leave this out get false, which means that the builder must answer with a command
    // under every address.
    bool refusedOnNetwork = false; // refused whenever the network flag is set
};

// The table is a local static, built on the first call and kept until the program ends, so the
// tests may hold references into it. That first call comes from the suite's registration, before
// any test runs.
const std::vector<SingleCase>& Cases() {
    using B = bool;
    using N = std::uint16_t;
    // Parameter names are filled to ten characters: "SPEED" takes five blanks, "PRESSURE" two.
    // Speed is divided by ten without rounding and follows a "0" in at least three digits, so 1505
    // gives "0150", 9 gives "0000" and 65535 gives "06553". Burn puts the same "0" before the
    // undivided number. Home offset and peel height are divided by 100 and written with one
    // rounded decimal: 65535 gives "655.4", and 250 gives "02.5" for the offset but "2.5" for the
    // peel height, whose field is one character narrower.
    static const std::vector<SingleCase> cases = {
        {"Iprog", [](B f, N n) { return sc::GetIprog_ESC_CIPROG(f, n); }, "CIPROG" + kCrLf, true},
        {"Status", Always(sc::GetStatus_ESC_ZS), "ZS" + kCrLf},
        {"Memory", Always(sc::GetMemory_ESC_ZM), "ZM" + kCrLf},
        {"Version", Always(sc::GetVersion_ESC_Z), "Z" + kCrLf},
        {"ActiveFormat", Always(sc::GetActiveFormat_ESC_ZN), "ZN" + kCrLf},
        {"TotalPrints", Always(sc::GetTotalPrints_ESC_ZT), "ZT" + kCrLf},
        {"CurrentVariables", Always(sc::GetCurrentVariables_ESC_ZI), "ZI" + kCrLf},
        {"CurrentErrors", Always(sc::GetCurrentErrors_ESC_ZZ), "ZZ" + kCrLf},
        {"DeleteErrors", Always(sc::GetDeleteErrors_ESC_DZ), "DZ" + kCrLf},
        {"ClearError", Always(sc::GetClearError_ESC_DZ), "DZ" + kCrLf},
        {"QuantityRequest", Always(sc::GetQuantity_ESC_ZQ), "ZQ" + kCrLf},
        {"GroupZ9", Always(sc::GetGroupInformation_ESC_Z9), "Z9" + kCrLf},
        {"GroupZH", Always(sc::GetGroupInformation_ESC_ZH), "ZH" + kCrLf},
        {"RequestFonts", Always(sc::GetRequestFonts_ESC_ZA), "ZA" + kCrLf},
        {"RequestFormats", Always(sc::GetRequestFormats_ESC_ZF), "ZF" + kCrLf},
        {"LoadAFont", Always(sc::GetLoadAFont_ESC_A), "A"},
        {"EndOfFormat", Always(sc::GetEndOfFormat_ESC_K), "K" + kCrLf},
        {"PausePrinting", Always(sc::GetPausePrinting_ESC_CC), "CC" + kCrLf},
        {"DeleteGraphics", Always(sc::GetDeleteGraphics_ESC_DV), "DV" + kCrLf},
        {"RibbonLeft", Always(sc::GetRibbonLeft_ESC_SYS_RLEFT), "ZXSYSRLEFT" + kCrLf},
        {"RibbonTotal", Always(sc::GetRibbonTotal_ESC_SYS_REEL), "ZXSYSREEL" + kCrLf},
        {"PrintsPerMinute", Always(sc::GetPrintsPerMinute_ESC_SYS_PPM), "ZXSYSPPM" + kCrLf},

        {"SelectFormat", Always([](B f, N n) { return sc::GetSelectActiveFormat_ESC_S(f, n, "FMT"); }),
         "SFMT" + Blanks(12) + kCrLf},
        {"SelectFormatEmpty", Always([](B f, N n) { return sc::GetSelectActiveFormat_ESC_S(f, n, ""); }),
         "S" + Blanks(15) + kCrLf},
        {"SelectFormatLong", Always([](B f, N n) { return sc::GetSelectActiveFormat_ESC_S(f, n, kLong20); }),
         "S" + kLong20.substr(0, 15) + kCrLf},
        {"Format", Always([](B f, N n) { return sc::GetFormat_ESC_F(f, n, "FMT"); }),
         "FFMT" + Blanks(12) + kCrLf},
        {"FormatLong", Always([](B f, N n) { return sc::GetFormat_ESC_F(f, n, kLong20); }),
         "F" + kLong20.substr(0, 15) + kCrLf},
        {"DeleteAGraphic", Always([](B f, N n) { return sc::GetDeleteAGraphic_ESC_DV(f, n, "LOGO"); }),
         "DVLOGO" + kCrLf},
        {"DeleteAGraphicEmpty", Always([](B f, N n) { return sc::GetDeleteAGraphic_ESC_DV(f, n, ""); }),
         "DV" + kCrLf},
        {"DeleteAFont", Always([](B f, N n) { return sc::GetDeleteAFont_ESC_DA(f, n, "ARIAL"); }),
         "DAARIAL" + kCrLf},
        {"DeleteAFormat", Always([](B f, N n) { return sc::GetDeleteAFormat_ESC_DF(f, n, "FMT 1"); }),
         "DFFMT 1" + kCrLf},

        {"Speed1505", Always([](B f, N n) { return sc::GetSpeed_ESC_P_SPEED(f, n, 1505); }),
         "PSPEED" + Blanks(5) + "0150" + kCrLf},
        {"Speed9", Always([](B f, N n) { return sc::GetSpeed_ESC_P_SPEED(f, n, 9); }),
         "PSPEED" + Blanks(5) + "0000" + kCrLf},
        {"SpeedMax", Always([](B f, N n) { return sc::GetSpeed_ESC_P_SPEED(f, n, 65535); }),
         "PSPEED" + Blanks(5) + "06553" + kCrLf},
        {"Burn1", Always([](B f, N n) { return sc::GetBurnAB_ESC_P_BURN1(f, n, 5); }),
         "PBURN1" + Blanks(5) + "05" + kCrLf},
        {"Burn1_250", Always([](B f, N n) { return sc::GetBurnAB_ESC_P_BURN1(f, n, 250); }),
         "PBURN1" + Blanks(5) + "0250" + kCrLf},
        {"Burn2", Always([](B f, N n) { return sc::GetBurnAB_ESC_P_BURN2(f, n, 65535); }),
         "PBURN2" + Blanks(5) + "065535" + kCrLf},
        {"Pressure", Always([](B f, N n) { return sc::GetPressure_ESC_P_PRESSURE(f, n, 5); }),
         "PPRESSURE" + Blanks(2) + "5" + kCrLf},
        {"PressureZero", Always([](B f, N n) { return sc::GetPressure_ESC_P_PRESSURE(f, n, 0); }),
         "PPRESSURE" + Blanks(2) + "0" + kCrLf},
        {"HomeOffset", Always([](B f, N n) { return sc::GetHomeOffset_ESC_P_HOMOFF(f, n, 1234); }),
         "PHOMOFF" + Blanks(4) + "12.3" + kCrLf},
        {"HomeOffsetZero", Always([](B f, N n) { return sc::GetHomeOffset_ESC_P_HOMOFF(f, n, 0); }),
         "PHOMOFF" + Blanks(4) + "00.0" + kCrLf},
        {"HomeOffset250", Always([](B f, N n) { return sc::GetHomeOffset_ESC_P_HOMOFF(f, n, 250); }),
         "PHOMOFF" + Blanks(4) + "02.5" + kCrLf},
        {"HomeOffsetMax", Always([](B f, N n) { return sc::GetHomeOffset_ESC_P_HOMOFF(f, n, 65535); }),
         "PHOMOFF" + Blanks(4) + "655.4" + kCrLf},
        {"PeelHeight", Always([](B f, N n) { return sc::GetPeelHeight_ESC_P_PEEL(f, n, 1234); }),
         "PPEEL" + Blanks(6) + "12.3" + kCrLf},
        {"PeelHeight250", Always([](B f, N n) { return sc::GetPeelHeight_ESC_P_PEEL(f, n, 250); }),
         "PPEEL" + Blanks(6) + "2.5" + kCrLf},
        {"PeelHeightZero", Always([](B f, N n) { return sc::GetPeelHeight_ESC_P_PEEL(f, n, 0); }),
         "PPEEL" + Blanks(6) + "0.0" + kCrLf},

        {"Quantity12", Always([](B f, N n) { return sc::GetQuantity_ESC_Q(f, n, 12); }), "Q000012" + kCrLf},
        {"QuantityCapped", Always([](B f, N n) { return sc::GetQuantity_ESC_Q(f, n, 1000000); }),
         "Q999999" + kCrLf},
        {"QuantityAtCap", Always([](B f, N n) { return sc::GetQuantity_ESC_Q(f, n, 999999); }),
         "Q999999" + kCrLf},
        {"QuantityNegative", Always([](B f, N n) { return sc::GetQuantity_ESC_Q(f, n, -5); }),
         "Q-000005" + kCrLf},
        {"QuantityMin", Always([](B f, N n) {
             // Quantities are capped at 999999 but have no lower limit, so the lowest 32-bit value
             // comes out whole, with its sign and ten digits. The sign of a quantity stands
             // outside the six digits, as in "-000005". The line box below counts it within the
             // four characters instead: -5 becomes "-005" and 5 becomes "0005". Its six numbers
             // run together without separators, and values too long for the field, such as -32768,
             // are written in full.
             return sc::GetQuantity_ESC_Q(f, n, std::numeric_limits<std::int32_t>::min());
         }),
         "Q-2147483648" + kCrLf},
        {"LineBox",
         Always([](B f, N n) { return sc::GetLineBox_ESC_L(f, n, -5, 5, -1234, 0, 32767, -32768); }),
         "L-0050005-1234000032767-32768" + kCrLf},
        {"DownloadFont", [](B f, N n) { return sc::GetDownloadAFont_ESC_DA(f, n, "ARIAL", 0, 158548); },
         "AARIAL" + Blanks(5) + "00158548" + kCrLf + kEsc},
        {"DownloadFontSmall", [](B f, N n) { return sc::GetDownloadAFont_ESC_DA(f, n, "F", 7, 12); },
         "AF" + Blanks(9) + "07000012" + kCrLf + kEsc},
        {"DownloadFontHeight99",
         [](B f, N n) { return sc::GetDownloadAFont_ESC_DA(f, n, kLong20, 99, 1000000); },
         "A" + kLong20.substr(0, 10) + "991000000" + kCrLf + kEsc},
        {"DownloadFontNegativeSize", [](B f, N n) { return sc::GetDownloadAFont_ESC_DA(f, n, "", 1, -5); },
         "A" + Blanks(10) + "01-000005" + kCrLf + kEsc},
        {"SetDate", Always([](B f, N n) { return sc::GetSetDate_ESC_SYS_DATE(f, n, 1, 2, 2003); }),
         "XSYSDATE 01022003" + kCrLf},
        {"SetDateWide", Always([](B f, N n) { return sc::GetSetDate_ESC_SYS_DATE(f, n, 65535, 100, 99); }),
         "XSYSDATE 655351000099" + kCrLf},
        {"SetTime", Always([](B f, N n) { return sc::GetSetTime_ESC_SYS_TIME(f, n, 9, 5); }),
         "XSYSTIME 0905" + kCrLf},
        {"SetTimeWide", Always([](B f, N n) { return sc::GetSetTime_ESC_SYS_TIME(f, n, 123, 0); }),
         "XSYSTIME 12300" + kCrLf},
        {"RequestAllSystemVariables",
         Always([](B f, N n) { return sc::GetRequestOrSendSystemVariables(f, n, true, "", "ignored"); }),
         "ZX" + kCrLf},
        {"RequestOneSystemVariable",
         Always([](B f, N n) { return sc::GetRequestOrSendSystemVariables(f, n, true, "SYSPPM", ""); }),
         "ZXSYSPPM" + kCrLf},
        {"SendSystemVariable",
         Always([](B f, N n) { return sc::GetRequestOrSendSystemVariables(f, n, false, "SYSPPM", "30"); }),
         "XSYSPPM 30" + kCrLf},
        {"SendEmptySystemVariable",
         Always([](B f, N n) { return sc::GetRequestOrSendSystemVariables(f, n, false, "", ""); }),
         "X " + kCrLf},
    };
    // The last rows show which arguments matter. Date and time fields have minimum widths only, so
    // 65535, 100, 99 becomes "65535", "100" and "0099" in a row. A system variable request writes
    // "ZX" and the name and drops the value, as "ignored" shows. Sending writes "X", the name, a
    // blank and the value, and the blank stays even when both are empty.
    return cases;
}

// The first index picks the builder row and the second the network pair, in the order in which
// Combine lists the two ranges below.
class SingleCommand : public ::testing::TestWithParam<std::tuple<std::size_t, std::size_t>> {};

TEST_P(SingleCommand, BuildsFrameThenItsBytes) {
    const SingleCase& c = Cases()[std::get<0>(GetParam())];
    const NetworkPair& pair = NetworkPairs()[std::get<1>(GetParam())];
    const std::optional<std::string> command = c.build(pair.flag, pair.number);
    // The network flag alone decides on a refusal; the number plays no part. A refusal is an empty
    // optional, not an empty string, so there are no bytes to compare and the test ends here.
    if (c.refusedOnNetwork && pair.flag) {
        EXPECT_FALSE(command.has_value());
        return;
    }
    // This has to be the stopping form of the check, because the next line reads the optional, and
    // reading an empty one is undefined.
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, pair.frame + c.body);
}

// Each builder row is paired with each network address, so a new row in Cases is tested under all
// of them without further changes.
INSTANTIATE_TEST_SUITE_P(Builders, SingleCommand,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Cases().size()),
                                            ::testing::Range<std::size_t>(0, NetworkPairs().size())),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                             // The name is made of the two labels with no row index to tell equal
                             // ones apart, so a repeated label in Cases would give two tests the
                             // same name, which GoogleTest rejects.
                             return std::string(Cases()[std::get<0>(info.param)].label) + "_" +
                                    NetworkPairs()[std::get<1>(info.param)].label;
                         });

// The height has a field of exactly two digits, so a third would shift the size that follows it.
// Height 99 is still built, as the DownloadFontHeight99 row shows, and 100 is the first one
// refused. The refusal is the same with and without a network address.
TEST(SingleCommands, FontDownloadRefusesHeightsAboveTwoDigits) {
    for (std::uint16_t height : {100, 101, 65535}) {
        EXPECT_FALSE(sc::GetDownloadAFont_ESC_DA(false, 0, "ARIAL", height, 10).has_value()) << height;
        EXPECT_FALSE(sc::GetDownloadAFont_ESC_DA(true, 7, "ARIAL", height, 10).has_value()) << height;
    }
}

// The count is one escape byte, "0" for no address, "P", ten characters of padded name, "0150" and
// the two bytes of the line end: 1 + 1 + 1 + 10 + 4 + 2 = 19.
TEST(SingleCommands, SpeedOfTheExampleIsNineteenBytes) {
    EXPECT_EQ(sc::GetSpeed_ESC_P_SPEED(false, 0, 1505).size(), 19u);
}

} // namespace
