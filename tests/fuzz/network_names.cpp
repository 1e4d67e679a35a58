// Any names file through the network-names export into a buffer of exactly the size it
// promises; and any list written by the names writer reads back slot for slot.
#include "platform/CodePage.h"
#include "support/FuzzSupport.h"
#include "vazi/commands/NetworkNames.h"
#include "vazi/exports/Vazi_TVL.h"

#include <cstring>
#include <filesystem>
#include <vector>

using fuzzsupport::InputReader;
namespace network = vazi::network;

namespace {

// A name the writer can store (no line break) and how it reads back.
bool storable(const std::string& name) {
    return name.find_first_of("\r\n") == std::string::npos;
}

std::string asRead(const std::string& name) {
    std::string v = platform::trim(name);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.size() > network::kMaxNameLength) v.resize(network::kMaxNameLength);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const std::string names = in.text(), section = in.text();
    const int32_t unused = in.int32();
    fuzzsupport::writeScratchFile("KTV2.NWK", reinterpret_cast<const std::uint8_t*>(names.data()),
                                  names.size());
    const std::string folder =
        std::filesystem::path(fuzzsupport::scratch().file("KTV2.NWK")).parent_path().string();

    std::vector<char> out(VAZI_MAX_NETWORK_NAMES);
    FUZZ_CHECK(TVL_GetNetworkNames(folder.c_str(), unused, section.c_str(), out.data()) == 99);
    FUZZ_CHECK(std::memchr(out.data(), '\0', out.size()) != nullptr);

    // A few slots filled from the input, written to a folder of their own and read back.
    network::NameList list;
    for (int i = 0; i < 3 && !in.done(); ++i)
        list[in.byte() % network::kSlots] = in.text();
    const std::string own = fuzzsupport::scratch().file("written");
    std::filesystem::create_directories(own);
    std::error_code ec;
    std::filesystem::remove(network::NetworkFilePath(own), ec);
    FUZZ_CHECK(network::NetworkNamesWrite(own, 0, section, list) == 1);
    const std::string s = platform::trim(section);
    const bool sectionStorable = !s.empty() && section.find_first_of("[]=\r\n") == std::string::npos;
    network::NameList back;
    FUZZ_CHECK(network::NetworkNamesRead(own, 0, section, back) == network::kSlots);
    for (std::size_t slot = 0; slot < list.size(); ++slot)
        if (sectionStorable && storable(list[slot])) FUZZ_CHECK(back[slot] == asRead(list[slot]));
    return 0;
}
