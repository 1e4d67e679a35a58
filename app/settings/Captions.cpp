/*
 * Builds the "label: value" texts of the trees and takes the value back out of them. Both public
 * functions find a label for the key through AllTexts, then either join label and value or cut the
 * label off by its length, without comparing it. A caption must therefore be read back with the
 * key, second value and language it was built with. Tree_CaptionForKey compares whole keys, while
 * Tree_CaptionForLevelKey looks for a known word inside the key. A key neither of them knows uses
 * the second value as its label and is read back from the first ": ".
 */
#include "app/settings/Captions.h"

#include "app/core/AllTexts.h"
#include "app/settings/CaptionsNumber.h"
#include "platform/CodePage.h"

#include <array>
#include <optional>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace AllObjects {
namespace {

std::string T(int number) { return AllTexts::GetText(number); }

// A caption no longer than the prefix gives an empty text, which also keeps substr within its
// range. With the prefix "Port: " (6 characters), "Port: 3" gives "3".
std::string ValuePart(const std::string& caption, std::size_t prefixLength) {
    return caption.size() > prefixLength ? caption.substr(prefixLength) : std::string();
}

// Cuts at the first separator, so a value may hold ": " itself: "A: b: c" gives "b: c". Without a
// separator the whole text comes back.
std::string AfterFirstSeparator(const std::string& caption) {
    const auto at = caption.find(": ");
    return at == std::string::npos ? caption : caption.substr(at + 2);
}

double StrictNumber(const std::string& text) {
    const std::string t = platform::trim(text);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The parse must reach the end of the text, so "12 KB" is refused and not read as 12. The
    // empty text is refused too.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        throw std::invalid_argument("not a number");
    return v;
}

// Megabytes with two decimals and always a "." (the caption never follows the process locale).
std::string Megabytes(const std::string& bytes) {
    // A megabyte is 1000000 bytes here: "2500000" gives "2.50". A number with more digits than the
    // buffer holds makes to_chars fail, and the next test throws.
    std::array<char, 64> buf{};
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), StrictNumber(bytes) / 1000000.0, std::chars_format::fixed, 2);
    if (ec != std::errc()) throw std::invalid_argument("number too large");
    return std::string(buf.data(), end);
}

// The read member says where a read back finds the value: cut out of the caption, or handed back
// from the second value the caller passes in.
struct LabelledKey {
    const char* key;
    int label;
    enum Read { ValueBack, SecondValueBack } read;
};

// The array size must match the rows: a missing row would leave a null key, which the comparison
// in Tree_CaptionForKey cannot take. Keys are compared whole, so the order of the rows does not
// matter.
constexpr std::array<LabelledKey, 16> kPlainKeys = {{
    {"LevelName", 1707, LabelledKey::ValueBack},
    {"Language", 2200, LabelledKey::ValueBack},
    {"CommPort", 1403, LabelledKey::ValueBack},
    {"CommTimeout", 1840, LabelledKey::ValueBack},
    {"CommSpeed", 1825, LabelledKey::ValueBack},
    {"NetworkConnectionSpeed", 1825, LabelledKey::ValueBack},
    {"NetworkConnection", 2244, LabelledKey::ValueBack},
    {"CommData", 1826, LabelledKey::ValueBack},
    {"CommParity", 1829, LabelledKey::SecondValueBack},
    {"CommStopBit", 1827, LabelledKey::SecondValueBack},
    {"CommDataControl", 1828, LabelledKey::SecondValueBack},
    {"BackgroundImage", 2206, LabelledKey::SecondValueBack},
    {"DataCurrentFormat", 1200, LabelledKey::ValueBack},
    {"DataModel", 1502, LabelledKey::ValueBack},
    {"DataFirmware", 2555, LabelledKey::ValueBack},
    {"DataPPM", 1504, LabelledKey::ValueBack},
}};

} // namespace

