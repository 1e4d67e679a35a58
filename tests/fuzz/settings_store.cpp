// Any file as the settings store: loading and listing never fail, and any section, key and
// value written reads back unchanged.
#include "platform/SettingsStore.h"
#include "support/FuzzSupport.h"

using fuzzsupport::InputReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const std::string start = in.text();
    const std::string file = fuzzsupport::writeScratchFile(
        "settings.ini", reinterpret_cast<const std::uint8_t*>(start.data()), start.size());
    platform::SettingsStore store = platform::SettingsStore::onFile(file);
    for (const auto& section : store.sections()) {
        FUZZ_CHECK(store.sectionExists(section));
        for (const auto& key : store.keys(section))
            FUZZ_CHECK(store.contains(section, key));
    }
    for (int op = 0; op < 8 && !in.done(); ++op) {
        const std::string section = in.text(), key = in.text(), value = in.text();
        if (store.write(section, key, value)) {
            FUZZ_CHECK(store.read(section, key, "\x01missing") == value);
            FUZZ_CHECK(store.contains(section, key));
        }
    }
    return 0;
}
