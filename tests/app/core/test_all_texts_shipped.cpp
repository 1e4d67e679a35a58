// Every text number the main program asks for must be in the language file it ships: a missing
// one would show as the number followed by "??" on the user's screen.
#include "CoreTestSupport.h"

#include "app/core/AllTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using coretest::ProgramFolder;
namespace fs = std::filesystem;

namespace {

// The arguments of the call whose opening parenthesis ends at `open`, split at the commas of its
// own level (strings, characters and nested brackets respected).
std::vector<std::string> callArguments(const std::string& source, std::size_t open) {
    std::vector<std::string> arguments(1);
    int depth = 1;
    char quote = 0;
    for (std::size_t i = open; i < source.size() && depth > 0; ++i) {
        const char c = source[i];
        if (quote) {
            arguments.back() += c;
            if (c == '\\' && i + 1 < source.size()) arguments.back() += source[++i];
            else if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') --depth;
        if (depth == 0) break;
        if (c == ',' && depth == 1) arguments.emplace_back();
        else arguments.back() += c;
    }
    return arguments;
}

// A text number given as a literal ("309" or 309); empty for anything else.
std::string literalNumber(std::string argument) {
    argument.erase(std::remove_if(argument.begin(), argument.end(), [](unsigned char c) { return std::isspace(c); }),
                   argument.end());
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        argument = argument.substr(1, argument.size() - 2);
    if (argument.empty() || !std::all_of(argument.begin(), argument.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::string();
    return argument;
}

bool identifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Positions just after the "(" of every call of `name` in the source.
std::vector<std::size_t> callsOf(const std::string& source, const std::string& name) {
    std::vector<std::size_t> opens;
    for (std::size_t at = source.find(name); at != std::string::npos; at = source.find(name, at + 1)) {
        if (at > 0 && identifierCharacter(source[at - 1])) continue;
        std::size_t after = at + name.size();
        while (after < source.size() && source[after] == ' ') ++after;
        if (after < source.size() && source[after] == '(') opens.push_back(after + 1);
    }
    return opens;
}

// Numbers of caption table entries: {"KeyWord", 1707 ...
std::vector<std::string> captionTableNumbers(const std::string& source) {
    std::vector<std::string> numbers;
    for (std::size_t at = source.find("{\""); at != std::string::npos; at = source.find("{\"", at + 1)) {
        std::size_t i = at + 2;
        const std::size_t wordStart = i;
        while (i < source.size() && std::isalpha(static_cast<unsigned char>(source[i]))) ++i;
        if (i == wordStart || i >= source.size() || source[i] != '"') continue;
        ++i;
        while (i < source.size() && source[i] == ' ') ++i;
        if (i >= source.size() || source[i] != ',') continue;
        ++i;
        while (i < source.size() && source[i] == ' ') ++i;
        const std::size_t digitsStart = i;
        while (i < source.size() && std::isdigit(static_cast<unsigned char>(source[i]))) ++i;
        if (i - digitsStart >= 3 && i - digitsStart <= 4 && (i >= source.size() || !identifierCharacter(source[i])))
            numbers.push_back(source.substr(digitsStart, i - digitsStart));
    }
    return numbers;
}

// Text numbers of the program's sources, each with a file that uses it.
std::map<int, std::string> textNumbersInSources() {
    // Which arguments of which calls are text numbers.
    const std::map<std::string, std::vector<std::size_t>> calls = {
        {"GetText", {0}}, {"GetQText", {0}}, {"T", {0}}, {"ReportError", {0, 2}}, {"ReportNotedFailures", {0, 1}},
        {"caption", {1}}, // the format editor's button captions
    };
    std::map<int, std::string> numbers;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TEST_SOURCE_ROOT) / "app")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string source = testsupport::readFile(entry.path());
        const std::string name = entry.path().lexically_relative(TEST_SOURCE_ROOT).string();
        auto note = [&](const std::string& text) {
            if (text.empty()) return;
            const int number = std::stoi(text);
            // 0 to 198 are the printer display's built-in texts; 32000 asks for no text at all.
            if (number <= 198 || number == 32000) return;
            numbers.emplace(number, name);
        };
        for (const auto& [call, indexes] : calls)
            for (const std::size_t open : callsOf(source, call)) {
                const auto arguments = callArguments(source, open);
                for (const std::size_t index : indexes)
                    if (index < arguments.size()) note(literalNumber(arguments[index]));
            }
        if (entry.path().filename().string().rfind("Captions", 0) == 0)
            for (const auto& number : captionTableNumbers(source)) note(number);
    }
    return numbers;
}

} // namespace

TEST(ShippedLanguageFile, HoldsEveryTextNumberTheProgramUses) {
    const auto numbers = textNumbersInSources();
    // The scan itself must find the program's texts, or this test would prove nothing.
    ASSERT_GT(numbers.size(), 50u);
    for (const int known : {300, 307, 308, 309, 400, 406, 1703, 1838, 1839})
        EXPECT_TRUE(numbers.count(known)) << "the scan missed text " << known;

    const std::string shipped = testsupport::readFile(fs::path(TEST_SOURCE_ROOT) / "resources" / "Tvl_Lang.ini");
    ProgramFolder folder(true, shipped);
    for (const auto& [number, file] : numbers) {
        const std::string text = AllTexts::GetText(number);
        EXPECT_NE(text, std::to_string(number) + "??") << "text " << number << " used in " << file;
        EXPECT_FALSE(text.empty()) << number;
    }
}

TEST(ShippedLanguageFile, IsReadAsEnglishWithItsCharacterSet) {
    ProgramFolder folder(true, testsupport::readFile(fs::path(TEST_SOURCE_ROOT) / "resources" / "Tvl_Lang.ini"));
    EXPECT_EQ(AllTexts::InitLanguage(), 1);
    EXPECT_EQ(AllTexts::CurrentLanguageSection(), "English");
    EXPECT_EQ(AllTexts::TextFileName(), AllTexts::LanguageFileName());
    EXPECT_EQ(AllTexts::LanguageCharset(), 0);
    EXPECT_EQ(AllTexts::GetAllLanguages(), "English,");
}
