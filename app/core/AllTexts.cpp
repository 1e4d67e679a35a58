/*
 * Resolves numbered texts in the user's language, with one process-wide record of the language
 * file, the chosen section, the text file and the character set. A text request first runs
 * InitLanguage, which fills that record, then reads the number from the text file and cuts the
 * result to its limit. For a widget the bytes are further decoded with the code page that the
 * character set selects. Changing the language empties the section so that the same initialisation
 * runs again. ToDisplay and FromDisplay do not initialise: on a fresh record they see character
 * set -1 and use windows-1252.
 */
#include "app/core/AllTexts.h"

#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/core/LibraryBinder.h"
#include "app/core/ShellExe.h"
#include "app/core/Software.h"
#include "app/core/UiServices.h"
#include "platform/CodePage.h"

#include <QListWidget>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QWidget>

#include <algorithm>

namespace AllTexts {
namespace {

// Buffers the texts are cut to: 128 characters for a text, a section or a file name, 512 for
// the list of languages.
constexpr std::size_t kTextLimit = 128;
constexpr std::size_t kListLimit = 512;

struct State {
    std::string languageFileName;
    std::string currentLanguageSection;
    std::string textFileName;
    int16_t languageCharset = -1;
};

// Created on the first call, so static initialisers elsewhere can use it as well. The accessors
// further down hand out references into this one object.
State& state() {
    static State s;
    return s;
}

// Counts bytes, which equal characters in the single-byte code pages used here. A text of exactly
// the limit stays whole.
std::string limited(std::string text, std::size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

std::string missingText(std::string_view number) { return std::string(number) + "??"; }

} // namespace

// The section name doubles as the mark for "already initialised": while it holds anything, the
// call returns 0 at once. If the library gives no section it stays empty, so the next text request
// tries again.
int16_t InitLanguage() {
    State& s = state();
    if (!s.currentLanguageSection.empty()) return 0;
    ErrorMng::FailureScope scope;
    int16_t status = 1;
    s.languageFileName = FileManagement::BuildFullFileName(Software::GetAppPath(), "Tvl_Lang.ini");

    if (auto section = VaziLibrary::Language_GetCurrentLanguageSection(s.languageFileName)) {
        s.currentLanguageSection = limited(*section, kTextLimit);
        if (s.currentLanguageSection.find('?') != std::string::npos) status = 2;
    } else {
        // The status reports this failure, so the pending one is cleared and the second library
        // call is still made.
        ErrorMng::ClearPendingFailure();
        status = 3;
    }

    // The language file itself serves as the text file unless the library names another one; an
    // empty name changes nothing.
    s.textFileName = s.languageFileName;
    if (auto file = VaziLibrary::Language_GetCurrentFileLanguage(s.languageFileName)) {
        const std::string name = limited(*file, kTextLimit);
        // An absolute name stands as it is; a relative one lies in the program's folder.
        if (!name.empty()) s.textFileName = FileManagement::BuildFullFileName(Software::GetAppPath(), name);
    } else {
        ErrorMng::ClearPendingFailure();
        status = 3;
    }

    // Has to come last, because the lookup reads both file names from the record filled above.
    s.languageCharset = GetLanguageCharset();
    return status;
}

std::string ReadTextFromLanguageFile(std::string_view number) {
    ErrorMng::FailureScope scope;
    const auto text = VaziLibrary::Language_GetStringInLanguage(state().textFileName, state().currentLanguageSection,
                                                                std::string(number));
    return text ? limited(*text, kTextLimit) : std::string();
}

std::string GetText(std::string_view number) {
    const int16_t status = InitLanguage();
    if (status == 2 || status == 3) return missingText(number);
    const std::string text = ReadTextFromLanguageFile(number);
    return text.empty() ? missingText(number) : text;
}

std::string GetText(int number) { return GetText(platform::toDecimal(number)); }

QString GetQText(int number) { return ToDisplay(GetText(number)); }

std::string GetAllLanguages() {
    // Tests the file name and not the section, since listing the languages needs only the file.
    if (state().languageFileName.empty()) InitLanguage();
    ErrorMng::FailureScope scope;
    const auto list = VaziLibrary::Language_GetAllLanguageSection(state().languageFileName);
    return list ? limited(*list, kListLimit) : std::string();
}

std::vector<std::string> SplitLanguageList(const std::string& list) {
    std::vector<std::string> entries;
    std::size_t position = 0;
    // With "DE,EN,,FR," the commas at 2 and 5 yield "DE" and "EN"; the next search starts at 6 and
    // finds a comma right there, which ends the loop. "DE,EN" yields only "DE".
    while (true) {
        const auto comma = list.find(',', position);
        if (comma == std::string::npos || comma == position) break;
        entries.push_back(list.substr(position, comma - position));
        position = comma + 1;
    }
    return entries;
}

void FillListLanguages(QListWidget* list) {
    // The section is passed by reference, so the callee sees the current one even if
    // GetAllLanguages initialises the record while the arguments are evaluated.
    FillListLanguages(list, SplitLanguageList(GetAllLanguages()), state().currentLanguageSection);
}

void FillListLanguages(QListWidget* list, const std::vector<std::string>& languages, const std::string& current) {
    if (!list) return;
    list->clear();
    for (const auto& language : languages) {
        list->addItem(ToDisplay(language));
        // Compares the raw bytes, not the displayed text. The row was just appended, so it is the
        // last one.
        if (language == current) list->setCurrentRow(list->count() - 1);
    }
}

std::string GetFirstLanguage() { return FirstLanguageOf(GetAllLanguages()); }

// A list that starts with a comma also gives an empty name.
std::string FirstLanguageOf(const std::string& list) {
    const auto comma = list.find(',');
    if (comma == std::string::npos) return std::string();
    return list.substr(0, comma);
}

void ChangeLanguage(const std::string& languageSection) {
    if (state().languageFileName.empty()) InitLanguage();
    {
        ErrorMng::FailureScope scope;
        VaziLibrary::Language_SetLanguageSection(state().languageFileName, languageSection);
    }
    // Without emptying the section InitLanguage would return 0 at once and keep the old language.
    // The section in force afterwards is the one the library reports, not the argument.
    state().currentLanguageSection.clear();
    InitLanguage();
}

// Looks up in two steps: the "Language" value of "AllSettings" becomes the key in section
// "Charset". A missing text file or an empty value at either step gives -1.
int16_t GetLanguageCharset() {
    const State& s = state();
    if (!FileManagement::FileExists(s.textFileName)) return -1;
    const std::string key = ShellExe::ReadIniString(s.languageFileName, "AllSettings", "Language", "");
    if (key.empty()) return -1;
    const std::string value = ShellExe::ReadIniString(s.languageFileName, "Charset", key, "");
    if (value.empty()) return -1;
    // The decimal digits at the start; a number beyond 16 bits is no character set.
    long long number = 0;
    std::size_t digits = 0;
    for (; digits < value.size() && value[digits] >= '0' && value[digits] <= '9'; ++digits) {
        number = number * 10 + (value[digits] - '0');
        // Checked after each digit, so the number cannot pass 327679 and never overflows however
        // long the value is. "238x" gives 238, "32768" gives -1.
        if (number > 32767) return -1;
    }
    if (digits == 0) return -1;
    return static_cast<int16_t>(number);
}

void ApplyCharsetToForm(QWidget* window) {
    if (!window) return;
    // Qt fonts carry no character set: the language's code page decides how texts are decoded
    // (ToDisplay). Every widget records the set it was prepared with; the printer font keeps its own.
    const int charset = state().languageCharset;
    window->setProperty("charset", charset);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->font().family() == QLatin1String("HRZ TVL")) continue;
        child->setProperty("charset", charset);
    }
}

const std::string& LanguageFileName() { return state().languageFileName; }
const std::string& CurrentLanguageSection() { return state().currentLanguageSection; }
const std::string& TextFileName() { return state().textFileName; }
int16_t LanguageCharset() { return state().languageCharset; }

const char* CodePageOfCharset(int charset) { return charset == 238 ? "windows-1250" : "windows-1252"; }

QString ToDisplay(std::string_view bytes) {
    QStringDecoder decode(CodePageOfCharset(state().languageCharset));
    // A Qt build without this code page gives an invalid decoder; Latin-1 then still keeps plain
    // ASCII intact.
    if (!decode.isValid()) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string FromDisplay(const QString& text) {
    QStringEncoder encode(CodePageOfCharset(state().languageCharset));
    if (!encode.isValid()) return text.toLatin1().toStdString();
    const QByteArray bytes = encode(text);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Assigns a fresh value to the same object, so references from the accessors stay valid and then
// show empty names.
void Reset() { state() = State{}; }

} // namespace AllTexts
