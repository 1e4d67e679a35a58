// Key prefix, captions, Tags, node builders and node-kind tests of the printer data trees.
#include "app/objects/SavedObject.h"

#include "app/core/AllTexts.h"
#include "app/core/ErrorMng.h"
#include "app/core/LibraryBinder.h"
#include "platform/CodePage.h"

#include <unordered_map>

namespace SavedObject {
namespace {

// One prefix serves the whole process. Being a static inside the function, it is built on first
// use and so exists whatever the order in which other files' statics are set up.
std::string& KeyPrefix() {
    static std::string prefix;
    return prefix;
}

// scopes counts the TextScope objects now alive; texts is filled only while that count is above
// zero.
struct TextCache {
    int scopes = 0;
    std::unordered_map<int, std::string> texts;
};

TextCache& Cache() {
    static TextCache cache;
    return cache;
}

std::string T(int number) {
    return Text(number);
}

// Every occurrence of `from` replaced by `to`, from the first character on, in one pass.
std::string ReplaceEvery(const std::string& text, const std::string& from, const std::string& to) {
    // An empty text is found at every position without moving the search on, so the loop below
    // would never end.
    if (from.empty()) return text;
    std::string out;
    std::size_t start = 0;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        // The search goes on behind the replaced part of the source, so a replacement that itself
        // contains `from` is not replaced again.
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

// Only the caption is put in capitals, so the extension must be passed in capitals. It may stand
// anywhere in the caption, not just at its end.
bool CaptionHas(const TreeNode& node, const char* extension) {
    return platform::toUpper(node.Caption()).find(extension) != std::string::npos;
}

bool ParentCaptionIs(const TreeNode& node, int text) {
    return node.Parent() && node.Parent()->Caption() == T(text);
}

// The extension test first, the parent's caption only when it fails.
bool SelectedIsKind(const TreeModel& tree, std::initializer_list<const char*> extensions, int folderText) {
    const TreeNode* node = tree.Selected();
    if (!node) return false;
    for (const char* ext : extensions)
        if (CaptionHas(*node, ext)) return true;
    // A node without a known extension still counts when it lies directly under the folder
    // captioned with this text.
    return ParentCaptionIs(*node, folderText);
}

bool SelectedCaptionIs(const TreeModel& tree, int text) {
    return tree.Selected() && tree.Selected()->Caption() == T(text);
}

void TagNode(TreeModel& tree, const std::string& key, const char* tag) {
    TreeNode* node = tree.Find(KeyWithPrefix(key));
    if (!node) return; // no such node: nothing to mark, nothing to say
    node->Tag = TreeTag(tag);
    tree.NotifyChanged(*node);
}

} // namespace

TextScope::TextScope() {
    ++Cache().scopes;
}

TextScope::~TextScope() {
    // Scopes may nest: only the end of the last one empties the cache, so a later scope reads its
    // texts anew.
    if (--Cache().scopes == 0) Cache().texts.clear();
}

// Inside a TextScope each number is fetched once and then served from the cache, which spares the
// tree tests repeated fetches; outside one, the text is fetched on every call.
std::string Text(int number) {
    TextCache& cache = Cache();
    if (cache.scopes == 0) return AllTexts::GetText(number);
    const auto found = cache.texts.find(number);
    if (found != cache.texts.end()) return found->second;
    return cache.texts.emplace(number, AllTexts::GetText(number)).first->second;
}

std::string SetTreeKeyPrefix(const std::string& prefix) {
    KeyPrefix() = prefix;
    return prefix;
}

// The reference is to the live prefix, so it shows the new value after the next SetTreeKeyPrefix.
const std::string& TreeKeyPrefix() {
    return KeyPrefix();
}

// The prefix is put behind the key: "Fonts" with the prefix "_2" becomes "Fonts_2". Tree_AddNode
// and TagNode both go through here, so they agree on the key of a node.
std::string KeyWithPrefix(const std::string& key) {
    return key + KeyPrefix();
}

std::string JoinPath(const std::string& a, const std::string& b) {
    return a + "\\" + b;
}

std::string PrinterMemoriesRootCaption() {
    return T(2607);
}
std::string PrinterMemoriesRootCaption2() {
    return T(2607);
}
std::string DirectoryTag() {
    return T(2153);
}
std::string PrinterMemoryTag() {
    return T(1508);
}

// Both directions replace every occurrence, not only a leading one, and an empty text gives the
// root caption even when the stored form is asked for.
std::string ConvertFunctionGetCaption(const std::string& text, bool toStored) {
    const std::string root = PrinterMemoriesRootCaption();
    if (text.empty()) return root;
    return toStored ? ReplaceEvery(text, root, kRootSection) : ReplaceEvery(text, kRootSection, root);
}

bool IsPrinterMemoriesRoot(const std::string& text) {
    return text == PrinterMemoriesRootCaption();
}

int16_t ErrorMarker() {
    // The library's constant cannot fail; without the library the printer's number stands.
    ErrorMng::FailureScope scope;
    return VaziLibrary::CONST_MsgError_ZS().value_or(6117);
}

// Only the new node's key gets the prefix; parentKey is used as given. To add children, pass on
// the full key returned here.
std::string Tree_AddNode(const std::string& parentKey, TreeModel& tree, const std::string& key,
                         const std::string& caption, const TreeTag& tag) {
    const std::string fullKey = KeyWithPrefix(key);
    TreeNode& node = tree.Add(parentKey, fullKey, caption);
    if (!tag.IsEmpty() && !(tag.IsText() && tag.Text().empty())) {
        node.Tag = tag;
        // Add has already announced the node without its tag, so the tag needs a notice of its
        // own.
        tree.NotifyChanged(node);
    }
    return fullKey;
}

void Tree_TagAsSysVariable(TreeModel& tree, const std::string& key) {
    TagNode(tree, key, "DataSysVariables");
}
void Tree_TagAsMecaVariable(TreeModel& tree, const std::string& key) {
    TagNode(tree, key, "DataMecaVariables");
}

void Tree_AfterFill(TreeModel&) {}

bool IsSelectedAFormat(const TreeModel& tree) {
    return SelectedIsKind(tree, {".FRM"}, 2556);
}
bool IsSelectedFormatsRoot(const TreeModel& tree) {
    return SelectedCaptionIs(tree, 2556);
}
bool IsSelectedFirmwareRoot(const TreeModel& tree) {
    return SelectedCaptionIs(tree, 2555);
}
bool IsSelectedAGraphic(const TreeModel& tree) {
    return SelectedIsKind(tree, {".VAR"}, 2560);
}
bool IsSelectedGraphicsRoot(const TreeModel& tree) {
    return SelectedCaptionIs(tree, 2560);
}
bool IsSelectedAFont(const TreeModel& tree) {
    return SelectedIsKind(tree, {".TTF", ".SFP"}, 1901);
}
bool IsSelectedFontsRoot(const TreeModel& tree) {
    return SelectedCaptionIs(tree, 1901);
}
bool IsSelectedACustomData(const TreeModel& tree) {
    return SelectedIsKind(tree, {".CTM"}, 2554);
}
bool IsSelectedCustomDataRoot(const TreeModel& tree) {
    return SelectedCaptionIs(tree, 2554);
}
// Here the extension alone decides; a node that merely lies under the firmware folder is not taken
// for a firmware file.
bool IsSelectedAFirmware(const TreeModel& tree) {
    return tree.Selected() && CaptionHas(*tree.Selected(), ".HEX");
}

bool IsSelectedAnErrorNode(const TreeModel& tree) {
    return tree.Selected() && tree.Selected()->Tag.Equals(ErrorMarker());
}

// Looks one level up only: the marked node itself and anything deeper than its direct children
// give false.
bool IsSelectedInErrorNode(const TreeModel& tree) {
    const TreeNode* node = tree.Selected();
    return node && node->Parent() && node->Parent()->Tag.Equals(ErrorMarker());
}

// The tag is compared with the text as it reads now, so a node tagged while that text read
// differently no longer matches.
bool IsNodeAPrinterMemory(const TreeNode* node) {
    return node && node->Tag.Equals(PrinterMemoryTag());
}
bool IsNodeADirectory(const TreeNode* node) {
    return node && node->Tag.Equals(DirectoryTag());
}
bool IsNodeSysVariablesFolder(const TreeNode* node) {
    return node && node->Caption() == T(2250);
}
bool IsNodeInSysVariables(const TreeNode* node) {
    return node && ParentCaptionIs(*node, 2250);
}
bool IsNodeMecaVariablesFolder(const TreeNode* node) {
    return node && node->Caption() == T(2253);
}
bool IsNodeInMecaVariables(const TreeNode* node) {
    return node && ParentCaptionIs(*node, 2253);
}

} // namespace SavedObject
