// The host link, the command buffer and the interpreter: bytes in, files on the RAM disk and
// state changed, errors numbered.
#include "EmulatorRunning.h"

#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

std::string sized(const std::string& head, std::size_t size) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06zu", size);
    return head + digits;
}

TEST(HostLink, PutTakesAtMostTheFreeRoomAndGetMovesTheRestToTheFront) {
    emu::EmulatedPrinterReceiveReset();
    const std::string bytes = filler(1000, 1);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_EQ(emu::EmulatedPrinterReceivePut(p, 1000), 400u);
    EXPECT_EQ(emu::EmulatedPrinterReceivePut(p, 1000), 0u);
    std::vector<std::uint8_t> got(100);
    EXPECT_EQ(emu::EmulatedPrinterReceiveGet(got.data(), 100), 100u);
    EXPECT_EQ(std::string(got.begin(), got.end()), bytes.substr(0, 100));
    EXPECT_EQ(emu::EmulatedPrinterReceiveCount(), 300u);
    std::vector<std::uint8_t> rest(400);
    EXPECT_EQ(emu::EmulatedPrinterReceiveGet(rest.data(), 400), 300u);
    EXPECT_EQ(std::string(rest.begin(), rest.begin() + 300), bytes.substr(100, 300));
    EXPECT_EQ(emu::EmulatedPrinterReceiveGet(rest.data(), 400), 0u);
}

TEST_F(RunningPrinter, AFeedMovesPiecesOf400AndOnlyMovesThePositionWithoutFeeding) {
    // A typed file of 1000 bytes: the H line, then ESC and 1000 bytes fed as 1001 in pieces.
    send(command(sized("H" + emu::PadName("BLOCK") + "9", 1000)));
    const std::string payload = "\x1b" + filler(1000, 2);
    std::size_t position = 0;
    emu::EmulatedPrinterFeed(reinterpret_cast<const std::uint8_t*>(payload.data()), 1001, position, false);
    EXPECT_EQ(position, 1001u);
    EXPECT_EQ(emu::PendingPayload(), 1001); // nothing ran
    position = 0;
    emu::EmulatedPrinterFeed(reinterpret_cast<const std::uint8_t*>(payload.data()), 1001, position, true);
    EXPECT_EQ(position, 1001u);
    EXPECT_EQ(emu::PendingPayload(), 0);
    EXPECT_EQ(readWhole("BLOCK", 9), filler(1000, 2));
    position = 7;
    emu::EmulatedPrinterFeed(nullptr, 0, position, true);
    EXPECT_EQ(position, 7u);
}

TEST_F(RunningPrinter, ARefusedPieceEndsTheBlockWithError1060AndAbortsTheDownload) {
    send(command(sized("H" + emu::PadName("BLOCK") + "9", 1000)));
    // While a caller's own block is held the receive buffer is not emptied.
    const std::uint8_t hold[] = {'x'};
    emu::ProcessCommandBytes(hold, 1);
    const std::string payload = "\x1b" + filler(1000, 3);
    std::size_t position = 0;
    emu::EmulatedPrinterFeed(reinterpret_cast<const std::uint8_t*>(payload.data()), 1001, position, true);
    EXPECT_EQ(position, 1001u);
    EXPECT_EQ(emu::PrinterErrorNumber, 1060);
    EXPECT_EQ(emu::PendingPayload(), 0);
    fs::FsFindRecord record;
    int err = 0;
    EXPECT_EQ(fs::FsFindFirst("BLOCK", record, 0, err), -1);
    // The printer takes commands again.
    send(command("FAFTER") + command("K"));
    EXPECT_EQ(readWhole("AFTER", 4), "\x1b"
                                     "0FAFTER\n\x1b"
                                     "0K\n");
}

struct SplitCase {
    const char* what;
    std::string bytes;
    std::string stored; // the format file "NAME" afterwards; empty: no such file
    std::int32_t error;
};

class LineSplitting : public RunningPrinter, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LineSplitting, EndsLinesAndNumbersErrors) {
    emu::PrinterErrorNumber = 0;
    send(GetParam().bytes);
    EXPECT_EQ(readWhole("NAME", 4), GetParam().stored);
    EXPECT_EQ(emu::PrinterErrorNumber, GetParam().error);
}

