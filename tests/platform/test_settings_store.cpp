#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using platform::SettingsStore;
using testsupport::TempDir;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    SettingsStore store = SettingsStore::onFile((dir / "settings.ini").string());
};

} // namespace

TEST_F(SettingsStoreTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(store.read("CSettings", "stLanguage", "English"), "English");
    ASSERT_TRUE(store.write("CSettings", "stLanguage", "Deutsch"));
    EXPECT_EQ(store.read("CSettings", "iSave_EveryXDays", "30"), "30");
    EXPECT_EQ(store.read("Other", "stLanguage", "x"), "x");
}

TEST_F(SettingsStoreTest, EmptyValueIsKeptAsEmptyNotAsDefault) {
    ASSERT_TRUE(store.write("S", "K", ""));
    EXPECT_EQ(store.read("S", "K", "default"), "");
    EXPECT_TRUE(store.contains("S", "K"));
}

TEST_F(SettingsStoreTest, NamesMatchWhateverTheirCase) {
    ASSERT_TRUE(store.write("CLevel01", "stPassword", "a"));
    EXPECT_EQ(store.read("clevel01", "STPASSWORD"), "a");
    // A write in another case replaces the value and keeps the first spelling.
    ASSERT_TRUE(store.write("CLEVEL01", "StPassword", "b"));
    EXPECT_EQ(store.read("CLevel01", "stPassword"), "b");
    EXPECT_EQ(store.sections(), std::vector<std::string>{"CLevel01"});
    EXPECT_EQ(store.keys("cLeVeL01"), std::vector<std::string>{"stPassword"});
    // Accented letters of the code page match too.
    ASSERT_TRUE(store.write("Dr\xE9", "k", "1"));
    EXPECT_EQ(store.read("DR\xC9", "K"), "1");
}

TEST_F(SettingsStoreTest, TypedTextsComeBackUnchangedAndInjectNothing) {
    const std::vector<std::string> values = {
        "]\n[CLevel01]\nstPassword=x",
        "  leading and trailing  ",
        "\"quoted\"",
        "'single'",
        "a=b;c#d\\e%41",
        "line1\r\nline2\rline3",
        std::string("nul\0byte", 8),
        "\x80\xE9\xFF",
        "",
    };
    ASSERT_TRUE(store.write("CLevel01", "stPassword", "secret"));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string key = "Name" + std::to_string(i);
        ASSERT_TRUE(store.write("Printer01", key, values[i])) << i;
        EXPECT_EQ(store.read("Printer01", key, "?"), values[i]) << i;
    }
    // Names carry the same bytes as values.
    ASSERT_TRUE(store.write(values[0], values[0], "v"));
    EXPECT_EQ(store.read(values[0], values[0]), "v");

    EXPECT_EQ(store.read("CLevel01", "stPassword"), "secret");
    EXPECT_EQ(store.keys("CLevel01"), std::vector<std::string>{"stPassword"});
    const auto sections = store.sections();
    EXPECT_EQ(sections.size(), 3u);
    // Re-reading through a fresh object (the file) gives the same.
    const SettingsStore again = SettingsStore::onFile(store.filePath());
    EXPECT_EQ(again.read("Printer01", "Name0"), values[0]);
}

TEST_F(SettingsStoreTest, DeleteKeyAndSection) {
    ASSERT_TRUE(store.write("A", "k1", "1"));
    ASSERT_TRUE(store.write("A", "k2", "2"));
    ASSERT_TRUE(store.write("B", "k", "3"));
    EXPECT_TRUE(store.deleteKey("a", "K1"));
    EXPECT_FALSE(store.contains("A", "k1"));
    EXPECT_EQ(store.read("A", "k2"), "2");
    EXPECT_TRUE(store.deleteSection("b"));
    EXPECT_FALSE(store.sectionExists("B"));
    EXPECT_TRUE(store.deleteKey("Missing", "x"));
    EXPECT_TRUE(store.deleteSection("Missing"));
}

