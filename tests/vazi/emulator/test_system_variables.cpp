// System variables: limits and defaults, the side effects of setting them, their text forms,
// their files and the trigger table.
#include "EmulatorRunning.h"

#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/RenderDriver.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

class SystemVariables : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        emu::PrinterErrorNumber = 0;
    }
    void TearDown() override {
        emu::SetEmulatedPrinterDefaultsFile("");
        RunningPrinter::TearDown();
    }
    static std::string text(const char* name) {
        return emu::SystemVariableValueText(0, name, false).value_or("<none>");
    }
};

TEST_F(SystemVariables, ListsEnumerateInOrderWithTheirDefaults) {
    std::vector<std::string> sys;
    for (auto t = emu::SystemVariableValueText(0, std::nullopt, true); t;
         t = emu::SystemVariableValueText(0, std::nullopt, false))
        sys.push_back(*t);
    ASSERT_EQ(sys.size(), 146u);
    EXPECT_EQ(sys.front(), "SYSCORRNEW 1");
    EXPECT_EQ(sys.back().substr(0, 9), "SYSPASS0 ");
    int mech = 0;
    for (auto t = emu::SystemVariableValueText(2, std::nullopt, true); t;
         t = emu::SystemVariableValueText(2, std::nullopt, false))
        ++mech;
    EXPECT_EQ(mech, 36);
    EXPECT_EQ(emu::SystemVariableValueText(1, std::nullopt, true), "OFFSET 0");
    // The format defaults start from the system's.
    EXPECT_EQ(emu::SystemVariableValueText(1, "SPEED", false), "100");
    EXPECT_EQ(emu::SystemVariableValueText(1, "BURN1", false), "170");
    EXPECT_EQ(emu::SystemVariableValueText(1, "HOMOFF", false), "2.00");

    const std::pair<const char*, const char*> defaults[] = {
        {"SYSCHARSET", "1252"},
        {"SYSWARN", "15"},
        {"SYSROLLER", "31.83"},
        {"PSTEPHORIZ", "0.08"},
        {"PCOACRIBB", "4294951760"},
        {"SYSDAY1", "1,2,3,4,5,6,7\n"},
        {"SYSSHIFT", "S1,S2,S3,S4,S5,S6\n"},
        {"SYSCFRPT2", "0"},
        {"SYSIPADDR", " "},
        {"SYSTIME", "18:32"},
        {"SYSDATE", "18/01/2000"},
        {"SYSDSAVE", ""},
    };
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(text(name), value) << name;
    EXPECT_EQ(text("NOSUCH"), "<none>");
    EXPECT_EQ(emu::PrinterErrorNumber, 1026);
    EXPECT_FALSE(emu::SystemVariableValueText(1, "NOSUCH", false));
    EXPECT_EQ(emu::PrinterErrorNumber, 1028);
}

TEST_F(SystemVariables, ASlotReadsWhatTheNameReadsAfterEveryKindOfChange) {
    // Integers of SYS, a real, a format default, and a name no list holds.
    const char* names[] = {"SYSILEN", "SYSDEFROT", "PRESOL", "ROTATE", "SYSNOSUCH"};
    const auto same = [&](const char* when) {
        for (const char* name : names) {
            const emu::SystemVariableSlot slot(name);
            EXPECT_EQ(slot.Get(), emu::SystemVariableGet(name)) << name << " " << when;
            EXPECT_EQ(slot.Real(), emu::SystemVariableReal(name)) << name << " " << when;
        }
    };
    same("at the start");
    emu::SystemVariableSetNumber("SYSILEN", 1500);
    emu::SystemVariableSetNumber("SYSDEFROT", 2);
    emu::SystemVariableSetNumber("ROTATE", 1);
    emu::SystemVariableSetFloat("PRESOL", 203.5);
    same("after setting");
    EXPECT_EQ(emu::SystemVariableSlot("SYSILEN").Get(), 1500);
    EXPECT_FALSE(emu::PrintTurned()); // 2 + 1 is three quarter turns, not a half
    emu::SystemVariableSetNumber("ROTATE", 0);
    EXPECT_TRUE(emu::PrintTurned());
    emu::SystemVariablesReset();
    same("after the defaults");
    EXPECT_FALSE(emu::PrintTurned());
}

