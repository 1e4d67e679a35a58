// The preview road through the core: start and stop put every piece of emulator state back,
// failures answer their numbers, outputs and files are as a caller expects.
#include "EmulatorTestSupport.h"

#include "support/TempDir.h"
#include "vazi/commands/FileHelper.h"
#include "vazi/emulator/interp/MachineStubs.h"
#include "vazi/emulator/interp/ObjectList.h"
#include "vazi/emulator/interp/PrinterError.h"
#include "vazi/emulator/preview/Canvas.h"
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/EmulatorClock.h"
#include "vazi/emulator/vars/DisplayOperations.h"
#include "vazi/emulator/vars/MessageTables.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"
#include "vazi/emulator/vars/Variables.h"

#include <array>

namespace {

using namespace emutest;
namespace emu = vazi::emu;

struct Outputs {
    std::array<std::int16_t, 6> values{-1, -1, -1, -1, -1, -1};
    emu::PreviewOutputs pointers() {
        return {&values[0], &values[1], &values[2], &values[3], &values[4], &values[5]};
    }
};

class PreviewRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        format = (dir / "TVL.TMP").string();
        bitmap = format + ".Bmp";
        testsupport::writeFile(format, "\x1b"
                                       "0FEMPTY\r\n\x1b"
                                       "0K\r\n");
    }
    void TearDown() override { emu::PrinterEmuStop(); }
    testsupport::TempDir dir;
    std::string format;
    std::string bitmap;
};

// Leaves a trace of a preview in every piece of state the start and stop must reset.
void dirtyEverything() {
    emu::TheCanvas.SetDot(10, 10);
    emu::TheCanvas.SetDot(1279, 1999);
    emu::DrawnAreaBounds = {5, 6, 7, 8};
    emu::LastDrawnRect = {1, 2, 3, 4};
    emu::PrinterErrorNumber = 1034;
    emu::PrinterClock = {1, 2};
    emu::SetPrinterClock({3, 4});
    emu::NextSwitchTime = {5, 6};
    emu::VariablesClock = {9, 9};
    for (int scope : {1, 2}) {
        emu::VarRecord* r = emu::VarTable(0, scope);
        ASSERT_TRUE(r);
        r->name = "LEFT";
        r->kind = '9';
        emu::VariableDefine("0600\n", *r, true);
    }
    bool found = false;
    emu::VarNameTable(0, 2, "COUNT", found)->count = 7;
    emu::CurrentArea = {1, 2};
    emu::TimerVectorSet(23, &emu::ClockSecondTick);
    emu::SystemVariableSet("SYSDSAVE", "0325,1028,0", 0);
    emu::SystemVariableSetNumber("SYSNOOVERFLOWMSG", 0);
    emu::SystemVariableSetInt("SYSLANG", 3);
    emu::OnlineStateSet(1);
    ASSERT_EQ(writeWhole("LEFTOVER", 4, "stale"), 0);
    int err = 0;
    fs::FsOpen("LEFTOVER", 0, 4, err);
    fs::FsOpen("WRITING", 1, 4, err);
}

void expectStartState() {
    std::int16_t fc, lc, fr, lr;
    emu::CanvasFindBounds(1, 1280, 2000, 0, 0, fc, lc, fr, lr);
    EXPECT_EQ(fr, 2000) << "the Canvas holds a dot";
    EXPECT_EQ(emu::DrawnAreaBounds.maxRow, 0);
    EXPECT_EQ(emu::DrawnAreaBounds.minRow, 65000);
    EXPECT_EQ(emu::DrawnAreaBounds.maxColumn, 0);
    EXPECT_EQ(emu::DrawnAreaBounds.minColumn, 65000);
    EXPECT_EQ(emu::LastDrawnRect, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(emu::PrinterErrorNumber, 0);
    EXPECT_EQ(emu::PrinterClock, (emu::ClockValue{2451562, 66735}));
    EXPECT_EQ(emu::ClockCopy, (emu::ClockValue{0, 0}));
    EXPECT_EQ(emu::NextSwitchTime, (emu::ClockValue{0, 0}));
    EXPECT_EQ(emu::VariablesClock, (emu::ClockValue{0, 0}));
    EXPECT_EQ(emu::VariableFind("LEFT", 0), nullptr);
    bool found = true;
    EXPECT_EQ(emu::VarNameTable(0, 2, "COUNT", found)->count, 0);
    EXPECT_FALSE(found);
    emu::VarNameTable(3, 0, {}, found);
    for (std::size_t i = 0; i < emu::kShiftTables; ++i)
        EXPECT_TRUE(emu::ShiftTableSlot(0)) << i;
    emu::ShiftTableSlot(3);
    EXPECT_EQ(emu::CurrentArea.index, 0);
    EXPECT_EQ(emu::TimerVectorGet(23), nullptr);
    EXPECT_EQ(emu::SystemVariableText("SYSDSAVE"), "");
    EXPECT_EQ(emu::CurrentLanguageLetter(), 'E');
    EXPECT_FALSE(emu::OnlineState());
    EXPECT_FALSE(emu::CounterSavePending());
    for (int h = 0; h < fs::kMaxHandles; ++h)
        EXPECT_FALSE(fs::FsHandleInUse(h)) << h;
}

TEST_F(PreviewRoad, StartAndStopPutEveryPieceOfStateBack) {
    emu::PrinterEmuStart();
    dirtyEverything();
    emu::PrinterEmuStart();
    expectStartState();
    EXPECT_EQ(emu::SystemVariableGet("SYSNOOVERFLOWMSG"), 1);
    EXPECT_EQ(fs::FsCurrentDevice(), 0);
    EXPECT_EQ(readWhole("LEFTOVER"), "");
    fs::FsSpaceResult space;
    fs::FsSpace(0, space);
    EXPECT_EQ(space.freeBytes, 637312);

    dirtyEverything();
    emu::PrinterEmuStop();
    expectStartState();
    EXPECT_FALSE(fs::RamDiskAllocated());
    EXPECT_FALSE(emu::PrinterEmuRunning());
    // A write after the stop takes a new block instead of going through a missing one.
    EXPECT_EQ(fs::RamDiskWrite(std::array<std::uint8_t, 256>{}.data(), 0), 256);
    EXPECT_TRUE(fs::RamDiskAllocated());
}

TEST_F(PreviewRoad, AFormatThatDrawsNothingAnswers1062AndLeavesNoFile) {
    testsupport::writeFile(bitmap, "an older picture");
    Outputs out;
    EXPECT_EQ(emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 1, out.pointers()), 1062);
    EXPECT_EQ(out.values, (std::array<std::int16_t, 6>{1280, 2000, 1280, 0, 2000, 0}));
    EXPECT_FALSE(vazi::PathPresent(bitmap));
    EXPECT_FALSE(emu::PrinterEmuRunning());
}

