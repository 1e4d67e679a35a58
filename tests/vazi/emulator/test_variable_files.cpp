// The files variables live in: the record-file search and rewrite, the global variables in
// "GVARS", the host's updates of a format's variables and the counter save.
#include "EmulatorRunning.h"

#include "vazi/emulator/interp/InterpreterState.h"
#include "vazi/emulator/vars/DisplayOperations.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/RecordFiles.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

namespace {

using namespace emutest;
namespace emu = vazi::emu;

const std::string ESC = "\x1b";

// A graphic line as the interpreter stores it inside a format, with a payload that itself
// looks like variable lines: a search that read the payload as lines would find them.
std::string graphicWithDecoyPayload() {
    const std::string payload = "\n" + ESC + "0EPRICE     0decoy\n" + ESC + "0ECOUNT     4999\n";
    char size[8];
    std::snprintf(size, sizeof size, "%06zu", payload.size() - 1);
    return ESC + "0VLOGO      001000040" + size + "\n" + payload;
}

class VariableFiles : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        emu::VariableClockSnapshot();
        emu::PrinterErrorNumber = 0;
    }
    static std::string format() {
        return ESC + "0FFMT\n" + ESC + "0EPRICE     01.99\n" + graphicWithDecoyPayload() + ESC +
               "0ECOUNT     40001,1,1,0,9999\n" + ESC + "0K\n";
    }
    // Stores the format, reads its variables as a rendering does, and selects it.
    static void selectFormat(const std::string& bytes) {
        ASSERT_EQ(writeWhole("FMT", 4, bytes), 0);
        emu::FormatVariablesClear();
        for (const char* line : {"PRICE     01.99\n", "COUNT     40001,1,1,0,9999\n"})
            emu::VariableRecord(line);
        emu::detail::state.currentFormatName = "FMT";
        emu::detail::state.formatSelected = true;
    }
    static int search(const std::string& file, const std::string& name, const std::string& prefix,
                      std::int64_t& position) {
        int err = 0;
        const int h = fs::FsOpen(file, 0, 0, err);
        if (h < 0) return -1;
        const int r = emu::RecordFileSearch(name, h, prefix, position);
        fs::FsClose(h, err);
        return r;
    }
};

TEST_F(VariableFiles, SearchFindsRecordsAndWhereNewOnesGo) {
    const std::string gvars = ESC + "0GEA 0x\n" + ESC + "0GEAB 0y\n" + "junk\n";
    ASSERT_EQ(writeWhole("G", 5, gvars), 0);
    ASSERT_EQ(writeWhole("S", 5, "SYSWARN 20\nSYSLANG 3\n"), 0);
    ASSERT_EQ(writeWhole("FMT", 4, format()), 0);
    ASSERT_EQ(writeWhole("EMPTY", 5, ""), 0);
    ASSERT_EQ(writeWhole("LONG", 5, std::string(300, 'x')), 0);
    ASSERT_EQ(writeWhole("ONE", 4, ESC + "0FONE\n" + ESC + "0K\n"), 0);
    const std::string fmt = format();
    const struct {
        const char* file;
        const char* name;
        std::string prefix;
        int result;
        std::int64_t position;
    } cases[] = {
        {"G", "AB", ESC + "0GE", 2, 9},
        {"G", "A", ESC + "0GE", 2, 0},
        {"G", "B", ESC + "0GE", 1, 19}, // after the last line with the prefix
        {"S", "SYSLANG", "", 2, 11},
        {"S", "SYSWARN", "", 2, 0},
        {"S", "SYSDAY", "", 1, 21}, // the empty prefix appends at the end
        {"FMT", "COUNT", ESC + "0E", 2, static_cast<std::int64_t>(fmt.rfind(ESC + "0ECOUNT"))},
        // The decoy lines inside the graphic's bytes are never read as records.
        {"FMT", "NOPE", ESC + "0E", 1, static_cast<std::int64_t>(fmt.find(ESC + "0K"))},
        {"FMT", "PRIC", ESC + "0E", 1, static_cast<std::int64_t>(fmt.find(ESC + "0K"))},
        {"ONE", "X", ESC + "0E", 1, 7}, // after the first line
        {"EMPTY", "X", ESC + "0GE", 1, 0},
        {"LONG", "X", "", 0, -7},
    };
    for (const auto& c : cases) {
        std::int64_t position = -7;
        EXPECT_EQ(search(c.file, c.name, c.prefix, position), c.result) << c.file << " " << c.name;
        EXPECT_EQ(position, c.position) << c.file << " " << c.name;
    }
}

TEST_F(VariableFiles, ReadLineKeepsTheLfAndDropsALastLineWithoutOne) {
    ASSERT_EQ(writeWhole("L", 5, "ab\n\ncd"), 0);
    int err = 0;
    const int h = fs::FsOpen("L", 0, 5, err);
    std::string line;
    EXPECT_EQ(emu::RecordFileReadLine(h, line, 280), 1);
    EXPECT_EQ(line, "ab\n");
    EXPECT_EQ(emu::RecordFileReadLine(h, line, 280), 1);
    EXPECT_EQ(line, "\n");
    EXPECT_EQ(emu::RecordFileReadLine(h, line, 2), -1);
    fs::FsSeek(h, 4, err);
    EXPECT_EQ(emu::RecordFileReadLine(h, line, 280), 0);
    fs::FsClose(h, err);
}

