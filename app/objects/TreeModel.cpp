/*
 * Keeps a tree of captioned nodes that can be found by key without regard to case. Each node is
 * owned by its parent's child list, or by top_ at the top level, while index_ and selected_ hold
 * plain pointers to the same nodes. Additions and removals must therefore keep lists and index in
 * step. Each list may be sorted by caption, and Insert respects this for new, renamed and moved
 * nodes alike. Changes are announced through Notify.
 */
#include "app/objects/TreeModel.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace {

// Add, Find and Unindex all use this form, so "Data001" and "DATA001" are one key and the second
// is refused.
std::string IndexKey(const std::string& key) {
    return platform::toLower(key);
}

bool CaptionBefore(const std::string& a, const std::string& b) {
    return platform::compareNoCase(a, b) < 0;
}

} // namespace

const std::string& TreeTag::Text() const {
    // Static, so the reference returned for a tag that holds no text stays valid.
    static const std::string empty;
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    return empty;
}

TreeNode* TreeNode::NextSibling() const {
    const auto& list = parent_ ? parent_->children_ : model_->top_;
    // Written as i + 1 < size because size - 1 would wrap round on an empty list; the last node
    // falls through to null.
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].get() == this) return list[i + 1].get();
    return nullptr;
}

TreeNode& TreeModel::Add(const std::string& parentKey, const std::string& key, const std::string& caption) {
    // Both checks come before any change, so a refused key or an unknown parent leaves the tree as
    // it was.
    if (Contains(key)) throw TreeError("key already in the tree: " + key);
    TreeNode* parent = nullptr;
    if (!parentKey.empty()) {
        parent = Find(parentKey);
        if (!parent) throw TreeError("no parent node: " + parentKey);
    }
    auto node = std::make_unique<TreeNode>();
    node->key_ = key;
    node->caption_ = caption;
    node->model_ = this;
    // Taken before the pointer is moved away; the node itself stays at its address when its owner
    // changes lists.
    TreeNode& added = *node;
    index_.emplace(IndexKey(key), &added);
    Insert(parent, std::move(node));
    Notify(Change::Added, &added);
    return added;
}

TreeNode* TreeModel::Find(const std::string& key) const {
    const auto found = index_.find(IndexKey(key));
    return found == index_.end() ? nullptr : found->second;
}

TreeNode& TreeModel::Item(const std::string& key) const {
    TreeNode* node = Find(key);
    if (!node) throw TreeError("no node with the key: " + key);
    return *node;
}

void TreeModel::Insert(TreeNode* parent, std::unique_ptr<TreeNode> node) {
    node->parent_ = parent;
    auto& list = ChildrenOf(parent);
    if (!IsSorted(parent)) {
        list.push_back(std::move(node));
        return;
    }
    // After the children of equal caption, so equal captions keep the order they came in.
    const auto at = std::upper_bound(list.begin(), list.end(), node->caption_,
                                     [](const std::string& caption, const std::unique_ptr<TreeNode>& child) {
                                         return CaptionBefore(caption, child->caption_);
                                     });
    list.insert(at, std::move(node));
}

// Takes the node out of its list but leaves it in the index. SetCaption and Move put it back at
// once through Insert; if the returned owner is dropped, the node and its whole branch are
// destroyed.
std::unique_ptr<TreeNode> TreeModel::Detach(TreeNode& node) {
    auto& list = ChildrenOf(node.parent_);
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const auto& child) { return child.get() == &node; });
    if (at == list.end()) throw TreeError("node is not in the tree: " + node.key_);
    std::unique_ptr<TreeNode> owned = std::move(*at);
    list.erase(at);
    return owned;
}

// Works through the whole branch, since destroying a node destroys its children too and would
// leave their index entries and the selection pointing at nothing.
void TreeModel::Unindex(const TreeNode& node) {
    for (const auto& child : node.children_)
        Unindex(*child);
    index_.erase(IndexKey(node.key_));
    if (selected_ == &node) selected_ = nullptr;
}

void TreeModel::Remove(TreeNode& node) {
    if (node.model_ != this) throw TreeError("node of another tree: " + node.key_);
    // Sent first, while the node, its key and its children can still be read.
    Notify(Change::Removing, &node);
    Unindex(node);
    Detach(node); // destroyed with the returned owner
}

void TreeModel::SetCaption(TreeNode& node, const std::string& caption) {
    node.caption_ = caption;
    if (IsSorted(node.parent_)) {
        TreeNode* parent = node.parent_;
        // The new caption is already set, as Insert finds the place by it.
        Insert(parent, Detach(node));
    }
    Notify(Change::Changed, &node);
}

void TreeModel::Move(TreeNode& node, TreeNode* newParent) {
    // Climbs from the new parent to the top; meeting the node on the way would mean a loop cut off
    // from the tree. The checks stand before Detach, so a refused move changes nothing.
    for (const TreeNode* p = newParent; p; p = p->parent_)
        if (p == &node) throw TreeError("a node cannot move into its own branch: " + node.key_);
    if (newParent && newParent->model_ != this) throw TreeError("parent of another tree: " + newParent->key_);
    Insert(newParent, Detach(node));
    Notify(Change::Moved, &node);
}

// A null node means the top level. Switching sorting off keeps the present order, and later nodes
// are added at the end.
void TreeModel::SetSorted(TreeNode* node, bool sorted) {
    (node ? node->sorted_ : topSorted_) = sorted;
    if (!sorted) return;
    auto& list = ChildrenOf(node);
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return CaptionBefore(a->caption_, b->caption_); });
    Notify(Change::Moved, node);
}

void TreeModel::SetExpanded(TreeNode& node, bool expanded) {
    node.expanded_ = expanded;
    Notify(Change::Changed, &node);
}

void TreeModel::NotifyChanged(const TreeNode& node) {
    Notify(Change::Changed, &node);
}

void TreeModel::Clear() {
    top_.clear();
    index_.clear();
    selected_ = nullptr;
    topSorted_ = false;
    // The nodes are gone by now, so the notice carries none.
    Notify(Change::Cleared, nullptr);
}

// Built from the node upwards, each ancestor's caption put in front: "c" under "b" under "a" gives
// "a\b\c".
std::string TreeModel::FullPath(const TreeNode& node) {
    std::string path = node.caption_;
    for (const TreeNode* p = node.parent_; p; p = p->parent_)
        path = p->caption_ + "\\" + path;
    return path;
}
