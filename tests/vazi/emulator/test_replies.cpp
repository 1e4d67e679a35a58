// Replies of the emulated printer: the bytes each request and delete gives, the deletes'
// effects and the print image, seen through a recording sink.
#include "EmulatorRunning.h"
#include "SoftFont.h"

#include "vazi/emulator/fonts/FontCache.h"
#include "vazi/emulator/interp/FieldReaders.h"
#include "vazi/emulator/interp/Replies.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewBitmap.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

class Replies : public RunningPrinter {
  protected:
    void SetUp() override {
        RunningPrinter::SetUp();
        emu::SetReplySink([this](const std::uint8_t* bytes, std::size_t count) {
            replies.append(reinterpret_cast<const char*>(bytes), count);
        });
    }
    void TearDown() override {
        emu::SetReplySink({});
        RunningPrinter::TearDown();
    }
    // What one command line answers, from a clean error number.
    std::string ask(const std::string& body) {
        replies.clear();
        emu::PrinterErrorNumber = 0;
        send(command(body));
        return replies;
    }
    std::string replies;
};

TEST_F(Replies, RequestsOnAFreshPrinter) {
    struct Case {
        const char* line;
        std::string reply;
    };
    const Case cases[] = {
        {"Z", "\x1bZ Type 107 ,207-297 ID\nOK\n"},
        {"ZS", "\x1bS6108,\nOK\n"},
        {"ZQ", "0,0\nOK\n"},
        {"ZT", "0\nOK\n"},
        {"ZM", "\x1bM637312,637312\nOK\n"},
        {"ZN", "\x1bZ\nOK\n"},
        {"ZZ", "\x1bZ\nOK\n"},
        {"ZY", std::string()},
    };
    for (const Case& c : cases) {
        const std::string got = ask(c.line);
        if (c.reply.empty())
            EXPECT_EQ(got.substr(got.size() - 3), "OK\n") << c.line;
        else
            EXPECT_EQ(got, c.reply) << c.line;
        EXPECT_EQ(emu::PrinterErrorNumber, 0) << c.line;
    }
}

TEST_F(Replies, SelectedFormatNameAndCounts) {
    send(command("FFMT") + command("K") + command("SFMT") + command("GQ000012"));
    EXPECT_EQ(ask("ZN"), "\x1bZ" + emu::CurrentFormatName() + "\nOK\n");
    EXPECT_EQ(emu::TrimName(emu::CurrentFormatName()), "FMT");
    EXPECT_EQ(ask("ZQ"), "12,0\nOK\n");
}

TEST_F(Replies, FullStatusCarriesItsControlBytes) {
    const std::string got = ask("Z9");
    const std::string expected = std::string("\x1bZ00") +
                                 "\x01"
                                 "107 \x02\x01"
                                 "207-297 ID\x02" +
                                 "\x01" + std::to_string(emu::SystemVariableGet("SYSRLEFT")) + "\x02" +
                                 "\x01" + std::to_string(emu::SystemVariableGet("SYSREEL")) + "\x02" +
                                 "\x01" + std::to_string(emu::SystemVariableGet("SYSWARN")) + "\x02" +
                                 "\x01" + std::to_string(emu::SystemVariableGet("SYSPPM")) + "\x02" +
                                 "\x01"
                                 "637312\x02\x01"
                                 "637312\x02" +
                                 "\x01"
                                 "0\x02" +
                                 "\x01"
                                 "S6108,\x02" +
                                 "\x01\x02" + "\x01\x02" + "\x01\x02" + "\x05" + "\x01" +
                                 std::to_string(emu::SystemVariableGet("SYSCASS")) + "\x02" + "OK\n";
    EXPECT_EQ(got, expected);
}