TEST_F(SystemVariables, DefaultUsersComeFromTheDefaultsFile) {
    emu::SetEmulatedPrinterDefaultsFile(std::string(TEST_SOURCE_ROOT) + "/resources/Brevik_defaults.ini");
    emu::SystemVariablesReset(1);
    EXPECT_EQ(text("SYSPASS0"), "0");
    EXPECT_EQ(text("SYSPASS1"), "1,OPERATOR,4826");
    EXPECT_EQ(text("SYSPASS9"), "1,SECURITY,6820");
    // A missing file leaves every user empty.
    emu::SetEmulatedPrinterDefaultsFile("/nonexistent/Brevik_defaults.ini");
    emu::SystemVariablesReset(1);
    EXPECT_EQ(text("SYSPASS0"), "");
    EXPECT_EQ(text("SYSPASS5"), "");
}

TEST_F(SystemVariables, LimitsRefuseAndKeepTheValue) {
    struct Case {
        const char* name;
        const char* value;
        std::uint16_t error;
        const char* shown;
    };
    const Case cases[] = {
        {"SYSWARN", "101", 1084, "15"},
        {"SYSWARN", "100", 0, "100"},
        {"SYSWARN", "2.0", 0, "2"},
        {"SYSWARN", "-1", 1084, "15"},
        {"SYSUPDTIME", "0", 1084, "1"},
        {"SYSRIBGAP", "0.7", 0, "0.70"},
        {"SYSRIBGAP", "10.5", 1084, "0.00"},
        {"SYSENCADJ", "-10", 0, "-10.00"},
        // Compared as unsigned 32-bit numbers: a maximum of -5536 admits large values.
        {"PACCRIBBON", "4000000000", 0, "4000000000"},
        {"SYSACOUNT", "5", 0, "0"}, // read-only: silently refused
        {"SYSPASS1", "12345678901234567890123456789012345\n", 1029, ""},
        {"SYSDAY1", "1,2,3,4,5,6,7", 1029, "1,2,3,4,5,6,7\n"},
        {"SYSDAY1", "a,b,c,d,e,f,g\n", 0, "a,b,c,d,e,f,g\n"},
        {"SYSHDATE", "x", 0, ""},
        {"SYSIPMAC", "x", 4095, " "},
        {"SYSBFILE", "AB", 0, "AB             "},
        {"SYSBFILE", " AB", 0, ""},
    };
    for (const Case& c : cases) {
        emu::SystemVariablesReset(1);
        emu::PrinterErrorNumber = 0;
        emu::SystemVariableSet(c.name, c.value, 0);
        EXPECT_EQ(emu::PrinterErrorNumber, c.error) << c.name << " " << c.value;
        EXPECT_EQ(text(c.name), c.shown) << c.name << " " << c.value;
    }
    emu::PrinterErrorNumber = 0;
    emu::SystemVariableSet("NOSUCH", "1", 0);
    EXPECT_EQ(emu::PrinterErrorNumber, 1026);
}

TEST_F(SystemVariables, TimeAndDateSetThePrinterClockAndAreNeverStored) {
    emu::SystemVariableSet("SYSTIME", "0930", 1);
    EXPECT_EQ(emu::ClockToTime(emu::PrinterClock), (emu::TimeOfDay{9, 30, 0}));
    EXPECT_EQ(emu::ClockCopy, emu::PrinterClock);
    EXPECT_EQ(readWhole("SYS", 5), "");
    emu::SystemVariableSet("SYSTIME", "2500", 1);
    EXPECT_EQ(emu::PrinterErrorNumber, 1079);
    emu::SystemVariableSet("SYSTIME", "2400", 1);
    EXPECT_EQ(emu::PrinterClock, (emu::ClockValue{2451563, 0}));

    emu::PrinterErrorNumber = 0;
    emu::SystemVariableSet("SYSDATE", "32012000", 1);
    EXPECT_EQ(emu::PrinterErrorNumber, 1080);
    emu::SystemVariableSet("SYSDATE", "29022000", 1);
    EXPECT_EQ(emu::ClockToDate(emu::PrinterClock), (emu::CalendarDate{2000, 2, 29}));
    emu::SystemVariableSet("SYSDATE", "31022001", 1);
    EXPECT_EQ(emu::ClockToDate(emu::PrinterClock), (emu::CalendarDate{2001, 3, 3}));
    EXPECT_EQ(text("SYSDATE"), "03/03/2001");
    EXPECT_EQ(readWhole("SYS", 5), "");
}

