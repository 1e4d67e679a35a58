// Exports of the graphic conversion, the network printer names, the Code 128 escapes and the
// registration of the host program's boxes. No exception leaves the library.
#include "vazi/exports/Vazi_TVL.h"

#include "vazi/commands/Code128Data.h"
#include "vazi/commands/GraphicConversion.h"
#include "vazi/commands/MessageBoxText.h"
#include "vazi/commands/NetworkNames.h"

#include <cstring>
#include <string>

namespace {

// Constructing a std::string from a null pointer is undefined, so a null argument from the caller
// becomes an empty string here.
std::string text(const char* s) {
    return s ? std::string(s) : std::string();
}

// Keeps the low 16 bits and reads them as signed: 65541 becomes 5 and 65535 becomes -1.
std::int32_t low16(std::int32_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}

} // namespace

extern "C" {

void TVL_SetUserInterfaceCallbacks(VaziMessageBoxCallback box, VaziFolderBrowserCallback browser,
                                   void* context) {
    try {
        vazi::SetUserInterfaceCallbacks(box, browser, context);
    } catch (...) {
    }
}

int32_t BMP_TO_TVLCommandFile(const char* source, const char* destination, int32_t printerVersion) {
    try {
        return vazi::graphic::BMP_TO_TVLCommandFile(text(source), text(destination), printerVersion);
    } catch (...) {
        return 0;
    }
}

int32_t TVL_DeleteGlobalGraphicsFile(const char* model, int32_t number) {
    try {
        return vazi::graphic::GlobalGraphicsFileDelete(text(model), low16(number));
    } catch (...) {
        return 0;
    }
}

// The out pointer carries no size, so the caller must provide room for the whole joined list and
// its NUL. With a null out the names are still read and the count returned; 0 also stands for a
// caught exception.
int32_t TVL_GetNetworkNames(const char* folder, int32_t unused, const char* section, char* out) {
    try {
        vazi::network::NameList list;
        const int count = vazi::network::NetworkNamesRead(text(folder), low16(unused), text(section), list);
        if (out) {
            const std::string names = vazi::network::NetworkNamesText(list);
            std::memcpy(out, names.c_str(), names.size() + 1);
        }
        return count;
    } catch (...) {
        return 0;
    }
}

int32_t TVL_GetSeparatedStrings(char* out) {
    const std::string& sep = vazi::network::kListSeparator;
    if (out) std::memcpy(out, sep.c_str(), sep.size() + 1);
    return static_cast<int32_t>(sep.size());
}

int32_t TVL_GetBC128Data(const char* data, char* out, int32_t escapeForm) {
    try {
        // Null or empty input returns before out is touched, so the buffer keeps its old contents.
        if (!data || !*data) return 0;
        const std::string converted = vazi::code128::Bc128EscapesToBytes(data, escapeForm != 0);
        // Copied by length rather than up to the first zero, so a zero byte inside the result
        // survives and the returned size still counts it.
        if (out) std::memcpy(out, converted.data(), converted.size() + 1);
        return static_cast<int32_t>(converted.size());
    } catch (...) {
        return 0;
    }
}
}
