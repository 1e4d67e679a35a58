// Command wrappers: the bytes of every command, whole or empty, and the preview choice.
#include "app/core/CoreTestSupport.h"
#include "app/link/TVL_Serie2.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace TVL_Serie2;

// Kept apart from the text after it: in one literal, "\x1b0Z9" would take the 0 as a further hex
// digit of the escape. Being a std::string, it also lets + join it to a plain literal.
const std::string ESC = "\x1b";
const std::string CRLF = "\r\n";

// The call is held as a function so that the wrapper runs inside the checking loop, where a
// mismatch is reported under the case's name.
struct WrapperCase {
    const char* name;
    std::function<std::string()> call;
    std::string bytes;
};

TEST(CommandWrappers, BytesOfEveryCommand) {
    coretest::ProgramFolder folder;
    // The first argument switches the address on and the second gives it as two digits and a
    // comma: (-1, 7) yields "07,0" and (1, 42) yields "42,0", while (0, 1) in the bare cases still
    // yields a plain "0". Commands ending in CR LF are complete; A, V, GV, H and the bare frame
    // have no line end, so more text can follow them. S fits the name to 15 characters: LOGO gets
    // 11 spaces and the 17-letter name loses its last two. For V, a last argument of -1 puts a G
    // before the letter.
    const std::vector<WrapperCase> cases = {
        {"Z9", [] { return CONST_GetGroupInformation_ESC_Z9(0, 0); }, ESC + "0Z9" + CRLF},
        {"Z9 addressed", [] { return CONST_GetGroupInformation_ESC_Z9(-1, 7); }, ESC + "07,0Z9" + CRLF},
        {"ZH", [] { return CONST_GetGroupInformation_ESC_ZH(0, 0); }, ESC + "0ZH" + CRLF},
        {"ZY", [] { return CONST_GetMechanicalVariables_ESC_ZY(0, 0); }, ESC + "0ZY" + CRLF},
        {"ZF", [] { return CONST_GetRequestFormats_ESC_ZF(0, 0); }, ESC + "0ZF" + CRLF},
        {"ZA", [] { return CONST_GetRequestFonts_ESC_ZA(0, 0); }, ESC + "0ZA" + CRLF},
        {"ZV", [] { return CONST_GetRequestGraphics_ESC_ZV(0, 0); }, ESC + "0ZV" + CRLF},
        {"DZ", [] { return CONST_GetDeleteErrors_ESC_DZ(0, 0); }, ESC + "0DZ" + CRLF},
        {"DF one", [] { return CONST_GetDeleteAFormat_ESC_DF(0, 0, "F1"); }, ESC + "0DFF1" + CRLF},
        {"DF all", [] { return CONST_GetDeleteAllFormats_ESC_DF(0, 0); }, ESC + "0DF" + CRLF},
        {"DA one", [] { return CONST_GetDeleteAFont_ESC_DA(0, 0, "ARIAL"); }, ESC + "0DAARIAL" + CRLF},
        {"DA all", [] { return CONST_GetDeleteAllFonts_ESC_DA(0, 0); }, ESC + "0DA" + CRLF},
        {"DV one", [] { return CONST_GetDeleteAGraphic_ESC_DV(0, 0, "LOGO"); }, ESC + "0DVLOGO" + CRLF},
        {"DV all", [] { return CONST_GetDeleteAllGraphics_ESC_DV(0, 0); }, ESC + "0DV" + CRLF},
        {"CIPROG", [] { return CONST_GetIprog_ESC_CIPROG(0, 0); }, ESC + "0CIPROG" + CRLF},
        {"CINIT", [] { return CONST_GetInit_ESC_CINIT(0, 0); }, ESC + "0CINIT" + CRLF},
        {"CINEW", [] { return CONST_GetInew_ESC_CINEW(0, 0); }, ESC + "0CINEW" + CRLF},
        {"A", [] { return CONST_GetLoadAFont_ESC_A(0, 0); }, ESC + "0A"},
        {"ZA one", [] { return CONST_GetAFontInformation_ESC_ZA(0, 0, "ARIAL"); }, ESC + "0ZAARIAL" + CRLF},
        {"ZF one", [] { return CONST_GetFormat_ESC_F(0, 0, "LOGO"); }, ESC + "0ZFLOGO           " + CRLF},
        {"S", [] { return CONST_GetSelectActiveFormat_ESC_S(0, 0, "LOGO"); },
         ESC + "0SLOGO" + std::string(11, ' ') + CRLF},
        {"S long", [] { return CONST_GetSelectActiveFormat_ESC_S(0, 0, "ABCDEFGHIJKLMNOPQ"); },
         ESC + "0SABCDEFGHIJKLMNO" + CRLF},
        {"GP", [] { return CONST_SendPrint_ESC_GP(0, 0); }, ESC + "0GP" + CRLF},
        {"ZV one", [] { return CONST_GetAGraphic_ESC_ZV(0, 0, "LOGO"); }, ESC + "0ZVLOGO" + CRLF},
        {"ZX all", [] { return CONST_GetRequestOrSendSystemVariables(0, 0, ""); }, ESC + "0ZX" + CRLF},
        {"ZX one", [] { return CONST_GetRequestOrSendSystemVariables(0, 0, "SPEED"); },
         ESC + "0ZXSPEED" + CRLF},
        {"XSYS", [] { return CONST_SetASystemVariable_ESC_XSYS(0, 0, "LANG", "2"); },
         ESC + "0XSYSLANG 2" + CRLF},
        {"XP", [] { return CONST_SetAMechanicalVariable_ESC_XP(0, 0, "SPEED", "150"); },
         ESC + "0XPSPEED 150" + CRLF},
        {"V", [] { return CONST_GetVariable_ESC_V(0, 0, "TEXT", 0); }, ESC + "0VTEXT"},
        {"GV", [] { return CONST_GetVariable_ESC_V(0, 0, "TEXT", -1); }, ESC + "0GVTEXT"},
        {"V bare", [] { return CONST_GetVariable_ESC_V(0, 1, "", 0); }, ESC + "0V"},
        {"H bare", [] { return CONST_GetCounter_ESC_H(0, 1, ""); }, ESC + "0H"},
        {"frame", [] { return CONST_GetStartOnly_ESC_NN_0(0, 0); }, ESC + "0"},
        {"frame addressed", [] { return CONST_GetStartOnly_ESC_NN_0(1, 42); }, ESC + "42,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.bytes) << c.name;
    // Checked once after the loop, so a failure left pending or a remark shown by any of the
    // wrappers above fails the test.
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    EXPECT_TRUE(folder.ui().remarks.empty());
}

TEST(CommandWrappers, ALongCommandComesBackWholeOrEmpty) {
    coretest::ProgramFolder folder;
    const std::string name500(500, 'N');
    EXPECT_EQ(CONST_GetDeleteAFormat_ESC_DF(0, 0, name500), ESC + "0DF" + name500 + CRLF)
        << "longer than 128 bytes";
    // 1000 characters is the longest name accepted; the whole command is then 1006 bytes with ESC,
    // "0ZA" and CR LF.
    const std::string name1000(1000, 'N');
    EXPECT_EQ(CONST_GetAFontInformation_ESC_ZA(0, 0, name1000), ESC + "0ZA" + name1000 + CRLF);

    // One character over the limit gives an empty string, not a shortened command, so a caller has
    // to test for empty before sending.
    const std::string tooLong(1001, 'N');
    EXPECT_EQ(CONST_GetDeleteAFormat_ESC_DF(0, 0, tooLong), "");
    EXPECT_EQ(CONST_GetAGraphic_ESC_ZV(0, 0, tooLong), "");
    EXPECT_EQ(CONST_GetRequestOrSendSystemVariables(0, 0, tooLong), "");
    // Here the limit covers name, space and value together: 4 + 1 + 996 = 1001 is refused, while
    // 995 makes exactly 1000 and passes.
    EXPECT_EQ(CONST_SetASystemVariable_ESC_XSYS(0, 0, "NAME", std::string(996, 'v')), "");
    EXPECT_EQ(CONST_SetASystemVariable_ESC_XSYS(0, 0, "NAME", std::string(995, 'v')),
              ESC + "0XSYSNAME " + std::string(995, 'v') + CRLF);
    EXPECT_TRUE(folder.ui().remarks.empty()) << "an empty command is the caller's to report";
}

TEST(CommandWrappers, WithoutTheLibrary) {
    coretest::ProgramFolder folder(false);
    // A wrapper with a trap reports once and answers "".
    EXPECT_EQ(CONST_GetDeleteAFormat_ESC_DF(0, 0, "F1"), "");
    // An ASSERT, because the next line reads remarks[0] and must not run on an empty list.
    ASSERT_EQ(folder.ui().remarks.size(), 1u);
    EXPECT_NE(folder.ui().remarks[0].line2.find("CONST_GetDeleteAFormat_ESC_DF"), std::string::npos);
    EXPECT_FALSE(ErrorMng::IsFailurePending());

    // One without leaves the failure to its caller.
    EXPECT_EQ(CONST_GetGroupInformation_ESC_Z9(0, 0), "");
    // The empty answer alone does not tell the two kinds of wrapper apart: this one leaves the
    // failure pending and adds no remark, so the count stays at 1.
    EXPECT_TRUE(ErrorMng::IsFailurePending());
    EXPECT_EQ(folder.ui().remarks.size(), 1u);
    // Cleared so that the pending check after the preview call speaks of that call alone.
    ErrorMng::ClearPendingFailure();

    // Starts with non-zero values so that the reset to zeros on failure can be seen.
    std::array<int16_t, 6> outputs{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(GetPreviewOfFormat("f.frm", "f.frm.Bmp", outputs), 0) << "never success";
    EXPECT_EQ(outputs, (std::array<int16_t, 6>{}));
    EXPECT_FALSE(ErrorMng::IsFailurePending());
    EXPECT_EQ(folder.ui().remarks.size(), 1u);
}

// Both -1 and 1 select the system prefix, so the flag counts as set for either value and not just
// for -1.
TEST(CommandWrappers, VariableSetPrefix) {
    EXPECT_EQ(GetVariableSetPrefix(-1), "XSYS");
    EXPECT_EQ(GetVariableSetPrefix(1), "XSYS");
    EXPECT_EQ(GetVariableSetPrefix(0), "XP");
}

TEST(Preview, ThroughTheLibrary) {
    coretest::ProgramFolder folder;
    const std::string format = (folder / "TVL.TMP").string();
    // The format holds only a name line and a K line, with nothing to draw between them.
    testsupport::writeFile(format, ESC + "0FNAME\r\n" + ESC + "0K\r\n");
    std::array<int16_t, 6> outputs{};
    // A format that draws nothing: the library's own answer and its outputs come through.
    EXPECT_EQ(GetPreviewOfFormat(format, format + ".Bmp", outputs), 1062);
    EXPECT_EQ(outputs, (std::array<int16_t, 6>{1280, 2000, 1280, 0, 2000, 0}));
    EXPECT_FALSE(ErrorMng::IsFailurePending());
}

// Fake exports stand in for the library, so the choice by version number can be tested without
// having each version installed.
TEST(Preview, ExportChosenByLibraryVersion) {
    struct Case {
        int32_t version;
        bool plain;
        std::array<int16_t, 6> outputs;
    };
    // The fake export reports these same bounds for every version, so any difference in the
    // expected outputs comes from RunPreviewForVersion itself.
    const std::array<int16_t, 6> drawn{1280, 2000, 3, 40, 10, 900};
    // The versions sit on both sides of each switch. Up to 40001 the plain export is used and the
    // outputs become zeros. From 40002 to 50499 the export with bounds is used and its third and
    // fourth values are doubled, 3 to 6 and 40 to 80. From 50500 on they pass unchanged.
    for (const Case& c : std::vector<Case>{{40001, true, {}},
                                           {40002, false, {1280, 2000, 6, 80, 10, 900}},
                                           {50499, false, {1280, 2000, 6, 80, 10, 900}},
                                           {50500, false, drawn},
                                           {60101, false, drawn}}) {
        // Both fakes write here, so the text shows which export ran and with what arguments.
        std::string called;
        PreviewExports exports;
        exports.plain = [&](const std::string& f, const std::string& b, int32_t init) {
            called = "plain " + f + " " + b + " " + std::to_string(init);
            return 1000;
        };
        exports.withBounds = [&](const std::string& f, const std::string& b, int32_t init,
                                 std::array<int16_t, 6>& out) {
            called = "xy " + f + " " + b + " " + std::to_string(init);
            out = drawn;
            return 1062;
        };
        // Nines match none of the expected results, so outputs left untouched would fail, also in
        // the plain case, which has to end in zeros.
        std::array<int16_t, 6> outputs{9, 9, 9, 9, 9, 9};
        const int16_t result = RunPreviewForVersion(c.version, exports, "a.frm", "a.frm.Bmp", outputs);
        EXPECT_EQ(result, c.plain ? 1000 : 1062) << c.version;
        // The trailing 1 is the init argument, expected for both exports.
        EXPECT_EQ(called, std::string(c.plain ? "plain" : "xy") + " a.frm a.frm.Bmp 1") << c.version;
        EXPECT_EQ(outputs, c.outputs) << c.version;
    }
}

} // namespace
