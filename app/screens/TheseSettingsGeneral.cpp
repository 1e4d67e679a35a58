// The general tab: language, the line settings every serial link shares, the background
// picture of the main window and the temporary folder.
#include "app/screens/TheseSettingsTrees.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/FileManagement.h"
#include "app/settings/CSettings.h"
#include "app/settings/Captions.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

namespace {

// The choices offered for CommTimeout, in seconds and in menu order. They must fit an int16_t, to
// which FillSettingsFromTreeGeneral casts the value.
constexpr std::array<int, 14> kTimeOuts = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 30, 60};

// Throws on text that is no number or does not fit 32 bits: " 8 " gives 8, while "3000000000"
// throws. The callers run it inside Silently, so the setting being read then keeps its value.
int32_t WholeNumber(const std::string& text) {
    const auto v = platform::parseInteger(platform::trim(text));
    if (!v || *v < INT32_MIN || *v > INT32_MAX) throw std::invalid_argument("not a whole number");
    return static_cast<int32_t>(*v);
}

// Mode 0 turns a value into the node's caption; FillSettingsFromTreeGeneral uses mode 1 with the
// same key to get the value back.
std::string Caption(const std::string& key, const std::string& value) {
    return AllObjects::Tree_CaptionForKey(0, key, value, "");
}

// The caption shows the display word and the tag keeps the code as decimal text. Reading back uses
// the tag, so it does not depend on the wording. CommTitle must have been added before.
void AddCodeNode(TreeModel& tree, const std::string& key, int32_t code) {
    TreeNode& node = tree.Add("CommTitle", key, Caption(key, ClassGeneralComm::StringToDisplay(code)));
    node.Tag = platform::toDecimal(code);
}

} // namespace

// Loads both the tree and the General state from LocalSettings. A right the level lacks means its
// nodes are not added, and the read-back then leaves those settings alone.
void TheseSettingsTrees::FillTreeGeneral() {
    TreeGeneral.Clear();
    General.tempoDirectory = LocalSettings.stTempoDirectory;
    Silently([&] {
        if (IsAllowed("SettingsLang"))
            TreeGeneral.Add("", "Language", Caption("Language", LocalSettings.stLanguage));
    });
    Silently([&] {
        General.backgroundFrameShown = IsAllowed("BackgroundImage");
        General.backgroundSelected = -1;
        General.backgroundFiles.clear();
        // Leaves the lambda, not the method: the checkbox state and the line settings below are
        // still loaded.
        if (!General.backgroundFrameShown) return;
        std::string folder;
        std::string file;
        if (FileManagement::SplitFullFileName(LocalSettings.stBackgroundImage, folder, file))
            General.backgroundFolder = folder;
        // This resets backgroundSelected to -1, so the search for the stored picture has to come
        // after it.
        ListBackgroundFiles();
        for (std::size_t i = 0; i < General.backgroundFiles.size(); ++i) {
            const std::string& name = General.backgroundFiles[i];
            // The stored picture may be a bare name or a full path, so both forms are compared.
            // With the files a.bmp and b.bmp and the stored name "b.bmp", the selection becomes 1.
            if (name == LocalSettings.stBackgroundImage ||
                FileManagement::BuildFullFileName(General.backgroundFolder, name) ==
                    LocalSettings.stBackgroundImage) {
                General.backgroundSelected = static_cast<int>(i);
                break;
            }
        }
    });
    // Runs even without the BackgroundImage right, because FillSettingsFromTreeGeneral writes the
    // flag back in any case; a flag not loaded here would overwrite the stored one.
    EnableBackgroungImage(LocalSettings.stBackgroundPresent);
    if (!IsAllowed("SettingsComm")) return;
    const ClassGeneralComm& comm = *LocalSettings.TheCommGeneral;
    // Added first, since the five nodes below hang under CommTitle.
    Silently(
        [&] { TreeGeneral.Add("", "CommTitle", AllObjects::Tree_CaptionForKey(0, "CommTitle", "", "")); });
    Silently([&] {
        TreeGeneral.Add("CommTitle", "CommTimeout",
                        Caption("CommTimeout", platform::toDecimal(comm.iTimeOutInSeconds)));
    });
    Silently([&] {
        TreeGeneral.Add("CommTitle", "CommData", Caption("CommData", platform::toDecimal(comm.DataBits)));
    });
    Silently([&] { AddCodeNode(TreeGeneral, "CommParity", comm.Parity); });
    Silently([&] { AddCodeNode(TreeGeneral, "CommStopBit", comm.StopBit); });
    Silently([&] { AddCodeNode(TreeGeneral, "CommDataControl", comm.DataControl); });
}

