// The settings dialog on a stored settings file of its own: two printers on serial lines and
// one on TCP/IP, a changed and an empty password, mixed rights with one stored as "XYZ", and a
// folder that does not exist; two languages whose labels differ in length; scripted boxes,
// folder choosers, password and name windows, address entry and menu.
#pragma once

#include "app/core/AllTexts.h"
#include "app/core/CoreTestSupport.h"
#include "app/screens/SettingsTreeView.h"
#include "app/screens/TheseSettings.h"
#include "app/settings/CSettings.h"
#include "app/settings/Login.h"
#include "app/settings/test_loaded_settings.h"
#include "app/settings/test_settings_model_env.h"
#include "platform/Secrets.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The password and name windows answered from a script; what they were opened on is recorded.
class ScriptedChangePrompter : public LoginPrompter {
  public:
    // AskNewValue takes one entry from the front per call. An exhausted queue also acts as Cancel,
    // so a test that queues nothing changes nothing.
    std::deque<std::optional<std::string>> answers; // nothing: Cancel
    // Filled on cancelled calls as well, so its length tells how many times the window was opened.
    std::vector<std::string> presentValues;
    std::string AskLoginPassword(bool& confirmed) override {
        confirmed = false;
        return {};
    }
    bool AskNewValue(const std::string& presentValue, std::string& newValue, bool) override {
        presentValues.push_back(presentValue);
        // A queued empty optional is used up here, whereas an empty queue has nothing to pop;
        // pop_front on an empty deque is undefined behaviour.
        if (answers.empty() || !answers.front()) {
            if (!answers.empty()) answers.pop_front();
            return false;
        }
        // The answer has to be copied out before pop_front destroys the string that front() refers
        // to.
        newValue = *answers.front();
        answers.pop_front();
        return true;
    }
};

// Every stored value of a store, "section/key" -> value, passwords deciphered.
inline std::map<std::string, std::string> StoredValues(const platform::SettingsStore& store) {
    std::map<std::string, std::string> values;
    for (const std::string& section : store.sections())
        for (const std::string& key : store.keys(section)) {
            std::string value = store.read(section, key);
            // The prefix tells a text stored enciphered from the same text stored plainly, and a
            // failed decipher shows up as a marker in the compared map.
            if (platform::secrets::isEnciphered(value))
                value = "deciphered:" + platform::secrets::decipher(value).value_or("<undecipherable>");
            values[section + "/" + key] = value;
        }
    return values;
}

// The dialog edits the object in settings, while Loaded() builds another object from the file.
// Checks on Loaded() after OK therefore see what was saved, not what is merely held in memory. env
// is declared first and so destroyed after the members below it.
class TheseSettingsTest : public ::testing::Test {
  protected:
    SettingsTestEnv env;
    std::unique_ptr<CSettings> settings;
    // Login owns the prompter once SetUp has moved it there, so this pointer must not be used
    // after TearDown has put the earlier one back.
    ScriptedChangePrompter* changes = nullptr;
    std::vector<std::string> addressAsked;
    // When this runs out, the address entry returns an empty string, which the dialog takes as a
    // cancelled entry.
    std::deque<std::string> addressAnswers;

    static std::filesystem::path Fixture(const char* name) { return SettingsTestEnv::FixtureFolder() / name; }

    void SetUp() override {
        coretest::ensureQtApp();
        std::filesystem::copy_file(Fixture("these_settings_Tvl_Lang.ini"), env.folder() + "Tvl_Lang.ini",
                                   std::filesystem::copy_options::overwrite_existing);
        // Comes after the copy, so that texts looked up from here on are those of the fixture's
        // language file.
        AllTexts::Reset();
        auto prompter = std::make_unique<ScriptedChangePrompter>();
        changes = prompter.get();
        previousPrompter_ = Login::SetPrompter(std::move(prompter));
        WriteStoredSettings();
        // Read back from the file just written, so the tests start from values that have been
        // through a save and a load.
        settings = Loaded();
        // Set on the loaded object, so a test that assigns settings from Loaded() again has to set
        // the level again too.
        settings->iCurrentLevel = 4;
    }

    // The prompter belongs to Login rather than to the fixture; without this, later tests would be
    // answered from this test's script.
    void TearDown() override { Login::SetPrompter(std::move(previousPrompter_)); }

