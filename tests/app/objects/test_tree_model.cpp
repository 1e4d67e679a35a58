// The plain tree: unique keys, sorted children put at their place, removal with the branch,
// moves, and what the view is told.
#include "app/objects/TreeModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> Captions(const std::vector<std::unique_ptr<TreeNode>>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes)
        out.push_back(n->Caption());
    return out;
}

using V = std::vector<std::string>;

TEST(TreeModel, KeysAreUniqueInTheWholeTreeWithoutRegardToCase) {
    TreeModel tree;
    tree.Add("", "Root", "root");
    tree.Add("Root", "Child", "child");
    EXPECT_THROW(tree.Add("", "child", "again"), TreeError);
    EXPECT_THROW(tree.Add("Root", "ROOT", "again"), TreeError);
    EXPECT_THROW(tree.Add("Missing", "Other", "other"), TreeError);
    EXPECT_EQ(tree.Count(), 2u);
    EXPECT_EQ(tree.Find("CHILD")->Caption(), "child");
    EXPECT_EQ(tree.Find("child")->Parent(), tree.Find("Root"));
}

TEST(TreeModel, UnsortedChildrenKeepTheirOrderSortedOnesGoToTheirPlace) {
    TreeModel tree;
    tree.Add("", "P", "p");
    for (const char* c : {"delta", "Alpha", "charlie"})
        tree.Add("P", c, c);
    EXPECT_EQ(Captions(tree.Find("P")->Children()), (V{"delta", "Alpha", "charlie"}));
    tree.SetSorted(tree.Find("P"), true);
    EXPECT_EQ(Captions(tree.Find("P")->Children()), (V{"Alpha", "charlie", "delta"}));
    tree.Add("P", "bravo", "bravo");
    tree.Add("P", "echo", "Echo");
    EXPECT_EQ(Captions(tree.Find("P")->Children()), (V{"Alpha", "bravo", "charlie", "delta", "Echo"}));
    // A new caption moves the node to its new place.
    tree.SetCaption(*tree.Find("Alpha"), "zulu");
    EXPECT_EQ(Captions(tree.Find("P")->Children()), (V{"bravo", "charlie", "delta", "Echo", "zulu"}));
    // Sorting one node leaves the top level alone.
    tree.Add("", "A", "a");
    EXPECT_EQ(Captions(tree.TopLevel()), (V{"p", "a"}));
}

TEST(TreeModel, EqualCaptionsUnderASortedParentKeepTheOrderTheyCameIn) {
    TreeModel tree;
    tree.SetSorted(nullptr, true);
    tree.Add("", "k1", "Same");
    tree.Add("", "k2", "same");
    tree.Add("", "k0", "A");
    ASSERT_EQ(tree.TopLevel().size(), 3u);
    EXPECT_EQ(tree.TopLevel()[1]->Key(), "k1");
    EXPECT_EQ(tree.TopLevel()[2]->Key(), "k2");
}

TEST(TreeModel, RemovingANodeRemovesItsBranchKeysAndSelection) {
    TreeModel tree;
    tree.Add("", "R", "r");
    tree.Add("R", "D", "d");
    tree.Add("D", "I", "i");
    tree.Add("R", "J", "j");
    tree.Select(tree.Find("I"));
    tree.Remove(*tree.Find("D"));
    EXPECT_EQ(tree.Count(), 2u);
    EXPECT_FALSE(tree.Contains("I"));
    EXPECT_EQ(tree.Selected(), nullptr);
    // The keys are free again.
    EXPECT_NO_THROW(tree.Add("R", "I", "again"));
}

TEST(TreeModel, MovesKeepKeysAndRefuseTheNodesOwnBranch) {
    TreeModel tree;
    tree.Add("", "R", "root");
    tree.Add("R", "A", "a");
    tree.Add("A", "A1", "a1");
    tree.Add("R", "B", "b");
    tree.Move(*tree.Find("A"), tree.Find("B"));
    EXPECT_EQ(tree.Find("A")->Parent(), tree.Find("B"));
    EXPECT_EQ(TreeModel::FullPath(*tree.Find("A1")), "root\\b\\a\\a1");
    EXPECT_THROW(tree.Move(*tree.Find("B"), tree.Find("A1")), TreeError);
    EXPECT_THROW(tree.Move(*tree.Find("B"), tree.Find("B")), TreeError);
    EXPECT_EQ(tree.Find("B")->NextSibling(), nullptr);
    tree.Move(*tree.Find("A"), nullptr);
    EXPECT_EQ(tree.Find("R")->NextSibling(), tree.Find("A"));
}

TEST(TreeModel, TagsHoldATextOrANumberAndCompareOnlyWithTheirOwnKind) {
    TreeTag number(static_cast<int16_t>(6117));
    TreeTag text("6117");
    EXPECT_TRUE(number.Equals(static_cast<int16_t>(6117)));
    EXPECT_FALSE(number.Equals(std::string("6117")));
    EXPECT_FALSE(text.Equals(static_cast<int16_t>(6117)));
    EXPECT_TRUE(text.Equals(std::string("6117")));
    EXPECT_EQ(number.Text(), "");
    EXPECT_TRUE(TreeTag().IsEmpty());
}

TEST(TreeModel, TheListenerHearsEveryChange) {
    TreeModel tree;
    std::vector<TreeModel::Change> heard;
    tree.SetListener([&](TreeModel::Change c, const TreeNode*) { heard.push_back(c); });
    tree.Add("", "R", "r");
    tree.SetCaption(*tree.Find("R"), "s");
    tree.Add("", "X", "x");
    tree.Move(*tree.Find("X"), tree.Find("R"));
    tree.Remove(*tree.Find("X"));
    tree.Clear();
    using C = TreeModel::Change;
    EXPECT_EQ(heard, (std::vector<C>{C::Added, C::Changed, C::Added, C::Moved, C::Removing, C::Cleared}));
}

} // namespace