// The plain table is tried first, then the keys with a form of their own, then the general form. A
// key that is added to the table therefore never reaches a branch below it.
std::string Tree_CaptionForKey(int parse, const std::string& key, const std::string& value,
                               const std::string& secondValue) {
    const bool build = parse == 0;
    for (const auto& k : kPlainKeys) {
        if (key != k.key) continue;
        const std::string prefix = T(k.label) + ": ";
        if (build) return prefix + value;
        return k.read == LabelledKey::SecondValueBack ? secondValue : ValuePart(value, prefix.size());
    }
    if (key == "DataTotalPrints") {
        const std::string prefix = T(1507) + ": ";
        return build ? prefix + value : ValuePart(value, prefix.size());
    }
    if (key == "DataStatus") {
        // The leading blank is part of the prefix and so counts in the length cut off on reading
        // back.
        const std::string prefix = " " + T(1509) + ": ";
        return build ? prefix + value : ValuePart(value, prefix.size());
    }
    if (key == "DataMemory") {
        const std::string prefix = T(1508) + ": ";
        // Reading back gives the whole tail with both figures and the unit text, not the byte
        // counts that went in.
        if (!build) return ValuePart(value, prefix.size());
        // "1500000" and "4000000" show as "1.50/4.00", a blank and text 351. Either value not
        // being a number throws out of this function.
        return prefix + Megabytes(value) + "/" + Megabytes(secondValue) + " " + T(351);
    }
    if (key == "DataRibbon") {
        const std::string prefix = T(1503) + ": ";
        // Here too the read back returns both figures and text 355 together, not the first figure
        // alone.
        return build ? prefix + value + "/" + secondValue + T(355) : ValuePart(value, prefix.size());
    }
    if (key == "SettingsBackupLastSave") {
        const std::string prefix = T(1512) + ": ";
        return build ? prefix + value : prefix;
    }
    if (key == "SettingsBackupEveryXXXDays") {
        const std::string prefix = T(1513) + ": ";
        // A value without a leading number above 0, such as "-1", shows text 1514 in place of a
        // number.
        if (build) return captionsnumber::LeadingNumber(value) > 0 ? prefix + value : prefix + T(1514);
        // The limits are those of an int16_t, the type of iSave_EveryXDays. A tail of "7 days"
        // gives "7"; a tail that starts with no number counts as 0 and gives "-1", as does a
        // number outside the limits.
        const auto days =
            captionsnumber::RoundToWhole(captionsnumber::LeadingNumber(ValuePart(value, prefix.size())), -32768, 32767);
        return days && *days > 0 ? platform::toDecimal(*days) : "-1";
    }
    // The two titles carry no value, so building and reading back both return the label.
    if (key == "CommTitle") return T(2201);
    if (key == "SettingsBackupTitle") return T(1515);
    if (key == "DirFirmwareVal") return value;
    // An empty second value still gets the separator, so the read back below finds the value. A
    // second value must not hold ": " itself, because the cut is made at the first one.
    if (build) return secondValue.empty() ? ": " + value : secondValue + ": " + value;
    return AfterFirstSeparator(value);
}

