/*
 * Finds screen texts by key, either in a section of the language file or among the display's
 * built-in texts. Construction runs Resolve, which follows the recorded selection, such as
 * Language2, to a section name and an optional file name; lookups through GetStringInLanguage then
 * use the stored section. A selection that can't be used is repaired on the way, so merely
 * constructing an object may write to an existing file.
 */
#include "vazi/commands/LanguageFile.h"

#include "platform/CodePage.h"
#include "vazi/commands/DisplayTexts.h"

#include <algorithm>
#include <limits>
#include <sys/stat.h>

namespace vazi {
namespace {

constexpr char kSettingsSection[] = "AllSettings";
constexpr char kSelectionKey[] = "Language";
constexpr char kLanguageSection[] = "Language";
constexpr char kFilesSection[] = "Files";
constexpr char kDefaultSection[] = "English";
constexpr int kLastDisplayTextId = 198;

std::string languageKey(int n) {
    return kSelectionKey + platform::toDecimal(n);
}

// A per-language file must lie in the folder of the language file: only a plain file name
// is taken, so a hand-edited value cannot point the lookups elsewhere.
bool isPlainFileName(const std::string& name) {
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

LanguageFile::LanguageFile(const std::string& fileName) : LanguageFile(fileName, std::string()) {}

// ini_ takes its pointer from owned_, which works because owned_ is declared first in the class
// and so is initialised first.
LanguageFile::LanguageFile(const std::string& fileName, const std::string& section)
    : owned_(std::make_unique<IniFile>(fileName)), ini_(owned_.get()), section_(section) {
    Resolve();
}

// owned_ stays empty here, so the borrowed INI file isn't freed with this object.
LanguageFile::LanguageFile(const IniFile& iniFile) : ini_(&iniFile) {
    Resolve();
}

void LanguageFile::Resolve() {
    if (section_.empty()) {
        const std::string selection = RepairedSelection();
        // With Language=Language2 and Language2=German under [Language], section_ becomes
        // "German". If the selected key is missing there, it becomes "English".
        section_ = ini_->ReadString(kLanguageSection, selection, kDefaultSection);
    }
    if (fileLanguage_.empty()) {
        // This step also runs when the caller gave a section, so a missing selection is repaired
        // in that case too.
        const std::string selection = RepairedSelection();
        const std::string file = ini_->ReadString(kFilesSection, selection, std::string());
        if (isPlainFileName(file)) fileLanguage_ = file;
    }
}

// The valid selection of the file; a missing or invalid one is replaced by Language1. The
// repair is written back only into a language file that exists: looking a text up must never
// leave a new file in whatever folder the caller happens to run in.
std::string LanguageFile::RepairedSelection() const {
    std::string selection;
    if (ReadLanguageSelection(selection) == kNoSelection) {
        selection = languageKey(1);
        struct stat st {};
        if (::stat(ini_->GetFileName().c_str(), &st) == 0 && S_ISREG(st.st_mode))
            WriteLanguageSelection(selection);
    }
    return selection;
}

int LanguageFile::ReadLanguageSelection(std::string& selection) const {
    const std::string value = ini_->ReadString(kSettingsSection, kSelectionKey, std::string());
    // The test is for containing the word, not for a number after it: "Language" alone passes,
    // while "language2" fails on its case.
    if (value.find(kSelectionKey) != std::string::npos) {
        selection = value;
        return kSelectionFound;
    }
    selection = "Unknown";
    return kNoSelection;
}

void LanguageFile::WriteLanguageSelection(const std::string& selection) const {
    (void)ini_->WriteString(kSettingsSection, kSelectionKey, selection);
}

std::string LanguageFile::ReadLanguageName(const std::string& key) const {
    return ini_->ReadString(kLanguageSection, key, std::string());
}

std::string LanguageFile::GetAllLanguageSections() const {
    std::string list;
    for (int n = 1; n <= kMaxLanguages; ++n) {
        const std::string name = ReadLanguageName(languageKey(n));
        if (name.empty()) break;
        list += name;
        list += ',';
    }
    return list;
}

int LanguageFile::ParseTextId(const std::string& key) {
    // A letter changes in one of the two conversions, so a key equal to both results has none.
    // "T12" differs from its lower-case form and gives -1.
    if (platform::toUpper(key) != key || platform::toLower(key) != key) return -1;
    std::size_t start = 0;
    while (start < key.size() && isCSpace(key[start]))
        ++start;
    const long long value = platform::leadingInteger(std::string_view(key).substr(start));
    if (value > kLastDisplayTextId) return -1;
    // The test above bounds the value at the top; the clamp bounds it at the bottom, so the cast
    // can't leave the range of int. A negative value is returned as it is, and GetStringInSection
    // treats it like -1.
    return static_cast<int>(std::max<long long>(value, std::numeric_limits<int>::min()));
}

std::string LanguageFile::GetStringInLanguage(const std::string& key, const std::string& defaultText) const {
    return GetStringInSection(section_, key, defaultText);
}

std::string LanguageFile::GetStringInSection(const std::string& section, const std::string& key,
                                             const std::string& defaultText) const {
    const int id = ParseTextId(key);
    if (id < 0) return ini_->ReadString(section, key, defaultText);
    // defaultText plays no part for built-in texts. The id is 0 to 198 here, so the cast loses
    // nothing.
    return FirmwareText(section, static_cast<std::uint16_t>(id));
}

void LanguageFile::SetLanguageSection(const std::string& languageName) {
    for (int n = 1; n <= kMaxLanguages; ++n) {
        const std::string key = languageKey(n);
        if (ReadLanguageName(key) == languageName) {
            // If two keys hold the same name, the lower number is recorded, because the search
            // stops at the first match.
            WriteLanguageSelection(key);
            section_ = languageName;
            return;
        }
    }
}

} // namespace vazi
