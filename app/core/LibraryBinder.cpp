/*
 * Turns typed C++ calls into calls of exports looked up by name at run time. A wrapper gets its
 * function pointer through VAZI_BIND and Symbol, which answers from the cache or else loads the
 * library and resolves the name. Text wrappers then lend the export a zeroed buffer and copy the
 * result out. An empty optional means the export could not be bound, while an empty string inside
 * one means it answered without text.
 */
#include "app/core/LibraryBinder.h"

#include "app/core/ErrorMng.h"
#include "app/core/Software.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace VaziLibrary {
namespace {

// The cached addresses are valid only while the handle stays open, so both are reset together.
struct Binding {
    void* handle = nullptr;
    std::map<std::string, void*> symbols;
};

Binding& binding() {
    static Binding b;
    return b;
}

// A failed attempt leaves the handle null, so the next call tries again.
bool load() {
    if (binding().handle) return true;
    const std::string path = LibraryPath();
    // RTLD_LOCAL: the library's own symbols never replace ours.
    binding().handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!binding().handle) {
        // Read at once, since a later dl call would replace the message; the path stands in when
        // there is none.
        const char* why = ::dlerror();
        ErrorMng::Trap(ErrorMng::kFailureLibraryMissing, why ? why : path);
        return false;
    }
    return true;
}

// A zeroed buffer of `size` bytes for a text result.
std::vector<char> buffer(std::size_t size, const std::string& initial = std::string()) {
    // An initial text longer than size still fits with its closing zero: size 4 and a text of 6
    // characters give 7 bytes.
    std::vector<char> b(std::max(size, initial.size() + 1), '\0');
    std::copy(initial.begin(), initial.end(), b.begin());
    return b;
}

// The result cut to the length the export returned, never past the text in the buffer.
std::string cut(const std::vector<char>& b, int32_t length) {
    // The search stops at the end of the buffer, even if the export left no zero byte in it.
    const std::size_t real = ::strnlen(b.data(), b.size());
    // With "abc" in the buffer, a length of 2 gives "ab", 10 gives "abc" and -1 gives an empty
    // string.
    const std::size_t n = length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), real);
    return std::string(b.data(), n);
}

// 16-bit results come back in the low half of the slot.
int16_t low16(int32_t v) { return static_cast<int16_t>(v & 0xFFFF); }

} // namespace

// No separator is added here, so the folder has to end in one already.
std::string LibraryPath() { return Software::GetAppPath() + kLibraryFileName; }

bool IsLoaded() { return binding().handle != nullptr; }

// Function pointers obtained earlier must not be called after this; the next Symbol call loads the
// library again.
void Unload() {
    if (binding().handle) ::dlclose(binding().handle);
    binding().handle = nullptr;
    binding().symbols.clear();
}

void* Symbol(const char* name) {
    // Only addresses that were found are stored, so a missing export is looked up, and trapped,
    // again on each request.
    if (auto it = binding().symbols.find(name); it != binding().symbols.end()) return it->second;
    if (!load()) return nullptr;
    ::dlerror();
    void* address = ::dlsym(binding().handle, name);
    if (!address) {
        ErrorMng::Trap(ErrorMng::kFailureExportMissing, std::string("Export not found: ") + name);
        return nullptr;
    }
    binding().symbols.emplace(name, address);
    return address;
}

std::optional<std::string> GetTheVersionString() {
    auto* fn = VAZI_BIND(GetTheVersionString);
    if (!fn) return std::nullopt;
    auto b = buffer(VAZI_MAX_VERSION_STRING);
    // The length is used whole here, without low16.
    return cut(b, fn(b.data()));
}

std::optional<int32_t> GetTheVersionDword() {
    auto* fn = VAZI_BIND(GetTheVersionDword);
    if (!fn) return std::nullopt;
    return fn();
}

