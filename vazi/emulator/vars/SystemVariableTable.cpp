#include "vazi/emulator/vars/SystemVariableTable.h"

#include <array>
#include <string_view>

namespace vazi::emu {

namespace {

constexpr SysVarType I = SysVarType::Integer;
constexpr SysVarType T = SysVarType::Text;
constexpr SysVarType R = SysVarType::Real;

// name, type, settable, minimum (texts: maximum length with the LF), maximum, default (texts:
// text kind), kept in the list's file. Integer limits compare as unsigned 32-bit numbers, so
// a maximum of -5536 admits every value from the minimum up.
std::array<SystemVariableEntry, 146> sysList{{
    {"SYSCORRNEW", I, true, 0, 1, 1, true, 0, 0.0f, {}},
    {"SYSCODOUBLE", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSREL3", I, true, 0, 13, 1, true, 0, 0.0f, {}},
    {"SYSREL2", I, true, 0, 13, 1, true, 0, 0.0f, {}},
    {"SYSREL1", I, true, 0, 13, 1, true, 0, 0.0f, {}},
    {"SYSCEFIXED", I, true, 0, 1000, 0, true, 0, 0.0f, {}},
    {"SYSSFG", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSBAUD", T, true, 10, 0, 28, true, 0, 0.0f, {}},
    {"SYSMCPSLOW", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCHARSET", I, true, 0, 10000, 1252, true, 0, 0.0f, {}},
    {"SYSRIBSAVE", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSNOOVERFLOWMSG", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCOUNTWB", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCONTACTINFO", T, true, 100, 0, 0, true, 0, 0.0f, {}},
    {"SYSKXRNON", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSAFGATST", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCOENCSW", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCCACTION", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSSTATUSS", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSRTCOSPD", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSTEST", I, true, 0, 30000, 0, true, 0, 0.0f, {}},
    {"SYSVPSET", I, true, 0, 100, 0, false, 0, 0.0f, {}},
    {"SYSVPMAX", I, true, 0, 100, 0, true, 0, 0.0f, {}},
    {"SYSPEELC", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSLOOPUSB", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSSETTEMP", I, true, 0, 100, 0, true, 0, 0.0f, {}},
    {"SYSUPDTIME", I, true, 1, 100, 1, true, 0, 0.0f, {}},
    {"SYSNOTERM", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCASS", I, true, 4, 5, 0, false, 0, 0.0f, {}},
    {"SYSISUSBIN", I, false, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSISIP", I, false, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSIPTEST", T, true, 17, 0, 25, true, 0, 0.0f, {}},
    {"SYSIPMAC", T, true, 17, 0, 24, true, 0, 0.0f, {}},
    {"SYSIPGW", T, true, 17, 0, 23, true, 0, 0.0f, {}},
    {"SYSIPTOUT", I, true, 0, 10, 2, true, 0, 0.0f, {}},
    {"SYSIPMASK", T, true, 17, 0, 23, true, 0, 0.0f, {}},
    {"SYSIPADDR", T, true, 17, 0, 23, true, 0, 0.0f, {}},
    {"SYSFORCET", T, true, 5, 0, 0, true, 0, 0.0f, {}},
    {"SYSHS", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSFASTFONT", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCFRPT2", T, true, 2, 0, 22, true, 0, 0.0f, {}},
    {"SYSENDEXT", I, true, 0, 120, 4, true, 0, 0.0f, {}},
    {"SYSRIBTFR", I, true, 60, 120, 85, true, 0, 0.0f, {}},
    {"SYSSINGLEF", I, true, 0, 2, 0, true, 0, 0.0f, {}},
    {"SYSERRDEV", I, true, 0, 2, 0, true, 0, 0.0f, {}},
    {"SYSMINCUPD", I, true, 0, 1, 1, true, 0, 0.0f, {}},
    {"SYSBPDEL", I, true, 0, 10, 0, true, 0, 0.0f, {}},
    {"SYSCEMCLR", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCEMAX", I, true, 100, 1000, 1000, true, 0, 0.0f, {}},
    {"SYSCEMIN", I, true, 0, 50, 0, true, 0, 0.0f, {}},
    {"SYSMCSPEED", I, true, 0, 300, 50, true, 0, 0.0f, {}},
    {"SYSCOOVERRUN", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCOHDEL", I, true, 0, 100, 0, true, 0, 0.0f, {}},
    {"SYSCOFILT", I, true, 1, 5, 1, true, 0, 0.0f, {}},
    {"SYSISEL", T, true, 70, 0, 27, true, 0, 0.0f, {}},
    {"SYSINUM", I, false, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSILEN", I, true, 0, 1000, 0, true, 0, 0.0f, {}},
    {"SYSENCADJ", R, true, -10, 10, 0, true, 0, 0.0f, {}},
    {"SYSCOMTRIG", T, true, 70, 0, 26, true, 0, 0.0f, {}},
    {"SYSCORNOU", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSCOCWOI", I, true, 0, 2, 0, true, 0, 0.0f, {}},
    {"SYSCORFAST", I, true, 0, 2, 0, true, 0, 0.0f, {}},
    {"SYSCORLEN", R, true, 0, 1000, 0, true, 0, 0.0f, {}},
    {"SYSCORNUM", I, true, 0, 1000, 0, true, 0, 0.0f, {}},
    {"SYSHDATE", T, false, 10, 0, 21, true, 0, 0.0f, {}},
    {"SYSHID", R, false, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSHDIST", R, false, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSUPERR", I, true, 0, 2, 0, true, 0, 0.0f, {}},
    {"SYSUPFAST", I, true, 0, 2, 0, true, 0, 0.0f, {}},
    {"SYSUPSLOW", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSUPMOD", I, true, 0, 7, 0, true, 0, 0.0f, {}},
    {"SYSACARRIAGE", I, false, 0, 2000, 0, true, 0, 0.0f, {}},
    {"SYSALEN", I, false, 0, 2000, 0, true, 0, 0.0f, {}},
    {"SYSACOUNT", I, false, 0, -5536, 0, true, 0, 0.0f, {}},
    {"SYSATEMP", I, false, 0, 500, 0, true, 0, 0.0f, {}},
    {"SYSASPEED", I, false, 0, 5000, 10, true, 0, 0.0f, {}},
    {"SYSABURN", I, false, 0, 5000, 10, true, 0, 0.0f, {}},
    {"SYSLSTEPS", I, false, 0, 5000, 10, true, 0, 0.0f, {}},
    {"SYSDEFROT", I, true, 0, 2, 0, true, 0, 0.0f, {}},
    {"SYSBARST", I, true, 0, 100, 0, true, 0, 0.0f, {}},
    {"SYSBARMT", I, true, 0, 100, 0, true, 0, 0.0f, {}},
    {"SYSRBARST", I, false, 0, 0, 0, true, 0, 0.0f, {}},
    {"SYSRBARMT", I, false, 0, 0, 0, true, 0, 0.0f, {}},
    {"SYSPPM", I, false, 0, 0, 0, true, 0, 0.0f, {}},
    {"SYSRLM", T, false, 10, 0, 0, true, 0, 0.0f, {}},
    {"SYSRLEFT", I, false, 0, 0, 0, true, 0, 0.0f, {}},
    {"SYSRELDEL", R, true, -500, 500, 0, true, 0, 0.0f, {}},
    {"SYSPDEL", I, true, 0, 1000, 0, true, 0, 0.0f, {}},
    {"SYSRIBINIT", I, true, 0, 1000, 0, true, 0, 0.0f, {}},
    {"SYSRIBGAP", R, true, 0, 10, 0, true, 0, 0.0f, {}},
    {"SYSMIRROR", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSNETNUM", I, true, 0, 99, 0, true, 0, 0.0f, {}},
    {"SYSBFILE", T, true, 20, 0, 20, true, 0, 0.0f, {}},
    {"SYSTIMEOFF", R, true, -1439, 1439, 0, true, 0, 0.0f, {}},
    {"SYSMONTH", T, true, 100, 0, 8, true, 0, 0.0f, {}},
    {"SYSSHIFT", T, true, 125, 0, 19, true, 0, 0.0f, {}},
    {"SYSMON1", T, true, 25, 0, 7, true, 0, 0.0f, {}},
    {"SYSMON3", T, true, 49, 0, 6, true, 0, 0.0f, {}},
    {"SYSDAY3", T, true, 29, 0, 5, true, 0, 0.0f, {}},
    {"SYSDAY1", T, true, 15, 0, 4, true, 0, 0.0f, {}},
    {"SYSDAY", T, true, 100, 0, 3, true, 0, 0.0f, {}},
    {"SYSLANG", I, true, 0, 10, 1, true, 0, 0.0f, {}},
    {"SYSIOFFSET", R, true, -1, 1, 0, true, 0, 0.0f, {}},
    {"SYSROLLER", R, true, 20, 40, 31.831, true, 0, 0.0f, {}},
    {"SYSDPEEL", I, true, 0, 20, 0, true, 0, 0.0f, {}},
    {"SYSDEFQ", I, true, 0, 16959, 0, true, 0, 0.0f, {}},
    {"SYSDEFDEL", I, true, 0, 100, 20, true, 0, 0.0f, {}},
    {"SYSDEFO", I, true, 0, 9999, 0, true, 0, 0.0f, {}},
    {"SYSDEFL", R, true, 0, 10, 0, true, 0, 0.0f, {}},
    {"SYSDEFP", I, true, 0, 100, 20, true, 0, 0.0f, {}},
    {"SYSDEFBA", I, true, 0, 10000, 170, true, 0, 0.0f, {}},
    {"SYSDEFAB", I, true, 0, 10000, 170, true, 0, 0.0f, {}},
    {"SYSDEFS", I, true, 0, 1000, 100, true, 0, 0.0f, {}},
    {"SYSBLIFT", I, true, 0, 300, 0, true, 0, 0.0f, {}},
    {"SYSPCENT", I, true, 0, 90, 90, true, 0, 0.0f, {}},
    {"SYSDEFD", I, true, 1, 3, 1, true, 0, 0.0f, {}},
    {"SYSDIREC", I, true, 1, 2, 1, true, 0, 0.0f, {}},
    {"SYSTYPE", I, true, 0, 3, 0, true, 0, 0.0f, {}},
    {"SYSDEFHO", R, true, 0, 150, 2, true, 0, 0.0f, {}},
    {"SYSRHEIGHT", I, true, 0, 1, 0, false, 0, 0.0f, {}},
    {"SYSHEIGHT", R, true, 0.2, 10, 1, true, 0, 0.0f, {}},
    {"SYSREV", R, true, 0, 10, 0, true, 0, 0.0f, {}},
    {"SYSHOME", I, true, 1, 2, 1, true, 0, 0.0f, {}},
    {"SYSPRESS2", I, true, 14, 40, 35, true, 0, 0.0f, {}},
    {"SYSPRESS1", I, true, 14, 40, 20, true, 0, 0.0f, {}},
    {"SYSVBURN", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSBURN2", I, true, 0, 10000, 500, true, 0, 0.0f, {}},
    {"SYSBURN1", I, true, 0, 10000, 50, true, 0, 0.0f, {}},
    {"SYSSPEED2", I, true, 0, 1000, 400, true, 0, 0.0f, {}},
    {"SYSSPEED1", I, true, 0, 1000, 50, true, 0, 0.0f, {}},
    {"SYSWACT", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"SYSWARN", I, true, 0, 100, 15, true, 0, 0.0f, {}},
    {"SYSREEL", I, true, 100, 1000, 500, true, 0, 0.0f, {}},
    {"SYSDSAVE", T, true, 15, 0, 0, true, 0, 0.0f, {}},
    {"SYSDATE", T, true, 9, 0, 2, true, 0, 0.0f, {}},
    {"SYSTIME", T, true, 35, 0, 1, true, 0, 0.0f, {}},
    {"SYSPASS9", T, true, 35, 0, 18, true, 0, 0.0f, {}},
    {"SYSPASS8", T, true, 35, 0, 17, true, 0, 0.0f, {}},
    {"SYSPASS7", T, true, 35, 0, 16, true, 0, 0.0f, {}},
    {"SYSPASS6", T, true, 35, 0, 15, true, 0, 0.0f, {}},
    {"SYSPASS5", T, true, 35, 0, 14, true, 0, 0.0f, {}},
    {"SYSPASS4", T, true, 35, 0, 13, true, 0, 0.0f, {}},
    {"SYSPASS3", T, true, 35, 0, 12, true, 0, 0.0f, {}},
    {"SYSPASS2", T, true, 35, 0, 11, true, 0, 0.0f, {}},
    {"SYSPASS1", T, true, 35, 0, 10, true, 0, 0.0f, {}},
    {"SYSPASS0", T, true, 35, 0, 9, true, 0, 0.0f, {}},
}};

// Set by format lines and never stored.
std::array<SystemVariableEntry, 8> formatDefaults{{
    {"OFFSET", I, true, 0, 1000, 0, true, 0, 0.0f, {}},
    {"ROTATE", I, true, 0, 2, 0, true, 0, 0.0f, {}},
    {"HOMOFF", R, true, 0, 150, 0, true, 0, 0.0f, {}},
    {"PEEL", I, true, 0, 20, 0, true, 0, 0.0f, {}},
    {"PRESSURE", I, true, 18, 40, 20, true, 0, 0.0f, {}},
    {"BURN2", I, true, 0, 1000, 0, true, 0, 0.0f, {}},
    {"BURN1", I, true, 0, 1000, 0, true, 0, 0.0f, {}},
    {"SPEED", I, true, 0, 400, 100, true, 0, 0.0f, {}},
}};

std::array<SystemVariableEntry, 36> mechList{{
    {"PRUNNOCAS", I, true, 0, 1, 1, true, 0, 0.0f, {}},
    {"PCOTENSARM", I, true, 0, 50, 12, true, 0, 0.0f, {}},
    {"PFIXSPEED", I, true, 0, 1, 0, true, 0, 0.0f, {}},
    {"PREVDEL", I, true, 2, 100, 2, true, 0, 0.0f, {}},
    {"PSTARTDEL", I, true, 0, 20, 5, true, 0, 0.0f, {}},
    {"PRESOL", R, true, 100, 600, 300, true, 0, 0.0f, {}},
    {"PSPRINGPL", R, true, 0, 100, 18.423, true, 0, 0.0f, {}},
    {"PSPRINGR", R, true, 0, 20, 5.34, true, 0, 0.0f, {}},
    {"PSTEPRIBB", R, true, 0, 1, 0.0833, true, 0, 0.0f, {}},
    {"PSTEPVERT", R, true, 0, 1, 0.0833, true, 0, 0.0f, {}},
    {"PSTEPHORIZ", R, true, 0, 1, 0.0833, true, 0, 0.0f, {}},
    {"PREVMAX", I, true, 0, 1000, 600, true, 0, 0.0f, {}},
    {"PMAXCONT", I, true, 0, 1000, 700, true, 0, 0.0f, {}},
    {"PDELRIBBON", I, true, 5, 100, 5, true, 0, 0.0f, {}},
    {"PPARKRIBB", I, true, 0, 200, 50, true, 0, 0.0f, {}},
    {"PMAXRIBBON", I, true, 0, 1000, 300, true, 0, 0.0f, {}},
    {"PSPRIBBON", I, true, 0, 1000, 50, true, 0, 0.0f, {}},
    {"PSTRIBBON", I, true, 0, 1000, 100, true, 0, 0.0f, {}},
    {"PCOREVRIBB", I, true, 0, 1, 1, true, 0, 0.0f, {}},
    {"PCOSLRIBB", I, true, 10, 1000, 20, true, 0, 0.0f, {}},
    {"PCOSPRIBB", I, true, 0, 600, 150, true, 0, 0.0f, {}},
    {"PCOKNRIBB", I, true, 0, 600, 200, true, 0, 0.0f, {}},
    {"PCOACRIBB", I, true, 0, -5536, -15536, true, 0, 0.0f, {}},
    {"PCODCRIBB", I, true, 0, -5536, -15536, true, 0, 0.0f, {}},
    {"PDCCRIBBON", I, true, 0, -5536, 5000, true, 0, 0.0f, {}},
    {"PACCRIBBON", I, true, 0, -5536, 5000, true, 0, 0.0f, {}},
    {"PPARKVERT", I, true, 0, 200, 50, true, 0, 0.0f, {}},
    {"PMAXVERT", I, true, 0, 1000, 150, true, 0, 0.0f, {}},
    {"PSTVERT", I, true, 0, 1000, 50, true, 0, 0.0f, {}},
    {"PACCVERT", I, true, 0, 30000, 5000, true, 0, 0.0f, {}},
    {"PRSTHORIZ", I, true, 0, 1000, 60, true, 0, 0.0f, {}},
    {"PRACHORIZ", I, true, 0, -5536, 10000, true, 0, 0.0f, {}},
    {"PFSTHORIZ", I, true, 0, 1000, 60, true, 0, 0.0f, {}},
    {"PFACHORIZ", I, true, 0, -5536, 5000, true, 0, 0.0f, {}},
    {"PPARKHORIZ", I, true, 0, 200, 60, true, 0, 0.0f, {}},
    {"PMAXHORIZ", I, true, 0, 1000, 400, true, 0, 0.0f, {}},
}};

struct ValueSet {
    double minimum;
    double maximum;
    double byDefault;
};

// The entries whose second or third value set differs from the first.
struct OtherValueSets {
    const char* name;
    ValueSet second;
    ValueSet third;
};

constexpr OtherValueSets kOtherSets[] = {
    {"SYSENDEXT", {0, 120, 0}, {0, 120, 0}},
    {"SYSUPERR", {0, 3, 0}, {0, 3, 0}},
    {"SYSUPMOD", {0, 5, 0}, {0, 5, 0}},
    {"SYSRIBGAP", {0, 10, 0.7}, {0, 10, 0}},
    {"SYSROLLER", {20, 40, 31.831}, {20, 40, 30}},
    {"SYSREEL", {100, 1000, 500}, {100, 1000, 300}},
    {"PREVDEL", {2, 100, 10}, {2, 100, 10}},
    {"PSTARTDEL", {0, 20, 2}, {0, 20, 2}},
    {"PMAXCONT", {0, 1000, 900}, {0, 1000, 700}},
    {"PMAXRIBBON", {0, 1000, 600}, {0, 1000, 300}},
    {"PSPRIBBON", {0, 1000, 100}, {0, 1000, 50}},
    {"PSTRIBBON", {0, 1000, 100}, {0, 1000, 50}},
    {"PCOSLRIBB", {10, 1000, 25}, {10, 1000, 20}},
    {"PCOACRIBB", {0, -5536, -5536}, {0, -5536, -15536}},
    {"PCODCRIBB", {0, -5536, -5536}, {0, -5536, -15536}},
    {"PACCRIBBON", {0, -5536, 20000}, {0, -5536, 5000}},
    {"PSTVERT", {0, 1000, 60}, {0, 1000, 50}},
    {"PRSTHORIZ", {0, 1000, 100}, {0, 1000, 60}},
    {"PRACHORIZ", {0, -5536, 20000}, {0, -5536, 10000}},
    {"PFSTHORIZ", {0, 1000, 60}, {0, 1000, 100}},
    {"PFACHORIZ", {0, -5536, 10000}, {0, -5536, 10000}},
    {"PMAXHORIZ", {0, 1000, 500}, {0, 1000, 150}},
};

std::uint8_t machineKind = kEmulatedMachineKind;

ValueSet currentSet(const SystemVariableEntry& e) {
    const int index = ValueSetIndex();
    if (index > 0)
        for (const OtherValueSets& o : kOtherSets)
            if (std::string_view(o.name) == e.name) return index == 1 ? o.second : o.third;
    return {e.minimum, e.maximum, e.byDefault};
}

} // namespace

std::uint8_t MachineKind() {
    return machineKind;
}

void SetMachineKind(std::uint8_t kind) {
    machineKind = kind;
}

int ValueSetIndex() {
    if (machineKind & 8) return 2;
    if (machineKind & 1) return 1;
    return 0;
}

double SystemVariableMinFloat(const SystemVariableEntry& e) {
    return currentSet(e).minimum;
}

double SystemVariableMaxFloat(const SystemVariableEntry& e) {
    return currentSet(e).maximum;
}

double SystemVariableDefaultFloat(const SystemVariableEntry& e) {
    return currentSet(e).byDefault;
}

std::int32_t SystemVariableMinInt(const SystemVariableEntry& e) {
    return static_cast<std::int32_t>(currentSet(e).minimum);
}

std::int32_t SystemVariableMaxInt(const SystemVariableEntry& e) {
    return static_cast<std::int32_t>(currentSet(e).maximum);
}

std::int32_t SystemVariableDefaultInt(const SystemVariableEntry& e) {
    return static_cast<std::int32_t>(currentSet(e).byDefault);
}

std::span<SystemVariableEntry> SystemVariableList(SysVarList list) {
    switch (list) {
    case SysVarList::Sys:
        return sysList;
    case SysVarList::FormatDefaults:
        return formatDefaults;
    case SysVarList::Mech:
        return mechList;
    }
    return {};
}

} // namespace vazi::emu
