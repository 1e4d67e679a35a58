#include "vazi/emulator/vars/SystemVariableAccess.h"

#include "vazi/commands/StringHelpers.h"
#include "vazi/emulator/fs/FlashFs.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/vars/EmulatorClock.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

namespace vazi::emu {

TriggerTable ComTriggers{};
std::int32_t ImageLengthSteps = 0;
std::int32_t ImageLengthStepsWithMargin = 0;

namespace {

constexpr int kMaxTextKind = 28;

std::string defaultsFile;
std::size_t cursor = 0;
SysVarList cursorList = SysVarList::Sys;

bool sameName(std::string_view a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != b[i]) return false;
    }
    return i == a.size() && b[i] == '\0';
}

std::string_view trimName(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.remove_suffix(1);
    return name;
}

// Any list, SYS first, for the emulator's own reads.
SystemVariableEntry* findAnywhere(std::string_view name) {
    for (SysVarList l : {SysVarList::Sys, SysVarList::Mech, SysVarList::FormatDefaults})
        if (SystemVariableEntry* e = SystemVariableFindByName(l, name)) return e;
    return nullptr;
}

// The entries of section [EmulatedPrinter] of the defaults file, in the file's order, read
// once per start of the emulated printer: every reset of the system variables reads ten of
// them, and a preview resets them at its start and at its stop.
struct EmulatedPrinterSettings {
    bool read = false;
    std::vector<std::pair<std::string, std::string>> entries;
};
EmulatedPrinterSettings settings;

void readEmulatedPrinterSettings() {
    settings.entries.clear();
    settings.read = true;
    const std::string path =
        defaultsFile.empty() ? FileHelper_GetModuleFolder() + "Brevik_defaults.ini" : defaultsFile;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            inSection = line == "[EmulatedPrinter]";
            continue;
        }
        const auto eq = line.find('=');
        if (!inSection || eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        std::string value = line.substr(eq + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(0, 1);
        settings.entries.emplace_back(std::move(name), std::move(value));
    }
}

// The value of key in section [EmulatedPrinter] of the defaults file; empty when missing.
std::string emulatedPrinterSetting(const std::string& key) {
    if (!settings.read) readEmulatedPrinterSettings();
    for (const auto& [name, value] : settings.entries)
        if (sameName(name, key.c_str())) return value;
    return {};
}

const char* const kDefaultLists[] = {
    "Monday,Tuesday,Wednesday,Thursday,Friday,Saturday,Sunday\n",
    "1,2,3,4,5,6,7\n",
    "MON,TUE,WED,THU,FRI,SAT,SUN\n",
    "JAN,FEB,MAR,APR,MAY,JUN,JUL,AUG,SEP,OCT,NOV,DEC\n",
    "A,B,C,D,E,F,G,H,I,J,K,L\n",
    "January,February,March,April,May,June,July,August,September,October,November,December\n",
};

// The default text of a text kind; false for an unknown kind.
bool defaultText(int kind, std::string& text) {
    if (kind >= 3 && kind <= 8) {
        text = kDefaultLists[kind - 3];
    } else if (kind >= 9 && kind <= 18) {
        // The default users are settings of the emulated printer, never part of the code.
        text = emulatedPrinterSetting("SYSPASS" + std::to_string(kind - 9));
    } else if (kind == 19) {
        text = "S1,S2,S3,S4,S5,S6\n";
    } else if (kind == 22) {
        text = "0";
    } else if (kind >= 23 && kind <= 25) {
        text = " ";
    } else if (kind == 26) {
        text.clear();
        ComTriggers = TriggerTable{};
    } else if (kind >= 0 && kind <= kMaxTextKind) {
        text.clear();
    } else {
        return false;
    }
    return true;
}

} // namespace

void SetEmulatedPrinterDefaultsFile(const std::string& path) {
    defaultsFile = path;
    EmulatedPrinterSettingsForget();
}

void EmulatedPrinterSettingsForget() {
    settings = EmulatedPrinterSettings{};
}

SystemVariableEntry* SystemVariableFindByName(SysVarList list, std::string_view name) {
    name = trimName(name);
    for (SystemVariableEntry& e : SystemVariableList(list))
        if (sameName(name, e.name)) return &e;
    return nullptr;
}

SystemVariableEntry* SystemVariableFindByStorage(SysVarList list, const void* storage) {
    for (SystemVariableEntry& e : SystemVariableList(list))
        if (storage == &e.intValue || storage == &e.realValue || storage == &e.text) return &e;
    return nullptr;
}

