// The language file: numbered screen texts in several languages, with the current language
// recorded in the file itself.
//
// Layout: [AllSettings] Language=<selection key, e.g. Language2>; [Language] Language1..98 =
// section name of each language; [Files] same keys = optional per-language text file in the
// folder of the language file; one section of texts per language. Keys without letters whose
// value is 0 to 198 are the printer display's built-in texts and are never read from a file.
#pragma once

#include "vazi/commands/IniFile.h"

#include <memory>
#include <string>

namespace vazi {

class LanguageFile {
  public:
    // Owns an INI file on the name and resolves section and file language from the file.
    explicit LanguageFile(const std::string& fileName);
    // As above with a section given; an empty section is resolved from the file.
    LanguageFile(const std::string& fileName, const std::string& section);
    // Borrows an INI file owned by somebody else (it must outlive this object).
    explicit LanguageFile(const IniFile& iniFile);

    LanguageFile(const LanguageFile&) = delete;
    LanguageFile& operator=(const LanguageFile&) = delete;

    std::string GetSection() const { return section_; }
    // Name of the per-language text file; empty when the texts stand in this file.
    std::string GetFileLanguage() const { return fileLanguage_; }
    const IniFile& GetIniFile() const { return *ini_; }

    static constexpr int kSelectionFound = 1;
    static constexpr int kNoSelection = 1000;
    static constexpr int kMaxLanguages = 98;

    // The selection of section "AllSettings": found (1) when it contains "Language" (exact
    // case), else "Unknown" and 1000.
    int ReadLanguageSelection(std::string& selection) const;
    // A failed write is ignored.
    void WriteLanguageSelection(const std::string& selection) const;
    std::string ReadLanguageName(const std::string& key) const;
    // "Name1,Name2," from Language1 up to the first missing or empty key.
    std::string GetAllLanguageSections() const;

    // Display-text id of a key without letters whose value is at most 198; -1 otherwise.
    static int ParseTextId(const std::string& key);

    std::string GetStringInLanguage(const std::string& key, const std::string& defaultText) const;
    std::string GetStringInSection(const std::string& section, const std::string& key,
                                   const std::string& defaultText) const;

    // Selects the language whose section name equals the name byte for byte and records it
    // in the file; nothing changes when no Language1..98 holds the name.
    void SetLanguageSection(const std::string& languageName);

  private:
    void Resolve();
    std::string RepairedSelection() const;

    std::unique_ptr<IniFile> owned_;
    const IniFile* ini_;
    std::string section_;
    std::string fileLanguage_;
};

} // namespace vazi