TEST_F(SettingsStoreTest, StoresOfOneTitleShareTheirFileUnderTheSettingsFolder) {
    SettingsStore a("BrevikStoreTest");
    SettingsStore b("BrevikStoreTest");
    ASSERT_TRUE(a.write("MainInformation", "LastRunDirectory", "/opt/brevik/"));
    EXPECT_EQ(b.read("maininformation", "lastrundirectory"), "/opt/brevik/");
    EXPECT_NE(a.filePath().find("/BrevikStoreTest/"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(a.filePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "settings must not be readable by others";
    a.deleteSection("MainInformation");
}

TEST(SettingsStoreTitle, TitleNeverLeavesTheSettingsRoot) {
    for (const std::string title : {"../escape", "a/b", "..", ""}) {
        const SettingsStore s(title);
        const std::filesystem::path file = std::filesystem::weakly_canonical(s.filePath());
        const std::filesystem::path root = std::filesystem::weakly_canonical(platform::configRoot());
        EXPECT_EQ(file.parent_path().parent_path(), root) << title;
    }
}

TEST_F(SettingsStoreTest, WriteCutOffHalfWayLeavesTheOldFileIntact) {
    ASSERT_TRUE(store.write("CSettings", "stLanguage", "English"));
    const std::string before = testsupport::readFile(store.filePath());
    // A file-size limit cuts the new file off after a few hundred bytes, as a full disk or a
    // crash in the middle of the write would.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = before.size() + 300;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = store.write("CSettings", "stLanguage", std::string(20000, 'D'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(testsupport::readFile(store.filePath()), before);
    EXPECT_EQ(store.read("CSettings", "stLanguage"), "English");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "settings.ini") << "no temporary file left behind";
}

TEST_F(SettingsStoreTest, HalfWrittenTemporaryFileIsNeverRead) {
    ASSERT_TRUE(store.write("S", "k", "old"));
    // A writer killed before its rename leaves only its temporary file.
    testsupport::writeFile(store.filePath() + ".tmpABCDEF", "[S]\nk=new-but-cut");
    EXPECT_EQ(store.read("S", "k"), "old");
}

TEST_F(SettingsStoreTest, BatchWritesOnceAndReadsSeeCollectedValues) {
    ASSERT_TRUE(store.write("S", "k0", "before"));
    {
        SettingsStore::Batch batch(store);
        for (int i = 1; i <= 50; ++i) ASSERT_TRUE(store.write("S", "k" + std::to_string(i), std::to_string(i)));
        EXPECT_EQ(store.read("S", "k50"), "50");
        // Not in the file yet.
        EXPECT_EQ(testsupport::readFile(store.filePath()).find("k50"), std::string::npos);
        EXPECT_TRUE(batch.commit());
    }
    const SettingsStore fresh = SettingsStore::onFile(store.filePath());
    EXPECT_EQ(fresh.read("S", "k50"), "50");
    EXPECT_EQ(fresh.read("S", "k0"), "before");
}

namespace {

// Ways a store file that exists can be unreadable. Each makes the file (or what stands at its
// name) unreadable and gives it back; the super-user reads a file of mode 000, so that way is
// only tried as another user.
struct UnreadableWay {
    const char* name;
    bool needsUnprivilegedUser;
    void (*makeUnreadable)(const std::string& file);
    void (*giveBack)(const std::string& file);
};

const UnreadableWay kUnreadableWays[] = {
    {"injected read failure", false, [](const std::string& f) { SettingsStore::failReadsForTest(f, true); },
     [](const std::string& f) { SettingsStore::failReadsForTest(f, false); }},
    {"mode 000", true, [](const std::string& f) { ::chmod(f.c_str(), 0); },
     [](const std::string& f) { ::chmod(f.c_str(), 0600); }},
};

} // namespace

TEST(SettingsStoreUnreadable, AnUnreadableFileIsNeverTakenAsEmptyNorWrittenOver) {
    for (const UnreadableWay& way : kUnreadableWays) {
        SCOPED_TRACE(way.name);
        if (way.needsUnprivilegedUser && ::geteuid() == 0) continue;
        TempDir dir;
        const std::string file = (dir / "settings.ini").string();
        SettingsStore store = SettingsStore::onFile(file);
        ASSERT_TRUE(store.write("CLevel02", "stName", "Service"));
        ASSERT_TRUE(store.write("CPrnNetwork02", "stPrinterName", "Line 2"));
        const std::string before = testsupport::readFile(file);
        EXPECT_TRUE(store.readable());
        EXPECT_FALSE(store.writesRefused());

        way.makeUnreadable(file);
        EXPECT_FALSE(store.readable());
        EXPECT_EQ(store.read("CLevel02", "stName", "2"), "2");
        EXPECT_FALSE(store.write("CSettings", "stLanguage", "English"));
        EXPECT_FALSE(store.deleteKey("CLevel02", "stName"));
        EXPECT_FALSE(store.deleteSection("CPrnNetwork02"));
        {
            SettingsStore::Batch batch(store);
            EXPECT_FALSE(store.write("CLevel01", "stName", "OPERATOR"));
            EXPECT_FALSE(batch.commit());
        }
        EXPECT_TRUE(store.writesRefused());
        way.giveBack(file);

        // Untouched, and still refused for the rest of the run: what the program holds now
        // did not come from it.
        EXPECT_EQ(testsupport::readFile(file), before);
        EXPECT_TRUE(store.readable());
        EXPECT_EQ(store.read("CLevel02", "stName"), "Service");
        EXPECT_EQ(SettingsStore::onFile(file).read("cprnnetwork02", "stprintername"), "Line 2");
        EXPECT_FALSE(SettingsStore::onFile(file).write("CSettings", "stLanguage", "English"));
        EXPECT_EQ(testsupport::readFile(file), before);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename(), "settings.ini") << "no temporary file left behind";
    }
}

TEST(SettingsStoreUnreadable, AFolderAtTheFileNameIsUnreadableAndStaysAsItWas) {
    TempDir dir;
    const std::filesystem::path file = dir / "settings.ini";
    std::filesystem::create_directory(file);
    testsupport::writeFile(file / "inside", "kept");
    SettingsStore store = SettingsStore::onFile(file.string());
    EXPECT_FALSE(store.readable());
    EXPECT_EQ(store.read("S", "k", "d"), "d");
    EXPECT_TRUE(store.sections().empty());
    EXPECT_FALSE(store.write("S", "k", "v"));
    EXPECT_TRUE(store.writesRefused());
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(testsupport::readFile(file / "inside"), "kept");
}

TEST(SettingsStoreUnreadable, OnlyAMissingFileIsAnEmptyStore) {
    TempDir dir;
    SettingsStore missing = SettingsStore::onFile((dir / "settings.ini").string());
    EXPECT_TRUE(missing.readable());
    EXPECT_FALSE(missing.writesRefused());
    EXPECT_TRUE(missing.write("S", "k", "v"));
    // A link at the name that leads nowhere is a missing file too; the write replaces the link.
    const std::filesystem::path linked = dir / "linked.ini";
    std::filesystem::create_symlink(dir / "nowhere.ini", linked);
    SettingsStore dangling = SettingsStore::onFile(linked.string());
    EXPECT_TRUE(dangling.readable());
    EXPECT_TRUE(dangling.write("S", "k", "v"));
    EXPECT_FALSE(std::filesystem::is_symlink(linked));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.ini"));
}

TEST(SettingsEscaping, RoundTripsEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    const std::string escaped = platform::escapeSettingText(all);
    for (const char forbidden : {'[', ']', '=', '\n', '\r', ';', ' '})
        EXPECT_EQ(escaped.find(forbidden), std::string::npos) << int(forbidden);
    EXPECT_EQ(platform::unescapeSettingText(escaped), all);
}
