#include "app/settings/CollectionPrinterNetwork.h"

#include "platform/CodePage.h"

#include <memory>

CPrinterNetwork& CollectionPrinterNetwork::Add(const std::string& sKey) {
    return items_.Add(sKey, [&] {
        auto printer = std::make_unique<CPrinterNetwork>();
        printer->SetDefaultValues(static_cast<int16_t>(Count() + 1));
        return printer;
    });
}

void CollectionPrinterNetwork::SetDefaultValues() {
    if (Count() >= 1) Item(1).SetDefaultValues(1);
}

std::string CollectionPrinterNetwork::BuildAUniqueKeyTree(int16_t& iPrinterNumber, const std::string& pstOption1,
                                                          const std::function<bool(const std::string&)>& keyExists) {
    for (;;) {
        const std::string key = "Printer" + platform::toDecimalZeroFilled(iPrinterNumber, 2) + pstOption1;
        if (!keyExists || !keyExists(key) || iPrinterNumber == INT16_MAX) return key;
        ++iPrinterNumber;
    }
}

int16_t CollectionPrinterNetwork::BuildAUniqueKeyTree_ExtractPrinterNumber(const std::string& pstKey) {
    if (pstKey.size() < 8) return -1;
    const long long n = platform::leadingInteger(pstKey.substr(7, 2));
    if (n <= 0 || n >= 100) return -1;
    return static_cast<int16_t>(n);
}

void CollectionPrinterNetwork::SaveValues() {
    for (int32_t n = 1; n <= Count(); ++n) Item(n).SaveValues(n);
    CPrinterNetwork endMarker;
    endMarker.SetDefaultValues(static_cast<int16_t>(Count() + 1));
    endMarker.stPrinterName.clear();
    endMarker.SaveValues(Count() + 1);
}

bool CollectionPrinterNetwork::LoadValues() {
    RemoveAll();
    for (int32_t n = 1; n <= ConstNumberMemorisedPrinters; ++n) {
        CPrinterNetwork work;
        if (!work.LoadValues(n) || work.stPrinterName.empty()) break;
        work.CopyAllData(Add(std::string()));
    }
    return Count() > 0;
}
