// The printer command wrappers: each asks the shared library for the bytes of one command.
// A command comes back whole or empty (empty: it could not be built, for instance because
// the library is missing or a name is too long to be sent whole); it is never cut short.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace TVL_Serie2 {

// networkFlag non-zero: address the printer by its network number 1..99.
std::string CONST_GetGroupInformation_ESC_Z9(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetGroupInformation_ESC_ZH(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetMechanicalVariables_ESC_ZY(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetRequestFormats_ESC_ZF(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetRequestFonts_ESC_ZA(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetRequestGraphics_ESC_ZV(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetDeleteErrors_ESC_DZ(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetDeleteAFormat_ESC_DF(int16_t networkFlag, int16_t networkNumber,
                                          const std::string& name);
std::string CONST_GetDeleteAllFormats_ESC_DF(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetDeleteAFont_ESC_DA(int16_t networkFlag, int16_t networkNumber, const std::string& name);
std::string CONST_GetDeleteAllFonts_ESC_DA(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetDeleteAGraphic_ESC_DV(int16_t networkFlag, int16_t networkNumber,
                                           const std::string& name);
std::string CONST_GetDeleteAllGraphics_ESC_DV(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetIprog_ESC_CIPROG(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetInit_ESC_CINIT(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetInew_ESC_CINEW(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetLoadAFont_ESC_A(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetAFontInformation_ESC_ZA(int16_t networkFlag, int16_t networkNumber,
                                             const std::string& name);
std::string CONST_GetFormat_ESC_F(int16_t networkFlag, int16_t networkNumber, const std::string& name);
std::string CONST_GetSelectActiveFormat_ESC_S(int16_t networkFlag, int16_t networkNumber,
                                              const std::string& name);
std::string CONST_SendPrint_ESC_GP(int16_t networkFlag, int16_t networkNumber);
std::string CONST_GetAGraphic_ESC_ZV(int16_t networkFlag, int16_t networkNumber, const std::string& name);
// An empty name asks for all system variables.
std::string CONST_GetRequestOrSendSystemVariables(int16_t networkFlag, int16_t networkNumber,
                                                  const std::string& name);
std::string CONST_SetASystemVariable_ESC_XSYS(int16_t networkFlag, int16_t networkNumber,
                                              const std::string& name, const std::string& value);
std::string CONST_SetAMechanicalVariable_ESC_XP(int16_t networkFlag, int16_t networkNumber,
                                                const std::string& name, const std::string& value);
// "GV" text when global, else "V" text; no line ending. An empty text gives the bare start.
std::string CONST_GetVariable_ESC_V(int16_t networkFlag, int16_t networkNumber, const std::string& text,
                                    int16_t globalFlag);
// The data download header for "name,size"; an empty text gives the bare start.
std::string CONST_GetCounter_ESC_H(int16_t networkFlag, int16_t networkNumber, const std::string& text);
// The command frame alone.
std::string CONST_GetStartOnly_ESC_NN_0(int16_t networkFlag, int16_t networkNumber);

// "XSYS" for a system variable, else "XP": the letters that open a variable set line.
std::string GetVariableSetPrefix(int16_t systemFlag);

// The format preview of the shared library, the export chosen by the library's version.
// outputs: canvas width and height, first and last column, first and last row of the drawn
// area. Answers the library's result (1000 = done), 0 when the library could not be called.
int16_t GetPreviewOfFormat(const std::string& formatFile, const std::string& bitmapFile,
                           std::array<int16_t, 6>& outputs);

// The two preview exports as the wrapper calls them, and the choice between them by version:
// up to 40001 the plain export (outputs stay 0); above 50499 the export with outputs; in
// between the same with the column bounds doubled (those libraries counted them in 32-dot
// words).
struct PreviewExports {
    std::function<int32_t(const std::string&, const std::string&, int32_t)> plain;
    std::function<int32_t(const std::string&, const std::string&, int32_t, std::array<int16_t, 6>&)>
        withBounds;
};
int16_t RunPreviewForVersion(int32_t version, const PreviewExports& exports, const std::string& formatFile,
                             const std::string& bitmapFile, std::array<int16_t, 6>& outputs);

} // namespace TVL_Serie2
