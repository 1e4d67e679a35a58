// Binding of libVazi_TVL.so: loaded from the program's folder on the first call, each export
// bound by its exact name on its own first call, kept until the program ends. A missing library
// or export is a trapped failure (ErrorMng pending failure) that the caller reports; nothing
// crashes. The wrappers size every result buffer from the maxima the library's header documents
// and cut the result to the length the export returns.
#pragma once

#include "vazi/exports/Vazi_TVL.h"

#include <cstdint>
#include <optional>
#include <string>

namespace VaziLibrary {

inline constexpr const char* kLibraryFileName = "libVazi_TVL.so";

// The library file the binder loads: the program's folder + kLibraryFileName.
std::string LibraryPath();
bool IsLoaded();
// Forgets every binding and unloads (tests that change the program's folder).
void Unload();

// The address of an export, or nullptr with a pending failure set.
void* Symbol(const char* name);

template <typename Fn>
Fn* Bind(const char* name) {
    return reinterpret_cast<Fn*>(Symbol(name));
}

// Version and constants.
std::optional<std::string> GetTheVersionString();
std::optional<int32_t> GetTheVersionDword();

// Language file.
std::optional<std::string> Language_GetCurrentFileLanguage(const std::string& languageFile);
std::optional<std::string> Language_GetCurrentLanguageSection(const std::string& languageFile);
// The text of key in section; defaultText is the buffer's content on entry.
std::optional<std::string> Language_GetStringInLanguage(const std::string& languageFile, const std::string& section,
                                                        const std::string& key,
                                                        const std::string& defaultText = std::string());
std::optional<std::string> Language_GetAllLanguageSection(const std::string& languageFile);
bool Language_SetLanguageSection(const std::string& languageFile, const std::string& section);

// Command builders.
std::optional<std::string> CMD_GetOneCommand(int16_t networkFlag, int16_t networkNumber, int16_t command,
                                             const std::string& parameter);
std::optional<std::string> CMD_GetRequestOrSendSystemVariables(int16_t networkFlag, int16_t networkNumber,
                                                               int16_t request, const std::string& variable,
                                                               const std::string& value);
std::optional<int16_t> CONST_MsgError_ZS();
std::optional<int16_t> CONST_All_ZS(const std::string& statusText);

} // namespace VaziLibrary

// Binds an export by the exact name it has in the library's header, with the header's type.
#define VAZI_BIND(name) ::VaziLibrary::Bind<decltype(::name)>(#name)