// Definition line, then an L line of exactly 281 bytes with its LF, or one of 282.
const std::string kLong281 = "\x1b"
                             "0FNAME\n\x1b"
                             "0L" +
                             std::string(277, '1') + "\n";
const std::string kLong282 = "\x1b"
                             "0FNAME\n\x1b"
                             "0L" +
                             std::string(278, '1') + "\n";

INSTANTIATE_TEST_SUITE_P(Interpreter, LineSplitting,
                         ::testing::Values(SplitCase{"crlfEndsOnce",
                                                     "\x1b"
                                                     "0FNAME\r\n\x1b"
                                                     "0K\r\n",
                                                     "\x1b"
                                                     "0FNAME\n\x1b"
                                                     "0K\n",
                                                     0},
                                           SplitCase{"lfOnly",
                                                     "\x1b"
                                                     "0FNAME\n\x1b"
                                                     "0K\n",
                                                     "\x1b"
                                                     "0FNAME\n\x1b"
                                                     "0K\n",
                                                     0},
                                           SplitCase{"crAtTheEndWaits",
                                                     "\x1b"
                                                     "0FNAME\r\n\x1b"
                                                     "0K\r",
                                                     "", 0},
                                           SplitCase{"line281",
                                                     kLong281 + "\x1b"
                                                                "0K\n",
                                                     kLong281.substr(0) + "\x1b"
                                                                          "0K\n",
                                                     0},
                                           SplitCase{"line282",
                                                     kLong282 + "\x1b"
                                                                "0K\n",
                                                     "\x1b"
                                                     "0FNAME\n\x1b"
                                                     "0K\n",
                                                     1036},
                                           SplitCase{"addressZeroZero",
                                                     "\x1b"
                                                     "00,0FNAME\r\n\x1b"
                                                     "00,0K\r\n",
                                                     "", 1088},
                                           SplitCase{"notInDefinition",
                                                     "\x1b"
                                                     "0FNAME\r\n\x1b"
                                                     "0S\r\n\x1b"
                                                     "0K\r\n",
                                                     "\x1b"
                                                     "0FNAME\n\x1b"
                                                     "0K\n",
                                                     1035},
                                           SplitCase{"unknownLetter",
                                                     "\x1b"
                                                     "0J\r\n",
                                                     "", 1034},
                                           SplitCase{"noEsc", "FNAME\r\n", "", 1034}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RunningPrinter, AddressesFollowTheNetworkNumber) {
    emu::SystemVariableSetNumber("SYSNETNUM", 7);
    send("\x1b"
         "00,0FNAME\r\n\x1b"
         "00,0K\r\n");
    EXPECT_EQ(readWhole("NAME", 4), "\x1b"
                                    "0FNAME\n\x1b"
                                    "0K\n");
    send("\x1b"
         "07,0FMINE\r\n\x1b"
         "07,0K\r\n");
    EXPECT_EQ(readWhole("MINE", 4), "\x1b"
                                    "0FMINE\n\x1b"
                                    "0K\n");
    // Another printer's font download is passed over, payload and all.
    send("\x1b"
         "12,0A"
         "OTHER     00"
         "000005\r\n\x1b"
         "\x1b"
         "0FX\r\n"
         "\x1b"
         "0FNEXT\r\n\x1b"
         "0K\r\n");
    EXPECT_EQ(readWhole("OTHER", 3), "");
    EXPECT_EQ(readWhole("X", 4), "");
    EXPECT_EQ(readWhole("NEXT", 4), "\x1b"
                                    "0FNEXT\n\x1b"
                                    "0K\n");
}

TEST_F(RunningPrinter, AVInsideADefinitionIsStoredWithItsSizeLine) {
    const std::string data = filler(40, 4);
    send(command("FFMT") + command("VLOGO      001000040" + std::string("000040")) + "\x1b" + data +
         command("W"
                 "LOGO      0010002000") +
         command("K"));
    const std::string stored = readWhole("FMT", 4);
    const std::string expected = "\x1b"
                                 "0FFMT\n"
                                 "\x1b"
                                 "0VLOGO      00100004"
                                 "0"
                                 "000040\n"
                                 "\x1b" +
                                 data +
                                 "\x1b"
                                 "0WLOGO      0010002000\n"
                                 "\x1b"
                                 "0K\n";
    EXPECT_EQ(stored, expected);
}

TEST_F(RunningPrinter, HStoresWhatFollowsTheFirstEscOfItsPayload) {
    send(command(sized("H" + emu::PadName("DATA") + "9", 10)) +
         "ab\x1b"
         "12345678" +
         command("FAFTER") + command("K"));
    EXPECT_EQ(readWhole("DATA", 9), "12345678");
    EXPECT_EQ(readWhole("AFTER", 4), "\x1b"
                                     "0FAFTER\n\x1b"
                                     "0K\n");
}

TEST_F(RunningPrinter, DownloadsReplaceAndFontsEmptyTheCache) {
    const std::string font = filler(300, 5);
    const std::string download = "\x1b"
                                 "0AARIAL     00000300\r\n\x1b" +
                                 font;
    send(download);
    const std::string stored = readWhole("ARIAL", 3);
    ASSERT_EQ(stored.size(), 323u);
    EXPECT_EQ(stored.substr(0, 23), "\x1b"
                                    "0AARIAL     00000300\n\x1b");
    emu::FontCacheResetCountClear();
    send(download);
    EXPECT_EQ(emu::FontCacheResetCount(), 1);
    EXPECT_EQ(readWhole("ARIAL", 3).size(), 323u);
    send(command("GVLOGO      001000010"
                 "000003") +
         "\x1b"
         "abc");
    EXPECT_EQ(readWhole("LOGO", 6), "\x1b"
                                    "0GVLOGO      001000010000003\n\x1b"
                                    "abc");
}

// A font or graphic download line shorter than the head its stored file takes from it.
struct ShortDownloadCase {
    const char* what;
    std::string line; // ESC to LF
    std::string name;
    std::uint8_t type;
    std::string stored; // the whole file once its one-byte payload (the ESC) has come
};

class ShortDownloadLine : public RunningPrinter, public ::testing::WithParamInterface<ShortDownloadCase> {
  protected:
    // The one-byte payload, straight to the interpreter or through the command buffer.
    void expectStored(bool direct) {
        EXPECT_EQ(emu::PendingPayload(), 1);
        const std::uint8_t esc = 0x1B;
        if (direct)
            emu::ExecutePrinterCommands(&esc, 1);
        else
            send("\x1b");
        EXPECT_EQ(readWhole(GetParam().name, GetParam().type), GetParam().stored);
    }
};

TEST_P(ShortDownloadLine, TakesOnlyTheLineAndFillsTheHeadWithBlanks) {
    const std::string& line = GetParam().line;
    // A block of exactly the line's length: a read past it is caught by AddressSanitizer.
    const auto block = std::make_unique<std::uint8_t[]>(line.size());
    std::copy(line.begin(), line.end(), block.get());
    emu::ExecutePrinterCommands(block.get(), line.size());
    expectStored(true);
    // Through the command buffer after a longer line: none of its bytes reach the head.
    send(command("C" + std::string(40, 'Z')));
    send(line);
    expectStored(false);
}

INSTANTIATE_TEST_SUITE_P(Interpreter, ShortDownloadLine,
                         ::testing::Values(ShortDownloadCase{"font",
                                                             "\x1b"
                                                             "0AB\n",
                                                             "B", 3,
                                                             "\x1b"
                                                             "0AB         000000\n\x1b"},
                                           ShortDownloadCase{"graphic",
                                                             "\x1b"
                                                             "0GVX\n",
                                                             "X", 6,
                                                             "\x1b"
                                                             "0GVX         000000\n\x1b"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RunningPrinter, ADownloadLineWithoutANameIsABadLine) {
    for (const std::string line : {"\x1b"
                                   "0A\n",
                                   "\x1b"
                                   "0GV\n"}) {
        SCOPED_TRACE(line.substr(1, line.size() - 2));
        emu::PrinterErrorNumber = 0;
        send(line);
        EXPECT_EQ(emu::PrinterErrorNumber, 1034);
        EXPECT_EQ(emu::PendingPayload(), 0);
        fs::FsFindRecord record;
        int err = 0;
        EXPECT_EQ(fs::FsFindFirst("*", record, 3, err), -1);
        EXPECT_EQ(fs::FsFindFirst("*", record, 6, err), -1);
    }
}

TEST_F(RunningPrinter, RedefiningTheSelectedFormatKeepsItSelected) {
    send(command("FFMT") + command("K") + command("SFMT"));
    EXPECT_TRUE(emu::FormatSelected());
    EXPECT_EQ(emu::TrimName(emu::CurrentFormatName()), "FMT");
    send(command("FFMT") + command("L0010001000100010000000000") + command("K"));
    EXPECT_TRUE(emu::FormatSelected());
    EXPECT_EQ(emu::TrimName(emu::CurrentFormatName()), "FMT");
    send(command("S "));
    EXPECT_FALSE(emu::FormatSelected());
    send(command("UEX"));
    EXPECT_EQ(emu::PrinterErrorNumber, 1041);
}

TEST_F(RunningPrinter, InitDeletesFormatsGraphicsAndFontsAndInewReadsTheMachineFiles) {
    send(command("FFMT") + command("K") + command("SFMT"));
    send(command("GVLOGO      001000010000001") + "\x1b"
                                                  "a");
    ASSERT_EQ(writeWhole("TEXT", 9, "kept"), 0);
    send(command("CINIT"));
    EXPECT_EQ(readWhole("FMT", 4), "");
    EXPECT_EQ(readWhole("LOGO", 6), "");
    EXPECT_EQ(readWhole("TEXT", 9), "kept");
    EXPECT_FALSE(emu::FormatSelected());
    emu::SystemVariableSetNumber("SYSNETNUM", 12);
    send(command("CINEW"));
    EXPECT_EQ(emu::SystemVariableGet("SYSNETNUM"), 12);
    EXPECT_EQ(fs::FsCurrentDevice(), 0);
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(RunningPrinter, InitAndInewEmptyTheVariables) {
    for (const char* init : {"CINIT", "CINEW"}) {
        SCOPED_TRACE(init);
        emu::VariableRecord("NAME      0Anna\n");
        ASSERT_NE(emu::VariableFind("NAME", 0), nullptr);
        send(command(init));
        EXPECT_EQ(emu::VariableFind("NAME", 0), nullptr);
    }
}

TEST_F(RunningPrinter, GQReadsItsCountAndZAndDAnswerTheirSubLetters) {
    send(command("GQ000123"));
    EXPECT_EQ(emu::RequestedCount(), 123);
    send(command("Z0"));
    EXPECT_EQ(emu::PrinterErrorNumber, 1030);
    send(command("DS"));
    EXPECT_EQ(emu::PrinterErrorNumber, 1031);
    emu::PrinterErrorNumber = 0;
    send(command("ZS") + command("DA") + command("ZH"));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(RunningPrinter, LoneLfLinesDoNotSwallowTheCommandsAfterThem) {
    send("\x1b"
         "0FNAME\n\n\n\x1b"
         "0L0010001000100010000000000\n\n\x1b"
         "0K\n");
    EXPECT_EQ(readWhole("NAME", 4), "\x1b"
                                    "0FNAME\n\x1b"
                                    "0L0010001000100010000000000\n\x1b"
                                    "0K\n");
}

TEST_F(RunningPrinter, AbortClosesAndDeletesAHalfReceivedDefinition) {
    send(command("FHALF") + command("L0010001000100010000000000"));
    emu::AbortDownload();
    EXPECT_EQ(emu::PrinterErrorNumber, 1061);
    EXPECT_EQ(readWhole("HALF", 4), "");
    emu::ResetCommandBuffer();
    EXPECT_EQ(emu::CommandBufferFill(), 0u);
}

} // namespace