TEST_F(VariableFiles, RewriteAndCopyReportTheirFailures) {
    ASSERT_EQ(writeWhole("SRC", 5, "one\ntwo\n"), 0);
    const struct {
        const char* head;
        std::string rest;
        std::int64_t position;
        int found;
        bool ok;
        std::int32_t error;
        const char* written;
    } cases[] = {
        {"X", "new\n", 4, 2, true, 0, "one\nX new\n"},
        {"X", "new\n", 4, 1, true, 0, "one\nX new\ntwo\n"},
        {"", "", 0, 2, true, 0, "two\n"},
        {"X", "no line end", 4, 1, false, 4096, "one\n"},
        {"X", "new\n", 4, 3, false, 4095, "one\nX new\n"},
        {"X", "new\n", 100, 1, false, 4098, "one\ntwo\n"},
    };
    for (const auto& c : cases) {
        emu::PrinterErrorNumber = 0;
        int err = 0;
        const int source = fs::FsOpen("SRC", 0, 5, err);
        const int target = fs::FsOpen("DST", 1, 5, err);
        EXPECT_EQ(emu::RecordFileRewrite(source, target, c.head, c.rest, c.position, c.found), c.ok)
            << c.rest;
        fs::FsClose(source, err);
        fs::FsClose(target, err);
        EXPECT_EQ(emu::PrinterErrorNumber, c.error) << c.rest;
        EXPECT_EQ(readWhole("DST", 5), c.written) << c.rest;
        fs::FsDelete("DST", 5, err);
    }
}

TEST_F(VariableFiles, GlobalDefinitionsKeepOneLineEachInGvars) {
    send(command("GEPRICE 0199") + command("GEWHO 0Anna") + command("GEPRICE 0249"));
    EXPECT_EQ(readWhole("GVARS", 5), ESC + "0GEPRICE 0249\n" + ESC + "0GEWHO 0Anna\n");
    EXPECT_EQ(readWhole("GTMP1", 5), "");
    ASSERT_TRUE(emu::VariableFind("PRICE", 2));
    EXPECT_EQ(emu::VariableFind("PRICE", 2)->text, "249");
    EXPECT_EQ(emu::PrinterErrorNumber, 0);

    // Only the first 60 characters of a definition are kept in the file.
    send(command("GELONG 0" + std::string(59, 'x')));
    EXPECT_NE(readWhole("GVARS", 5).find(ESC + "0GELONG 0" + std::string(59, 'x') + "\n"), std::string::npos);

    emu::GlobalVariablesUpdate("WHO", '0', std::nullopt);
    EXPECT_EQ(readWhole("GVARS", 5).find("WHO"), std::string::npos);

    // A failed definition stores nothing.
    send(command("GEBAD Zxx"));
    EXPECT_EQ(emu::PrinterErrorNumber, 1146);
    EXPECT_EQ(readWhole("GVARS", 5).find("BAD"), std::string::npos);
}

TEST_F(VariableFiles, AGlobalCounterDefinedAgainRestartsAtItsSixthField) {
    send(command("GEG 41,0,1,0,99,5"));
    emu::VarRecord* g = emu::VariableFind("G", 2);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->text, "6");
    g->handler(*g, 2, g->definition);
    EXPECT_EQ(g->text, "7");
    send(command("GEG 41,0,1,0,99,5"));
    EXPECT_EQ(emu::VariableFind("G", 2), g);
    EXPECT_EQ(g->text, "6");
    send(command("GEG 41"));
    EXPECT_EQ(g->text, "1");
    EXPECT_EQ(readWhole("GVARS", 5), ESC + "0GEG 41\n");
    // The counter table holds one entry for it.
    int globals = 0;
    emu::VarRecord* r = nullptr;
    for (int i = emu::VariableEnumerate(2, -1, r); i >= 0; i = emu::VariableEnumerate(2, i, r))
        ++globals;
    EXPECT_EQ(globals, 1);
}

TEST_F(VariableFiles, GlobalVariablesLoadDefinesTheFileAgain) {
    const std::string gvars =
        ESC + "0GEPRICE 0249\n" + ESC + "0GECNT 4001,1,1,0,99,5\n" + ESC + "0GEDAY 54\n";
    ASSERT_EQ(writeWhole("GVARS", 5, gvars), 0);
    emu::GlobalVariablesLoad();
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"PRICE", "249"}, {"CNT", "006"}, {"DAY", "Tuesday"}};
    for (const auto& c : cases) {
        const emu::VarRecord* r = emu::GlobalVariableLookup(c.name);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->text, c.text);
        EXPECT_EQ(r->scope, 2);
    }
    EXPECT_EQ(emu::VariableFind("PRICE", 1), nullptr);
    // Loading writes nothing back.
    EXPECT_EQ(readWhole("GVARS", 5), gvars);
}

