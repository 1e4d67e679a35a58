// The plain tree behind the printer and library windows: nodes with a key unique in the tree,
// a caption, a Tag (a text or a number) and ordered children. A node marked sorted keeps its
// children in alphabetical order of their captions: each child is put at its place when it is
// added, renamed or moved in; nothing ever sorts a whole tree. A Qt view shows it and follows
// its changes through the listener.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

// Empty, a text or a 16-bit number (the error marker of a status node).
class TreeTag {
  public:
    TreeTag() = default;
    TreeTag(std::string text) : value_(std::move(text)) {}
    TreeTag(const char* text) : value_(std::string(text)) {}
    TreeTag(int16_t number) : value_(number) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    bool IsNumber() const { return std::holds_alternative<int16_t>(value_); }
    // The text, or an empty text for a number or an empty Tag.
    const std::string& Text() const;
    // The number, or 0 for a text or an empty Tag.
    int16_t Number() const { return IsNumber() ? std::get<int16_t>(value_) : int16_t{0}; }
    bool Equals(const std::string& text) const { return IsText() && Text() == text; }
    bool Equals(int16_t number) const { return IsNumber() && std::get<int16_t>(value_) == number; }
    bool operator==(const TreeTag&) const = default;

  private:
    std::variant<std::monostate, std::string, int16_t> value_;
};

// A refused change: a key already in the tree, a parent or node that is not in it, a move
// into the node's own branch.
class TreeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TreeModel;

class TreeNode {
  public:
    const std::string& Key() const { return key_; }
    const std::string& Caption() const { return caption_; }
    TreeNode* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<TreeNode>>& Children() const { return children_; }
    TreeNode* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    // The next node under the same parent (or at the top level), or nullptr.
    TreeNode* NextSibling() const;
    bool Sorted() const { return sorted_; }
    bool Expanded() const { return expanded_; }

    TreeTag Tag;
    // For an image node of a printer-image store: the folder name its index entry gives.
    std::string ImageFolder;

  private:
    friend class TreeModel;
    std::string key_;
    std::string caption_;
    TreeNode* parent_ = nullptr;
    TreeModel* model_ = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children_;
    bool sorted_ = false;
    bool expanded_ = false;
};

class TreeModel {
  public:
    enum class Change { Added, Removing, Changed, Moved, Cleared };
    using Listener = std::function<void(Change, const TreeNode*)>;

    TreeModel() = default;
    TreeModel(const TreeModel&) = delete;
    TreeModel& operator=(const TreeModel&) = delete;

    // Adds a node as the last child of parentKey's node (an empty parentKey: the top level), or
    // at its place when that parent is sorted. Throws TreeError for a key already in the tree
    // (compared without regard to case) or a parent that is not in it.
    TreeNode& Add(const std::string& parentKey, const std::string& key, const std::string& caption);
    TreeNode* Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    // Throws TreeError when no node has the key.
    TreeNode& Item(const std::string& key) const;

    // Removes the node with everything under it.
    void Remove(TreeNode& node);
    // New caption; under a sorted parent the node moves to its new place.
    void SetCaption(TreeNode& node, const std::string& caption);
    // New parent (nullptr: the top level), last child or its place under a sorted parent.
    // Throws TreeError for a move into the node's own branch.
    void Move(TreeNode& node, TreeNode* newParent);
    // Marks a node (nullptr: the top level) sorted and puts its children in order once.
    void SetSorted(TreeNode* node, bool sorted);
    void SetExpanded(TreeNode& node, bool expanded);
    // Tells the view that a node's Tag or folder changed.
    void NotifyChanged(const TreeNode& node);
    void Clear();

    const std::vector<std::unique_ptr<TreeNode>>& TopLevel() const { return top_; }
    bool TopLevelSorted() const { return topSorted_; }
    std::size_t Count() const { return index_.size(); }

    TreeNode* Selected() const { return selected_; }
    void Select(TreeNode* node) { selected_ = node; }

    // The captions from the top level down to the node, joined by "\".
    static std::string FullPath(const TreeNode& node);

    void SetListener(Listener listener) { listener_ = std::move(listener); }

  private:
    friend class TreeNode;
    std::vector<std::unique_ptr<TreeNode>>& ChildrenOf(TreeNode* parent) {
        return parent ? parent->children_ : top_;
    }
    bool IsSorted(const TreeNode* parent) const { return parent ? parent->sorted_ : topSorted_; }
    // Puts a node into its parent's list: at its place when sorted, else last.
    void Insert(TreeNode* parent, std::unique_ptr<TreeNode> node);
    std::unique_ptr<TreeNode> Detach(TreeNode& node);
    void Unindex(const TreeNode& node);
    void Notify(Change change, const TreeNode* node) const {
        if (listener_) listener_(change, node);
    }

    std::vector<std::unique_ptr<TreeNode>> top_;
    std::unordered_map<std::string, TreeNode*> index_; // by key in lower case
    TreeNode* selected_ = nullptr;
    bool topSorted_ = false;
    Listener listener_;
};