namespace {
SystemVariableEntry* findStorage(const void* storage) {
    for (SysVarList l : {SysVarList::Sys, SysVarList::Mech, SysVarList::FormatDefaults})
        if (SystemVariableEntry* e = SystemVariableFindByStorage(l, storage)) return e;
    return nullptr;
}
} // namespace

std::int32_t SystemVariableMinimum(const void* storage) {
    const SystemVariableEntry* e = findStorage(storage);
    if (!e || e->type == SysVarType::Text) return -1;
    return SystemVariableMinInt(*e);
}

std::int32_t SystemVariableMaximum(const void* storage) {
    const SystemVariableEntry* e = findStorage(storage);
    if (!e || e->type == SysVarType::Text) return -1;
    return SystemVariableMaxInt(*e);
}

void SystemVariableDefaults(SystemVariableEntry& entry, bool wholeList, bool includeReadOnly) {
    for (SysVarList l : {SysVarList::Sys, SysVarList::Mech, SysVarList::FormatDefaults}) {
        auto list = SystemVariableList(l);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (&list[i] != &entry) continue;
            const std::size_t end = wholeList ? list.size() : i + 1;
            for (std::size_t j = i; j < end; ++j) {
                SystemVariableEntry& e = list[j];
                if (!e.settable && !includeReadOnly) continue;
                switch (e.type) {
                case SysVarType::Integer:
                    e.intValue = SystemVariableDefaultInt(e);
                    break;
                case SysVarType::Real:
                    e.realValue = static_cast<float>(SystemVariableDefaultFloat(e));
                    break;
                case SysVarType::Text:
                    if (!defaultText(e.textKind(), e.text)) SetPrinterError(4095);
                    break;
                }
            }
            return;
        }
    }
}

namespace {
// SystemVariableSetNumber on an entry already found.
void setNumber(SystemVariableEntry* e, std::int32_t value) {
    if (!e) return;
    if (e->type == SysVarType::Integer) e->intValue = value;
    if (e->type == SysVarType::Real) e->realValue = static_cast<float>(value);
}
} // namespace

void FormatDefaultsFromSystem() {
    // Every reset takes these; the lists never move, so each is found by name once.
    static SystemVariableEntry* const speed = findAnywhere("SPEED");
    static SystemVariableEntry* const burn1 = findAnywhere("BURN1");
    static SystemVariableEntry* const burn2 = findAnywhere("BURN2");
    static SystemVariableEntry* const pressure = findAnywhere("PRESSURE");
    static SystemVariableEntry* const peel = findAnywhere("PEEL");
    static SystemVariableEntry* const homeOffset =
        SystemVariableFindByName(SysVarList::FormatDefaults, "HOMOFF");
    static SystemVariableEntry* const rotate = findAnywhere("ROTATE");
    static SystemVariableEntry* const offset = findAnywhere("OFFSET");
    static const SystemVariableSlot defaultSpeed("SYSDEFS"), defaultBurn1("SYSDEFAB"),
        defaultBurn2("SYSDEFBA"), defaultPressure("SYSDEFP"), defaultPeel("SYSDEFL"),
        defaultHomeOffset("SYSDEFHO"), defaultOffset("SYSDEFO");
    setNumber(speed, defaultSpeed.Get());
    setNumber(burn1, defaultBurn1.Get());
    setNumber(burn2, defaultBurn2.Get());
    setNumber(pressure, defaultPressure.Get());
    setNumber(peel, static_cast<std::int32_t>(defaultPeel.Real()));
    if (homeOffset) homeOffset->realValue = static_cast<float>(defaultHomeOffset.Real());
    setNumber(rotate, 0);
    setNumber(offset, defaultOffset.Get());
}

void SystemVariablesReset(int includeReadOnly) {
    SystemVariableDefaults(SystemVariableList(SysVarList::Sys).front(), true, includeReadOnly != 0);
    SystemVariableDefaults(SystemVariableList(SysVarList::Mech).front(), true, includeReadOnly != 0);
    SystemVariableDefaults(SystemVariableList(SysVarList::FormatDefaults).front(), true, true);
    FormatDefaultsFromSystem();
    ImageLengthSteps = 0;
    ImageLengthStepsWithMargin = 0;
    cursor = 0;
    cursorList = SysVarList::Sys;
}

