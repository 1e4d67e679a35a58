// Shared set-up of the printer-object tests: a program folder with the texts the trees and the
// image store use, settings with one logged-in level whose rights a test chooses, and a store
// folder inside a scratch folder (so a sentinel beside the store can prove nothing leaks out).
#pragma once

#include "app/core/CoreTestSupport.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"
#include "support/TempDir.h"

#include <filesystem>
#include <set>
#include <string>

namespace objtest {

// Gives the printer-object tests one ready environment: Env puts this text file into a program
// folder, logs in level 1 and points the store at a folder inside a scratch directory. Texts are
// found in steps: Language=Language1 leads to Language1=English, and so to the [English] section
// with its numbered texts. A test then narrows the rights with GrantAllBut, works on settings, and
// checks the store and the sentinel beside it.
inline const char* kLanguageFile = "[AllSettings]\r\n"
                                   "Language=Language1\r\n"
                                   "[Language]\r\n"
                                   "Language1=English\r\n"
                                   "[Charset]\r\n"
                                   "Language1=0\r\n"
                                   "[English]\r\n"
                                   "300=Error\r\n"
                                   "307=Yes\r\n"
                                   "308=No\r\n"
                                   "309=Communication error\r\n"
                                   "351=MB\r\n"
                                   "355=m\r\n"
                                   "384=No printer\r\n"
                                   "388=Unknown object\r\n"
                                   "389=Not shown further\r\n"
                                   "400=Cannot open\r\n"
                                   "401=Cannot write\r\n"
                                   "406=File not found\r\n"
                                   "1200=Current format\r\n"
                                   "1317=Not completed\r\n"
                                   "1502=Model\r\n"
                                   "1503=Ribbon\r\n"
                                   "1504=Prints per minute\r\n"
                                   "1507=Total prints\r\n"
                                   "1508=Memory\r\n"
                                   "1509=Status\r\n"
                                   "1810=No answer\r\n"
                                   "1824=No port\r\n"
                                   "1901=Fonts\r\n"
                                   "2153=Directory\r\n"
                                   "2250=System variables\r\n"
                                   "2253=Mechanical variables\r\n"
                                   "2372=New directory\r\n"
                                   "2456=Delete the directory?\r\n"
                                   "2457=Delete the image?\r\n"
                                   "2510=List not complete\r\n"
                                   "2554=Custom data\r\n"
                                   "2555=Firmware\r\n"
                                   "2556=Formats\r\n"
                                   "2560=Graphics\r\n"
                                   "2600=Printer\r\n"
                                   "2601=Printer\r\n"
                                   "2607=Printer images\r\n"
                                   "2620=Index full\r\n"
                                   "2621=Name not allowed\r\n";

// The program folder, settings with level 1 logged in, and a scratch folder holding the store
// folder "store" and a sentinel file beside it.
class Env {
  public:
    // Members are built in the order of their declaration, so settings exists before the program
    // folder and outlives it. The set-up that may need the folder is therefore done in the body.
    Env() : program_(true, kLanguageFile) {
        // Comes first because the lines below already use TheDirectories and level 1.
        settings.Initialize_Allocation();
        settings.iCurrentLevel = 1;
        // Only the path is set; the store folder is not created here.
        settings.TheDirectories->FromThePrinter = Store();
        GrantAllBut({});
        testsupport::writeFile(scratch_ / "sentinel.txt", "keep me");
    }

    // Every right granted except the named ones.
    void GrantAllBut(const std::set<std::string>& refused) {
        // This is the level made current in the constructor, taken by reference so that the
        // changes reach settings.
        ClassLevel& level = settings.TheLevels.Item(1);
        // Each entry pairs a key with a pointer to its member, so a right added to the table is
        // covered without a change here. Each call writes the whole table again, so earlier
        // refusals do not add up. A key found in neither table is silently ignored.
        for (const auto& r : ClassPrinterData::Rights())
            level.cDataVisible.*(r.member) = refused.count(r.rightKey) ? "NNN" : "YYY";
        for (const auto& r : ClassPrnFunctionsAvailable::Rights())
            level.cFunctionsVisible.*(r.member) = refused.count(r.rightKey) ? "NNN" : "YYY";
    }

    std::string Store() const { return (scratch_ / "store").string(); }
    std::string StorePath(const std::string& name) const { return Store() + "/" + name; }
    std::string Ini() const { return StorePath("data.ini"); }
    // Compares the whole content, so a changed sentinel is noticed as well as a removed one.
    bool SentinelIntact() const { return testsupport::readFile(scratch_ / "sentinel.txt") == "keep me"; }
    std::filesystem::path Scratch() const { return scratch_.path(); }
    // Used to queue answers before an operation and to read the remarks after it.
    ScriptedUi& ui() { return program_.ui(); }

    // Public so that a test can pass it to the code it exercises and change single settings.
    CSettings settings;

  private:
    coretest::ProgramFolder program_;
    // Declared last, so the scratch folder is the first member to be destroyed.
    testsupport::TempDir scratch_;
};

} // namespace objtest
