/*
 * Keeps the printer list in step with its stored sections: a printer's position, counted from 1,
 * is also its section number. Saving writes the sections in order and closes them with a nameless
 * one, where a later load stops. The two tree key functions work without the list: one writes a
 * printer number into a key, the other reads it back.
 */
#include "app/settings/CollectionPrinterNetwork.h"

#include "platform/CodePage.h"

#include <memory>

CPrinterNetwork& CollectionPrinterNetwork::Add(const std::string& sKey) {
    // The maker runs before the item joins the list, so with 3 printers present the new one gets
    // the defaults of number 4.
    return items_.Add(sKey, [&] {
        auto printer = std::make_unique<CPrinterNetwork>();
        printer->SetDefaultValues(static_cast<int16_t>(Count() + 1));
        return printer;
    });
}

void CollectionPrinterNetwork::SetDefaultValues() {
    if (Count() >= 1) Item(1).SetDefaultValues(1);
}

std::string
CollectionPrinterNetwork::BuildAUniqueKeyTree(int16_t& iPrinterNumber, const std::string& pstOption1,
                                              const std::function<bool(const std::string&)>& keyExists) {
    for (;;) {
        const std::string key = "Printer" + platform::toDecimalZeroFilled(iPrinterNumber, 2) + pstOption1;
        // At INT16_MAX the key is returned even when taken, as one more step would overflow the
        // number.
        if (!keyExists || !keyExists(key) || iPrinterNumber == INT16_MAX) return key;
        ++iPrinterNumber;
    }
}

int16_t CollectionPrinterNetwork::BuildAUniqueKeyTree_ExtractPrinterNumber(const std::string& pstKey) {
    const std::string prefix = "Printer";
    if (pstKey.compare(0, prefix.size(), prefix) != 0) return -1;
    // At most three digits: the 100th printer's key is the longest; a longer number is no key.
    std::size_t end = prefix.size();
    // Up to four digits are scanned so that a longer number shows itself: "Printer1000" gives four
    // and is refused instead of being read as 100.
    while (end < pstKey.size() && end - prefix.size() <= 3 && pstKey[end] >= '0' && pstKey[end] <= '9')
        ++end;
    const std::size_t digits = end - prefix.size();
    if (digits == 0 || digits > 3) return -1;
    const int n = std::stoi(pstKey.substr(prefix.size(), digits));
    if (n < 1 || n > 100) return -1;
    return static_cast<int16_t>(n);
}

void CollectionPrinterNetwork::SaveValues() {
    for (int32_t n = 1; n <= Count(); ++n)
        Item(n).SaveValues(n);
    // Sections left from a longer list may still follow; the empty name keeps a load from reaching
    // them.
    CPrinterNetwork endMarker;
    endMarker.SetDefaultValues(static_cast<int16_t>(Count() + 1));
    endMarker.stPrinterName.clear();
    endMarker.SaveValues(Count() + 1);
}

bool CollectionPrinterNetwork::LoadValues() {
    RemoveAll();
    for (int32_t n = 1; n <= ConstNumberMemorisedPrinters; ++n) {
        // Read into a scratch printer first, so the end marker never joins the list.
        CPrinterNetwork work;
        if (!work.LoadValues(n) || work.stPrinterName.empty()) break;
        work.CopyAllData(Add(std::string()));
    }
    return Count() > 0;
}