TEST_F(Replies, SystemVariablesByNameAndDump) {
    EXPECT_EQ(ask("ZXSYSLANG"), "\x1bXSYSLANG 1\nOK\n");
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(ask("ZXNOSUCH"), "\x1bXNOSUCH ???\nOK\n");
    EXPECT_EQ(emu::PrinterErrorNumber, 1026);
    EXPECT_EQ(ask("ZPNOSUCH"), "\x1bXNOSUCH ???\nOK\n");
    EXPECT_EQ(emu::PrinterErrorNumber, 1028);

    const std::string dump = ask("ZX");
    ASSERT_EQ(dump.substr(0, 3), "\x1b"
                                 "0X");
    EXPECT_EQ(dump.find("\n\n"), std::string::npos) << "a list value gets a second LF";
    EXPECT_NE(dump.find("\x1b"
                        "0XSYSLANG 1\n"),
              std::string::npos);
    EXPECT_EQ(dump.substr(dump.size() - 3), "OK\n");
}

TEST_F(Replies, FilesByNameAndByType) {
    ASSERT_EQ(writeWhole("NOTE", 9, "stored bytes"), 0);
    ASSERT_EQ(writeWhole("OTHER", 9, "x"), 0);
    EXPECT_EQ(ask("ZHNOTE           9"), "stored bytesOK\n");
    EXPECT_EQ(ask("ZHMISSING        9"), "OK\n");
    EXPECT_EQ(emu::PrinterErrorNumber, 1032);
    const std::string listed = ask("ZH9");
    EXPECT_NE(listed.find("NOTE\n"), std::string::npos);
    EXPECT_NE(listed.find("OTHER\n"), std::string::npos);
    EXPECT_NE(ask("ZH").find("NOTE9\n"), std::string::npos);
    EXPECT_EQ(ask("ZMNOTE"), "12OK\n");
    EXPECT_EQ(ask("ZMNONE"), "OpenError:NONE ???\nOK\n");
}

