#include "app/link/ClassTVLCommandCommon.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/LibraryBinder.h"
#include "app/core/TextFunctions.h"
#include "app/link/ReplyNumbers.h"
#include "app/link/ReplyRule.h"

#include <exception>
#include <optional>

namespace {

const std::string kSoh = "\x01";
const std::string kStx = "\x02";
const std::string kEtx = "\x03";
const std::string kEot = "\x04";
const std::string kDone = TVL_Serie2::ReplyEndDone();
const std::string kHeaderStart = "\x1b"
                                 "Z";

// Walks the SOH ... STX fields of a group information reply.
class FieldWalker {
  public:
    explicit FieldWalker(const std::string& reply) : reply_(reply) {}
    bool Next(std::string& field) {
        return TextFunctions::ExtractBetween(kSoh, kStx, position_, reply_, field);
    }

  private:
    const std::string& reply_;
    std::size_t position_ = 1;
};

// Every ETX item EOT of a block, in order; an item without its EOT runs to the block's end.
template <typename Each> void forEachItem(const std::string& block, Each&& each) {
    std::size_t position = 1;
    std::string item;
    while (TextFunctions::ExtractBetween(kEtx, kEot, position, block, item))
        each(item);
}

std::string framed(const std::string& item) {
    return kEtx + item + kEot;
}

// One numeric field of the group information: a 32-bit or a 16-bit member.
struct NumberField {
    int32_t* wide;
    int16_t* narrow;
};

bool storeNumber(const std::string& field, int32_t* wide, int16_t* narrow) {
    if (wide) {
        const auto value = ReplyNumbers::WholeNumber32(field);
        if (value) *wide = *value;
        return value.has_value();
    }
    const auto value = ReplyNumbers::WholeNumber16(field);
    if (value) *narrow = *value;
    return value.has_value();
}

} // namespace

void ClassTVLCommandCommon::ResetGroupInformation(bool withVariableList) {
    stStatus.clear();
    stModel.clear();
    stVersionSoftware.clear();
    stCurrentFormat.clear();
    iPrintsPerMinutes = 0;
    iTotalPrints = 0;
    stAllVariables.clear();
    lStatusInteger = 0;
    lMemoryLeft = 0;
    lMemoryTotal = 0;
    lRibbonLeft = 0;
    lRibbonWarn = 0;
    lRibbonTotal = 0;
    stAllErrors.clear();
    bStatusRead = false;
    if (withVariableList) cVarNames.RemoveAll();
}

bool ClassTVLCommandCommon::IsThereError() const {
    ErrorMng::FailureScope trap;
    // Without the library the status number cannot be the error status; the text still can.
    const std::optional<int16_t> errorStatus = VaziLibrary::CONST_MsgError_ZS();
    if (errorStatus && lStatusInteger == *errorStatus) return true;
    return stStatus.find(AllTexts::GetText(309)) != std::string::npos;
}

bool ClassTVLCommandCommon::GetNextError(std::size_t& lICurrentPos, std::string& pstDest) const {
    // An empty item (ETX directly followed by EOT) hides nothing behind it: skip it and go on.
    while (TextFunctions::ExtractBetween(kEtx, kEot, lICurrentPos, stAllErrors, pstDest))
        if (!pstDest.empty()) return true;
    return false;
}

bool ClassTVLCommandCommon::GetCollectionAll(const std::string& pStringFromPrinter, int16_t piLevelToGet,
                                             int16_t pSaveVariablesToClass) {
    try {
        const std::string& reply = pStringFromPrinter;
        if (reply.find(kDone) != std::string::npos) return true;

        std::size_t position = 1;
        std::string header;
        if (!TextFunctions::ExtractBetween(kHeaderStart, kSoh, position, reply, header)) return true;
        const auto network = ReplyNumbers::WholeNumber16(header.empty() ? header : header.substr(1));
        if (!network) return false;
        // From here on this reply is the current state: a reply that stops early must not leave
        // the values of an older one standing as if they were current.
        ResetGroupInformation(pSaveVariablesToClass != 0);
        iNetworkNumber = *network == 0 ? int16_t{100} : *network;

        FieldWalker fields(reply);
        std::string field;
        if (!fields.Next(stModel)) return true;
        if (!fields.Next(stVersionSoftware)) return true;

        if (!fields.Next(field)) return true;
        const auto ribbonLeft = ReplyNumbers::LeadingNumber32(field);
        if (!ribbonLeft) return false;
        lRibbonLeft = *ribbonLeft;
        if (!fields.Next(field)) return true;
        const auto ribbonTotal = ReplyNumbers::WholeNumber32(field);
        if (!ribbonTotal) return false;
        lRibbonTotal = *ribbonTotal;
        if (lRibbonLeft < 0 || lRibbonLeft > lRibbonTotal) lRibbonLeft = lRibbonTotal;

        for (const auto& [wide, narrow] :
             {NumberField{&lRibbonWarn, nullptr}, NumberField{nullptr, &iPrintsPerMinutes},
              NumberField{&lMemoryTotal, nullptr}, NumberField{&lMemoryLeft, nullptr},
              NumberField{&iTotalPrints, nullptr}}) {
            if (!fields.Next(field)) return true;
            if (!storeNumber(field, wide, narrow)) return false;
        }

        // Status field: "S", the number, ",", the text.
        if (!fields.Next(field)) return true;
        const auto s = field.find('S');
        if (s == std::string::npos || s + 1 >= field.size()) return true;
        const auto comma = field.find(',', s + 1);
        const auto status = ReplyNumbers::WholeNumber32(std::string_view(field).substr(
            s + 1, comma == std::string::npos ? std::string::npos : comma - s - 1));
        if (!status) return false;
        lStatusInteger = *status;
        bStatusRead = true;
        const auto firstComma = field.find(',');
        if (firstComma == std::string::npos || firstComma + 1 >= field.size()) return true;
        stStatus = field.substr(firstComma + 1);

        if (!fields.Next(field)) return true;
        forEachItem(field, [&](const std::string& item) { stAllErrors += framed(item); });
        // A printer in error does not report its format and variables reliably.
        if (!stAllErrors.empty()) return true;

        if (!fields.Next(stCurrentFormat)) return true;
        if (piLevelToGet != 0 || stCurrentFormat.empty()) return true;

        if (!fields.Next(field)) return true;
        std::string triple[3];
        int inTriple = 0;
        forEachItem(field, [&](const std::string& item) {
            stAllVariables += framed(item);
            if (pSaveVariablesToClass == 0) return;
            triple[inTriple++] = item;
            if (inTriple == 3) {
                cVarNames.Add(triple[2], triple[1], std::string(), triple[0]);
                inTriple = 0;
            }
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
