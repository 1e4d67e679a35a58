// The tree fills from a parsed printer reply: status and printer data (Z9), stored objects
// (ZH or the older name lists) and system or mechanical variables (ZX, ZY), each branch shown
// only when the logged-in level holds its right.
#include "app/objects/SavedObject.h"

#include "app/core/AllTexts.h"
#include "app/core/Displays.h"
#include "app/core/FileManagement.h"
#include "app/link/ClassTVLCommandCommon.h"
#include "app/settings/AllObjects.h"
#include "app/settings/CSettings.h"
#include "platform/CodePage.h"

#include <charconv>
#include <string_view>

namespace SavedObject {
namespace {

// Text remembers its lookups only while a TextScope lives, which is why each of the three fills
// below opens one before it asks for a caption.
std::string T(int number) {
    return Text(number);
}

bool Allowed(const char* right, const CSettings& settings) {
    return AllObjects::IsAllowedForCurrentLevel(right, settings);
}

// The captions of the caption service, from texts looked up once per fill.
struct Labelled {
    const char* key;
    int label;
};
// A key that is not in this table gets the bare value as its caption, so a new labelled node that
// uses Caption needs a line here.
constexpr Labelled kLabels[] = {{"DataCurrentFormat", 1200},
                                {"DataModel", 1502},
                                {"DataFirmware", 2555},
                                {"DataPPM", 1504},
                                {"DataTotalPrints", 1507}};

// The keys are compared as string_view, because == on two const char* would compare addresses.
// "DataStatus" stands apart since its caption begins with a blank, which the table cannot express.
// For "DataPPM" and the value 60 the result is text 1504 followed by ": 60".
std::string Caption(const char* key, const std::string& value) {
    if (std::string_view(key) == "DataStatus") return " " + T(1509) + ": " + value;
    for (const auto& l : kLabels)
        if (std::string_view(key) == l.key) return T(l.label) + ": " + value;
    return value;
}

// Millions with two decimals and always a "." (never the process locale).
std::string Megabytes(int32_t bytes) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, bytes / 1000000.0, std::chars_format::fixed, 2).ptr;
    // to_chars writes no closing null, so the string has to end at the pointer it returned.
    return std::string(buffer, end);
}

struct ObjectKind {
    // Compared with the Value of a list item, which holds the object's type.
    const char* type;
    const char* right;
    // Key of the folder node of this kind; with the item's number behind it, the base key of an
    // object node.
    const char* baseKey;
    int caption;
    const char* extension;
};

constexpr ObjectKind kObjectKinds[] = {
    {"4", "DataFormats", "DataFormats", 2556, ".FRM"},
    {"6", "DataGraphics", "DataGraphics", 2560, ".VAR"},
    {"3", "DataFonts", "DataFonts", 1901, ".TTF_SFP"},
};

// The pointer leads into the constant table and stays valid. Null means a type the tree does not
// show, and the fill skips the item.
const ObjectKind* KindOf(const std::string& type) {
    for (const auto& kind : kObjectKinds)
        if (type == kind.type) return &kind;
    return nullptr;
}

// With a request name the message also gives the father key, the folder and the request file, so
// that the user can tell which image list it is about.
void ShowUnknownObjectMessage(const std::string& sourceFolder, const std::string& keyFather,
                              const std::string& requestName) {
    if (requestName.empty())
        Displays::ShowRemark(T(1810), T(2510), std::string(), std::string(), T(1317), std::string());
    else
        Displays::ShowRemark(T(388) + " (" + keyFather + ")\r\n" + T(389),
                             sourceFolder + "\r\n" + requestName, std::string(), std::string(), T(1317),
                             std::string());
}

// The object's file in the image folder: its own name first, then the same name in another
// letter case. Empty when the image does not hold it.
std::string ObjectFile(const std::string& sourceFolder, const std::string& name, const char* extension) {
    std::string fileName = name;
    // Called for the change it makes to fileName; the joined path it returns is not needed. The
    // copy leaves the listed name as it is for the node's caption.
    MakeObjectFullFileName(sourceFolder, fileName, extension);
    return FindFileInFolder(sourceFolder, fileName);
}

} // namespace

