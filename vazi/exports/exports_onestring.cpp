// The one-string export: the PATH request and the Data Matrix request. No exception leaves
// the library.
#include "vazi/exports/Vazi_TVL.h"

#include "vazi/commands/DataMatrixRequest.h"

extern "C" {

int32_t TVL_GetOneString(int32_t code, const char* text, char* buffer) {
    try {
        return vazi::GetOneString(code, text, buffer);
    } catch (...) {
        return 2000;
    }
}
}
