#include "vazi/emulator/preview/FormatFeeder.h"

#include "vazi/commands/FileHelper.h"

namespace vazi::emu {

int PreviewLoadFormat(const char*) {
    LastPreviewError = 1000;
    // The command interpreter is not part of the library yet: nothing is fed or drawn.
    return 1;
}

} // namespace vazi::emu
