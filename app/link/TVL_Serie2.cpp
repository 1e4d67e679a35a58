/*
 * Builds the printer's commands by asking the shared library for each one by number, and runs the
 * library's format preview. The command wrappers, except the request for system variables, go
 * through plain, which leaves a library failure pending for the caller, or withTrap, which reports
 * it at once; both call build, which checks the text's length first. The preview has two layers:
 * GetPreviewOfFormat reads the library's version and binds its exports, while RunPreviewForVersion
 * picks the export and adjusts the bounds. Nothing is kept here between calls.
 */
#include "app/link/TVL_Serie2.h"

#include "app/core/ErrorMng.h"
#include "app/core/LibraryBinder.h"

#include <optional>

namespace TVL_Serie2 {
namespace {

// Numbers of the library's command table.
enum Command : int16_t {
    // These values go to the library as they stand, so changing one asks for a different command.
    kIprog = 1,
    kInew = 2,
    kInit = 3,
    kPrint = 4,
    kRequestFonts = 13,
    kLoadAFont = 14,
    kRequestFormats = 15,
    kDeleteGraphic = 18,
    kDeleteFont = 19,
    kDeleteFormat = 20,
    kDeleteErrors = 26,
    kFormat = 28,
    kGroupZ9 = 29,
    kGroupZH = 30,
    kFontInformation = 31,
    kGraphic = 32,
    kVariable = 33,
    kGlobalVariable = 34,
    kStartOnly = 35,
    kSelectFormat = 36,
    kMechanicalVariables = 37,
    kSetMechanical = 38,
    kSetSystem = 39,
    kCounter = 42,
};

// The library cuts a longer free text, which would send a different command than the one asked
// for: such a text gets no command at all.
bool fitsWhole(const std::string& text) {
    // A text of exactly the limit still passes; one byte more is refused.
    return text.size() <= VAZI_MAX_COMMAND_TEXT;
}

// A wrapper whose caller reports a failure: the failure stays pending for the caller.
std::string untrapped(const std::optional<std::string>& built) {
    // On a library failure this return comes before ReportError, which is what leaves the failure
    // pending.
    if (!built) return std::string();
    ErrorMng::ReportError("32000", "", "");
    return *built;
}

// A wrapper that reports its own failure (title 372 with its context) and answers "".
std::string trapped(const char* context, const std::optional<std::string>& built) {
    if (built) return *built;
    ErrorMng::ReportError("372", context, "");
    return std::string();
}

// A parameter that is too long gives an optional holding an empty text, not an empty optional.
// Callers therefore treat it as built: trapped passes the empty text on without a 372 report, and
// only an empty optional from the library counts as a failure.
std::optional<std::string> build(int16_t flag, int16_t number, int16_t command,
                                 const std::string& parameter = std::string()) {
    if (!fitsWhole(parameter)) return std::string();
    return VaziLibrary::CMD_GetOneCommand(flag, number, command, parameter);
}

// A wrapper without a trap: a library failure stays pending for the caller to report.
std::string plain(int16_t flag, int16_t number, int16_t command,
                  const std::string& parameter = std::string()) {
    return untrapped(build(flag, number, command, parameter));
}

// A wrapper with a trap of its own.
std::string withTrap(const char* context, int16_t flag, int16_t number, int16_t command,
                     const std::string& parameter = std::string()) {
    return trapped(context, build(flag, number, command, parameter));
}

} // namespace

std::string CONST_GetGroupInformation_ESC_Z9(int16_t f, int16_t n) {
    return plain(f, n, kGroupZ9);
}
std::string CONST_GetGroupInformation_ESC_ZH(int16_t f, int16_t n) {
    return plain(f, n, kGroupZH);
}
std::string CONST_GetMechanicalVariables_ESC_ZY(int16_t f, int16_t n) {
    return plain(f, n, kMechanicalVariables);
}
std::string CONST_GetRequestFormats_ESC_ZF(int16_t f, int16_t n) {
    return plain(f, n, kRequestFormats);
}
std::string CONST_GetRequestFonts_ESC_ZA(int16_t f, int16_t n) {
    return plain(f, n, kRequestFonts);
}
// Shares its command number with CONST_GetAGraphic_ESC_ZV and differs by passing no name. A
// failure here stays pending, while that wrapper reports its own.
std::string CONST_GetRequestGraphics_ESC_ZV(int16_t f, int16_t n) {
    return plain(f, n, kGraphic);
}
std::string CONST_GetDeleteErrors_ESC_DZ(int16_t f, int16_t n) {
    return plain(f, n, kDeleteErrors);
}

// An empty name makes exactly the same library call as CONST_GetDeleteAllFormats_ESC_DF, so a
// caller that means one format must have a name in hand. The font and graphic pairs below work the
// same way.
std::string CONST_GetDeleteAFormat_ESC_DF(int16_t f, int16_t n, const std::string& name) {
    return withTrap("CONST_GetDeleteAFormat_ESC_DF", f, n, kDeleteFormat, name);
}
std::string CONST_GetDeleteAllFormats_ESC_DF(int16_t f, int16_t n) {
    return withTrap("CONST_GetDeleteAFormat_ESC_DF", f, n, kDeleteFormat);
}
std::string CONST_GetDeleteAFont_ESC_DA(int16_t f, int16_t n, const std::string& name) {
    return withTrap("CONST_GetDeleteAFont_ESC_DA", f, n, kDeleteFont, name);
}
std::string CONST_GetDeleteAllFonts_ESC_DA(int16_t f, int16_t n) {
    return withTrap("CONST_GetDeleteAFont_ESC_DA", f, n, kDeleteFont);
}
std::string CONST_GetDeleteAGraphic_ESC_DV(int16_t f, int16_t n, const std::string& name) {
    return withTrap("CONST_GetDeleteAGraphic_ESC_DV", f, n, kDeleteGraphic, name);
}
std::string CONST_GetDeleteAllGraphics_ESC_DV(int16_t f, int16_t n) {
    return withTrap("CONST_GetDeleteAGraphic_ESC_DV", f, n, kDeleteGraphic);
}

std::string CONST_GetIprog_ESC_CIPROG(int16_t f, int16_t n) {
    return plain(f, n, kIprog);
}
std::string CONST_GetInit_ESC_CINIT(int16_t f, int16_t n) {
    return plain(f, n, kInit);
}
std::string CONST_GetInew_ESC_CINEW(int16_t f, int16_t n) {
    return plain(f, n, kInew);
}
std::string CONST_GetLoadAFont_ESC_A(int16_t f, int16_t n) {
    return plain(f, n, kLoadAFont);
}
std::string CONST_GetAFontInformation_ESC_ZA(int16_t f, int16_t n, const std::string& name) {
    return plain(f, n, kFontInformation, name);
}
std::string CONST_GetFormat_ESC_F(int16_t f, int16_t n, const std::string& name) {
    return withTrap("CONST_GetFormat_ESC_F", f, n, kFormat, name);
}
// A failure is reported under a context that differs from the method's name; look for that text
// when tracing a 372 report back to here.
std::string CONST_GetSelectActiveFormat_ESC_S(int16_t f, int16_t n, const std::string& name) {
    return withTrap("CONST_GetActiveFormat_ESC_ZN", f, n, kSelectFormat, name);
}
std::string CONST_SendPrint_ESC_GP(int16_t f, int16_t n) {
    return withTrap("CONST_SendPrint_ESC_GP", f, n, kPrint);
}
std::string CONST_GetAGraphic_ESC_ZV(int16_t f, int16_t n, const std::string& name) {
    return withTrap("CONST_GetAGraphic_ESC_ZV", f, n, kGraphic, name);
}

// Uses a library call of its own instead of a command number, so it bypasses build and has to
// repeat the length check. The value passed is empty, as this wrapper only requests.
std::string CONST_GetRequestOrSendSystemVariables(int16_t f, int16_t n, const std::string& name) {
    if (!fitsWhole(name)) return std::string();
    return untrapped(VaziLibrary::CMD_GetRequestOrSendSystemVariables(f, n, -1, name, std::string()));
}

// Name, one blank and value travel as one parameter, and the length limit applies to the joined
// text: a name of 8 and a value of 20 characters count as 29.
std::string CONST_SetASystemVariable_ESC_XSYS(int16_t f, int16_t n, const std::string& name,
                                              const std::string& value) {
    return plain(f, n, kSetSystem, name + " " + value);
}
std::string CONST_SetAMechanicalVariable_ESC_XP(int16_t f, int16_t n, const std::string& name,
                                                const std::string& value) {
    return plain(f, n, kSetMechanical, name + " " + value);
}

// Any non-zero globalFlag selects the global command, not just 1.
std::string CONST_GetVariable_ESC_V(int16_t f, int16_t n, const std::string& text, int16_t globalFlag) {
    return plain(f, n, globalFlag ? kGlobalVariable : kVariable, text);
}
std::string CONST_GetCounter_ESC_H(int16_t f, int16_t n, const std::string& text) {
    return plain(f, n, kCounter, text);
}
std::string CONST_GetStartOnly_ESC_NN_0(int16_t f, int16_t n) {
    return plain(f, n, kStartOnly);
}

std::string GetVariableSetPrefix(int16_t systemFlag) {
    return systemFlag ? "XSYS" : "XP";
}

// Takes the exports as callables, so the choice by version does not depend on how they are bound.
// Both limits are inclusive: 40001 takes the plain export, 40002 and 50499 the one with bounds and
// doubling, 50500 the one with bounds as delivered.
int16_t RunPreviewForVersion(int32_t version, const PreviewExports& exports, const std::string& formatFile,
                             const std::string& bitmapFile, std::array<int16_t, 6>& outputs) {
    // Cleared before the choice because the plain export has no outputs; without this the caller
    // would read old values.
    outputs.fill(0);
    constexpr int32_t kPlainUpTo = 40001;
    constexpr int32_t kDoubledUpTo = 50499;
    if (version <= kPlainUpTo) return static_cast<int16_t>(exports.plain(formatFile, bitmapFile, 1) & 0xFFFF);
    const int32_t result = exports.withBounds(formatFile, bitmapFile, 1, outputs);
    if (version <= kDoubledUpTo) {
        // Only the two column bounds are doubled, so a first column of 10 becomes 20; the canvas
        // size and the rows keep the library's values.
        outputs[2] = static_cast<int16_t>(outputs[2] * 2);
        outputs[3] = static_cast<int16_t>(outputs[3] * 2);
    }
    // Keeps the low 16 bits of the library's 32-bit result: 1000 stays 1000, and -1 stays -1.
    return static_cast<int16_t>(result & 0xFFFF);
}

int16_t GetPreviewOfFormat(const std::string& formatFile, const std::string& bitmapFile,
                           std::array<int16_t, 6>& outputs) {
    outputs.fill(0);
    // Tells an export that is missing from one that ran and answered 0. The callables below change
    // it by reference, which works because they are called only while this method runs.
    bool reached = true;
    PreviewExports exports;
    exports.plain = [&](const std::string& format, const std::string& bitmap, int32_t init) -> int32_t {
        // Bound inside the callable, so only the export chosen for the version is looked up; a
        // library without the other one still works.
        auto* fn = VAZI_BIND(TVL_GetPreviewFromFormat);
        // The comma expression clears the flag first and then returns 0.
        if (!fn) return reached = false, 0;
        return fn(format.c_str(), bitmap.c_str(), init);
    };
    exports.withBounds = [&](const std::string& format, const std::string& bitmap, int32_t init,
                             std::array<int16_t, 6>& out) -> int32_t {
        auto* fn = VAZI_BIND(TVL_GetPreviewFromFormat_XY);
        if (!fn) return reached = false, 0;
        return fn(format.c_str(), bitmap.c_str(), init, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
    };
    const std::optional<int32_t> version = VaziLibrary::GetTheVersionDword();
    int16_t result = 0;
    // Without a version no export can be chosen, so none is called.
    if (version) result = RunPreviewForVersion(*version, exports, formatFile, bitmapFile, outputs);
    // A library that could not be called never answers success.
    ErrorMng::ReportError("32000", "", "");
    if (!version || !reached) {
        outputs.fill(0);
        return 0;
    }
    return result;
}

} // namespace TVL_Serie2
