#include "support/ManyLanguages.h"

#include "support/TempDir.h"

namespace testsupport {
namespace {

// The last language keeps its texts in a file of its own.
constexpr const char* kOwnFile = "Polski.ini";

// How text n stands on its line: padded, quoted or plain, by turns.
std::string line(const std::string& section, int n) {
    const std::string words = ManyLanguages::expected(section, n);
    switch (n % 4) {
    case 0:
        return std::to_string(n) + " = " + words + "  ";
    case 1:
        return std::to_string(n) + "=\"" + words + "\"";
    case 2:
        return "\t" + std::to_string(n) + "=" + words;
    default:
        return std::to_string(n) + "=" + words;
    }
}

} // namespace

ManyLanguages makeManyLanguages() {
    ManyLanguages m;
    m.sections = {"English", "Deutsch",
                  "Fran\xE7"
                  "ais",
                  "Espa\xF1ol", "Polski"};
    return m;
}

std::string ManyLanguages::expected(const std::string& section, int n) {
    return section + " text " + std::to_string(n) + (n % 5 == 0 ? " \xC4\xD6\xDC\xE9\xE8" : "");
}

void ManyLanguages::writeInto(const std::filesystem::path& folder) const {
    std::string main = "; Screen texts, one section per "
                       "language\r\n[AllSettings]\r\nLanguage=Language1\r\n\r\n[Language]\r\n";
    std::string files = "[Files]\r\n", charsets = "[Charset]\r\n";
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::string key = "Language" + std::to_string(i + 1);
        const bool own = i + 1 == sections.size();
        main += key + "=" + sections[i] + "\r\n";
        files += key + "=" + (own ? kOwnFile : "") + "\r\n";
        charsets += key + "=" + (own ? "238" : "0") + "\r\n";
    }
    main += "\r\n" + files + "\r\n" + charsets + "\r\n";
    std::string ownFile;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        std::string& target = i + 1 == sections.size() ? ownFile : main;
        target += "[" + sections[i] + "]\r\n";
        for (int n = kFirstText; n < kFirstText + kTexts; ++n)
            target += line(sections[i], n) + "\r\n";
        target += "\r\n";
    }
    writeFile(folder / "Tvl_Lang.ini", main);
    writeFile(folder / kOwnFile, ownFile);
}

} // namespace testsupport