std::optional<std::string> Language_GetCurrentFileLanguage(const std::string& languageFile) {
    auto* fn = VAZI_BIND(TVL_Language_GetCurrentFileLanguage);
    if (!fn) return std::nullopt;
    auto b = buffer(VAZI_MAX_LANGUAGE_TEXT);
    // Only the low half counts: 0x00010005 means 5 characters, and 0x0000FFFF means -1, which cut
    // turns into an empty string.
    return cut(b, low16(fn(languageFile.c_str(), b.data())));
}

std::optional<std::string> Language_GetCurrentLanguageSection(const std::string& languageFile) {
    auto* fn = VAZI_BIND(TVL_Language_GetCurrentLanguageSection);
    if (!fn) return std::nullopt;
    auto b = buffer(VAZI_MAX_LANGUAGE_TEXT);
    return cut(b, low16(fn(languageFile.c_str(), b.data())));
}

std::optional<std::string> Language_GetStringInLanguage(const std::string& languageFile, const std::string& section,
                                                        const std::string& key, const std::string& defaultText) {
    auto* fn = VAZI_BIND(TVL_Language_GetStringInLanguage);
    if (!fn) return std::nullopt;
    // The buffer carries the default in and the result out. An export that leaves it untouched
    // still decides by its returned length how much of the default comes back.
    auto b = buffer(VAZI_MAX_LANGUAGE_TEXT, defaultText);
    return cut(b, low16(fn(languageFile.c_str(), section.c_str(), key.c_str(), b.data())));
}

std::optional<std::string> Language_GetAllLanguageSection(const std::string& languageFile) {
    auto* fn = VAZI_BIND(TVL_Language_GetAllLanguageSection);
    if (!fn) return std::nullopt;
    auto b = buffer(VAZI_MAX_LANGUAGE_LIST);
    // The list can be longer than a 16-bit length; take the text up to its zero byte then.
    const int32_t n = fn(languageFile.c_str(), b.data());
    const std::size_t real = std::char_traits<char>::length(b.data());
    // A length of 40000 squeezed into 16 bits reads as -25536, so the text up to the zero byte is
    // taken instead.
    return std::string(b.data(), n >= 0 && static_cast<std::size_t>(n) <= real ? static_cast<std::size_t>(n) : real);
}

bool Language_SetLanguageSection(const std::string& languageFile, const std::string& section) {
    auto* fn = VAZI_BIND(TVL_Language_SetLanguageSection);
    if (!fn) return false;
    fn(languageFile.c_str(), section.c_str());
    // True says only that the export was called; its own answer is dropped.
    return true;
}

std::optional<std::string> CMD_GetOneCommand(int16_t networkFlag, int16_t networkNumber, int16_t command,
                                             const std::string& parameter) {
    auto* fn = VAZI_BIND(TVL_CMD_GetOneCommand);
    if (!fn) return std::nullopt;
    // The buffer grows with the parameter, so a long one does not use up the room meant for the
    // command around it.
    auto b = buffer(VAZI_MAX_COMMAND + parameter.size());
    return cut(b, low16(fn(networkFlag, networkNumber, command, parameter.c_str(), b.data())));
}

std::optional<std::string> CMD_GetRequestOrSendSystemVariables(int16_t networkFlag, int16_t networkNumber,
                                                               int16_t request, const std::string& variable,
                                                               const std::string& value) {
    auto* fn = VAZI_BIND(TVL_CMD_GetRequestOrSendSystemVariables);
    if (!fn) return std::nullopt;
    // Both texts may end up in the command, so both lengths are added.
    auto b = buffer(VAZI_MAX_COMMAND + variable.size() + value.size());
    return cut(b, low16(fn(networkFlag, networkNumber, request, variable.c_str(), value.c_str(), b.data())));
}

std::optional<int16_t> CONST_MsgError_ZS() {
    auto* fn = VAZI_BIND(TVL_CONST_MsgError_ZS);
    if (!fn) return std::nullopt;
    return low16(fn());
}

std::optional<int16_t> CONST_All_ZS(const std::string& statusText) {
    auto* fn = VAZI_BIND(TVL_CONST_All_ZS);
    if (!fn) return std::nullopt;
    return low16(fn(statusText.c_str()));
}

} // namespace VaziLibrary
