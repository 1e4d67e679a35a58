// Language exports: each call builds its own language-file object, answers and releases it,
// so a change to the file shows at the next call.
#include "vazi/commands/LanguageFile.h"
#include "vazi/commands/StringHelpers.h"
#include "vazi/exports/Vazi_TVL.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}

// Copies the text with its NUL, cut so that it never takes more than `limit` bytes; a zero
// byte inside a value ends the text there, as the caller reads it.
int32_t copyOut(const std::string& text, char* out, std::size_t limit) {
    if (!out) return 0;
    std::size_t n = std::min(text.find('\0'), text.size());
    if (n >= limit) n = limit - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<int32_t>(n);
}

template <typename F> int32_t guarded(char* out, F&& body) {
    try {
        return body();
    } catch (...) {
        return copyOut(std::string(), out, 1);
    }
}

std::string lookUp(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& defaultText) {
    std::string textFile;
    {
        const vazi::LanguageFile language(path, section);
        if (language.GetFileLanguage().empty()) return language.GetStringInLanguage(key, defaultText);
        // The per-language file lies beside the language file (its full path, so that a
        // relative name of the language file still finds the right folder).
        textFile = vazi::FileHelper_JoinPath(vazi::FileHelper_FolderOf(language.GetIniFile().GetFileName()),
                                             language.GetFileLanguage());
    }
    const vazi::LanguageFile texts(textFile, section);
    return texts.GetStringInLanguage(key, defaultText);
}

} // namespace

extern "C" {

int32_t TVL_Language_GetCurrentFileLanguage(const char* languageFile, char* out) {
    return guarded(out, [&] {
        const vazi::LanguageFile language(textOf(languageFile));
        return copyOut(language.GetFileLanguage(), out, VAZI_MAX_LANGUAGE_TEXT);
    });
}

int32_t TVL_Language_GetCurrentLanguageSection(const char* languageFile, char* out) {
    return guarded(out, [&] {
        const vazi::LanguageFile language(textOf(languageFile));
        return copyOut(language.GetSection(), out, VAZI_MAX_LANGUAGE_TEXT);
    });
}

int32_t TVL_Language_GetStringInLanguage(const char* languageFile, const char* section, const char* key,
                                         char* inOut) {
    const std::string defaultText =
        inOut ? std::string(inOut, strnlen(inOut, VAZI_MAX_LANGUAGE_TEXT)) : std::string();
    try {
        return copyOut(lookUp(textOf(languageFile), textOf(section), textOf(key), defaultText), inOut,
                       VAZI_MAX_LANGUAGE_TEXT);
    } catch (...) {
        return copyOut(defaultText, inOut, VAZI_MAX_LANGUAGE_TEXT);
    }
}

int32_t TVL_Language_GetAllLanguageSection(const char* languageFile, char* out) {
    return guarded(out, [&] {
        const vazi::LanguageFile language(textOf(languageFile));
        return copyOut(language.GetAllLanguageSections(), out, VAZI_MAX_LANGUAGE_LIST);
    });
}

void TVL_Language_SetLanguageSection(const char* languageFile, const char* section) {
    try {
        vazi::LanguageFile language(textOf(languageFile));
        language.SetLanguageSection(textOf(section));
    } catch (...) {
        // Nothing to report: the selection simply stays as it was.
    }
}
}
