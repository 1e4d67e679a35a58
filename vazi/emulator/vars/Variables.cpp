#include "vazi/emulator/vars/Variables.h"

namespace vazi::emu {

// The variable tables are not kept yet: their commands and records are taken and change
// nothing, so a format with variables still previews its other objects.
void VariableCommandGlobal(const std::string&) {}
void VariableCommandFormat(const std::string&, bool) {}
void VariablesMarkFormatAfresh() {}
void FileVariableChanged(const std::string&) {}
void VariableRecord(const std::string&) {}
void FormatVariablesClear() {}

} // namespace vazi::emu
