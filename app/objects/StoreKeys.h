// Section names of the image index and the keys and sections of their tree nodes.
#pragma once

#include "app/objects/TreeModel.h"

#include <string>

namespace storekeys {

// The display form of a section: its first part "FunctionGet" becomes the root caption; the
// names of directories below it stay as they are, whatever they hold. Empty gives the root
// caption; a text that is no stored section comes back unchanged.
std::string DisplayKey(const std::string& section);
// The section a node of the store stands for, from the captions between the root and the
// node: the root is "FunctionGet", a directory its parent's section, "\" and its caption. A
// node outside a store root falls back to the stored form of its key.
std::string SectionOf(const TreeNode& node);
// The root node of the store in a tree (a top-level node captioned with the root caption).
bool IsStoreRoot(const TreeNode& node);
// An image node's key: its directory's display key, "\", the title, "," and the folder.
std::string ImageKey(const std::string& directoryKey, const std::string& title, const std::string& folder);

} // namespace storekeys
