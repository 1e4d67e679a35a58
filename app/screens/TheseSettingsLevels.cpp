// The user-levels tab: one branch per level with its use, password, name and its 55 rights as
// yes/no nodes. A password lives only in its node's tag; its caption is always masked.
#include "app/screens/TheseSettingsTrees.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/settings/CSettings.h"
#include "app/settings/Captions.h"
#include "app/settings/Login.h"
#include "platform/CodePage.h"

#include <array>
#include <stdexcept>

namespace {

// Both names lack the level number; Key adds it, so one layout serves all levels. A parent must
// stand before its children, because the tree is filled in this order.
struct LevelNode {
    const char* name;
    const char* parent;
};

// One level's branch below its level node, in display order.
constexpr LevelNode kLevelLayout[] = {
    {"Password", "LevelVisible"},
    {"LevelName", "LevelVisible"},
    {"DataStatus", "LevelVisible"},
    {"FunctionTitle", "LevelVisible"},
    {"FunctionRefresh", "FunctionTitle"},
    {"FunctionRepare", "FunctionTitle"},
    {"DataTitle", "LevelVisible"},
    {"DataThePrinter", "DataTitle"},
    {"DataMemory", "DataThePrinter"},
    {"DataPPM", "DataThePrinter"},
    {"DataRibbon", "DataThePrinter"},
    {"DataTotalPrints", "DataThePrinter"},
    {"DataFirmware", "DataTitle"},
    {"DataFirmwareSend", "DataFirmware"},
    {"DataFirmwareDelete", "DataFirmware"},
    {"DataFirmwareProperties", "DataFirmware"},
    {"DataFormats", "DataTitle"},
    {"DataFormatsEdit", "DataFormats"},
    {"DataFormatsPreview", "DataFormats"},
    {"DataFormatsSend", "DataFormats"},
    {"DataFormatsDelete", "DataFormats"},
    {"DataFormatsProperties", "DataFormats"},
    {"DataFonts", "DataTitle"},
    {"DataFontsView", "DataFonts"},
    {"DataFontsSend", "DataFonts"},
    {"DataFontsDelete", "DataFonts"},
    {"DataFontsProperties", "DataFonts"},
    {"DataMecaVariables", "DataTitle"},
    {"DataMecaVariablesEdit", "DataMecaVariables"},
    {"DataMecaVariablesSend", "DataMecaVariables"},
    {"DataMecaVariablesEditDelete", "DataMecaVariables"},
    {"DataMecaVariablesProperties", "DataMecaVariables"},
    {"DataSysVariables", "DataTitle"},
    {"DataSysVariablesEdit", "DataSysVariables"},
    {"DataSysVariablesSend", "DataSysVariables"},
    {"DataSysVariablesDelete", "DataSysVariables"},
    {"DataSysVariablesProperties", "DataSysVariables"},
    {"DataGraphics", "DataTitle"},
    {"DataGraphicsView", "DataGraphics"},
    {"DataGraphicsSend", "DataGraphics"},
    {"DataGraphicsDelete", "DataGraphics"},
    {"DataGraphicsProperties", "DataGraphics"},
    {"DataCustomObj", "DataTitle"},
    {"DataCustomObjEdit", "DataCustomObj"},
    {"DataCustomObjSend", "DataCustomObj"},
    {"DataCustomObjDelete", "DataCustomObj"},
    {"DataCustomObjProperties", "DataCustomObj"},
    {"DataPrinterMemory", "DataTitle"},
    {"DataPrinterMemorySave", "DataPrinterMemory"},
    {"DataPrinterMemorySend", "DataPrinterMemory"},
    {"DataPrinterMemoryDelete", "DataPrinterMemory"},
    {"DataPrinterMemoryProperties", "DataPrinterMemory"},
    {"SettingsTitle", "LevelVisible"},
    {"SettingsComm", "SettingsTitle"},
    {"SettingsLang", "SettingsTitle"},
    {"SettingsBackupTitle", "SettingsTitle"},
    {"BackgroundImage", "SettingsTitle"},
    {"SettingsPrintersNet", "SettingsTitle"},
    {"SettingsUsersLevel", "SettingsTitle"},
    {"SettingsDirectories", "SettingsTitle"},
};

// These are looked for inside a key, not compared with it whole. "DataFonts" thus covers
// DataFontsView and DataFontsSend too, while group nodes such as DataTitle match nothing.
constexpr std::array<const char*, 25> kYesNoWords = {
    "DataStatus",
    "LevelVisible",
    "FunctionRefresh",
    "FunctionRepare",
    "FunctionSettings",
    "DataFirmware",
    "DataFormats",
    "DataFonts",
    "DataMecaVariables",
    "DataSysVariables",
    "DataThePrinter",
    "DataMemory",
    "DataPPM",
    "DataRibbon",
    "DataTotalPrints",
    "DataGraphics",
    "DataCustomObj",
    "DataPrinterMemory",
    "SettingsComm",
    "SettingsLang",
    "BackgroundImage",
    "SettingsBackupTitle",
    "SettingsPrintersNet",
    "SettingsUsersLevel",
    "SettingsDirectories",
};

// Answers a pointer into set itself, so the same lookup serves to read a right when filling and to
// write it when reading back. It is null when the table has no such key, and valid as long as set
// lives.
template <class Set>
std::string* FindRight(Set& set, const std::vector<RightEntry<Set>>& table, const std::string& key) {
    for (const auto& r : table)
        if (key == r.rightKey) return &(set.*(r.member));
    return nullptr;
}

// The member a right node shows; nothing for the level, password, name and group nodes.
std::string* RightMember(ClassLevel& level, const std::string& nodeName) {
    // The backup right is tested elsewhere under another key than its node's name.
    const std::string key = nodeName == "SettingsBackupTitle" ? "SettingsBackupLastSave" : nodeName;
    // The three groups are tried in turn and the first match wins; a null from the last one marks
    // a node that is no right.
    if (std::string* m = FindRight(level.cDataVisible, ClassPrinterData::Rights(), key)) return m;
    if (std::string* m = FindRight(level.cFunctionsVisible, ClassPrnFunctionsAvailable::Rights(), key))
        return m;
    return FindRight(level.cSettingsVisible, ClassSettingsAvailable::Rights(), key);
}

// The finished key must still contain name, because ShowMenuLevels and IsALevelFunctionKey
// recognise nodes by searching for it.
std::string Key(int level, const std::string& name) {
    return CollectioncLevels::BuildAUniqueKeyTree1(static_cast<int16_t>(level), name);
}

template <class Visit> void ForEachLayoutRow(Visit&& visit) {
    for (const LevelNode& row : kLevelLayout)
        visit(row);
}

} // namespace

