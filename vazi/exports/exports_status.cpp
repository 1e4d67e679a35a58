// Status text to message number as C exports.
#include "vazi/exports/Vazi_TVL.h"

#include "vazi/commands/StatusText.h"

#include <string_view>

extern "C" {

int32_t TVL_CONST_All_ZS(const char* statusText) {
    try {
        return vazi::StatusText::All_ZS(statusText ? std::string_view(statusText) : std::string_view());
    } catch (...) {
        // Out of memory for the lower-cased copy: the state is unknown, which is the error state.
        return vazi::StatusText::kMsgError_ZS;
    }
}

int32_t TVL_CONST_MsgError_ZS(void) {
    return vazi::StatusText::kMsgError_ZS;
}
}
