// A start on a settings store that exists and cannot be read: the program says so once, starts
// on the factory settings and writes nothing over the user's store.
#include "StartupTestSupport.h"

#include "app/shell/frmMain.h"
#include "platform/SettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using startuptest::Machine;

namespace {

TEST(StartUpOnAnUnreadableStore, ReportsOnceStartsAndLeavesTheStoreByteForByte) {
    // The super-user reads a file of mode 000, so that way is only tried as another user; an
    // injected read failure stands for it everywhere.
    struct Way {
        const char* name;
        bool needsUnprivilegedUser;
        void (*spoil)(const std::string& file);
        void (*mend)(const std::string& file);
    };
    const Way ways[] = {
        {"injected read failure", false,
         [](const std::string& f) { platform::SettingsStore::failReadsForTest(f, true); },
         [](const std::string& f) { platform::SettingsStore::failReadsForTest(f, false); }},
        {"mode 000", true, [](const std::string& f) { ::chmod(f.c_str(), 0); },
         [](const std::string& f) { ::chmod(f.c_str(), 0600); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.needsUnprivilegedUser && ::geteuid() == 0) continue;
        Machine machine;
        auto first = machine.Start();
        ASSERT_NE(first, nullptr);
        first->GlobalSettings.iSave_EveryXDays = 7;
        first->GlobalSettings.ThePrinterNetwork.Add("").stPrinterName = "Dock";
        first->GlobalSettings.SaveInitValues();
        first->setGeometry(200, 150, 640, 480);
        Machine::Close(first);
        const std::string file = machine.Store().filePath();
        const std::string before = testsupport::readFile(file);
        machine.ui().remarks.clear();

        way.spoil(file);
        auto second = machine.Start();
        ASSERT_NE(second, nullptr) << "the program starts";
        ASSERT_EQ(machine.ui().remarks.size(), 1u);
        EXPECT_EQ(machine.ui().remarks[0].line2.rfind("The settings could not be read:" + file, 0), 0u)
            << machine.ui().remarks[0].line2;
        EXPECT_EQ(second->GlobalSettings.iSave_EveryXDays, -1);
        EXPECT_EQ(second->GlobalSettings.ThePrinterNetwork.Count(), 1);
        second->setGeometry(10, 20, 300, 200);
        Machine::Close(second);
        way.mend(file);

        EXPECT_EQ(testsupport::readFile(file), before);
        EXPECT_EQ(machine.Store().read("CSettings", "iSave_EveryXDays"), "7");
        EXPECT_EQ(machine.Store().read("CPrnNetwork02", "stPrinterName"), "Dock");
    }
}

} // namespace