namespace {

// Longer words before the shorter words they contain.
constexpr std::array<const char*, 61> kLevelWords = {
    "Password", "LevelVisible", "DataStatus", "FunctionTitle", "FunctionRefresh", "FunctionRepare",
    "FunctionSettings", "DataTitle", "DataFormatsDelete", "DataFormatsEdit", "DataFormatsPreview",
    "DataFormatsProperties", "DataFormatsSend", "DataFormats", "DataFontsDelete", "DataFontsProperties",
    "DataFontsSend", "DataFontsView", "DataFonts", "DataThePrinter", "DataMecaVariablesEditDelete",
    "DataMecaVariablesSend", "DataMecaVariablesEdit", "DataMecaVariablesProperties", "DataMecaVariables",
    "DataSysVariablesDelete", "DataSysVariablesEdit", "DataSysVariablesSend", "DataSysVariablesProperties",
    "DataSysVariables", "DataMemory", "DataPPM", "DataRibbon", "DataTotalPrints", "DataGraphicsDelete",
    "DataGraphicsProperties", "DataGraphicsSend", "DataGraphicsView", "DataGraphics", "DataCustomObjDelete",
    "DataCustomObjEdit", "DataCustomObjProperties", "DataCustomObjSend", "DataCustomObj", "DataFirmwareDelete",
    "DataFirmwareProperties", "DataFirmwareSend", "DataFirmware", "DataPrinterMemoryDelete",
    "DataPrinterMemoryProperties", "DataPrinterMemorySave", "DataPrinterMemorySend", "DataPrinterMemory",
    "SettingsTitle", "SettingsComm", "SettingsLang", "BackgroundImage", "SettingsBackupTitle",
    "SettingsPrintersNet", "SettingsUsersLevel", "SettingsDirectories",
};

struct WordLabel {
    const char* word;
    int label;
};

// Looked at last in LevelPrefix, for words that no earlier test has settled. A new word in
// kLevelWords needs a row here or a test there, because Tree_CaptionForLevelKey uses the prefix
// without asking whether there is one.
constexpr std::array<WordLabel, 22> kLevelWordLabels = {{
    {"DataFormats", 2556},      {"DataFonts", 1901},          {"DataGraphics", 2560},
    {"DataCustomObj", 2554},    {"DataFirmware", 2555},       {"DataPrinterMemory", 2607},
    {"DataMecaVariables", 2253}, {"DataSysVariables", 2250},  {"DataThePrinter", 2600},
    {"DataStatus", 1509},       {"DataMemory", 1508},         {"DataPPM", 2251},
    {"DataRibbon", 2252},       {"DataTotalPrints", 1507},    {"FunctionRefresh", 2340},
    {"FunctionSettings", 1405}, {"SettingsComm", 2201},       {"SettingsLang", 2200},
    {"BackgroundImage", 2206},  {"SettingsBackupTitle", 1515}, {"SettingsPrintersNet", 2602},
    {"SettingsUsersLevel", 2205},
}};

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size test must come first: for a shorter text the unsigned subtraction would wrap and
    // substr would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Parsing and printing again gives one spelling of the number, so " 2 " and "2" lead to the same
// prefix.
std::string WholeNumberText(const std::string& text) {
    const auto v = platform::parseInteger(text);
    if (!v) throw std::invalid_argument("the level number is not a whole number");
    return platform::toDecimal(*v);
}

// The label part of a rights caption ("label: "); nothing for a key without a known word.
// Titles give their label with no separator: their whole caption is the prefix.
std::optional<std::string> LevelPrefix(std::string_view word, const std::string& secondValue) {
    if (word == "Password") return T(1703) + ": ";
    // The level number is part of the prefix, so reading back needs the same second value as
    // building; one that is not a whole number throws in both directions.
    if (word == "LevelVisible") return T(2202) + " " + WholeNumberText(secondValue) + ": ";
    if (word == "FunctionTitle") return T(2203);
    if (word == "DataTitle") return T(2606);
    if (word == "SettingsTitle") return T(2204);
    // The ending gives the action label for several kinds of data at once: "DataFontsDelete" and
    // "DataGraphicsDelete" both get text 1407. A new word with such an ending takes that label
    // before the table is looked at.
    if (EndsWith(word, "Delete")) return T(1407) + ": ";
    if (EndsWith(word, "Edit")) return T(1417) + ": ";
    if (word == "DataFontsView" || word == "DataGraphicsView") return T(1418) + ": ";
    if (EndsWith(word, "Properties")) return T(1419) + ": ";
    if (word == "DataFormatsPreview") return T(1420) + ": ";
    if (EndsWith(word, "Send") || word == "FunctionRepare") return T(2318) + ": ";
    if (word == "DataPrinterMemorySave") return T(2319) + ": ";
    if (word == "SettingsDirectories") return T(2152) + ": ";
    for (const auto& w : kLevelWordLabels)
        if (word == w.word) return T(w.label) + ": ";
    return std::nullopt;
}

} // namespace

std::string Tree_CaptionForLevelKey(int parse, const std::string& key, const std::string& value,
                                    const std::string& secondValue) {
    const bool build = parse == 0;
    std::string shown = value;
    // The two stored marks are shown as texts 307 and 308; another value is shown as it stands.
    if (build && value == "YYY") shown = T(307);
    if (build && value == "NNN") shown = T(308);

    std::string_view word;
    // The first word of the list found anywhere in the key wins, whatever its place in the key.
    // "[Level02][DataFontsSend]" holds both "DataFontsSend" and "DataFonts", and the longer one is
    // met first.
    for (const char* w : kLevelWords)
        if (key.find(w) != std::string::npos) {
            word = w;
            break;
        }

    if (word.empty()) {
        if (build) return secondValue.empty() ? std::string() : secondValue + ": " + shown;
        // Only an exact match with text 307 gives "YYY"; everything else, an empty value included,
        // counts as "NNN".
        return AfterFirstSeparator(value) == T(307) ? "YYY" : "NNN";
    }
    // The word comes from kLevelWords, and LevelPrefix has an answer for each word there, which is
    // why the result is used below without a test.
    const std::optional<std::string> prefix = LevelPrefix(word, secondValue);
    const bool title = word == "FunctionTitle" || word == "DataTitle" || word == "SettingsTitle";
    if (build) {
        // A title's caption is its label alone, so the value passed in is dropped.
        if (title) return *prefix;
        if (word == "Password") return *prefix + "********"; // the password itself is never shown
        return *prefix + shown;
    }
    return ValuePart(value, prefix->size()) == T(307) ? "YYY" : "NNN";
}

// "12/05 10:30" becomes "12051030".
std::string RemoveSeparators(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '/' && c != ' ' && c != ':') out += c;
    return out;
}

} // namespace AllObjects
