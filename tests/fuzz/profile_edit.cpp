// Any file, then any sequence of writes and deletions through the profile engine: what the
// engine reports as written reads back, what it reports as deleted is gone, a refused write
// leaves the file as it was, and no other value of the file changes.
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/FuzzSupport.h"

#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

namespace profile = platform::profile;
using fuzzsupport::InputReader;

namespace {

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What a read gives back for a written value: blanks around it and a pair of matching quotes
// go, and it is cut to the longest value a read answers.
std::string asRead(const std::string& value) {
    std::string v = platform::trim(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.size() > profile::kMaxValueLength) v.resize(profile::kMaxValueLength);
    return v;
}

using Snapshot = std::vector<std::tuple<std::string, std::string, std::string>>;

Snapshot snapshot(const std::string& file) {
    Snapshot all;
    for (const auto& s : profile::sectionNames(file))
        for (const auto& [k, v] : profile::sectionEntries(file, s))
            all.emplace_back(s, k, v);
    return all;
}

// Every value of the snapshot outside the touched section (and key, when one is given) reads
// as before.
void checkOthersUnchanged(const std::string& file, const Snapshot& before, const std::string& section,
                          const std::string* key) {
    const std::string s = platform::trim(section);
    for (const auto& [bs, bk, bv] : before) {
        if (platform::equalsNoCase(bs, s) && (!key || platform::equalsNoCase(bk, platform::trim(*key))))
            continue;
        FUZZ_CHECK(profile::readString(file, bs, bk, "\x01missing") == bv);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const std::string start = in.text();
    const std::string file = fuzzsupport::writeScratchFile(
        "edit.ini", reinterpret_cast<const std::uint8_t*>(start.data()), start.size());
    for (int op = 0; op < 16 && !in.done(); ++op) {
        const int kind = in.byte() % 3;
        const std::string section = in.text(), key = in.text(), value = in.text();
        const Snapshot before = snapshot(file);
        const std::string bytesBefore = bytesOf(file);
        if (kind == 0) {
            if (profile::writeString(file, section, key, value)) {
                FUZZ_CHECK(profile::readString(file, section, key, "\x01missing") == asRead(value));
                FUZZ_CHECK(profile::sectionExists(file, section));
                checkOthersUnchanged(file, before, section, &key);
            } else {
                FUZZ_CHECK(bytesOf(file) == bytesBefore);
            }
        } else if (kind == 1) {
            if (profile::deleteKey(file, section, key)) {
                FUZZ_CHECK(profile::readString(file, section, key, "\x01missing") == "\x01missing");
                checkOthersUnchanged(file, before, section, &key);
            }
        } else if (profile::deleteSection(file, section)) {
            FUZZ_CHECK(!profile::sectionExists(file, section));
            checkOthersUnchanged(file, before, section, nullptr);
        }
    }
    return 0;
}
