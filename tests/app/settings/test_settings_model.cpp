// The settings model: defaults of an empty store, a full round trip through the store, one
// corrupt value, the backup reminder, languages and working folders.
#include "app/core/AppSettings.h"
#include "app/core/ErrorMng.h"
#include "app/settings/CSettings.h"
#include "platform/Secrets.h"
#include "test_loaded_settings.h"
#include "test_settings_model_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Tests the complete settings object against its store: the defaults, what a save writes and a
// load returns, and how unusable values, folders, files and keys are met. A typical test changes
// an object from Loaded, saves it and compares it with a second object from the same store, using
// Dump to turn both into maps of texts. Two tests start this same program again with a filter for
// one child test, hand it the store's place in environment variables, taken together with this
// process's environ, and read its dump from a file.
extern char** environ;

namespace {

// Every value the model keeps, as texts, to compare two objects.
std::map<std::string, std::string> Dump(CSettings& s) {
    std::map<std::string, std::string> d;
    d["stBackgroundImage"] = s.stBackgroundImage;
    d["stBackgroundPresent"] = std::to_string(s.stBackgroundPresent);
    d["stSave_LastDate"] = s.stSave_LastDate_DD_MM_YYYY;
    d["iSave_EveryXDays"] = std::to_string(s.iSave_EveryXDays);
    d["stImportExport"] = s.stImportExportFullDirectory;
    d["stTempo"] = s.stTempoDirectory;
    const ClassDirectories& dir = *s.TheDirectories;
    for (const auto& [k, v] : std::map<std::string, std::string>{{"FromThePrinter", dir.FromThePrinter},
                                                                {"Firmware", dir.AvailableObjFirmware},
                                                                {"Fonts", dir.AvailableObjFonts},
                                                                {"Formats", dir.AvailableObjFormats},
                                                                {"Graphics", dir.AvailableObjGraphics},
                                                                {"Custom", dir.AvailableObjCustomizedData}})
        d["dir." + k] = v;
    const ClassGeneralComm& g = *s.TheCommGeneral;
    // The five line settings share one entry, so a difference in one of them shows together with
    // the other four.
    d["comm"] = std::to_string(g.DataBits) + "," + std::to_string(g.DataControl) + "," + std::to_string(g.Parity) +
                "," + std::to_string(g.StopBit) + "," + std::to_string(g.iTimeOutInSeconds);
    for (int i = 1; i <= s.TheLevels.Count(); ++i) {
        ClassLevel& l = s.TheLevels.Item(i);
        const std::string p = "level" + std::to_string(i) + ".";
        d[p + "name"] = l.stName;
        d[p + "password"] = l.stPassword;
        // A level whose stored password no longer deciphers is marked here, so a comparison does
        // not rest on the password text alone.
        d[p + "unusable"] = l.IsPasswordUnusable() ? "yes" : "no";
        d[p + "visible"] = l.stVisible;
        // Going through the rights lists means that a right added to one of them is compared
        // without a change here. The three groups share the level's prefix, so their store keys
        // must stay distinct.
        for (const auto& r : ClassPrinterData::Rights()) d[p + r.storeKey] = l.cDataVisible.*(r.member);
        for (const auto& r : ClassPrnFunctionsAvailable::Rights()) d[p + r.storeKey] = l.cFunctionsVisible.*(r.member);
        for (const auto& r : ClassSettingsAvailable::Rights()) d[p + r.storeKey] = l.cSettingsVisible.*(r.member);
    }
    // The count has its own entry, so a lost or extra printer is named as such in a mismatch.
    d["printers"] = std::to_string(s.ThePrinterNetwork.Count());
    for (int i = 1; i <= s.ThePrinterNetwork.Count(); ++i) {
        CPrinterNetwork& p = s.ThePrinterNetwork.Item(i);
        d["printer" + std::to_string(i)] = p.stPrinterName + "|" + p.stPrinterModel + "|" + p.TheComm.StringToDisplay() +
                                           "|" + std::to_string(p.TheComm.cCommSerialPort.Speed);
        // Both endpoints, whichever the link uses.
        const ClassComm& c = p.TheComm;
        d["printer" + std::to_string(i) + ".link"] =
            std::to_string(c.GlobTypeCommunication) + "|" + std::to_string(c.cCommSerialPort.NumPort) + "|" +
            c.cCommTcpIpPort.Adress + "|" + std::to_string(c.cCommTcpIpPort.NumPortClient) + "|" +
            c.cCommTcpIpPort.Name;
    }
    return d;
}

TEST(SettingsModel, AnEmptyStoreGivesTheDefaultsAndTheFirstSaveWritesThem) {
    SettingsTestEnv env;
    auto s = Loaded();
    // -1 is the level of nobody logged in; loading settings does not log anyone in.
    EXPECT_EQ(s->iCurrentLevel, -1);
    EXPECT_EQ(s->iSave_EveryXDays, -1);
    EXPECT_EQ(s->stBackgroundPresent, 0);
    EXPECT_EQ(s->stSave_LastDate_DD_MM_YYYY, "");
    EXPECT_EQ(s->stTempoDirectory, "");
    EXPECT_EQ(s->stLanguage, "English");
    // The program's folder ends with its separator, which is why names are appended to it
    // directly.
    EXPECT_EQ(s->TheDirectories->AvailableObjFonts, env.folder() + "TTF_SFP");
    EXPECT_EQ(s->TheDirectories->AvailableObjCustomizedData, env.folder() + "CustomizedData");
    EXPECT_EQ(s->stImportExportFullDirectory, env.folder() + "FromPrinter");
    EXPECT_EQ(s->TheCommGeneral->DataControl, 1001);
    EXPECT_EQ(s->TheLevels.Count(), 4);
    ASSERT_EQ(s->ThePrinterNetwork.Count(), 1);
    EXPECT_EQ(s->ThePrinterNetwork.Item(1).stPrinterName, "Printer 01 on COM2");
    EXPECT_EQ(s->ThePrinterNetwork.Item(1).stPrinterModel, "TV_64M");
    // An empty store is the normal first start and must not produce a message.
    EXPECT_TRUE(env.ui().remarks.empty());
    // Every folder under the program's folder, the line settings and printer 1's link.
    const ClassDirectories& dirs = *s->TheDirectories;
    EXPECT_EQ(dirs.FromThePrinter, env.folder() + "FromPrinter");
    EXPECT_EQ(dirs.AvailableObjFirmware, env.folder() + "Firmware");
    EXPECT_EQ(dirs.AvailableObjFormats, env.folder() + "Formats");
    EXPECT_EQ(dirs.AvailableObjGraphics, env.folder() + "Graphics");
    const ClassGeneralComm& general = *s->TheCommGeneral;
    EXPECT_EQ(general.DataBits, 8);
    EXPECT_EQ(general.Parity, 1007);
    EXPECT_EQ(general.StopBit, 1010);
    EXPECT_EQ(general.iTimeOutInSeconds, 8);
    const ClassComm& link = s->ThePrinterNetwork.Item(1).TheComm;
    EXPECT_EQ(link.GlobTypeCommunication, 1001);
    EXPECT_EQ(link.cCommSerialPort.NumPort, 2);
    EXPECT_EQ(link.cCommSerialPort.Speed, 115200);
    EXPECT_EQ(link.cCommTcpIpPort.NumPortClient, 9100);
    EXPECT_EQ(link.cCommTcpIpPort.Adress, "10.11.12.13");

    s->SaveInitValues();
    const auto store = env.store();
    // Compares the order of the keys as well as their names, so a member added to the save has to
    // be added here at the right place.
    EXPECT_EQ(store.keys("CSettings"),
              (std::vector<std::string>{"stLanguage", "stTempoDirectory", "stSave_LastDate_DD_MM_YYYY",
                                        "iSave_EveryXDays", "stBackgroundImage", "stBackgroundPresent",
                                        "stImportExportFullDirectory"}));
    EXPECT_EQ(store.read("CSettings", "iSave_EveryXDays"), "-1");
    EXPECT_EQ(store.read("CSettings", "stBackgroundPresent"), "0");
    EXPECT_EQ(store.read("CSettings", "stImportExportFullDirectory"), env.folder() + "FromPrinter");
    EXPECT_EQ(store.keys("CDirectory").size(), 6u);
    EXPECT_TRUE(store.sectionExists("CLevel04"));
    // One printer was saved, so section 02 holds the end marker. A missing key would give "?"
    // instead.
    EXPECT_EQ(store.read("CPrnNetwork02", "stPrinterName", "?"), "");
    EXPECT_TRUE(env.ui().remarks.empty());
}

TEST(SettingsModel, ASaveAndALoadOnFreshObjectsReproduceEveryValue) {
    SettingsTestEnv env;
    auto s = Loaded();
    // The values set here differ from the defaults, for instance 7 data bits against 8 and a
    // time-out of 15 against 8, so a member that is not saved or not loaded shows up in the
    // comparison.
    s->stBackgroundImage = "/pictures/back.bmp";
    s->stBackgroundPresent = 1;
    s->stSave_LastDate_DD_MM_YYYY = "05 11 2024";
    s->iSave_EveryXDays = 7;
    s->stImportExportFullDirectory = "/exports";
    s->stTempoDirectory = "/tmp/work";
    s->TheDirectories->AvailableObjFonts = "/fonts";
    s->TheCommGeneral->DataBits = 7;
    s->TheCommGeneral->Parity = 1008;
    s->TheCommGeneral->iTimeOutInSeconds = 15;
    s->TheLevels.Item(1).stName = "Day shift";
    s->TheLevels.Item(1).stPassword = "op-1";
    s->TheLevels.Item(2).stVisible = "NNN";
    s->TheLevels.Item(3).cDataVisible.DataGraphics = "YYY";
    s->TheLevels.Item(4).cSettingsVisible.UsersLevel = "NNN";
    // The name holds line breaks, a section header and a key with a value. Written out raw, it
    // would open a second CLevel01 section with another password; it has to come back as one name.
    s->ThePrinterNetwork.Item(1).stPrinterName = "Line ]\n[CLevel01]\nstPassword=x";
    CPrinterNetwork& second = s->ThePrinterNetwork.Add("");
    second.stPrinterName = "Packing";
    second.TheComm.AffectConnection("9100:127.0.0.1");
    // This printer is linked by TCP, so the speed belongs to the endpoint not in use, and it must
    // survive the round trip too.
    second.TheComm.cCommSerialPort.Speed = 38400;
    s->SaveInitValues();
    EXPECT_TRUE(env.ui().remarks.empty());

    auto back = Loaded();
    auto expected = Dump(*s);
    EXPECT_EQ(Dump(*back), expected);
    // Checked by itself because it is the very key that the printer's name above imitates.
    EXPECT_EQ(back->TheLevels.Item(1).stPassword, "op-1");
}

TEST(SettingsModel, OneCorruptValueStillLoadsPasswordsAndPrinters) {
    SettingsTestEnv env;
    {
        auto s = Loaded();
        s->TheLevels.Item(2).stPassword = "Changed-2";
        s->ThePrinterNetwork.Item(1).stPrinterName = "First";
        s->ThePrinterNetwork.Add("").stPrinterName = "Second";
        s->ThePrinterNetwork.Item(2).TheComm.AffectConnection("9100:127.0.0.1");
        s->iSave_EveryXDays = 3;
        s->SaveInitValues();
    }
    // Goes past the model straight into the store, as the member is a number and could not hold
    // this text.
    settingsio::WriteText("CSettings", "stBackgroundPresent", "abc");
    // Loaded also expects the load to report success: a single bad value does not make it fail.
    auto s = Loaded();
    // The bad value falls back to its default of 0, while the values around it are the stored
    // ones.
    EXPECT_EQ(s->stBackgroundPresent, 0);
    EXPECT_EQ(s->iSave_EveryXDays, 3);
    EXPECT_EQ(s->TheLevels.Item(2).stPassword, "Changed-2");
    ASSERT_EQ(s->ThePrinterNetwork.Count(), 2);
    EXPECT_EQ(s->ThePrinterNetwork.Item(2).stPrinterName, "Second");
    EXPECT_EQ(s->ThePrinterNetwork.Item(2).TheComm.StringToDisplay(), "9100:127.0.0.1");
    // Told once, with the place of the bad value.
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_EQ(env.ui().remarks[0].line1, "Settings");
    EXPECT_NE(env.ui().remarks[0].line2.find("Some settings could not be read"), std::string::npos);
    // The message names section and key, so the user can find the entry.
    EXPECT_NE(env.ui().remarks[0].line2.find("CSettings/stBackgroundPresent"), std::string::npos);
}

TEST(SettingsModel, AStoredLanguageHasNoEffect) {
    SettingsTestEnv env;
    settingsio::WriteText("CSettings", "stLanguage", "Francais");
    // The language key is written by a save, but the load gives English even with another language
    // stored.
    EXPECT_EQ(Loaded()->stLanguage, "English");
}

TEST(SettingsModel, BackupReminder) {
    SettingsTestEnv env;
    // No load is needed, since the reminder is decided here from the two members set in each row.
    CSettings s;
    struct Case {
        std::string date;
        int16_t days;
        bool due;
    };
    // With no backup date the reminder is due as soon as an interval such as 7 days is set, and an
    // interval of -1 turns it off.
    for (const Case& c : std::vector<Case>{{"", 7, true}, {"", -1, false}, {"01 02 2020", 7, false}}) {
        s.stSave_LastDate_DD_MM_YYYY = c.date;
        s.iSave_EveryXDays = c.days;
        EXPECT_EQ(s.IsItTimeToBackup(), c.due) << c.date << " " << c.days;
    }
    s.SaveTheActualBackupDate();
    // Two digits, a blank, two digits, a blank and four digits make 10. The date itself is the
    // current one, so only its shape is checked, and the size must hold before the characters are
    // indexed.
    ASSERT_EQ(s.stSave_LastDate_DD_MM_YYYY.size(), 10u);
    EXPECT_EQ(s.stSave_LastDate_DD_MM_YYYY[2], ' ');
    EXPECT_EQ(s.stSave_LastDate_DD_MM_YYYY[5], ' ');
}

TEST(SettingsModel, PrinterLinksByNumberAndLanguagesOneByOne) {
    SettingsTestEnv env;
    auto s = Loaded();
    s->ThePrinterNetwork.Add("").TheComm.AffectConnection("COM9");
    // Comparing addresses proves that the printer's own link is returned and not a copy. Zero and
    // negative numbers lead to printer 1.
    EXPECT_EQ(&s->AffectAllValuesForComm(0), &s->ThePrinterNetwork.Item(1).TheComm);
    EXPECT_EQ(&s->AffectAllValuesForComm(-5), &s->ThePrinterNetwork.Item(1).TheComm);
    EXPECT_EQ(s->AffectAllValuesForComm(2).StringToDisplay(), "COM9:");
    // There are two printers, so 3 is past the end; unlike numbers that are too low, it is not
    // replaced by printer 1.
    EXPECT_THROW(s->AffectAllValuesForComm(3), std::out_of_range);

    // The index is both input and output. It moves from 1 to 2 to 3, and the call after the last
    // language returns "-1" and sets the index to -1, which is how a caller's loop knows to end.
    int16_t index = 1;
    EXPECT_EQ(s->GetLanguageOneByOne(index), "English");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(s->GetLanguageOneByOne(index), "Francais");
    EXPECT_EQ(index, 3);
    EXPECT_EQ(s->GetLanguageOneByOne(index), "-1");
    EXPECT_EQ(index, -1);
    // 0 is taken as the start of the list, just like 1.
    index = 0;
    EXPECT_EQ(s->GetLanguageOneByOne(index), "English");
}

TEST(SettingsModel, SaveOneValueWritesOnlyTheNamedMember) {
    SettingsTestEnv env;
    auto s = Loaded();
    s->stImportExportFullDirectory = "/elsewhere";
    s->SaveOneValue("stimportexportfulldirectory"); // the name is compared exactly
    EXPECT_FALSE(env.store().contains("CSettings", "stImportExportFullDirectory"));
    s->SaveOneValue("stImportExportFullDirectory");
    // The section holds exactly this one key, so saving one member does not write its neighbours.
    EXPECT_EQ(env.store().keys("CSettings"), std::vector<std::string>{"stImportExportFullDirectory"});
}

TEST(SettingsModel, DirectoriesDefaultUnderTheProgramFolderAndAreCreated) {
    SettingsTestEnv env;
    ClassDirectories dirs;
    std::string base;
    // The unset base is filled with the program's folder and handed back to the caller.
    dirs.SetDefaultValue(base);
    EXPECT_EQ(base, env.folder());
    EXPECT_EQ(dirs.AvailableObjFonts, env.folder() + "TTF_SFP");
    EXPECT_EQ(dirs.FromThePrinter, env.folder() + "FromPrinter");

    // Creates the folders that do not exist yet; success leaves no remark.
    EXPECT_TRUE(dirs.CheckDirectories());
    for (const auto* folder : {&dirs.AvailableObjFirmware, &dirs.AvailableObjFormats, &dirs.FromThePrinter})
        EXPECT_TRUE(std::filesystem::is_directory(*folder)) << *folder;
    EXPECT_TRUE(env.ui().remarks.empty());
}

TEST(SettingsModel, AFolderThatCannotBeMadeIsShownAndTheRestAreNotLookedAt) {
    SettingsTestEnv env;
    // A plain file stands where a parent folder is needed. No user can create a folder below it,
    // not even the super-user, so the test does not depend on who runs it.
    testsupport::writeFile(std::filesystem::path(env.folder()) / "plainfile", "x");
    ClassDirectories dirs;
    std::string base = env.folder() + "work";
    dirs.SetDefaultValue(base);
    dirs.AvailableObjCustomizedData = env.folder() + "plainfile/CustomizedData";
    // The result stays true although a folder could not be made; the failure is seen in the
    // remark.
    EXPECT_TRUE(dirs.CheckDirectories());
    ASSERT_EQ(env.ui().remarks.size(), 1u);
    EXPECT_EQ(env.ui().remarks[0].line1, "Folder not created: \r" + dirs.AvailableObjCustomizedData);
    EXPECT_EQ(env.ui().remarks[0].line2, "Check the folder");
    // The check ends at the first folder that fails, so these two, whose own paths are usable,
    // have not been created.
    EXPECT_FALSE(std::filesystem::exists(dirs.AvailableObjFirmware));
    EXPECT_FALSE(std::filesystem::exists(dirs.FromThePrinter));
}

TEST(SettingsModel, AStoreThatCannotBeWrittenIsReportedOnce) {
    // The settings file's place is taken by a folder: no write can replace it.
    struct Case {
        std::string name;
        void (*save)(CSettings&);
    };
    const std::vector<Case> cases = {
        {"whole save", [](CSettings& s) { s.SaveInitValues(); }},
        {"one value alone", [](CSettings& s) { s.SaveOneValue("stImportExportFullDirectory"); }},
    };
    for (const auto& c : cases) {
        // Every case gets its own environment, because the store of the previous one is blocked by
        // a folder.
        SettingsTestEnv env;
        auto s = Loaded();
        // Comes after the load, so that the load meets an ordinary empty store and only the save
        // runs into the folder.
        std::filesystem::create_directories(env.store().filePath());
        s->stImportExportFullDirectory = "/elsewhere";
        c.save(*s);
        ASSERT_EQ(env.ui().remarks.size(), 1u) << c.name;
        // A result of 0 from rfind with start 0 means that the text begins with these words; what
        // follows them is left open.
        EXPECT_EQ(env.ui().remarks[0].line2.rfind("Settings not saved:", 0), 0u) << env.ui().remarks[0].line2;
        // The report has used up the recorded failure, so it cannot appear a second time in a
        // later message.
        EXPECT_TRUE(settingsio::TakeFailures().empty()) << c.name;

        // A name that is not a stored member writes nothing and reports nothing.
        env.ui().remarks.clear();
        s->SaveOneValue("stimportexportfulldirectory");
        EXPECT_TRUE(env.ui().remarks.empty()) << c.name;
    }
}

TEST(SettingsModel, AStoreThatCannotBeReadFailsTheLoadOnceAndIsNeverWrittenOver) {
    // The super-user reads a file of mode 000, so that way is only tried as another user; an
    // injected read failure stands for it everywhere.
    struct Way {
        const char* name;
        bool needsUnprivilegedUser;
        // Makes the file unreadable; the function below undoes it, and the two must match, since
        // the test goes on to read the file.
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
        SettingsTestEnv env;
        {
            auto s = Loaded();
            s->TheLevels.Item(2).stPassword = "Changed-2";
            s->ThePrinterNetwork.Item(1).stPrinterName = "First";
            s->ThePrinterNetwork.Add("").stPrinterName = "Second";
            s->iSave_EveryXDays = 3;
            s->SaveInitValues();
        }
        const std::string file = env.store().filePath();
        // The exact bytes are kept, so any write during the unreadable phase shows in the final
        // comparison.
        const std::string before = testsupport::readFile(file);

        way.spoil(file);
        // Built by hand instead of through Loaded, which expects the load to succeed.
        CSettings s;
        s.Initialize_Allocation();
        EXPECT_FALSE(s.LoadIinitValues());
        ASSERT_EQ(env.ui().remarks.size(), 1u);
        EXPECT_EQ(env.ui().remarks[0].line1, "Settings");
        EXPECT_EQ(env.ui().remarks[0].line2.rfind("Some settings could not be read:" + file, 0), 0u)
            << env.ui().remarks[0].line2;
        // After the failed load the object holds defaults: one printer where the store has two,
        // and the factory password for level 2.
        EXPECT_EQ(s.ThePrinterNetwork.Count(), 1);
        EXPECT_EQ(s.TheLevels.Item(2).stPassword, "7319");

        // Whatever the program tries to save in this run is refused and reported, each once.
        s.SaveInitValues();
        s.SaveOneValue("iSave_EveryXDays");
        // One remark from the load and one from each of the two saves.
        ASSERT_EQ(env.ui().remarks.size(), 3u);
        EXPECT_EQ(env.ui().remarks[1].line2.rfind("Settings not saved:" + file, 0), 0u)
            << env.ui().remarks[1].line2;
        EXPECT_EQ(env.ui().remarks[2].line2.rfind("Settings not saved:", 0), 0u);
        // A direct write through AppSettings, outside the settings object, is refused as well.
        EXPECT_FALSE(AppSettings::SaveSetting("MainInformation", "LastRunDirectory", env.folder()));
        // Clears any failure still pending from the refused write, so it does not carry over into
        // the steps below.
        ErrorMng::ClearPendingFailure();
        way.mend(file);
        // The file can be read again, but this object still holds the defaults of its failed load,
        // so its save must change nothing.
        s.SaveInitValues();

        EXPECT_EQ(testsupport::readFile(file), before);
        // A new object loads normally and finds the values stored before the file was made
        // unreadable.
        auto back = Loaded();
        EXPECT_EQ(back->TheLevels.Item(2).stPassword, "Changed-2");
        ASSERT_EQ(back->ThePrinterNetwork.Count(), 2);
        EXPECT_EQ(back->ThePrinterNetwork.Item(2).stPrinterName, "Second");
        EXPECT_EQ(back->iSave_EveryXDays, 3);
    }
}

// Dump of the settings as one text (length-prefixed, so any byte of a value survives).
std::string Serialise(const std::map<std::string, std::string>& d) {
    std::string out;
    // The key "a" with an empty value becomes "1:a0:".
    for (const auto& [k, v] : d) out += std::to_string(k.size()) + ":" + k + std::to_string(v.size()) + ":" + v;
    return out;
}

std::map<std::string, std::string> Deserialise(const std::string& text) {
    std::map<std::string, std::string> d;
    std::size_t at = 0;
    const auto next = [&] {
        // The search starts at the length, and the field is then skipped by its size, so colons
        // inside a field do no harm. For "1:a0:" the first colon is at 1, the field is "a" and
        // reading goes on at 3; the second field is empty and ends the text at 5.
        const auto colon = text.find(':', at);
        if (colon == std::string::npos) throw std::runtime_error("bad dump");
        const std::size_t n = std::stoul(text.substr(at, colon - at));
        std::string field = text.substr(colon + 1, n);
        at = colon + 1 + n;
        return field;
    };
    while (at < text.size()) {
        // The key is read in a statement of its own. In d[next()] = next() the right side is
        // evaluated first since C++17, which would swap key and value.
        std::string k = next();
        d[k] = next();
    }
    return d;
}

// Run by the test below in a process of its own: loads the store the parent wrote and dumps it.
TEST(SettingsModelChildProcess, LoadsTheStoreAndDumpsIt) {
    const char* out = std::getenv("BREVIK_TEST_CHILD_DUMP");
    const char* app = std::getenv("BREVIK_TEST_CHILD_APP");
    const char* title = std::getenv("BREVIK_TEST_CHILD_TITLE");
    // In an ordinary run of all tests the variables are not set, and the test skips itself instead
    // of failing.
    if (!out || !app || !title) GTEST_SKIP() << "runs only as the child of ASaveIsReadBackInAFreshProcess";
    // Path and title lead to the parent's store, so they are set before anything is loaded.
    Software::SetAppPath(app);
    Software::SetApplicationTitle(title);
    AllTexts::Reset();
    // This process has no SettingsTestEnv, so a scripted UI is put in place here to receive
    // messages from the load.
    auto previous = SetUi(std::make_unique<ScriptedUi>());
    auto s = Loaded();
    testsupport::writeFile(out, Serialise(Dump(*s)));
    SetUi(std::move(previous));
}

// Every value of the settings as a fresh process of this program loads them from the test's
// store (the child test above).
std::map<std::string, std::string> LoadedInAFreshProcess(SettingsTestEnv& env) {
    // readlink adds no terminator. The buffer starts out zeroed and one byte is held back, so the
    // path ends properly even at full length.
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    EXPECT_GT(n, 0);
    const std::string dumpFile = env.folder() + "child.dump";
    // A dump left by an earlier call must not pass for the result of a child that failed.
    std::filesystem::remove(dumpFile);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
        envText.emplace_back(*e);
    envText.push_back("BREVIK_TEST_CHILD_DUMP=" + dumpFile);
    envText.push_back("BREVIK_TEST_CHILD_APP=" + env.folder());
    envText.push_back("BREVIK_TEST_CHILD_TITLE=" + env.title());
    // Collected only when envText is complete: a growing vector moves its strings and would leave
    // these pointers dangling.
    std::vector<char*> envp;
    for (auto& t : envText)
        envp.push_back(t.data());
    // The environment array, like argv, must end with a null pointer.
    envp.push_back(nullptr);
    // The filter limits the child to its one test. Without it the child would run the whole suite,
    // including the tests that start children.
    std::string filter = "--gtest_filter=SettingsModelChildProcess.*";
    char* argv[] = {self, filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Hides the child's normal test output; its error stream stays connected.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    // Without a child there is no process to wait for. The empty map makes the caller's check
    // fail.
    if (spawned != 0) return {};
    int status = 0;
    // The dump may be read only after the child has ended, when the file is complete.
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    // A failed expectation in the child gives a non-zero exit status, so it also fails the test
    // here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!std::filesystem::exists(dumpFile)) return {};
    return Deserialise(testsupport::readFile(dumpFile));
}

TEST(SettingsModel, ASaveIsReadBackInAFreshProcess) {
    SettingsTestEnv env;
    auto s = Loaded();
    s->stBackgroundImage = "/pictures/back.bmp";
    s->stBackgroundPresent = 1;
    s->stSave_LastDate_DD_MM_YYYY = "05 11 2024";
    s->iSave_EveryXDays = 30;
    s->stTempoDirectory = "/tmp/w";
    s->TheDirectories->FromThePrinter = "/images";
    s->TheCommGeneral->DataControl = 1004;
    s->TheCommGeneral->StopBit = 1012;
    s->TheCommGeneral->iTimeOutInSeconds = 3;
    // Contains the characters that structure a settings file: "=", ";" and brackets.
    s->TheLevels.Item(1).stPassword = "Op=1;[x]";
    // An empty password is stored as the text 32000. Level 3 gets exactly that text as a real
    // password, and the two must stay distinct after loading.
    s->TheLevels.Item(2).stPassword = "";
    s->TheLevels.Item(3).stPassword = "32000";
    s->TheLevels.Item(4).stName = "Service";
    s->TheLevels.Item(1).cFunctionsVisible.RefreshDialogPrinter = "YYY";
    s->TheLevels.Item(4).cSettingsVisible.BackupManagement = "NNN";
    s->ThePrinterNetwork.Item(1).TheComm.AffectConnection("COM14");
    // Set after the connection, to a speed other than the default 115200.
    s->ThePrinterNetwork.Item(1).TheComm.cCommSerialPort.Speed = 921600;
    CPrinterNetwork& second = s->ThePrinterNetwork.Add("");
    second.stPrinterName = "Dock";
    second.TheComm.AffectConnection("4001:127.0.0.1");
    CPrinterNetwork& third = s->ThePrinterNetwork.Add("");
    third.TheComm.GlobTypeCommunication = 1234; // kept as it is, though nothing can reach it
    s->SaveInitValues();
    ASSERT_TRUE(env.ui().remarks.empty());

    const auto back = LoadedInAFreshProcess(env);
    // An empty map means that the child could not be started or left no dump.
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back, Dump(*s));
    EXPECT_EQ(back.at("level3.password"), "32000");
    EXPECT_EQ(back.at("printers"), "3");
}

TEST(SettingsModel, AnUnusableLevelGivenAPasswordThroughTheWriteBackOpensWithItInAFreshProcess) {
    struct Case {
        const char* given;
        bool storedEnciphered;
    };
    for (const Case c : {Case{"", false}, Case{"Abc-9", true}}) {
        SCOPED_TRACE(c.given);
        SettingsTestEnv env;
        {
            auto s = Loaded();
            s->TheLevels.Item(3).stPassword = "Mx-31";
            s->TheLevels.Item(1).stVisible = "NNN"; // so that only the level under test can open with ""
            s->SaveInitValues();
        }
        // The key file is replaced: the stored password no longer deciphers.
        std::filesystem::remove(platform::secrets::keyFilePath());
        // Enciphering any text after the removal brings a new key into being, under which the
        // stored password of level 3 cannot be read.
        ASSERT_TRUE(platform::secrets::encipher("new key"));
        auto s = Loaded();
        ASSERT_TRUE(s->TheLevels.Item(3).IsPasswordUnusable());
        // A password that cannot be deciphered must not count as an empty one, or level 3 would
        // open without a password.
        ASSERT_EQ(s->CheckTheLevelWithPassword(""), -1);

        // What the settings dialog does on OK for a level whose password was changed: the
        // member takes the node's text, then the whole settings are saved.
        s->TheLevels.Item(3).stPassword = std::string(c.given);
        s->SaveInitValues();
        // The new password already works in the object that saved it, before any reload.
        EXPECT_EQ(s->CheckTheLevelWithPassword(c.given), 3);

        const std::string stored = env.store().read("CLevel03", "stPassword");
        if (c.storedEnciphered) {
            EXPECT_TRUE(platform::secrets::isEnciphered(stored));
            // The plain password must not appear anywhere in the stored text. An empty one is left
            // out of this check, since an empty text is found in every string.
            EXPECT_EQ(stored.find(c.given), std::string::npos);
            EXPECT_EQ(platform::secrets::decipher(stored), c.given);
        } else {
            EXPECT_EQ(stored, "32000");
        }
        // The child reads the key file as well as the store, so this shows that the saved password
        // can be deciphered outside the process that wrote it.
        const auto back = LoadedInAFreshProcess(env);
        ASSERT_FALSE(back.empty());
        EXPECT_EQ(back.at("level3.unusable"), "no");
        EXPECT_EQ(back.at("level3.password"), c.given);
        EXPECT_EQ(back.at("level3.visible"), "YYY");
    }
}

} // namespace