std::string SystemVariableToText(const SystemVariableEntry& e) {
    char buf[32];
    switch (e.type) {
    case SysVarType::Integer:
        std::snprintf(buf, sizeof buf, "%u", static_cast<std::uint32_t>(e.intValue));
        return buf;
    case SysVarType::Real:
        // Two decimals with a point, whatever the process locale.
        {
            const double v = e.realValue;
            const double scaled = std::round(std::fabs(v) * 100.0);
            const auto whole = static_cast<long long>(scaled / 100.0);
            const auto frac = static_cast<int>(scaled - static_cast<double>(whole) * 100.0);
            std::snprintf(buf, sizeof buf, "%s%lld.%02d", v < 0 && scaled != 0 ? "-" : "", whole, frac);
            return buf;
        }
    case SysVarType::Text:
        break;
    }
    const int kind = e.textKind();
    if (kind == 1) {
        const TimeOfDay t = ClockToTime(PrinterClock);
        std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
        return buf;
    }
    if (kind == 2) {
        const CalendarDate d = ClockToDate(PrinterClock);
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
        return buf;
    }
    if (kind == 24 || kind == 25) return " ";
    if (kind == 28) {
        static const char* const speeds[] = {"4800", "9600", "19200", "38400", "57600", "115200", "230400"};
        const std::int32_t code = MachineSettingCode(7);
        return code >= 4 && code <= 10 ? speeds[code - 4] : "???";
    }
    if (kind > kMaxTextKind) {
        SetPrinterError(4095);
        return {};
    }
    return e.text;
}

std::optional<std::string> SystemVariableValueText(int list, std::optional<std::string_view> name,
                                                   bool restart) {
    if (name) {
        if (list == 0) {
            SystemVariableEntry* e = SystemVariableFindByName(SysVarList::Sys, *name);
            if (!e) e = SystemVariableFindByName(SysVarList::Mech, *name);
            if (!e) {
                SetPrinterError(1026);
                return std::nullopt;
            }
            return SystemVariableToText(*e);
        }
        SystemVariableEntry* e = SystemVariableFindByName(SysVarList::FormatDefaults, *name);
        if (!e) {
            SetPrinterError(1028);
            return std::nullopt;
        }
        return SystemVariableToText(*e);
    }
    const SysVarList l = list == 0   ? SysVarList::Sys
                         : list == 1 ? SysVarList::FormatDefaults
                                     : SysVarList::Mech;
    if (restart || l != cursorList) {
        cursor = 0;
        cursorList = l;
    }
    auto entries = SystemVariableList(l);
    if (cursor >= entries.size()) return std::nullopt;
    const SystemVariableEntry& e = entries[cursor++];
    return std::string(e.name) + " " + SystemVariableToText(e);
}

void SystemVariableRestoreDefault(bool skip, std::optional<std::string_view> name) {
    if (skip) return;
    if (!name) {
        SystemVariableDefaults(SystemVariableList(SysVarList::Sys).front(), true, false);
        SystemVariableDefaults(SystemVariableList(SysVarList::Mech).front(), true, false);
        SystemVariableFilesDelete();
        return;
    }
    SystemVariableEntry* e = SystemVariableFindByName(SysVarList::Sys, *name);
    if (!e) e = SystemVariableFindByName(SysVarList::Mech, *name);
    if (!e) {
        SetPrinterError(1026);
        return;
    }
    SystemVariableDefaults(*e, false, false);
    SystemVariableSet(e->name, SystemVariableToText(*e), 1);
}

void SystemVariableFilesDelete() {
    int err = 0;
    fs::FsDelete("SYS", 5, err);
    err = 0;
    fs::FsDelete("MECH", 5, err);
}

std::int32_t SystemVariableGet(std::string_view name) {
    return SystemVariableSlot(name).Get();
}

double SystemVariableReal(std::string_view name) {
    return SystemVariableSlot(name).Real();
}

SystemVariableSlot::SystemVariableSlot(std::string_view name) : entry_(findAnywhere(name)) {}

std::string SystemVariableText(std::string_view name) {
    const SystemVariableEntry* e = findAnywhere(name);
    return e && e->type == SysVarType::Text ? e->text : std::string();
}

void SystemVariableSetNumber(std::string_view name, std::int32_t value) {
    SystemVariableEntry* e = findAnywhere(name);
    if (!e) return;
    if (e->type == SysVarType::Integer) e->intValue = value;
    if (e->type == SysVarType::Real) e->realValue = static_cast<float>(value);
}

} // namespace vazi::emu
