// The configured printers; a printer's position (1, 2, 3 ...) is its printer number.
#pragma once

#include "app/settings/CPrinterNetwork.h"
#include "app/settings/KeyedCollection.h"

#include <cstdint>
#include <functional>
#include <string>

class CollectionPrinterNetwork {
  public:
    const int16_t ConstIndexFirstPrinterNetwork = 1;
    const int16_t ConstIndexLastPrinterNetwork = 99;
    const int16_t ConstIndexPrinterNoNetwork = 0;
    const int16_t ConstNumberNetworkPrinters = 99;
    const int16_t ConstNumberMemorisedPrinters = 100;

    // A new printer with the defaults of the number it will have.
    CPrinterNetwork& Add(const std::string& sKey);
    // A number outside 1..Count, or an unknown key, throws std::out_of_range.
    CPrinterNetwork& Item(int32_t index) { return items_.Item(index); }
    const CPrinterNetwork& Item(int32_t index) const { return items_.Item(index); }
    CPrinterNetwork& Item(const std::string& key) { return items_.Item(key); }
    int32_t Count() const { return items_.Count(); }
    void Remove(int32_t index) { items_.Remove(index); }
    void RemoveAll() { items_.Clear(); }

    // Printer 1 back to its defaults; the other printers stay.
    void SetDefaultValues();

    // Tree key "Printer", the number with at least two digits, then pstOption1. While
    // keyExists says the key is taken, the number (the caller's too) goes up by one.
    static std::string BuildAUniqueKeyTree(int16_t& iPrinterNumber, const std::string& pstOption1,
                                           const std::function<bool(const std::string&)>& keyExists = {});
    // The number written after "Printer" in a tree key, every digit of it (the list holds up to
    // 100 printers, and the 100th has three); -1 when it is not 1..100.
    static int16_t BuildAUniqueKeyTree_ExtractPrinterNumber(const std::string& pstKey);

    // Printers 1..Count, then one more section with an empty name that ends the list.
    void SaveValues();
    // The stored printers up to the end marker or the first printer without a link; false when
    // none was found.
    bool LoadValues();

  private:
    KeyedCollection<CPrinterNetwork> items_{"printer"};
};
