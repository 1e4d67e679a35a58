/*
 * Gives access to single values, section names and key names of one profile file. The constructor
 * settles the path once and every operation passes it to the profile engine, so two objects on the
 * same path share nothing but the file. Answers from the engine are trimmed here to the byte
 * limits of the class before the caller sees them.
 */
#include "vazi/commands/IniFile.h"

#include "platform/Profile.h"
#include "vazi/commands/StringHelpers.h"

#include <unistd.h>

namespace vazi {
namespace {

std::string currentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// Keeps the names that fit a listing buffer of kListingLimit bytes: the filled part holds
// at most two bytes less than the buffer (room for the closing double zero), and the last
// name may arrive cut.
int appendListing(const std::vector<std::string>& all, std::vector<std::string>& names) {
    // Every name costs its length plus one for its zero byte. With used at 16380, the next name is
    // cut to 2 bytes, used becomes 16383 and the loop ends.
    constexpr std::size_t room = IniFile::kListingLimit - 2;
    std::size_t used = 0;
    int count = 0;
    for (const auto& name : all) {
        if (used >= room) break;
        const std::string piece = name.substr(0, room - used);
        used += piece.size() + 1;
        // An empty name is neither listed nor counted, though it has already used one byte of the
        // room.
        if (piece.empty()) continue;
        names.push_back(piece);
        ++count;
    }
    return count;
}

} // namespace

IniFile::IniFile(const std::string& fileName)
    : path_(!fileName.empty() && fileName.front() == '/'
                ? fileName
                : FileHelper_JoinPath(currentDirectory(), fileName)) {}

int IniFile::ReadString(const std::string& section, const std::string& key, const std::string& defaultValue,
                        std::string& out) const {
    out = platform::profile::readString(path_, section, key, defaultValue);
    if (out.size() > kValueLimit) out.resize(kValueLimit);
    return 1;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    std::string out;
    ReadString(section, key, defaultValue, out);
    return out;
}

int IniFile::ReadSectionNames(std::vector<std::string>& names) const {
    return appendListing(platform::profile::sectionNames(path_), names);
}

int IniFile::ReadKeyNames(const std::string& section, std::vector<std::string>& names) const {
    return appendListing(platform::profile::keyNames(path_, section), names);
}

int IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
    return platform::profile::writeString(path_, section, key, value) ? kWritten : kNotWritten;
}

} // namespace vazi