// Rebuilds the list and drops the selection with it, so an old index never points into a new list.
// An empty folder name gives an empty list.
void TheseSettingsTrees::ListBackgroundFiles() {
    namespace fs = std::filesystem;
    General.backgroundFiles.clear();
    General.backgroundSelected = -1;
    if (General.backgroundFolder.empty()) return;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing here; the loop just
    // ends with the names found so far.
    for (fs::directory_iterator it(General.backgroundFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test keeps substr in range and also drops a file named just ".bmp". "A.BMP"
        // has five characters and passes, as its ending is compared in lower case.
        if (it->is_regular_file(ec) && name.size() > 4 &&
            platform::toLower(name.substr(name.size() - 4)) == ".bmp")
            General.backgroundFiles.push_back(name);
    }
    // The directory is read in no particular order; sorting without regard to case gives the list
    // a predictable one.
    std::sort(General.backgroundFiles.begin(), General.backgroundFiles.end(),
              [](const std::string& a, const std::string& b) { return platform::compareNoCase(a, b) < 0; });
}

// Just the value 1 ticks the box. This changes the General state and not LocalSettings.
void TheseSettingsTrees::EnableBackgroungImage(int16_t pbCheck) {
    General.backgroundChecked = pbCheck == 1;
}

void TheseSettingsTrees::BrowseBackgroundFolder() {
    const std::string folder =
        FileManagement::BrowseForDirectory(Owner, AllTexts::GetText(2150), LocalSettings.stBackgroundImage);
    // Cancelling keeps the list as it was.
    if (folder.empty()) return;
    General.backgroundFolder = folder;
    // The new list starts with no selection. Until a file is clicked, the read-back leaves the
    // picture path as it was.
    ListBackgroundFiles();
}

// Stores a checked index: with three files 2 is kept, while 3 or a negative number becomes -1,
// meaning none. SelectedBackgroundPath can then index the list without a test of the upper end.
void TheseSettingsTrees::SelectBackgroundFile(int index) {
    General.backgroundSelected =
        index >= 0 && index < static_cast<int>(General.backgroundFiles.size()) ? index : -1;
}

std::string TheseSettingsTrees::SelectedBackgroundPath() const {
    if (General.backgroundSelected < 0) return {};
    return FileManagement::BuildFullFileName(
        General.backgroundFolder,
        General.backgroundFiles[static_cast<std::size_t>(General.backgroundSelected)]);
}

// The choice goes into General alone and reaches the settings through FillSettingsFromTreeGeneral.
void TheseSettingsTrees::BrowseTempoDirectory() {
    const std::string folder =
        FileManagement::BrowseForDirectory(Owner, AllTexts::GetText(2150), LocalSettings.stTempoDirectory);
    // Cancelling keeps the folder as it was.
    if (!folder.empty()) General.tempoDirectory = folder;
}

// A key without choices, such as CommTitle, gives an empty list, and the dialog then opens no
// menu.
std::vector<SettingsMenuEntry> TheseSettingsTrees::ShowMenuGeneral(const std::string& key) const {
    std::vector<SettingsMenuEntry> entries;
    // next moves index on by reference and sets it to -1 at the end; the value returned together
    // with -1 is not an entry. Tagged entries show a word and carry the code, the others show the
    // number itself.
    const auto walk = [&](int32_t (*next)(int16_t&), bool tagged) {
        int16_t index = 1;
        for (int32_t code = next(index); index != -1; code = next(index)) {
            if (tagged)
                entries.push_back({ClassGeneralComm::StringToDisplay(code), platform::toDecimal(code)});
            else
                entries.push_back({platform::toDecimal(code), ""});
        }
    };
    if (key == "CommData")
        walk(&ClassGeneralComm::GetDataBitsOneByOne, false);
    else if (key == "CommParity")
        walk(&ClassGeneralComm::GetParityOneByOne, true);
    else if (key == "CommStopBit")
        walk(&ClassGeneralComm::GetStopBitsOneByOne, true);
    else if (key == "CommDataControl")
        walk(&ClassGeneralComm::GetDataControlOneByOne, true);
    else if (key == "CommTimeout") {
        for (int seconds : kTimeOuts)
            entries.push_back({platform::toDecimal(seconds), ""});
    } else if (key == "Language") {
        // The same stepping as in walk, written out because GetLanguageOneByOne is called on
        // LocalSettings and yields names.
        int16_t index = 1;
        for (std::string name = LocalSettings.GetLanguageOneByOne(index); index != -1;
             name = LocalSettings.GetLanguageOneByOne(index))
            entries.push_back({name, ""});
    }
    return entries;
}

// Needs a selected node, the one whose menu was shown. languageChanged is written for Language
// alone, so the caller has to set it beforehand.
void TheseSettingsTrees::ChooseGeneral(const SettingsMenuEntry& entry, bool& languageChanged) {
    TreeNode& node = *TreeGeneral.Selected();
    const std::string key = node.Key();
    if (key == "CommParity" || key == "CommStopBit" || key == "CommDataControl") {
        TreeGeneral.SetCaption(node, Caption(key, entry.caption));
        // The tag must change with the caption: FillSettingsFromTreeGeneral reads the code from
        // the tag and would otherwise return the old one.
        node.Tag = entry.tag;
    } else if (key == "CommData" || key == "CommTimeout") {
        TreeGeneral.SetCaption(node, Caption(key, entry.caption));
    } else if (key == "Language") {
        TreeGeneral.SetCaption(node, Caption(key, entry.caption));
        // The language is applied at once, while the dialog is open; reject undoes this with
        // RestoreOriginalLanguage.
        languageChanged = ApplyLanguage(entry.caption);
    }
}

void TheseSettingsTrees::FillSettingsFromTreeGeneral(SettingsReadBack& out) const {
    // A node that is not there (the level lacks the right) leaves its setting as it was.
    const auto value = [&](const char* key) {
        // Item and not Find is used, so that a missing node fails inside Silently and does not
        // yield an empty value.
        return AllObjects::Tree_CaptionForKey(1, key, TreeGeneral.Item(key).Caption(), "");
    };
    const auto tag = [&](const char* key) { return WholeNumber(TreeGeneral.Item(key).Tag.Text()); };
    // Every line setting has its own step, so one unreadable value does not hold back the others.
    Silently([&] { out.comm.iTimeOutInSeconds = static_cast<int16_t>(WholeNumber(value("CommTimeout"))); });
    Silently([&] { out.comm.DataBits = WholeNumber(value("CommData")); });
    Silently([&] { out.comm.DataControl = tag("CommDataControl"); });
    Silently([&] { out.comm.Parity = tag("CommParity"); });
    Silently([&] { out.comm.StopBit = tag("CommStopBit"); });
    out.backgroundPresent = General.backgroundChecked ? 1 : 0;
    // With no file selected the picture path in out stays as it is, so a stored picture that is
    // not in the list is not lost.
    if (General.backgroundSelected >= 0) out.backgroundImage = SelectedBackgroundPath();
    out.tempoDirectory = General.tempoDirectory;
}