TEST_F(PreviewRoad, MissingFilesEmptyPathsAndNullOutputsAnswer1062) {
    const std::string missing = (dir / "missing.FRM").string();
    Outputs out;
    EXPECT_EQ(emu::GetPreviewFromFormat(missing.c_str(), bitmap.c_str(), 1, out.pointers()), 1062);
    EXPECT_EQ(emu::GetPreviewFromFormat("", "", 1, out.pointers()), 1062);
    EXPECT_EQ(emu::GetPreviewFromFormat(nullptr, nullptr, 1, emu::PreviewOutputs{}), 1062);
    EXPECT_FALSE(vazi::PathPresent(bitmap));
}

TEST_F(PreviewRoad, FlagZeroStartsAnEmulatorWhenNoneRunsAndLeavesItRunning) {
    ASSERT_FALSE(emu::PrinterEmuRunning());
    Outputs out;
    EXPECT_EQ(emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 0, out.pointers()), 1062);
    EXPECT_TRUE(emu::PrinterEmuRunning());
    EXPECT_EQ(fs::FsCurrentDevice(), 0);
    // A running emulator is used as it is: what an earlier call stored stays.
    ASSERT_EQ(writeWhole("KEPT", 6, "kept"), 0);
    EXPECT_EQ(emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 0, out.pointers()), 1062);
    EXPECT_EQ(readWhole("KEPT"), "kept");
    // Flag 1 starts afresh and stops.
    EXPECT_EQ(emu::GetPreviewFromFormat(format.c_str(), bitmap.c_str(), 1, out.pointers()), 1062);
    EXPECT_FALSE(emu::PrinterEmuRunning());
    emu::PrinterEmuStart();
    EXPECT_EQ(readWhole("KEPT"), "");
}

TEST(PrinterError, KeepsTheLowBitsOfTheLastNumber) {
    emu::SetPrinterError(1034, 10, 0);
    EXPECT_EQ(emu::SetPrinterError(1036, 11, 1), 1036);
    EXPECT_EQ(emu::PrinterErrorNumber, 1036);
    EXPECT_EQ(emu::SetPrinterError(65536 + 1062), 65536 + 1062);
    EXPECT_EQ(emu::PrinterErrorNumber, 1062);
    emu::PrinterErrorNumber = 0;
}

TEST(MachineStubs, GiveTheValuesTheirCallersBuildOn) {
    std::int32_t status = 0;
    emu::PrinterStatus(status);
    EXPECT_EQ(status, 6108);
    EXPECT_EQ(emu::FirmwareVersionNumber(), 660);
    std::int32_t letter = 0;
    EXPECT_EQ(emu::DisplayLanguageLetter(0, letter), 69);
    std::int32_t counter = 1234;
    EXPECT_EQ(emu::ReadCounterGroup(3, 2, counter), 1);
    EXPECT_EQ(counter, 1234);
    EXPECT_EQ(emu::MachineSettingCode(14), 1);
    std::int32_t outs[6] = {};
    EXPECT_EQ(emu::KeypadEntry(0, "x", outs), 1);
    EXPECT_EQ(emu::KeypadConfirm(), 0);
    EXPECT_EQ(emu::CountInText("FORMAT", 'F'), 1);
    EXPECT_FALSE(emu::NextDisplayMessage(true));
    EXPECT_EQ(emu::HexDigitCharacter(11), 'B');
    std::string text = "keep";
    emu::FillText(text, 3, '*');
    EXPECT_EQ(text, "keep");
    // Without a daylight-saving rule the next switch never comes.
    emu::DaylightSwitchRefresh({});
    EXPECT_EQ(emu::NextSwitchTime.day, emu::kClockNever);
    emu::ClockReset();
}

} // namespace
