/*
 * Keeps an ordered list of printers, numbered from 1, and stores it as numbered records closed by
 * one with an empty printer name. Loading empties the list and reads records up to that closing
 * one, so saving has to write it. Two helpers build and take apart tree keys such as "Printer07"
 * with a suffix.
 */
#include "app/core/CollectionPrinterNetwork.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <stdexcept>

CPrinterNetwork& CollectionPrinterNetwork::Add(const std::string& sKey) {
    // Empty keys may repeat: LoadValues adds every printer without one.
    if (!sKey.empty() && std::any_of(items_.begin(), items_.end(), [&](const Entry& e) { return e.key == sKey; }))
        throw std::invalid_argument("printer key already used");
    auto printer = std::make_unique<CPrinterNetwork>();
    printer->SetDefaultValues(static_cast<int16_t>(Count() + 1));
    // The entry holds a pointer to the printer, so references returned earlier stay valid when the
    // vector grows.
    items_.push_back(Entry{sKey, std::move(printer)});
    return *items_.back().printer;
}

CPrinterNetwork& CollectionPrinterNetwork::Item(int32_t index) {
    if (index < 1 || index > Count()) throw std::out_of_range("no such printer");
    return *items_[static_cast<std::size_t>(index - 1)].printer;
}

const CPrinterNetwork& CollectionPrinterNetwork::Item(int32_t index) const {
    if (index < 1 || index > Count()) throw std::out_of_range("no such printer");
    return *items_[static_cast<std::size_t>(index - 1)].printer;
}

CPrinterNetwork& CollectionPrinterNetwork::Item(const std::string& key) {
    for (auto& e : items_)
        if (!key.empty() && e.key == key) return *e.printer;
    throw std::out_of_range("no such printer");
}

void CollectionPrinterNetwork::Remove(int32_t index) {
    if (index < 1 || index > Count()) throw std::out_of_range("no such printer");
    // Later printers move down by one, so their index changes.
    items_.erase(items_.begin() + (index - 1));
}

void CollectionPrinterNetwork::RemoveAll() { items_.clear(); }

void CollectionPrinterNetwork::SetDefaultValues() {
    if (Count() >= 1) Item(1).SetDefaultValues(1);
}

// Counts the caller's number up until the key is free and leaves it at the number used: from 3,
// with "Printer03" taken, it ends at 4 with "Printer04".
std::string CollectionPrinterNetwork::BuildAUniqueKeyTree(int16_t& iPrinterNumber, const std::string& pstOption1,
                                                          const std::function<bool(const std::string&)>& keyExists) {
    for (;;) {
        std::string number = platform::toDecimal(iPrinterNumber);
        if (iPrinterNumber >= 0 && number.size() < 2) number = "0" + number;
        const std::string key = "Printer" + number + pstOption1;
        // The largest 16-bit number ends the search, since counting on would overflow.
        if (!keyExists || !keyExists(key) || iPrinterNumber == INT16_MAX) return key;
        ++iPrinterNumber;
    }
}

int16_t CollectionPrinterNetwork::BuildAUniqueKeyTree_ExtractPrinterNumber(const std::string& pstKey) {
    // "Printer" fills positions 0 to 6, so at least one more character must follow before the
    // number can be read.
    if (pstKey.size() < 8) return -1;
    const long long n = platform::leadingInteger(pstKey.substr(7, 2));
    if (n <= 0 || n >= 100) return -1;
    return static_cast<int16_t>(n);
}

void CollectionPrinterNetwork::SaveValues() {
    for (int32_t n = 1; n <= Count(); ++n) Item(n).SaveValues(n);
    // With three printers, record 4 gets the empty name; otherwise records left from a longer list
    // would be loaded again.
    CPrinterNetwork endMarker;
    endMarker.SetDefaultValues(static_cast<int16_t>(Count() + 1));
    endMarker.stPrinterName.clear();
    endMarker.SaveValues(Count() + 1);
}

bool CollectionPrinterNetwork::LoadValues() {
    RemoveAll();
    for (int32_t n = 1; n <= ConstNumberMemorisedPrinters; ++n) {
        // Each record is read into a temporary, so one that fails or has no name never enters the
        // list.
        CPrinterNetwork work;
        if (!work.LoadValues(n) || work.stPrinterName.empty()) break;
        work.CopyAllData(Add(std::string()));
    }
    return Count() > 0;
}