// True for the nodes that take a yes/no answer. ShowMenuLevels uses it to offer the menu and
// ChooseLevel to accept the answer, so both agree on the nodes.
bool TheseSettingsTrees::IsALevelFunctionKey(const std::string& key) {
    for (const char* word : kYesNoWords)
        if (key.find(word) != std::string::npos) return true;
    return false;
}

void TheseSettingsTrees::FillTreeLevels() {
    TreeLevels.Clear();
    // The tags are about to be loaded from the settings again, so earlier password changes no
    // longer count.
    changedPasswords_.clear();
    // Levels are numbered from 1, in the keys as well as in TheLevels.
    for (int32_t n = 1; n <= LocalSettings.TheLevels.Count(); ++n) {
        ClassLevel& level = LocalSettings.TheLevels.Item(n);
        const std::string number = platform::toDecimal(n);
        Silently([&] {
            const std::string key = Key(n, "LevelVisible");
            TreeNode& node =
                TreeLevels.Add("", key, AllObjects::Tree_CaptionForLevelKey(0, key, level.stVisible, number));
            // The level number is kept as a number: ShowMenuLevels takes it from here to record a
            // changed password, and ChooseLevel passes it on when it rebuilds the caption.
            node.Tag = static_cast<int16_t>(n);
        });
        ForEachLayoutRow([&](const LevelNode& row) {
            Silently([&] {
                const std::string key = Key(n, row.name);
                const std::string name = row.name;
                std::string caption;
                // Three cases: the name shows its text, a right shows its member's value, and the
                // rest, Password and the group nodes, pass an empty value. The real password
                // therefore never goes into a caption.
                if (name == "LevelName")
                    caption = AllObjects::Tree_CaptionForKey(0, "LevelName", level.stName, "");
                else if (const std::string* member = RightMember(level, name))
                    caption = AllObjects::Tree_CaptionForLevelKey(0, key, *member, "");
                else
                    caption = AllObjects::Tree_CaptionForLevelKey(0, key, "", "");
                TreeNode& node = TreeLevels.Add(Key(n, row.parent), key, caption);
                // The password and the name are kept in tags because their dialogs start from the
                // plain value, which the caption does not give directly.
                if (name == "Password") node.Tag = level.stPassword.str();
                if (name == "LevelName") node.Tag = level.stName;
            });
        });
    }
}

