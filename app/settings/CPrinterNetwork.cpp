/*
 * Gives a network printer its default name, model and link, copies it, and writes it to or reads
 * it from a settings section named after its number. Loading begins with the defaults, so
 * SetDefaultValues also decides what a printer has where the section gives no value.
 */
#include "app/settings/CPrinterNetwork.h"

#include "app/core/AllTexts.h"
#include "app/settings/CSettingsStore.h"
#include "app/core/Codesoft.h"
#include "platform/CodePage.h"

// Two digits, filled with a zero: printer 7 gives CPrnNetwork07. Saving and loading both build the
// name here, so changing it cuts off printers already stored.
std::string CPrinterNetwork::GetPrinterSectionName(int32_t printerNumber) {
    return "CPrnNetwork" + platform::toDecimalZeroFilled(printerNumber, 2);
}

void CPrinterNetwork::SetDefaultValues(int16_t piNetworkPrinter) {
    TheComm.GlobTypeCommunication = ClassComm::kTypeSerial;
    TheComm.SetDefaultValues();
    bDisplayed = false;
    iDocumentNumber = -1;
    // Read after the link's defaults are set, since the port number becomes part of the name.
    const std::string port = platform::toDecimal(TheComm.cCommSerialPort.NumPort);
    if (piNetworkPrinter <= 0)
        stPrinterName = AllTexts::GetText(2601) + " COM" + port;
    else
        stPrinterName = AllTexts::GetText(2600) + " " + platform::toDecimalZeroFilled(piNetworkPrinter, 2) +
                        " " + AllTexts::GetText(2101) + " COM" + port;
    // Every new printer starts as the model 64M, under the label program's printer name.
    std::string model = "64M";
    stPrinterModel = Codesoft::GetLabelProgramPrinterName(model);
}

void CPrinterNetwork::CopyAllData(CPrinterNetwork& pcPrinterNetworkDest) const {
    pcPrinterNetworkDest.bDisplayed = bDisplayed;
    pcPrinterNetworkDest.iDocumentNumber = iDocumentNumber;
    pcPrinterNetworkDest.stPrinterModel = stPrinterModel;
    pcPrinterNetworkDest.stPrinterName = stPrinterName;
    TheComm.CopyAllData(pcPrinterNetworkDest.TheComm);
}

void CPrinterNetwork::SaveValues(int32_t lIndexPrinter) {
    const std::string s = GetPrinterSectionName(lIndexPrinter);
    settingsio::SaveNumber(s, "iDocumentNumber", iDocumentNumber);
    settingsio::Save(s, "stPrinterName", stPrinterName);
    TheComm.SaveValues(s);
}

bool CPrinterNetwork::LoadValues(int32_t lIndexPrinter) {
    SetDefaultValues(static_cast<int16_t>(lIndexPrinter));
    const std::string s = GetPrinterSectionName(lIndexPrinter);
    // On false the name and model are still the defaults set above.
    if (!TheComm.LoadValues(s)) return false;
    settingsio::Load(s, "stPrinterModel", stPrinterModel);
    settingsio::Load(s, "stPrinterName", stPrinterName);
    return true;
}
