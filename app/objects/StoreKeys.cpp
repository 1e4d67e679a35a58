#include "app/objects/StoreKeys.h"

#include "app/objects/SavedObject.h"

namespace storekeys {
namespace {

const std::string kRoot = SavedObject::kRootSection;

} // namespace

std::string DisplayKey(const std::string& section) {
    if (section.empty()) return SavedObject::PrinterMemoriesRootCaption();
    if (section.compare(0, kRoot.size(), kRoot) != 0) return section;
    if (section.size() > kRoot.size() && section[kRoot.size()] != '\\') return section;
    return SavedObject::PrinterMemoriesRootCaption() + section.substr(kRoot.size());
}

bool IsStoreRoot(const TreeNode& node) {
    return !node.Parent() && SavedObject::IsPrinterMemoriesRoot(node.Caption());
}

std::string SectionOf(const TreeNode& node) {
    // Built from the captions, never by replacing the root caption inside a name: a directory
    // may well be called like the root.
    std::string below;
    const TreeNode* top = &node;
    for (; top->Parent(); top = top->Parent())
        below = "\\" + top->Caption() + below;
    if (!IsStoreRoot(*top)) return SavedObject::ConvertFunctionGetCaption(node.Key(), true);
    return kRoot + below;
}

std::string ImageKey(const std::string& directoryKey, const std::string& title, const std::string& folder) {
    return SavedObject::JoinPath(directoryKey, SavedObject::JoinWithComma(title, folder));
}

} // namespace storekeys