TEST_F(SystemVariables, StoredValuesReplaceTheirLineInTheListFile) {
    emu::SystemVariableSet("SYSWARN", "20", 1);
    emu::SystemVariableSet("SYSLANG", "3", 1);
    emu::SystemVariableSet("SYSWARN", "30", 1);
    emu::SystemVariableSet("SYSDAY1", "7,6,5,4,3,2,1\n", 1);
    emu::SystemVariableSet("SYSWARN", "101", 1); // refused: the file keeps 30
    emu::SystemVariableSet("PREVMAX", "700", 1);
    emu::SystemVariableSet("SYSNETNUM", "7", 0); // no store flag
    EXPECT_EQ(readWhole("SYS", 5), "SYSWARN 30\nSYSLANG 3\nSYSDAY1 7,6,5,4,3,2,1\n");
    EXPECT_EQ(readWhole("MECH", 5), "PREVMAX 700\n");
    EXPECT_EQ(readWhole("TMP1", 5), "");

    // Restoring one name stores its default; restoring all deletes both files.
    emu::SystemVariableRestoreDefault(false, "SYSWARN");
    EXPECT_EQ(text("SYSWARN"), "15");
    EXPECT_EQ(readWhole("SYS", 5), "SYSWARN 15\nSYSLANG 3\nSYSDAY1 7,6,5,4,3,2,1\n");
    emu::SystemVariableRestoreDefault(true, std::nullopt);
    EXPECT_EQ(text("SYSLANG"), "3");
    emu::SystemVariableRestoreDefault(false, std::nullopt);
    EXPECT_EQ(text("SYSLANG"), "1");
    EXPECT_EQ(text("PREVMAX"), "600");
    EXPECT_EQ(readWhole("SYS", 5), "");
    EXPECT_EQ(readWhole("MECH", 5), "");

    // The typed setters write their value forms.
    emu::SystemVariableSetInt("SYSWARN", 42);
    emu::SystemVariableSetFloat("SYSRIBGAP", 0.5);
    emu::SystemVariableSetText("SYSCONTACTINFO", "Call 1234");
    EXPECT_EQ(readWhole("SYS", 5), "SYSWARN 42\nSYSRIBGAP 0.50\nSYSCONTACTINFO Call 1234\n");
}

TEST_F(SystemVariables, SideEffectsOfRelaysBaudCodesAndImageLength) {
    emu::SystemVariableSet("SYSREL1", "5", 0);
    emu::SystemVariableSet("SYSREL1", "12", 0);
    EXPECT_EQ(text("SYSREL1"), "5");
    emu::SystemVariableSet("SYSREL1", "11", 0);
    EXPECT_EQ(text("SYSREL1"), "11");

    const std::pair<std::int64_t, int> bauds[] = {{4800, 4},  {9600, 5},   {19200, 6},   {38400, 7},
                                                  {57600, 8}, {115200, 9}, {230400, 10}, {9000, 0},
                                                  {10000, 0}, {300, 0}};
    for (const auto& [number, code] : bauds)
        EXPECT_EQ(emu::BaudRateCode(number), code) << number;

    emu::SystemVariableSet("SYSILEN", "100", 0);
    EXPECT_EQ(emu::ImageLengthSteps, static_cast<std::int32_t>(100 / 0.0833f));
    EXPECT_EQ(emu::ImageLengthStepsWithMargin, static_cast<std::int32_t>(105 / 0.0833f));
    emu::SystemVariableSet("PSTEPHORIZ", "0", 0);
    emu::SystemVariableSet("SYSILEN", "200", 0);
    EXPECT_EQ(emu::ImageLengthSteps, 0);
    EXPECT_EQ(emu::ImageLengthStepsWithMargin, 0);

    // The address is kept in memory only.
    emu::SystemVariableSet("SYSIPADDR", "10.0.0.5\n", 1);
    EXPECT_EQ(text("SYSIPADDR"), "10.0.0.5");
    EXPECT_EQ(readWhole("SYS", 5), "");

    // The lock code takes a first digit 1 to 4 only while it reads '0'.
    emu::SystemVariableSet("SYSCFRPT2", "9", 0);
    EXPECT_EQ(text("SYSCFRPT2"), "0");
    emu::SystemVariableSet("SYSCFRPT2", "3", 0);
    EXPECT_EQ(text("SYSCFRPT2"), "3");
    emu::SystemVariableSet("SYSCFRPT2", "1", 0);
    EXPECT_EQ(text("SYSCFRPT2"), "3");

    emu::FormatDefaultSet("ROTATE", "2");
    EXPECT_EQ(emu::SystemVariableGet("ROTATE"), 2);
    emu::FormatDefaultSet("NOSUCH", "2");
    EXPECT_EQ(emu::PrinterErrorNumber, 1028);
}

