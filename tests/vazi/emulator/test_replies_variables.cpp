// Replies about variables: the E and I requests, the variable list of the full status and the
// deletes of global variables, seen through a recording sink; and the dates of the status lines.
#include "EmulatorRunning.h"

#include "vazi/emulator/interp/InterpreterState.h"
#include "vazi/emulator/interp/Replies.h"
#include "vazi/emulator/vars/DisplayOperations.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <string>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

const std::string ESC = "\x1b";

class VariableReplies : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        emu::VariableClockSnapshot();
        emu::SetReplySink([this](const std::uint8_t* bytes, std::size_t count) {
            replies.append(reinterpret_cast<const char*>(bytes), count);
        });
        // Two globals, then two format variables of which one is on the format.
        send(command("GEPRICE 0249") + command("GECNT 4001,1,1,0,99,5"));
        emu::VariableRecord("NAME      0Anna\n");
        emu::VariableRecord("SPARE     0x\n");
        emu::VariableFind("NAME", 1)->inUse = true;
        emu::VariableFind("PRICE", 2)->inUse = true;
    }
    void TearDown() override {
        emu::SetReplySink({});
        RunningPrinter::TearDown();
    }
    std::string ask(const std::string& body) {
        replies.clear();
        emu::PrinterErrorNumber = 0;
        send(command(body));
        return replies;
    }
    std::string replies;
};

TEST_F(VariableReplies, RequestsGiveTheirLines) {
    const struct {
        const char* line;
        std::string reply;
        std::int32_t error;
    } cases[] = {
        {"ZEPRICE", ESC + "GEPRICE 249\nOK\n", 0},
        {"ZECNT", ESC + "GECNT 001,1,1,0,99,5\nOK\n", 0},
        {"ZE", "PRICE\nCNT\nOK\n", 0},
        {"ZENAME", "OK\n", 1082}, // a format variable is no global one
        {"ZINAME", "NAME Anna\tOK\n", 0},
        {"ZIPRICE", "PRICE 249\tOK\n", 0}, // the globals are searched after the format's
        {"ZICNT", "CNT 006\tOK\n", 0},
        {"ZINOPE", "OK\n", 1082},
        {"ZI", "NAME Anna\tPRICE 249\t\nOK\n", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ask(c.line), c.reply) << c.line;
        EXPECT_EQ(emu::PrinterErrorNumber, c.error) << c.line;
    }
}

TEST_F(VariableReplies, FullStatusListsTheVariablesOnTheSelectedFormat) {
    const std::string listed = "\x01" +
                               std::string("\x03"
                                           "0\x04\x03NAME\x04\x03"
                                           "Anna\x04") +
                               "\x03"
                               "0\x04\x03PRICE\x04\x03"
                               "249\x04\x02\x05";
    emu::detail::state.currentFormatName = "FMT";
    EXPECT_NE(ask("Z9").find("\x01"
                             "FMT\x02" +
                             listed),
              std::string::npos);
    emu::detail::state.currentFormatName.clear();
    EXPECT_NE(ask("Z9").find("\x01\x02\x01\x02\x05"), std::string::npos);
}

TEST_F(VariableReplies, DeletingAGlobalRemovesItsRecordAndLine) {
    emu::detail::state.currentFormatName = "FMT";
    emu::detail::state.formatSelected = true;
    EXPECT_EQ(ask("DEPRICE"), "OK\n");
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(emu::VariableFind("PRICE", 0), nullptr);
    EXPECT_EQ(readWhole("GVARS", 5), ESC + "0GECNT 4001,1,1,0,99,5\n");
    EXPECT_EQ(emu::detail::state.currentFormatName, "");
    EXPECT_FALSE(emu::detail::state.formatSelected);

    // A deleted counter's count goes too: defined again it starts from its definition.
    emu::VarRecord* cnt = emu::VariableFind("CNT", 2);
    cnt->handler(*cnt, 2, cnt->definition);
    EXPECT_EQ(cnt->text, "007");
    ask("DECNT");
    send(command("GECNT 4001,1,1,0,99"));
    EXPECT_EQ(emu::VariableFind("CNT", 2)->text, "001");
    EXPECT_EQ(ask("ZE"), "CNT\nOK\n");
}

TEST_F(VariableReplies, DeletingAllGlobalsKeepsTheFormatVariables) {
    emu::detail::state.currentFormatName = "FMT";
    emu::VarRecord* cnt = emu::VariableFind("CNT", 2);
    cnt->handler(*cnt, 2, cnt->definition);
    EXPECT_EQ(ask("DE"), "OK\n");
    EXPECT_EQ(readWhole("GVARS", 5), "");
    EXPECT_EQ(ask("ZE"), "OK\n");
    EXPECT_EQ(ask("ZINAME"), "NAME Anna\tOK\n");
    EXPECT_EQ(emu::detail::state.currentFormatName, "");
    // The global counts are gone as well: the counter starts again from its sixth field.
    send(command("GECNT 4001,1,1,0,99,5"));
    EXPECT_EQ(emu::VariableFind("CNT", 2)->text, "006");
}

TEST(StatusLines, DateLinesShowThePrinterClocksDate) {
    emu::PrinterEmuStart();
    // Without display texts the date separator is the end of the text, so the day remains.
    EXPECT_EQ(emu::DisplayStatusLine(3), "18");
    EXPECT_EQ(emu::DisplayStatusLine(4), "18");
    emu::SystemVariableSet("SYSDATE", "05032001", 0);
    EXPECT_EQ(emu::DisplayStatusLine(3), "05");
    emu::PrinterEmuStop();
}

} // namespace