    // The settings file every test starts from.
    void WriteStoredSettings() {
        auto s = Loaded();
        CollectionPrinterNetwork& printers = s->ThePrinterNetwork;
        // Item 1 is there without an Add, so the two Add calls below create printers 2 and 3.
        printers.Item(1).stPrinterName = "Line A";
        printers.Item(1).TheComm.cCommSerialPort.NumPort = 3;
        printers.Item(1).TheComm.cCommSerialPort.Speed = 9600;
        CPrinterNetwork& tcp = printers.Add(std::string());
        tcp.stPrinterName = "Line B";
        tcp.TheComm.GlobTypeCommunication = ClassComm::kTypeTcpIp;
        tcp.TheComm.cCommTcpIpPort.SetValues(9101, "127.0.0.1");
        // The TCP/IP printer gets a serial port number as well, so that switching it to another
        // COM port has an older number to replace.
        tcp.TheComm.cCommSerialPort.NumPort = 7;
        CPrinterNetwork& third = printers.Add(std::string());
        third.stPrinterName = "Line C";
        third.TheComm.cCommSerialPort.NumPort = 5;
        third.TheComm.cCommSerialPort.Speed = 57600;
        s->TheLevels.Item(2).ChangePassword("secret");
        s->TheLevels.Item(3).ChangePassword("");
        s->TheLevels.Item(3).stName = "Night: shift";
        s->TheLevels.Item(3).cDataVisible.DataFonts = "NNN";
        s->TheLevels.Item(3).cSettingsVisible.BackgroundImage = "YYY";
        s->TheLevels.Item(4).cDataVisible.DataGraphicsView = "XYZ";
        s->TheDirectories->AvailableObjFonts = env.folder() + "no/such/folder";
        s->TheCommGeneral->Parity = ClassGeneralComm::kParityEven;
        s->TheCommGeneral->DataControl = ClassGeneralComm::kFlowXonXoff;
        s->TheCommGeneral->iTimeOutInSeconds = 15;
        s->stTempoDirectory = env.folder() + "tmp";
        s->SaveInitValues();
        ASSERT_TRUE(settingsio::TakeFailures().empty());
    }

    // The hooks go in before InitializeValues and capture this, so the dialog must not outlive the
    // fixture; the tests hold it in a local variable.
    std::unique_ptr<TheseSettings> Open() {
        auto dialog = std::make_unique<TheseSettings>(*settings);
        dialog->Trees().AskTcpIpAddress = [this](const std::string& text) {
            addressAsked.push_back(text);
            if (addressAnswers.empty()) return std::string();
            std::string answer = addressAnswers.front();
            addressAnswers.pop_front();
            return answer;
        };
        dialog->ChooseMenuEntry =
            [this](const std::vector<SettingsMenuEntry>& entries) -> std::optional<std::size_t> {
            // Recorded before the search, so a caption that matches no entry, such as an empty
            // one, still shows what the menu offered while choosing nothing.
            lastMenu = entries;
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].caption == nextChoice) return i;
            return std::nullopt;
        };
        dialog->InitializeValues();
        dialog->show();
        return dialog;
    }

    // Selects a node of a tab's tree and opens its menu; the entry captioned `choice` is taken.
    void Choose(TheseSettings& dialog, int tab, const std::string& key, const std::string& choice) {
        dialog.SSTabSettings->setCurrentIndex(tab);
        TreeModel& tree = dialog.Trees().TreeOf(tab);
        TreeNode* node = tree.Find(key);
        ASSERT_NE(node, nullptr) << key;
        tree.Select(node);
        // Cleared before the menu opens, so an empty lastMenu afterwards means that the node
        // offered no menu.
        lastMenu.clear();
        nextChoice = choice;
        dialog.OpenMenu(tab);
    }

    // A missing node gives a text that names its key, so a failed comparison says which node was
    // absent instead of dereferencing null.
    std::string Caption(TheseSettings& dialog, int tab, const std::string& key) {
        const TreeNode* node = dialog.Trees().TreeOf(tab).Find(key);
        return node ? node->Caption() : "<no node " + key + ">";
    }

    static std::string T(int n) { return AllTexts::GetText(n); }

    std::vector<SettingsMenuEntry> lastMenu;
    std::string nextChoice;

  private:
    std::unique_ptr<LoginPrompter> previousPrompter_;
};