TEST_F(SystemVariables, TriggerTableFromSysComTrig) {
    emu::SystemVariableSet("SYSILEN", "100", 0);
    emu::PrinterErrorNumber = 0;
    emu::SystemVariableSet("SYSCOMTRIG", "1000,01,985,02,0,", 0);
    EXPECT_EQ(emu::PrinterErrorNumber, 1149);
    EXPECT_EQ(emu::ComTriggers.entries[0].distance, 5);
    EXPECT_EQ(emu::ComTriggers.valid, 1);

    emu::PrinterErrorNumber = 0;
    emu::ComTrigParse("2000,12,300,34,0,");
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(emu::ComTriggers.entries[0].distance, 2000 - (300 + 20));
    EXPECT_EQ(emu::ComTriggers.entries[1].distance, 300);
    EXPECT_EQ(emu::ComTriggers.entries[1].tens, 3);
    EXPECT_EQ(emu::ComTriggers.entries[1].units, 4);
    EXPECT_EQ(emu::ComTriggers.entries[2].distance, -1);

    emu::ComTrigParse("2000,1,0,");
    EXPECT_EQ(emu::PrinterErrorNumber, 1148);
    std::string eleven;
    for (int i = 0; i < 11; ++i)
        eleven += "500,11,";
    emu::PrinterErrorNumber = 0;
    emu::ComTrigParse(eleven + "0,");
    EXPECT_EQ(emu::PrinterErrorNumber, 1148);

    emu::SystemVariableSet("SYSILEN", "0", 0);
    emu::PrinterErrorNumber = 0;
    emu::ComTrigParse("2000,12,0,");
    EXPECT_EQ(emu::PrinterErrorNumber, 1151);
    emu::SystemVariablesReset(1);
    EXPECT_EQ(emu::ComTriggers.entries[0].distance, -1);
}

// Distances are signed 32-bit numbers: one beyond that range makes the list invalid, and the
// loop check adds the distances without overflowing, whether the line is a command or a line
// of a stored format drawn for a preview.
TEST_F(SystemVariables, TriggerDistancesBeyond32BitsAreCheckedNotWrapped) {
    const struct {
        const char* list;
        std::uint16_t error;
        std::int32_t firstDistance; // after the list, as the table keeps it
        std::int32_t valid;
        int tens;
        int units;
    } cases[] = {
        {"3000000000,", 1148, -1, 0, 0, 0},
        {"-3000000000,10,0,", 1148, -1, 0, 0, 0},
        {"2147483648,10,0,", 1148, -1, 0, 0, 0},
        // 100 - (4000000000 + 1) is far below 10; the table keeps the lowest distance it holds.
        {"100,10,2000000000,11,2000000000,12,0,", 1149, INT32_MIN, 1, 1, 0},
        {"2147483647,10,0,", 0, 2147483647 - 21474836, 1, 1, 0},
        // The code gives only its last two digits, however large it is.
        {"500,3000000012,0,", 0, 495, 1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // As a command to the printer.
        send(command("XSYSILEN 100"));
        emu::PrinterErrorNumber = 0;
        send(command(std::string("XSYSCOMTRIG ") + c.list));
        EXPECT_EQ(emu::PrinterErrorNumber, c.error);
        EXPECT_EQ(emu::ComTriggers.entries[0].distance, c.firstDistance);
        EXPECT_EQ(emu::ComTriggers.valid, c.valid);
        EXPECT_EQ(emu::ComTriggers.entries[0].tens, c.tens);
        EXPECT_EQ(emu::ComTriggers.entries[0].units, c.units);

        // As a line of a stored format, drawn.
        send(command("FTRIG") + command("XSYSILEN 100") + command(std::string("XSYSCOMTRIG ") + c.list) +
             command("K"));
        emu::PrinterErrorNumber = 0;
        emu::RenderFormatFile(emu::PadName("TRIG"), 0, 0);
        EXPECT_EQ(emu::PrinterErrorNumber, c.error);
    }
}

} // namespace