// parentKey is a finished key with the prefix in it, so the children go in through tree.Add;
// Tree_AddNode would append the prefix once more.
void Tree_AddErrorNodes(ClassTVLCommandCommon& record, TreeModel& tree, const std::string& parentKey) {
    if (record.stAllErrors.empty()) return;
    std::size_t position = 1;
    std::string item;
    // The loop does not step position itself: GetNextError has to move it on, or the children
    // would get the same key.
    while (record.GetNextError(position, item))
        tree.Add(parentKey, parentKey + platform::toDecimal(static_cast<long long>(position)), item);
}

// The status branch and the printer branch each have their own right, so one can appear without
// the other. Nothing is caught here: a TreeError for a key already taken under the current prefix
// goes to the caller.
void Tree_AddPrinterDataFromZ9(TreeModel& tree, const CSettings& settings, ClassTVLCommandCommon& record,
                               const std::string& sourceFolder, const std::string& keyFather) {
    TextScope texts;
    if (Allowed("DataStatus", settings)) {
        const std::string statusKey =
            Tree_AddNode(keyFather, tree, "DataStatus", Caption("DataStatus", record.stStatus), sourceFolder);
        TreeNode& status = tree.Item(statusKey);
        tree.SetSorted(&status, true);
        if (record.IsThereError()) {
            // The error marker replaces the source folder in the Tag. In this state the error
            // nodes take the place of the current format.
            status.Tag = TreeTag(ErrorMarker());
            tree.NotifyChanged(status);
            Tree_AddErrorNodes(record, tree, statusKey);
        } else if (!record.stCurrentFormat.empty()) {
            Tree_AddNode(statusKey, tree, "DataCurrentFormat",
                         Caption("DataCurrentFormat", record.stCurrentFormat), TreeTag());
        }
    }
    // This right governs the whole branch; the rights further down only add single lines to it.
    if (!Allowed("DataThePrinter", settings)) return;
    const std::string wareKey = Tree_AddNode(keyFather, tree, "DataWare", " " + T(2600), TreeTag());
    Tree_AddNode(wareKey, tree, "DataModel", Caption("DataModel", record.stModel), TreeTag());
    if (Allowed("DataFirmware", settings))
        Tree_AddNode(wareKey, tree, "DataFirmware", Caption("DataFirmware", record.stVersionSoftware),
                     TreeTag());
    if (Allowed("DataPPM", settings))
        Tree_AddNode(wareKey, tree, "DataPPM",
                     Caption("DataPPM", platform::toDecimal(record.iPrintsPerMinutes)), "DataSysVariables");
    if (Allowed("DataTotalPrints", settings))
        Tree_AddNode(wareKey, tree, "DataTotalPrints",
                     Caption("DataTotalPrints", platform::toDecimal(record.iTotalPrints)),
                     "DataSysVariables");
    if (Allowed("DataMemory", settings))
        Tree_AddNode(wareKey, tree, "DataMemory",
                     T(1508) + ": " + Megabytes(record.lMemoryLeft) + "/" + Megabytes(record.lMemoryTotal) +
                         " " + T(351),
                     "DataSysVariables");
    if (Allowed("DataRibbon", settings))
        Tree_AddNode(wareKey, tree, "DataRibbon",
                     T(1503) + ": " + platform::toDecimal(record.lRibbonLeft) + "/" +
                         platform::toDecimal(record.lRibbonTotal) + T(355),
                     "DataSysVariables");
}

