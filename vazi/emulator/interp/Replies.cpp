#include "vazi/emulator/interp/Replies.h"

namespace vazi::emu {

// The printer's replies have no reader in the preview: requests and deletes are taken and
// nothing is answered yet.
void BuildVariableReply(const std::string&, std::int32_t, int) {}

} // namespace vazi::emu
