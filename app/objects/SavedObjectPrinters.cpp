// The two forms in which windows name a configured printer.
#include "app/objects/SavedObject.h"

#include "app/core/AllTexts.h"
#include "app/core/Codesoft.h"
#include "app/settings/CSettings.h"
#include "app/settings/CaptionsNumber.h"
#include "platform/CodePage.h"

#include <cmath>

namespace SavedObject {

// The number comes first, filled with zeros to two digits, so 7 and "Hall" give "07-Hall".
// GetPrinterNumberFromEntry reads the number back from those two places, so the round trip holds
// for 0 to 99.
std::string MakePrinterEntry(const std::string& printerName, int16_t printerNumber) {
    return platform::toDecimalZeroFilled(printerNumber, 2) + "-" + printerName;
}

int16_t GetPrinterNumberFromEntry(const std::string& entry) {
    // Two digits and the dash make three characters; a shorter text is no entry and gives -1.
    if (entry.size() < 3) return -1;
    // Only the first two characters count; they are read from their leading digits.
    return static_cast<int16_t>(std::lround(captionsnumber::LeadingNumber(entry.substr(0, 2))));
}

std::string PrinterDisplayName(int16_t printerNumber, const CSettings& settings) {
    // The index that stands for no network printer is answered with a text of its own, before Item
    // is asked for a printer under that number.
    if (printerNumber == settings.ThePrinterNetwork.ConstIndexPrinterNoNetwork) return AllTexts::GetText(384);
    const CPrinterNetwork& printer = settings.ThePrinterNetwork.Item(printerNumber);
    const ClassComm& link = printer.TheComm;
    return MakePrinterEntry(printer.stPrinterName, printerNumber) + " (" + AllTexts::GetText(2601) + " " +
           Codesoft::GetPortDescription(platform::toDecimal(link.GlobTypeCommunication),
                                        link.cCommSerialPort.NumPort, link.cCommTcpIpPort.NumPortClient,
                                        link.cCommTcpIpPort.Adress) +
           ")";
}

} // namespace SavedObject