// Goes through the list once and creates the folder of a kind only when an item has passed every
// test, so no empty folder appears. Items count from 1.
bool Tree_AddObjectsFromZH(TreeModel& tree, const CSettings& settings, const std::string& sourceFolder,
                           ClassTVLCommandCommon& record, const std::string& keyFather,
                           const std::string& requestName) {
    TextScope texts;
    const int32_t count = record.cVarNames.Count();
    for (int32_t i = 1; i <= count; ++i) {
        const ClassVariable& item = record.cVarNames.Item(i);
        // Ends the fill at once; nodes added for earlier items stay in the tree.
        if (item.Value == "0") {
            ShowUnknownObjectMessage(sourceFolder, keyFather, requestName);
            return false;
        }
        const ObjectKind* kind = KindOf(item.Value);
        // A name that cannot be a plain file name in the image folder is left out everywhere.
        if (!kind || !IsSafeFileName(item.Name)) continue;
        std::string path;
        // For a live printer there is no file to look for: path stays empty and becomes the node's
        // Tag.
        if (!sourceFolder.empty()) {
            path = ObjectFile(sourceFolder, item.Name, kind->extension);
            if (path.empty()) continue; // an image shows only the objects whose files it holds
        }
        if (!Allowed(kind->right, settings)) continue;
        try {
            // Tried for each item; from the second item of a kind on, the taken key throws and is
            // ignored. A missing father node also ends up in this catch, and the object's own add
            // below then fails for want of its folder.
            Tree_AddNode(keyFather, tree, kind->baseKey, T(kind->caption), sourceFolder);
        } catch (const TreeError&) {
            // The folder of this kind is there already.
        }
        try {
            // Built anew, because Tree_AddNode returns no key when it throws.
            const std::string folderKey = KeyWithPrefix(kind->baseKey);
            // The number is the item's place in the whole list, skipped items included, so the
            // keys may have gaps but do not repeat: a format in third place gets "DataFormats03"
            // and the prefix.
            Tree_AddNode(folderKey, tree, kind->baseKey + platform::toDecimalZeroFilled(i, 2), item.Name,
                         path);
            TreeNode& folder = tree.Item(folderKey);
            if (!folder.Sorted()) tree.SetSorted(&folder, true);
        } catch (const TreeError&) {
            // Left out: its node cannot be added.
        }
    }
    return true;
}

// Both kinds of variables use this path and differ in right, folder, request file and tagging.
// When the right is missing, nothing is added.
void Tree_AddVariablesFromZXZY(TreeModel& tree, const CSettings& settings, ClassTVLCommandCommon& record,
                               bool pbItsSystemVariable, const std::string& sourceFolder,
                               const std::string& keyFather) {
    TextScope texts;
    const char* kind = pbItsSystemVariable ? "DataSysVariables" : "DataMecaVariables";
    if (!Allowed(kind, settings)) return;
    const std::string requestFile = pbItsSystemVariable ? "Esc_ZX.Req" : "Esc_ZY.Req";
    std::string path;
    if (!sourceFolder.empty()) {
        path = FindFileInFolder(sourceFolder, requestFile);
        // A request file that is not found still gives a path, so an image's folder node has a
        // file name in its Tag either way.
        if (path.empty()) path = FileManagement::BuildFullFileName(sourceFolder, requestFile);
    }
    const std::string folderKey = KeyWithPrefix(kind);
    try {
        Tree_AddNode(keyFather, tree, kind, T(pbItsSystemVariable ? 2250 : 2253), path);
    } catch (const TreeError&) {
        // Already there: the variables join it.
    }
    // Null when the add above failed for another reason than a taken key, such as a missing
    // father; the variables would then have no parent.
    TreeNode* folder = tree.Find(folderKey);
    if (!folder) return;
    tree.SetSorted(folder, true);
    // Needed for a folder that was there before: its Tag now names the file of this fill.
    folder->Tag = TreeTag(path);
    tree.NotifyChanged(*folder);
    const int32_t count = record.cVarNames.Count();
    for (int32_t i = 1; i <= count; ++i) {
        const ClassVariable& variable = record.cVarNames.Item(i);
        try {
            // The variable's name is the base key, so system and mechanical variables share one
            // set of keys under a prefix. A variable "Speed" with the value 8 is shown as "Speed:
            // 8".
            Tree_AddNode(folderKey, tree, variable.Name, variable.Name + ": " + variable.Value, TreeTag());
        } catch (const TreeError&) {
            continue; // the same name among both kinds of variables: left out whole
        }
        // Tagging comes after the add because it needs the node. The continue above matters here:
        // without it, a repeated name would give the earlier node the tag of the wrong kind.
        if (pbItsSystemVariable)
            Tree_TagAsSysVariable(tree, variable.Name);
        else
            Tree_TagAsMecaVariable(tree, variable.Name);
    }
}

} // namespace SavedObject
