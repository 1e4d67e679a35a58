#include "vazi/emulator/vars/MessageTables.h"

#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <array>
#include <vector>

namespace vazi::emu {

namespace {

constexpr std::array<std::string_view, 174> kEnglish = {
    "No errors",
    "Format error",
    "Image error",
    "Hardware error",
    "Software error",
    "Loader error",
    "Dev error",
    "Line without %",
    "Line length wrong",
    "Line too long",
    "Address out of range",
    "Serial port fail",
    "SPY chip fail",
    "SPY buff fail",
    "SPY param fail",
    "RTC fail",
    "DAS can't format",
    "Head overheated",
    "Head cold",
    "Too fast 1",
    "Too fast 2",
    "Pressure not seen",
    "End sensor fail",
    "Serial port overrun",
    "Serial buffer overrun",
    "Start sensor too close",
    "Sys param unknown",
    "Relay delay out of range",
    "Format param unknown",
    "Sys string long",
    "List type unknown",
    "Delete type unknown",
    "List file unknown",
    "Delete file unknown",
    "Bad line",
    "Bad format line",
    "Format line too long",
    "Local graphic error",
    "Graphic file missing",
    "Too many local graphics",
    "Too many graphics",
    "Can't update format not selected",
    "Box too narrow for line width",
    "Box to low for line height",
    "Line/Box too wide",
    "Rotation out of range",
    "Scale factor wrong",
    "Bar lines overflow",
    "Bad bar style",
    "Bad bar width",
    "Bad bar ratio",
    "Bad bar human",
    "Bad bar csum",
    "Bad bar speed",
    "Bad bar data",
    "Graphic too wide",
    "X underflow",
    "X overflow",
    "Y underflow",
    "Y overflow",
    "Timeout in Binary",
    "Timeout in Format",
    "Format not found",
    "Erasing font in use",
    "Reverse field wrong",
    "Proportional field wrong",
    "Text field overflow",
    "Text lines overflow",
    "Text fields overflow",
    "Too many counters",
    "Too many variables",
    "Missing variable",
    "Variable out of limit",
    "Global counter too wide for field",
    "Local counter too wide for field",
    "Font missing",
    "Font size unavailable",
    "Font file problem ?",
    "Font code problem ?",
    "Time out of range",
    "Date out of range",
    "Can't update variable",
    "Global variable unknown",
    "Daysave error",
    "Sys param out of range",
    "Too many horiz steps",
    "Format has no image",
    "Line with no network number",
    "Line with unwanted network number",
    "Burn file corrupt",
    "Burn table too long",
    "Burn duty too high",
    "H table overrun",
    "R table overrun",
    "V table overrun",
    "Bad case",
    "Can't write parameter update",
    "Can't read parameter update",
    "Bad file copy",
    "Can't open temp FMS",
    "Can't open parameter file",
    "Can't open format file",
    "GetCharacter fail",
    "CM_ALLOCATE fail",
    "FM_ALLOCATE fail",
    "Write to read only store",
    "Read only store missing",
    "ASY_STAT bad",
    "Print On Line",
    "Loading Format",
    "Creating Image",
    "Printing",
    "Cassette Off",
    "Ribbon break",
    "Initialising",
    "Find pre-print",
    "Parking",
    "Error",
    "Print Paused",
    "Count Completed",
    "Ribbon Low",
    "Print Off Line",
    "Prints too close for high speed",
    "Trigger whilst printing 2",
    "Trigger no profile",
    "Too many triggers",
    "Too many shift codes",
    "Home offset too big",
    "Bar too big",
    "Can't open fixed config",
    "Can't open new config",
    "Failed config read",
    "Command not supported",
    "Can't load file",
    "Nip Roller Open",
    "SPY total fail",
    "Trigger whilst printing 3",
    "File store full",
    "SPY chip fail",
    "Print before image update",
    "Day/Month offset wrong",
    "Comms output timeout",
    "Printer locked",
    "TCP/IP small buff",
    "Print Locked",
    "Serial output lines overflow",
    "Variable type unknown",
    "Can't open Var File",
    "COMTRIG invalid",
    "COMTRIG loop too small",
    "Triggers/Images don't match",
    "Using COMTRIG without SYSILEN",
    "Multi image select invalid",
    "No image selected with SYSISEL",
    "COHDEL too big",
    "No press confirmed",
    "PCX corrupt",
    "Print whilst updating",
    "Machine speed too slow",
    "Counters bad. CINIT printer",
    "Y line too long",
    "PDF417 error",
    "",
    "No errors",
    "Error log",
    "Clear errors",
    "> Main menu",
    "Tarvolin Zevodidev",
    ">Error log",
    "Enter password",
    "Fitted new ribbon ?",
    "    NO          YES",
    "Cassette replaced",
    "Nip roller closed",
};

// Only the English texts are known; the other tables keep them, with their own entry counts
// and the entries they are known to change.
std::vector<std::string_view> translated(std::size_t count) {
    std::vector<std::string_view> t(kEnglish.begin(), kEnglish.end());
    t.resize(count); // entries beyond the English ones start empty
    return t;
}

std::vector<std::string_view> withOverflowEntries(std::vector<std::string_view> t) {
    t[174] = "Y line overflow";
    t[175] = "Trigger whilst updating";
    return t;
}

struct Language {
    std::int32_t syslang;
    char letter;
    std::vector<std::string_view> texts;
};

const std::vector<Language>& languages() {
    static const std::vector<Language> all = [] {
        std::vector<Language> l;
        l.push_back({2, 'F', withOverflowEntries(translated(176))});
        auto german = withOverflowEntries(translated(176));
        german[167] = "Tarvolin GmbH";
        l.push_back({3, 'G', german});
        l.push_back({4, 'N', translated(178)});
        l.push_back({5, 'S', withOverflowEntries(translated(176))});
        l.push_back({6, 'I', withOverflowEntries(translated(176))});
        l.push_back({7, 'D', translated(177)});
        l.push_back({9, 'P', translated(175)});
        // The Czech table has no "Machine speed too slow" (158) nor "PDF417 error" (161).
        auto czech = translated(174);
        czech.erase(czech.begin() + 161);
        czech.erase(czech.begin() + 158);
        l.push_back({10, 'C', czech});
        return l;
    }();
    return all;
}

const Language* findLanguage(std::int32_t syslang) {
    for (const auto& l : languages())
        if (l.syslang == syslang) return &l;
    return nullptr;
}

std::span<const std::string_view> currentTable{kEnglish};
char currentLetter = 'E';

} // namespace

std::span<const std::string_view> MessageTableFor(std::int32_t syslang) {
    if (const Language* l = findLanguage(syslang)) return l->texts;
    return kEnglish;
}

void SetDisplayLanguage() {
    const std::int32_t syslang = SystemVariableGet("SYSLANG");
    const Language* l = findLanguage(syslang);
    currentTable =
        l ? std::span<const std::string_view>(l->texts) : std::span<const std::string_view>(kEnglish);
    currentLetter = l ? l->letter : 'E';
}

int SetLanguageByIndex(std::int32_t index) {
    static constexpr std::array<std::int32_t, 10> kByIndex = {1, 3, 2, 4, 5, 6, 7, 8, 9, 10};
    const std::int32_t syslang = index >= 0 && index < static_cast<std::int32_t>(kByIndex.size())
                                     ? kByIndex[static_cast<std::size_t>(index)]
                                     : 1;
    SystemVariableSetInt("SYSLANG", syslang);
    SetDisplayLanguage();
    return 1;
}

std::int32_t LanguageGet() {
    return SystemVariableGet("SYSLANG");
}

std::span<const std::string_view> CurrentMessageTable() {
    return currentTable;
}

char CurrentLanguageLetter() {
    return currentLetter;
}

std::string_view ErrorNumberText(std::int32_t number) {
    if (number < 0) return {};
    const auto entry = static_cast<std::size_t>(number % 1000);
    return entry < currentTable.size() ? currentTable[entry] : std::string_view{};
}

void MessageTablesReset() {
    currentTable = kEnglish;
    currentLetter = 'E';
}

} // namespace vazi::emu