TEST_F(VariableFiles, HostTextUpdateRewritesOnlyItsLine) {
    selectFormat(format());
    send(command("IPRICE 02.49"));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(emu::VariableFind("PRICE", 1)->text, "2.49");
    std::string expected = format();
    expected.replace(expected.find("01.99"), 5, "02.49");
    EXPECT_EQ(readWhole("FMT", 4), expected);
    EXPECT_EQ(readWhole("FTMP1", 4), "");
    // The temporary record is given back.
    int records = 0;
    emu::VarRecord* r = nullptr;
    for (int i = emu::VariableEnumerate(1, -1, r); i >= 0; i = emu::VariableEnumerate(1, i, r))
        ++records;
    EXPECT_EQ(records, 2);

    // In memory only when SYSUPFAST is 2; the file keeps its text.
    emu::SystemVariableSetNumber("SYSUPFAST", 2);
    send(command("UEPRICE 03.00"));
    EXPECT_EQ(emu::VariableFind("PRICE", 1)->text, "3.00");
    EXPECT_EQ(readWhole("FMT", 4), expected);
    EXPECT_NE(emu::VariableFind("PRICE", 1)->flags & 0x80, 0);
    // The flush writes what is still pending.
    emu::FixedTextFlush();
    expected.replace(expected.find("02.49"), 5, "03.00");
    EXPECT_EQ(readWhole("FMT", 4), expected);
    EXPECT_EQ(emu::VariableFind("PRICE", 1)->flags & 0x80, 0);
}

TEST_F(VariableFiles, HostUpdatesThatCannotBeTaken) {
    selectFormat(format());
    const std::string before = readWhole("FMT", 4);
    const struct {
        std::string line;
        std::int32_t error;
    } cases[] = {
        {"INOPE 0x", 1081},                        // no such variable
        {"IPRICE 41", 1081},                       // another kind
        {"IPRICE 0" + std::string(60, 'y'), 1066}, // text too long
        {"ICOUNT 0x", 1081},                       // another kind
    };
    for (const auto& c : cases) {
        emu::PrinterErrorNumber = 0;
        send(command(c.line));
        EXPECT_EQ(emu::PrinterErrorNumber, c.error) << c.line;
        EXPECT_EQ(emu::VariableFind("PRICE", 1)->text, "1.99") << c.line;
        EXPECT_EQ(readWhole("FMT", 4), before) << c.line;
    }
}

TEST_F(VariableFiles, HostCounterValuesBecomeCounts) {
    selectFormat(format());
    const std::string before = readWhole("FMT", 4);
    send(command("ICOUNT 40042"));
    emu::VarRecord* c = emu::VariableFind("COUNT", 1);
    EXPECT_EQ(c->text, "0042");
    EXPECT_EQ(c->counter->count, 41);
    c->handler(*c, 2, c->definition);
    EXPECT_EQ(c->text, "0043");
    // Counters are never written into the file.
    EXPECT_EQ(readWhole("FMT", 4), before);

    const struct {
        const char* definition;
        const char* value;
        const char* text;
        std::int32_t error;
    } cases[] = {
        {"10,1,5,3", "25", "25", 0},    // count 9: three prints per step
        {"10,1,5,0", "27", "25", 0},    // whole steps only
        {"10,1,0,0", "99", "10", 1081}, // step 0: nothing changes
    };
    for (const auto& k : cases) {
        emu::FormatVariablesClear();
        emu::VariableRecord(std::string("K ") + "4" + k.definition + "\n");
        emu::PrinterErrorNumber = 0;
        send(command(std::string("IK 4") + k.value));
        EXPECT_EQ(emu::PrinterErrorNumber, k.error) << k.definition;
        EXPECT_EQ(emu::VariableFind("K", 1)->text, k.text) << k.definition;
    }
}

TEST_F(VariableFiles, CounterSaveWritesTheCountsBack) {
    selectFormat(format());
    emu::VarRecord* c = emu::VariableFind("COUNT", 1);
    c->handler(*c, 2, c->definition);
    c->handler(*c, 2, c->definition);
    emu::SetCounterSaveFormatName("FMT");
    emu::CounterSavePendingSet(false);
    emu::CounterStateSave();
    EXPECT_EQ(readWhole("FMT", 4), format());

    send(command("SFMT")); // selecting a format raises the pending flag
    EXPECT_TRUE(emu::CounterSavePending());
    emu::CounterStateSave();
    std::string expected = format();
    expected.replace(expected.find("40001,1,1,0,9999"), 16, "40001,1,1,0,9999,2");
    EXPECT_EQ(readWhole("FMT", 4), expected);
    EXPECT_FALSE(emu::CounterSavePending());
}

TEST_F(VariableFiles, AStaleTemporaryFileFailsOnceAndIsGone) {
    ASSERT_EQ(writeWhole("GTMP1", 5, "old"), 0);
    send(command("GEPRICE 0199"));
    EXPECT_EQ(emu::PrinterErrorNumber, 4099);
    EXPECT_EQ(readWhole("GTMP1", 5), "");
    send(command("GEPRICE 0249"));
    EXPECT_EQ(readWhole("GVARS", 5), ESC + "0GEPRICE 0249\n");
}

} // namespace
