// A tree as text for snapshot comparisons: one line per node, indented by depth, with its key,
// caption and Tag ("-" none, "t:" text, "n:" number) and "[sorted]" for a sorted node.
#pragma once

#include "app/objects/TreeModel.h"
#include "support/TempDir.h"

#include <functional>
#include <string>

namespace objtest {

inline std::string TagText(const TreeTag& tag) {
    if (tag.IsEmpty()) return "-";
    if (tag.IsText()) return "t:" + tag.Text();
    return "n:" + std::to_string(tag.Number());
}

inline std::string Dump(const TreeModel& tree, const std::string& replaceText = std::string(),
                        const std::string& with = std::string()) {
    std::string out;
    std::function<void(const TreeNode&, int)> walk = [&](const TreeNode& node, int depth) {
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.Key() + " | " + node.Caption() +
               " | " + TagText(node.Tag) + (node.Sorted() ? " [sorted]" : "") + "\n";
        for (const auto& child : node.Children())
            walk(*child, depth + 1);
    };
    for (const auto& top : tree.TopLevel())
        walk(*top, 0);
    if (replaceText.empty()) return out;
    for (auto at = out.find(replaceText); at != std::string::npos;
         at = out.find(replaceText, at + with.size()))
        out.replace(at, replaceText.size(), with);
    return out;
}

inline std::string Fixture(const std::string& name) {
    return testsupport::readFile(std::string(TEST_DATA_DIR) + "/replies/" + name);
}

} // namespace objtest
