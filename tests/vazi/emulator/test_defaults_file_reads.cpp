// The emulated printer reads its defaults file once at each start: every reset of the system
// variables within a run takes the users the file gave at that start, and a change of the file
// shows from the next start, or at once when the file is named anew.
#include "vazi/emulator/preview/PreviewLifecycle.h"
#include "vazi/emulator/vars/SystemVariableAccess.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace emu = vazi::emu;

TEST(EmulatedPrinterDefaults, TheFileIsReadAtEachStartAndAChangeShowsFromTheNextOne) {
    testsupport::TempDir folder;
    const std::string path = (folder.path() / "Brevik_defaults.ini").string();
    const auto users = [&path](const char* user1) {
        testsupport::writeFile(path,
                               std::string("[EmulatedPrinter]\r\nSYSPASS0=0\r\nSYSPASS1=") + user1 + "\r\n");
    };
    users("1,FIRST,1111");
    emu::SetEmulatedPrinterDefaultsFile(path);
    emu::PrinterEmuStart();
    EXPECT_EQ(emu::SystemVariableText("SYSPASS1"), "1,FIRST,1111");
    users("1,SECOND,2222");
    emu::SystemVariablesReset(1);
    EXPECT_EQ(emu::SystemVariableText("SYSPASS1"), "1,FIRST,1111") << "a reset within the run";
    emu::PrinterEmuStop();
    emu::PrinterEmuStart();
    EXPECT_EQ(emu::SystemVariableText("SYSPASS1"), "1,SECOND,2222") << "the next start";
    emu::SetEmulatedPrinterDefaultsFile((folder.path() / "missing.ini").string());
    emu::SystemVariablesReset(1);
    EXPECT_EQ(emu::SystemVariableText("SYSPASS1"), "") << "a file named anew";
    emu::PrinterEmuStop();
    emu::SetEmulatedPrinterDefaultsFile("");
}

} // namespace
