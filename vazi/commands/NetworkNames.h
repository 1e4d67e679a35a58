// The list of network printer names in KTV2.NWK: 99 slots read from one section of the file,
// handed out as one text in which every name follows a fixed four-byte separator.
#pragma once

#include <array>
#include <string>

namespace vazi::network {

constexpr int kSlots = 99;
constexpr std::size_t kMaxNameLength = 31;
// "(", "$", the byte A3h, ")".
inline const std::string kListSeparator = std::string("($\xA3)");
// 99 slots of separator and longest name, and the NUL.
constexpr std::size_t kMaxListBytes = kSlots * (4 + kMaxNameLength) + 1;

using NameList = std::array<std::string, kSlots>;

std::string NetworkFilePath(const std::string& folder);
std::string NetworkFileSection(int ignored, const std::string& section);
// Fills the list (missing keys give empty names, values are cut to 31 characters); 99.
int NetworkNamesRead(const std::string& folder, int ignored, const std::string& section, NameList& list);
// Writes every slot back as PrinterName01 to PrinterName99; 1.
int NetworkNamesWrite(const std::string& folder, int ignored, const std::string& section,
                      const NameList& list);
// The separator before every slot's name, 99 times.
std::string NetworkNamesText(const NameList& list);

} // namespace vazi::network
