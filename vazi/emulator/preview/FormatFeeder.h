// Feeds a format file to the emulated printer and has it drawn.
#pragma once

namespace vazi::emu {

// 1 when the format was fed (also when the file cannot be opened: nothing is then drawn), 0
// on failure with the reason in LastPreviewError.
int PreviewLoadFormat(const char* formatPath);

} // namespace vazi::emu