// Password and name nodes ask for the new value right here and answer an empty list, so no menu
// follows. Yes/no nodes answer two entries, and an unknown key or a group node none.
std::vector<SettingsMenuEntry> TheseSettingsTrees::ShowMenuLevels(const std::string& key) {
    TreeNode* node = TreeLevels.Find(key);
    if (!node) return {};
    if (key.find("Password") != std::string::npos) {
        std::string typed;
        // typed is used only when the dialog was confirmed; otherwise the tag keeps the old
        // password.
        if (Login::AskNewPassword(node->Tag.Text(), typed, false)) {
            node->Tag = typed;
            // Password sits directly under LevelVisible, whose tag is the level number. Noting it
            // here lets FillSettingsFromTreeLevels replace a password that could not be
            // deciphered.
            if (const TreeNode* levelNode = node->Parent()) changedPasswords_.insert(levelNode->Tag.Number());
            // The caption stays the same, so no SetCaption call reports the change and the tree
            // has to be told.
            TreeLevels.NotifyChanged(*node);
        }
        return {};
    }
    if (key.find("LevelName") != std::string::npos) {
        std::string typed;
        if (Login::AskNewName(node->Tag.Text(), typed)) {
            // Tag and caption change together: the next rename starts from the tag, while the
            // read-back takes the name from the caption.
            node->Tag = typed;
            TreeLevels.SetCaption(*node, AllObjects::Tree_CaptionForKey(0, "LevelName", typed, ""));
        }
        return {};
    }
    if (!IsALevelFunctionKey(key)) return {};
    return {{AllTexts::GetText(307), ""}, {AllTexts::GetText(308), ""}};
}

// Needs a selected node. The chosen word goes through the same mode 0 conversion as in
// FillTreeLevels.
void TheseSettingsTrees::ChooseLevel(const SettingsMenuEntry& entry) {
    TreeNode& node = *TreeLevels.Selected();
    if (!IsALevelFunctionKey(node.Key())) return;
    // The level node has its number as tag, so for level 3 extra is "3", the same text
    // FillTreeLevels passed when it made the caption.
    const std::string extra = node.Tag.IsNumber() ? platform::toDecimal(node.Tag.Number()) : node.Tag.Text();
    TreeLevels.SetCaption(node, AllObjects::Tree_CaptionForLevelKey(0, node.Key(), entry.caption, extra));
}

// out must hold the levels in tree order: out[0] is read from the keys of level 1, out[1] from
// those of level 2. Members whose nodes cannot be read keep the values they came with.
void TheseSettingsTrees::FillSettingsFromTreeLevels(std::vector<ClassLevel>& out) const {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        ClassLevel& level = out[i];
        // The return type is spelled out so that the caption is passed on by reference; a plain
        // lambda would copy it.
        const auto caption = [&](const char* name) -> const std::string& {
            return TreeLevels.Item(Key(n, name)).Caption();
        };
        Silently([&] {
            // Mode 1 turns the caption back into the stored value and gets the same level number
            // that went into the caption.
            level.stVisible = AllObjects::Tree_CaptionForLevelKey(
                1, Key(n, "LevelVisible"), caption("LevelVisible"), platform::toDecimal(n));
        });
        Silently(
            [&] { level.stName = AllObjects::Tree_CaptionForKey(1, "LevelName", caption("LevelName"), ""); });
        Silently([&] {
            // Read from the tag, because the caption is masked.
            const std::string& password = TreeLevels.Item(Key(n, "Password")).Tag.Text();
            // A password that could not be deciphered stays locked unless it was changed here.
            if (changedPasswords_.count(n) || !level.IsPasswordUnusable()) level.stPassword = password;
        });
        // Walks the same layout as the fill, and RightMember finds the same member, so a right
        // returns to where it was read from.
        ForEachLayoutRow([&](const LevelNode& row) {
            Silently([&] {
                std::string* member = RightMember(level, row.name);
                // Password, LevelName and the group nodes have no member; the first two were dealt
                // with above.
                if (!member) return;
                const std::string key = Key(n, row.name);
                *member = AllObjects::Tree_CaptionForLevelKey(1, key, TreeLevels.Item(key).Caption(), "");
            });
        });
    }
}