// A downloaded file comes back as the download stored it, with the header the download wrote.
TEST_F(Replies, AFileRequestGivesTheStoredBytesWithTheDownloadsHeader) {
    send(softfont::download("SOFT", 12, softfont::boxes(5, 7, 6, "AB")));
    const std::string stored = readWhole("SOFT", 3);
    ASSERT_GT(stored.size(), 23u);
    EXPECT_EQ(stored.substr(0, 15), "\x1b"
                                    "0ASOFT      12");
    EXPECT_EQ(ask("ZHSOFT           3"), stored + "OK\n");
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(Replies, MissingVariablesAnswer1082) {
    EXPECT_EQ(ask("ZEPRICE"), "OK\n");
    EXPECT_EQ(emu::PrinterErrorNumber, 1082);
    EXPECT_EQ(ask("DEPRICE"), "OK\n");
    EXPECT_EQ(emu::PrinterErrorNumber, 1082);
}

TEST_F(Replies, DeletingAnyFontOrGraphicClearsTheSelection) {
    for (const char* line : {"DAUNUSED", "DVUNUSED"}) {
        send(command("FFMT") + command("K") + command("SFMT") + command("GQ000005"));
        ASSERT_TRUE(emu::FormatSelected());
        emu::FontCacheResetCountClear();
        EXPECT_EQ(ask(line), "OK\n");
        EXPECT_FALSE(emu::FormatSelected()) << line;
        EXPECT_EQ(emu::RequestedCount(), 0) << line;
        EXPECT_EQ(emu::FontCacheResetCount(), 1) << line;
        EXPECT_EQ(emu::PrinterErrorNumber, 1033) << line;
    }
}

TEST_F(Replies, DeletingAnotherFormatKeepsTheSelection) {
    send(command("FFMT") + command("K") + command("FOLD") + command("K") + command("SFMT"));
    ask("DFOLD");
    EXPECT_TRUE(emu::FormatSelected());
    EXPECT_EQ(readWhole("OLD", 4), "");
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
}

TEST_F(Replies, DeleteWithoutNameRemovesEveryFileOfTheType) {
    for (const char* name : {"G1", "G2", "G3"})
        ASSERT_EQ(writeWhole(name, 6, "g"), 0);
    ASSERT_EQ(writeWhole("KEEP", 4, "f"), 0);
    ask("DV");
    for (const char* name : {"G1", "G2", "G3"})
        EXPECT_EQ(readWhole(name, 6), "") << name;
    EXPECT_EQ(readWhole("KEEP", 4), "f");
}

TEST_F(Replies, DeletingTheListsRestoresDefaultsAndTheirFiles) {
    send(command("XSYSWARN 7"));
    emu::SystemVariableSetNumber("SYSLANG", 3);
    ASSERT_NE(readWhole("SYS", 5), "");
    if (readWhole("MECH", 5).empty()) {
        ASSERT_EQ(writeWhole("MECH", 5, "m"), 0);
    }
    EXPECT_EQ(ask("DX"), "OK\n");
    EXPECT_EQ(emu::SystemVariableGet("SYSLANG"), 1);
    EXPECT_NE(emu::SystemVariableGet("SYSWARN"), 7);
    EXPECT_EQ(readWhole("SYS", 5), "");
    EXPECT_EQ(readWhole("MECH", 5), "");
    EXPECT_EQ(ask("DXNOSUCH"), "OK\n");
    EXPECT_EQ(emu::PrinterErrorNumber, 1026);
}

TEST_F(Replies, GlobalDeleteRemovesGvars) {
    ASSERT_EQ(writeWhole("GVARS", 5, "line\n"), 0);
    ask("DE");
    EXPECT_EQ(readWhole("GVARS", 5), "");
}

TEST_F(Replies, PrintImageOfAnEmptyCanvas) {
    EXPECT_EQ(ask("Z8"), "Memory empty!!w:1280,0;h:2000,0\nOK\n");
}

TEST_F(Replies, PrintImageMatchesThePreviewBitmap) {
    // Columns 3 to 19 hold dots: 17 word columns, rounded up to 18.
    emu::TheCanvas.SetDot(3 * 16, 10);
    emu::TheCanvas.SetDot(19 * 16 + 15, 40);
    emu::TheCanvas.SetDot(100, 25);
    const std::string image = ask("Z8");
    ASSERT_GE(image.size(), 62u + 3);
    EXPECT_EQ(image.substr(image.size() - 3), "OK\n");
    const std::string bmp = image.substr(0, image.size() - 3);
    auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bmp[at])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bmp[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bmp[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(le32(18), 288u);
    EXPECT_EQ(le32(22), 31u);
    EXPECT_EQ(bmp.size(), 62u + 36u * 31u);
    EXPECT_EQ(le32(2), bmp.size());

    const auto dir = std::filesystem::temp_directory_path() / ("replies-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "image.bmp").string();
    std::int16_t fc, lc, fr, lr;
    ASSERT_EQ(emu::WritePreviewBitmap(path.c_str(), emu::kCanvasWidth, emu::kCanvasHeight, fc, lc, fr, lr),
              1);
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    ASSERT_EQ(file.size(), bmp.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (i == 61) continue;
        ASSERT_EQ(file[i], bmp[i]) << i;
    }
    EXPECT_EQ(static_cast<std::uint8_t>(bmp[61]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(file[61]), 0x00);
}

TEST(ReplyHelpers, CutAtBlankAndDeadline) {
    EXPECT_EQ(emu::CutAtBlank("NAME rest"), "NAME");
    EXPECT_EQ(emu::CutAtBlank("NAME"), "NAME");
    EXPECT_EQ(emu::CutAtBlank(" lead"), "");
    emu::PrinterClock.second = 86398;
    EXPECT_EQ(emu::ReplyDeadline(1), 1);
    EXPECT_EQ(emu::ReplyDeadline(0), 1) << "a deadline past midnight has not passed";
    emu::PrinterClock.second = 100;
    emu::ReplyDeadline(1);
    emu::PrinterClock.second = 106;
    emu::PrinterErrorNumber = 0;
    EXPECT_EQ(emu::ReplyDeadline(0), 0);
    EXPECT_EQ(emu::PrinterErrorNumber, 3141);
    emu::RepliesReset();
    emu::ClockReset();
}

} // namespace
