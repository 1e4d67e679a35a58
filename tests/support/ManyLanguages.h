// A language file of several languages, one of them with its texts in a file of its own,
// written with the spacing, quoting and letters real files have; and the words each text must
// show.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ManyLanguages {
    static constexpr int kFirstText = 300;
    static constexpr int kTexts = 250;
    std::vector<std::string> sections;

    // Writes Tvl_Lang.ini (and the texts file it names) into the folder.
    void writeInto(const std::filesystem::path& folder) const;
    // The words of text number n in the language of this section.
    static std::string expected(const std::string& section, int n);
};

ManyLanguages makeManyLanguages();

} // namespace testsupport
