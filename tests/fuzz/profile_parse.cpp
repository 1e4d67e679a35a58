// Any bytes as a profile file: listing and reading never fail, and what the listing shows
// is what the reads answer.
#include "platform/Profile.h"
#include "support/FuzzSupport.h"

namespace profile = platform::profile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzzsupport::writeScratchFile("parse.ini", data, size);
    for (const auto& section : profile::sectionNames(file)) {
        FUZZ_CHECK(profile::sectionExists(file, section));
        for (const auto& [key, value] : profile::sectionEntries(file, section)) {
            FUZZ_CHECK(value.size() <= profile::kMaxValueLength);
            FUZZ_CHECK(profile::readString(file, section, key, "\x01missing") == value);
            (void)profile::readInt(file, section, key, 0);
        }
    }
    return 0;
}
