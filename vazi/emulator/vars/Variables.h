// The variables of the emulated printer as the interpreter and the render driver reach them.
#pragma once

#include <string>

namespace vazi::emu {

// A global variable definition (G E), the format variables (I) and their update (U E); the
// fields are the command's bytes after its letters.
void VariableCommandGlobal(const std::string& fields);
void VariableCommandFormat(const std::string& fields, bool fast);
// The variables of the selected format are taken afresh at the next print.
void VariablesMarkFormatAfresh();
// A file that a variable reads has changed.
void FileVariableChanged(const std::string& name);
// A variable definition record (E) of a stored format.
void VariableRecord(const std::string& fields);
// The format entries of the variable tables emptied (start of a print).
void FormatVariablesClear();

} // namespace vazi::emu
