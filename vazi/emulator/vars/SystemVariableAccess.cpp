#include "vazi/emulator/vars/SystemVariableAccess.h"

namespace vazi::emu {

std::int32_t SysNoOverflowMsg = 0;

void SystemVariablesReset() {
    SysNoOverflowMsg = 0;
}

} // namespace vazi::emu
