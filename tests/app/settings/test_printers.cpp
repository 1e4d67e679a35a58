// The printer list: end marker, stored list ends, default names and tree keys.
#include "app/settings/CSettings.h"
#include "test_settings_model_env.h"

#include "app/core/AppSettings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks how the printer list travels through the store. SaveList writes names from one collection
// and LoadNames reads them into a new one, so what a test compares has really passed through the
// store. Printers lie in numbered sections from CPrnNetwork01 on, and a load ends at the first
// section with an empty name or without its link keys. Each test sets up its SettingsTestEnv
// before it touches the list, and several change a single key between the save and the load.
void SaveList(const std::vector<std::string>& names) {
    CollectionPrinterNetwork list;
    for (const auto& n : names)
        list.Add("").stPrinterName = n;
    list.SaveValues();
}

std::vector<std::string> LoadNames() {
    CollectionPrinterNetwork list;
    list.LoadValues();
    std::vector<std::string> names;
    // Printers are numbered from 1. The result of the load is not looked at, so a store without
    // printers simply gives an empty vector.
    for (int i = 1; i <= list.Count(); ++i)
        names.push_back(list.Item(i).stPrinterName);
    return names;
}

TEST(Printers, AnEmptyStoreLoadsNoPrinterAndTheSettingsSupplyPrinterOne) {
    SettingsTestEnv env;
    CollectionPrinterNetwork list;
    // The collection itself reports false and stays empty; the one default printer below is added
    // by the load of the whole settings.
    EXPECT_FALSE(list.LoadValues());
    EXPECT_EQ(list.Count(), 0);

    CSettings s;
    s.Initialize_Allocation();
    ASSERT_TRUE(s.LoadIinitValues());
    ASSERT_EQ(s.ThePrinterNetwork.Count(), 1);
    const CPrinterNetwork& p = s.ThePrinterNetwork.Item(1);
    EXPECT_EQ(p.stPrinterName, "Printer 01 on COM2");
    EXPECT_EQ(p.stPrinterModel, "TV_64M");
    EXPECT_EQ(p.iDocumentNumber, -1);
    EXPECT_FALSE(p.bDisplayed);
}

TEST(Printers, TheListRoundTripsWithItsEndMarker) {
    SettingsTestEnv env;
    SaveList({"A", "B", "C"});
    const auto store = env.store();
    for (const char* section : {"CPrnNetwork01", "CPrnNetwork02", "CPrnNetwork03"})
        EXPECT_FALSE(store.read(section, "stPrinterName").empty()) << section;
    // Three printers were saved, so the end marker is an empty name in the fourth section.
    EXPECT_TRUE(store.contains("CPrnNetwork04", "stPrinterName"));
    // The fallback "?" tells a stored empty name from a missing key, which would return "?".
    EXPECT_EQ(store.read("CPrnNetwork04", "stPrinterName", "?"), "");
    EXPECT_FALSE(store.contains("CPrnNetwork01", "stPrinterModel")); // the model is never written
    EXPECT_EQ(store.read("CPrnNetwork01", "iDocumentNumber"), "-1");
    EXPECT_EQ(LoadNames(), (std::vector<std::string>{"A", "B", "C"}));

    // A shorter list saved later ends at its own marker; the older sections behind it stay.
    SaveList({"Only"});
    // The one-printer list puts its marker in section 02. Section 03 survives from the longer
    // list, but the load stops before reaching it.
    EXPECT_TRUE(store.contains("CPrnNetwork03", "stPrinterName"));
    EXPECT_EQ(LoadNames(), std::vector<std::string>{"Only"});
}

TEST(Printers, APrinterWithoutItsLinkKeysEndsTheList) {
    SettingsTestEnv env;
    for (const char* key : {"ClassSerialNumPort", "ClassTcpIpAdress"}) {
        // Saving again in each round restores the key that the previous round deleted.
        SaveList({"A", "B", "C"});
        ASSERT_TRUE(AppSettings::Store().deleteKey("CPrnNetwork02", key));
        // The load stops at section 02, so "C" is not read although section 03 is complete.
        EXPECT_EQ(LoadNames(), std::vector<std::string>{"A"}) << key;
    }
}

TEST(Printers, TheModelComesFromTheStoreOnlyWhenPresent) {
    SettingsTestEnv env;
    SaveList({"A", "B"});
    // Written directly, because saving the list leaves the model out. Printer 1 has no such key
    // and keeps the default model.
    settingsio::WriteText("CPrnNetwork02", "stPrinterModel", "TV_53M");
    CollectionPrinterNetwork list;
    ASSERT_TRUE(list.LoadValues());
    EXPECT_EQ(list.Item(1).stPrinterModel, "TV_64M");
    EXPECT_EQ(list.Item(2).stPrinterModel, "TV_53M");
}

