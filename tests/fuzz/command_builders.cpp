// Every command builder of the library's interface, with any numbers and texts, writing into
// a buffer of exactly the size its declaration promises: never a byte more, and the command
// ends with its NUL.
#include "support/FuzzSupport.h"
#include "vazi/exports/Vazi_TVL.h"

#include <functional>
#include <vector>

using fuzzsupport::InputReader;

namespace {

struct Builder {
    std::size_t most; // bytes, NUL included
    std::function<int32_t(std::vector<char>&)> build;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const int32_t flag = in.int32(), number = in.int32();
    // Read in a fixed order, so a finding replays the same whatever the compiler.
    int32_t v[6];
    for (auto& x : v)
        x = in.int32();
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i)
        texts.push_back(in.text());
    const Builder builders[] = {
        {6, [&](std::vector<char>& out) { return TVL_CMD_GetStart_ESC_NN_0(flag, number, out.data()); }},
        {1024, [&](std::vector<char>& out) { return TVL_CMD_GetOneCommand(flag, number, v[0], texts[0].c_str(), out.data()); }},
        {11, [&](std::vector<char>& out) { return TVL_CMD_GetIprog_ESC_CIPROG(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetStatus_ESC_ZS(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetMemory_ESC_ZM(flag, number, out.data()); }},
        {9, [&](std::vector<char>& out) { return TVL_CMD_GetVersion_ESC_Z(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetActiveFormat_ESC_ZN(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetTotalPrints_ESC_ZT(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetCurrentVariables_ESC_ZI(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetCurrentErrors_ESC_ZZ(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetDeleteErrors_ESC_DZ(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetClearError_ESC_DZ(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetQuantity_ESC_ZQ(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetGroupInformation_ESC_Z9(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetGroupInformation_ESC_ZH(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetRequestFonts_ESC_ZA(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetRequestFormats_ESC_ZF(flag, number, out.data()); }},
        {7, [&](std::vector<char>& out) { return TVL_CMD_GetLoadAFont_ESC_A(flag, number, out.data()); }},
        {9, [&](std::vector<char>& out) { return TVL_CMD_GetEndOfFormat_ESC_K(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetPausePrinting_ESC_CC(flag, number, out.data()); }},
        {10, [&](std::vector<char>& out) { return TVL_CMD_GetDeleteGraphics_ESC_DV(flag, number, out.data()); }},
        {18, [&](std::vector<char>& out) { return TVL_CMD_GetRibbonLeft_ESC_SYS_RLEFT(flag, number, out.data()); }},
        {17, [&](std::vector<char>& out) { return TVL_CMD_GetRibbonTotal_ESC_SYS_REEL(flag, number, out.data()); }},
        {16, [&](std::vector<char>& out) { return TVL_CMD_GetPrintsPerMinute_ESC_SYS_PPM(flag, number, out.data()); }},
        {24, [&](std::vector<char>& out) { return TVL_CMD_GetSelectActiveFormat_ESC_S(flag, number, texts[0].c_str(), out.data()); }},
        {24, [&](std::vector<char>& out) { return TVL_CMD_GetFormat_ESC_F(flag, number, texts[0].c_str(), out.data()); }},
        {1010, [&](std::vector<char>& out) { return TVL_CMD_GetDeleteAGraphic_ESC_DV(flag, number, texts[0].c_str(), out.data()); }},
        {1010, [&](std::vector<char>& out) { return TVL_CMD_GetDeleteAFont_ESC_DA(flag, number, texts[0].c_str(), out.data()); }},
        {1010, [&](std::vector<char>& out) { return TVL_CMD_GetDeleteAFormat_ESC_DF(flag, number, texts[0].c_str(), out.data()); }},
        {24, [&](std::vector<char>& out) { return TVL_CMD_GetSpeed_ESC_P_SPEED(flag, number, v[0], out.data()); }},
        {25, [&](std::vector<char>& out) { return TVL_CMD_GetBurnAB_ESC_P_BURN1(flag, number, v[0], out.data()); }},
        {25, [&](std::vector<char>& out) { return TVL_CMD_GetBurnAB_ESC_P_BURN2(flag, number, v[0], out.data()); }},
        {24, [&](std::vector<char>& out) { return TVL_CMD_GetPressure_ESC_P_PRESSURE(flag, number, v[0], out.data()); }},
        {24, [&](std::vector<char>& out) { return TVL_CMD_GetHomeOffset_ESC_P_HOMOFF(flag, number, v[0], out.data()); }},
        {24, [&](std::vector<char>& out) { return TVL_CMD_GetPeelHeight_ESC_P_PEEL(flag, number, v[0], out.data()); }},
        {20, [&](std::vector<char>& out) { return TVL_CMD_GetQuantity_ESC_Q(flag, number, v[0], out.data()); }},
        {45, [&](std::vector<char>& out) { return TVL_CMD_GetLineBox_ESC_L(flag, number, v[0], v[1], v[2], v[3], v[4], v[5], out.data()); }},
        {33, [&](std::vector<char>& out) { return TVL_CMD_GetDownloadAFont_ESC_DA(flag, number, texts[0].c_str(), v[0], v[1], out.data()); }},
        {32, [&](std::vector<char>& out) { return TVL_CMD_GetSetDate_ESC_SYS_DATE(flag, number, v[0], v[1], v[2], out.data()); }},
        {27, [&](std::vector<char>& out) { return TVL_CMD_GetSetTime_ESC_SYS_TIME(flag, number, v[0], v[1], out.data()); }},
        {1010, [&](std::vector<char>& out) { return TVL_CMD_GetRequestOrSendSystemVariables(flag, number, v[0], texts[0].c_str(), texts[1].c_str(), out.data()); }},
    };
    for (const auto& b : builders) {
        // Bytes the builder must not touch past its figure are caught by the address checks.
        std::vector<char> out(b.most, '\x7F');
        const int32_t n = b.build(out);
        FUZZ_CHECK(n >= 0 && static_cast<std::size_t>(n) < b.most);
        if (n > 0) FUZZ_CHECK(out[static_cast<std::size_t>(n)] == '\0');
    }
    return 0;
}
