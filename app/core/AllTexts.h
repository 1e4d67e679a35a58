// Language texts by number, through the shared library's language exports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QListWidget;
class QString;
class QWidget;

namespace AllTexts {

// The language text of a number ("2505"), or the number followed by "??".
std::string GetText(std::string_view number);
std::string GetText(int number);
// GetText converted for a widget with the current language's code page.
QString GetQText(int number);

// 0 already initialised, 1 done, 2 done but the section name holds "?", 3 a library call failed.
int16_t InitLanguage();
std::string ReadTextFromLanguageFile(std::string_view number);
// Each section name followed by ",".
std::string GetAllLanguages();
// The entries FillListLanguages shows: up to the first empty entry, the last only with its ",".
std::vector<std::string> SplitLanguageList(const std::string& list);
void FillListLanguages(QListWidget* list);
// The same with the given languages, selecting `current`.
void FillListLanguages(QListWidget* list, const std::vector<std::string>& languages, const std::string& current);
std::string GetFirstLanguage();
// The characters of a list before its first comma; empty without a comma.
std::string FirstLanguageOf(const std::string& list);
void ChangeLanguage(const std::string& languageSection);
int16_t GetLanguageCharset();
void ApplyCharsetToForm(QWidget* window);

// Module state.
const std::string& LanguageFileName();
const std::string& CurrentLanguageSection();
const std::string& TextFileName();
int16_t LanguageCharset();

// Bytes of the current language's code page (Windows-1250 for character set 238, else
// Windows-1252) to and from what a widget shows.
QString ToDisplay(std::string_view bytes);
std::string FromDisplay(const QString& text);
// The code-page name for a character set number.
const char* CodePageOfCharset(int charset);

// Empties the module state (the next text request initialises again).
void Reset();

} // namespace AllTexts