TEST(Printers, DefaultNamesFollowTheNumber) {
    SettingsTestEnv env;
    CollectionPrinterNetwork list;
    // The text given to Add is a lookup key and not the name, which is built from the printer's
    // number.
    list.Add("");
    list.Add("second");
    CPrinterNetwork& third = list.Add("");
    EXPECT_EQ(third.stPrinterName, "Printer 03 on COM2");
    EXPECT_EQ(&list.Item("second"), &list.Item(2));
    // Three printers were added, so 4 is the first number past the end.
    EXPECT_THROW(list.Item(4), std::out_of_range);
    EXPECT_THROW(list.Item("none"), std::out_of_range);

    CPrinterNetwork local;
    // Number 0 stands for the local printer and gets a name without a number.
    local.SetDefaultValues(0);
    EXPECT_EQ(local.stPrinterName, "Local printer COM2");

    third.stPrinterName = "Renamed";
    third.TheComm.AffectConnection("COM5");
    list.Item(1).stPrinterName = "Renamed too";
    list.SetDefaultValues(); // printer 1 only
    EXPECT_EQ(list.Item(1).stPrinterName, "Printer 01 on COM2");
    EXPECT_EQ(list.Item(3).stPrinterName, "Renamed");

    CPrinterNetwork copy;
    third.CopyAllData(copy);
    EXPECT_EQ(copy.stPrinterName, "Renamed");
    EXPECT_EQ(copy.TheComm.StringToDisplay(), "COM5:");
    EXPECT_NE(&copy.TheComm.cCommSerialPort, &third.TheComm.cCommSerialPort);
}

TEST(Printers, TreeKeys) {
    // The number is passed by reference: it is the first one to try, and the one finally used is
    // written back.
    int16_t number = 1;
    EXPECT_EQ(CollectionPrinterNetwork::BuildAUniqueKeyTree(number, "NetworkConnection"),
              "Printer01NetworkConnection");
    const std::set<std::string> taken = {"Printer01", "Printer02"};
    const auto exists = [&](const std::string& k) { return taken.count(k) > 0; };
    // Starting at 1, "Printer01" and "Printer02" are taken, so the search ends at 3.
    EXPECT_EQ(CollectionPrinterNetwork::BuildAUniqueKeyTree(number, "", exists), "Printer03");
    EXPECT_EQ(number, 3);

    struct Case {
        std::string key;
        int16_t number;
    };
    // Accepted numbers run from 1 to 100, and text may follow the digits. Everything else gives
    // -1, including "Printer0010", although its digits make 10.
    for (const Case& c : std::vector<Case>{{"Printer07NetworkConnectionSpeed", 7},
                                           {"Printer99", 99},
                                           {"Printer100", 100},
                                           {"Printer100NetworkConnectionSpeed", 100},
                                           {"Printer101", -1},
                                           {"Printer0010", -1},
                                           {"Other07", -1},
                                           {"Printer00", -1},
                                           {"PrinterXY", -1},
                                           {"Printer", -1}})
        EXPECT_EQ(CollectionPrinterNetwork::BuildAUniqueKeyTree_ExtractPrinterNumber(c.key), c.number)
            << c.key;
}

TEST(Printers, ACorruptLinkValueKeepsItsDefaultAndTheListGoesOn) {
    SettingsTestEnv env;
    struct Case {
        const char* key;
        const char* value;
    };
    for (const Case& c : std::vector<Case>{{"ClassSerialNumPort", "two"},
                                           {"ClassSerialSpeed", "fast"},
                                           {"ClassTcpIpNumPortClient", "9100x"},
                                           {"GlobTypeCommunication", ""}}) {
        // A fresh save replaces the value spoilt in the previous round, so each round has one bad
        // key.
        SaveList({"A", "B", "C"});
        settingsio::WriteText("CPrnNetwork02", c.key, c.value);
        CollectionPrinterNetwork list;
        // A value that is present but unreadable differs from a missing key: the load goes on past
        // printer 2.
        EXPECT_TRUE(list.LoadValues()) << c.key;
        ASSERT_EQ(list.Count(), 3) << c.key;
        const ClassComm& link = list.Item(2).TheComm;
        EXPECT_EQ(link.GlobTypeCommunication, 1001) << c.key;
        EXPECT_EQ(link.cCommSerialPort.NumPort, 2) << c.key;
        EXPECT_EQ(link.cCommSerialPort.Speed, 115200) << c.key;
        EXPECT_EQ(link.cCommTcpIpPort.NumPortClient, 9100) << c.key;
        EXPECT_EQ(list.Item(3).stPrinterName, "C") << c.key;
        // The place of the bad value is noted for the one message of the settings load.
        const auto failures = settingsio::TakeFailures();
        // For "9100x" the port is 9100 either way, since that is also the default; only this
        // recorded failure shows that the text was rejected.
        ASSERT_EQ(failures.size(), 1u) << c.key;
        EXPECT_NE(failures[0].find(std::string("CPrnNetwork02/") + c.key), std::string::npos) << failures[0];
    }
}

} // namespace