namespace {

// The machine kind selects the value set of every limit and default: bit 8 the third, else
// bit 1 the second, else the first (the emulated printer's kind 2).
TEST_F(SystemVariables, MachineKindSelectsTheValueSet) {
    const struct {
        const char* name;
        const char* first;
        const char* second;
        const char* third;
    } defaults[] = {
        {"SYSENDEXT", "4", "0", "0"},
        {"SYSRIBGAP", "0.00", "0.70", "0.00"},
        {"SYSROLLER", "31.83", "31.83", "30.00"},
        {"SYSREEL", "500", "500", "300"},
        {"PREVDEL", "2", "10", "10"},
        {"PSTARTDEL", "5", "2", "2"},
        {"PMAXCONT", "700", "900", "700"},
        {"PCOACRIBB", "4294951760", "4294961760", "4294951760"},
        {"PACCRIBBON", "5000", "20000", "5000"},
        {"PFSTHORIZ", "60", "60", "100"},
        {"PMAXHORIZ", "400", "500", "150"},
        {"SYSWARN", "15", "15", "15"},
    };
    const struct {
        std::uint8_t kind;
        int set;
    } kinds[] = {{2, 0}, {0, 0}, {1, 1}, {3, 1}, {8, 2}, {9, 2}, {10, 2}};
    for (const auto& k : kinds) {
        emu::SetMachineKind(k.kind);
        EXPECT_EQ(emu::ValueSetIndex(), k.set) << int{k.kind};
        emu::SystemVariablesReset(1);
        for (const auto& d : defaults)
            EXPECT_EQ(text(d.name), k.set == 0   ? d.first
                                    : k.set == 1 ? d.second
                                                 : d.third)
                << d.name << " kind " << int{k.kind};
    }
    // Limits follow the set too: SYSUPERR reaches 3 and SYSUPMOD 5 in the second and third.
    const struct {
        std::uint8_t kind;
        const char* name;
        const char* value;
        std::int32_t error;
    } limits[] = {
        {2, "SYSUPERR", "3", 1084}, {1, "SYSUPERR", "3", 0},    {8, "SYSUPERR", "3", 0},
        {2, "SYSUPMOD", "7", 0},    {1, "SYSUPMOD", "6", 1084}, {8, "SYSUPMOD", "5", 0},
    };
    for (const auto& l : limits) {
        emu::SetMachineKind(l.kind);
        emu::PrinterErrorNumber = 0;
        emu::SystemVariableSet(l.name, l.value, 0);
        EXPECT_EQ(emu::PrinterErrorNumber, l.error) << l.name << " " << l.value << " kind " << int{l.kind};
    }
    emu::SetMachineKind(8);
    const emu::SystemVariableEntry* reel = emu::SystemVariableFindByName(emu::SysVarList::Sys, "SYSREEL");
    EXPECT_EQ(emu::SystemVariableDefaultInt(*reel), 300);
    EXPECT_EQ(emu::SystemVariableMaximum(&reel->intValue), 1000);
    // A new preview puts the emulated printer's own kind back.
    emu::PrinterEmuStart();
    EXPECT_EQ(emu::MachineKind(), 2);
    EXPECT_EQ(text("SYSREEL"), "500");
}

} // namespace
