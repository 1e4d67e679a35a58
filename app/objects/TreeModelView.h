// A tree view that shows a TreeModel: one item per node in the model's order, with its caption,
// expanded as the node is. The model has the last word; the view follows its changes (gathered
// and applied once the event loop runs, or at once by Rebuild) and hands the user's current item
// back to the model as its selection.
#pragma once

#include <QTreeWidget>

#include <functional>

class TreeModel;
class TreeNode;

class TreeModelView : public QTreeWidget {
    Q_OBJECT
  public:
    TreeModelView(TreeModel& model, QWidget* parent = nullptr);
    ~TreeModelView() override;

    // Shows the model as it stands now.
    void Rebuild();
    // Makes the model's first top-level node the current item and the model's selection.
    void SelectFirst();
    // The node of an item (null when the model no longer holds it).
    TreeNode* NodeOf(const QTreeWidgetItem* item) const;

    // What every view of a TreeModel shares: the role under which an item keeps its node's key,
    // the filling of a tree widget from the model (one item per node in the model's order, its
    // caption and key, each handed to `eachItem` before its children, expanded as the node is,
    // the model's selection made the current item), and the node of an item.
    static constexpr int kKeyRole = Qt::UserRole + 1;
    using ItemStep = std::function<void(const TreeNode& node, QTreeWidgetItem& item)>;
    static void Fill(QTreeWidget& widget, const TreeModel& model, const ItemStep& eachItem = {});
    static TreeNode* NodeOf(const TreeModel& model, const QTreeWidgetItem* item);

  private:
    void ScheduleRebuild();
    void OnCurrentChanged(QTreeWidgetItem* current);

    TreeModel& model_;
    bool rebuildPending_ = false;
    bool rebuilding_ = false;
};
