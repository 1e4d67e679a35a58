// Any language file (and a second file it may name for its texts) through the language
// exports, each writing into a buffer of exactly the size the header promises is enough.
#include "support/FuzzSupport.h"
#include "vazi/exports/Vazi_TVL.h"

#include <algorithm>
#include <cstring>
#include <vector>

using fuzzsupport::InputReader;

namespace {

// The answer fits its buffer and ends with its NUL.
void checkText(const std::vector<char>& out, int32_t length) {
    FUZZ_CHECK(length >= 0 && static_cast<std::size_t>(length) < out.size());
    FUZZ_CHECK(out[static_cast<std::size_t>(length)] == '\0');
    FUZZ_CHECK(std::strlen(out.data()) == static_cast<std::size_t>(length));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const std::string language = in.text(), texts = in.text();
    const std::string file = fuzzsupport::writeScratchFile(
        "Tvl_Lang.ini", reinterpret_cast<const std::uint8_t*>(language.data()), language.size());
    fuzzsupport::writeScratchFile("texts.ini", reinterpret_cast<const std::uint8_t*>(texts.data()),
                                  texts.size());
    const std::string section = in.text(), key = in.text(), defaultText = in.text(), newSection = in.text();

    std::vector<char> text(VAZI_MAX_LANGUAGE_TEXT);
    checkText(text, TVL_Language_GetCurrentFileLanguage(file.c_str(), text.data()));
    checkText(text, TVL_Language_GetCurrentLanguageSection(file.c_str(), text.data()));
    // The default fills the buffer, without a NUL when it is that long.
    std::fill(text.begin(), text.end(), '\0');
    std::memcpy(text.data(), defaultText.data(), std::min(defaultText.size(), text.size()));
    checkText(text,
              TVL_Language_GetStringInLanguage(file.c_str(), section.c_str(), key.c_str(), text.data()));
    std::vector<char> list(VAZI_MAX_LANGUAGE_LIST);
    checkText(list, TVL_Language_GetAllLanguageSection(file.c_str(), list.data()));
    TVL_Language_SetLanguageSection(file.c_str(), newSection.c_str());
    checkText(text, TVL_Language_GetCurrentLanguageSection(file.c_str(), text.data()));
    return 0;
}
