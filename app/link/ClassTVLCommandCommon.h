// The status record of one printer and the parsers of its replies to the list requests:
// group information (Z9), object list (ZH), the older name lists (ZF, ZA, ZV) and the variable
// dumps (ZX, ZY). Positions are unsized, so a reply of any length is parsed whole.
#pragma once

#include "app/link/CollectionVariables.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ClassTVLCommandCommon {
  public:
    std::string stStatus;
    std::string stModel;
    std::string stVersionSoftware;
    std::string stCurrentFormat;
    int16_t iPrintsPerMinutes = 0;
    int32_t iTotalPrints = 0;
    std::string stAllVariables; // ETX item EOT, three items a variable: second value, name, value
    int32_t lStatusInteger = 0;
    int32_t lMemoryLeft = 0;
    int32_t lMemoryTotal = 0;
    int32_t lRibbonLeft = 0;
    int32_t lRibbonWarn = 0;
    int32_t lRibbonTotal = 0;
    int16_t iNetworkNumber = 0;    // as the printer reported it; 0 is kept as 100
    std::string stAllErrors;       // ETX error EOT ...
    bool bStatusRead = false;      // the last group information reply held a status field
    CollectionVariables cVarNames; // the list the last list parser produced

    // The status number is the library's error status, or the status text is language text 309.
    bool IsThereError() const;
    // The next non-empty error from lICurrentPos (start with 1); the position moves past it.
    bool GetNextError(std::size_t& lICurrentPos, std::string& pstDest) const;

    // Group information reply. False only when a number field is not a number that fits.
    bool GetCollectionAll(const std::string& pStringFromPrinter, int16_t piLevelToGet,
                          int16_t pSaveVariablesToClass);
    // Name list of an older printer; the request file name ("Esc_ZF.Req", "Esc_ZA.Req",
    // "Esc_ZV.Req") gives the type of every entry.
    bool GetCollectionAll_OLD_ESC_Zxx(const std::string& pStringFromPrinter,
                                      const std::string& pstTypeObject);
    // Object list; the caller's text is replaced by its form without quotes and with LF endings.
    bool GetCollectionAll_ZH(std::string& pStringFromPrinter);
    // The type digit ending the line (the name is the rest), or -1 and an empty name.
    static int16_t CheckALine_ZH(const std::string& pLine, std::string& pVarName);
    // Variable dump; the caller's text is replaced by its form with LF endings.
    bool GetCollectionAllVariables(std::string& pStringFromPrinter, int16_t pbItsSystemVariable);
    static std::string GetValueInCommandLine_ZX(const std::string& pStringFromPrinter,
                                                const std::string& pSysVarCmd);
    bool GetValueInCommandLine_ZX_AndStore(const std::string& pStringFromPrinter,
                                           const std::string& pSysVarCmd);

    // Whether the status reply came from the printer the requests were addressed to. A request
    // without a network address (flag 0, or a number outside 1..99) matches any printer.
    bool IsNetworkNumberTheSame(int16_t networkFlag, int16_t piNetworkNumber) const;

  private:
    void ResetGroupInformation(bool withVariableList);
};
