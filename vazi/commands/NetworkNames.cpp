/*
 * Moves the printer names between a profile file and a fixed array, and joins the array into one
 * text. Reading and writing build the same path, section and slot keys, so slot n at index n - 1
 * maps to the same key both ways. Empty slots keep their place, so a name's position in the text
 * gives its number.
 */
#include "vazi/commands/NetworkNames.h"

#include "platform/Profile.h"

#include <cstdio>

namespace vazi::network {
namespace {

std::string slotKey(int n) {
    char key[32];
    // Slot 7 gives "PrinterName07": the zero padding is part of the key.
    std::snprintf(key, sizeof key, "PrinterName%02d", n);
    return key;
}

} // namespace

std::string NetworkFilePath(const std::string& folder) {
    // An empty folder names the root, as a leading separator does.
    if (!folder.empty() && folder.back() == '/') return folder + "KTV2.NWK";
    return folder + "/KTV2.NWK";
}

std::string NetworkFileSection(int /*ignored*/, const std::string& section) {
    return section;
}

int NetworkNamesRead(const std::string& folder, int ignored, const std::string& section, NameList& list) {
    const std::string file = NetworkFilePath(folder);
    const std::string sect = NetworkFileSection(ignored, section);
    for (auto& slot : list)
        slot.clear();
    // The profile engine parses the file once; each slot is then one lookup.
    for (int n = 1; n <= kSlots; ++n) {
        std::string value = platform::profile::readString(file, sect, slotKey(n), "");
        if (value.size() > kMaxNameLength) value.resize(kMaxNameLength);
        list[static_cast<std::size_t>(n - 1)] = std::move(value);
    }
    return kSlots;
}

int NetworkNamesWrite(const std::string& folder, int ignored, const std::string& section,
                      const NameList& list) {
    const std::string file = NetworkFilePath(folder);
    const std::string sect = NetworkFileSection(ignored, section);
    for (int n = 1; n <= kSlots; ++n)
        platform::profile::writeString(file, sect, slotKey(n), list[static_cast<std::size_t>(n - 1)]);
    return 1;
}

// A list filled by NetworkNamesRead gives at most 99 x (4 + 31) = 3465 bytes, which with the NUL
// is kMaxListBytes.
std::string NetworkNamesText(const NameList& list) {
    std::string text;
    for (const auto& name : list) {
        text += kListSeparator;
        text += name;
    }
    return text;
}

} // namespace vazi::network
