// One configured printer: name, model, link, and whether its window is open.
#pragma once

#include "app/settings/ClassComm.h"

#include <cstdint>
#include <string>

class CPrinterNetwork {
public:
    bool bDisplayed = false;       // true while the printer's window is open
    int16_t iDocumentNumber = -1;  // slot of the printer's window, -1 = none
    std::string stPrinterName;     // an empty name marks the end of the stored list
    std::string stPrinterModel;
    ClassComm TheComm;

    void SetDefaultValues(int16_t piNetworkPrinter);
    void CopyAllData(CPrinterNetwork& pcPrinterNetworkDest) const;
    void SaveValues(int32_t lIndexPrinter);
    // False when the printer's section holds no link: no such printer is stored.
    bool LoadValues(int32_t lIndexPrinter);

    // "CPrnNetwork" and the printer number with at least two digits.
    static std::string GetPrinterSectionName(int32_t printerNumber);
};
