#pragma once

#include <string>

namespace platform {

// Writes the whole file through a temporary file in the same folder and a rename, so readers
// see either the old or the new content, never a half-written file. False on any failure,
// and then the old file is untouched.
bool writeFileAtomically(const std::string& path, const std::string& bytes, unsigned mode = 0644);

} // namespace platform
