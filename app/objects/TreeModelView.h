// A tree view that shows a TreeModel: one item per node in the model's order, with its caption,
// expanded as the node is. The model has the last word; the view follows its changes (gathered
// and applied once the event loop runs, or at once by Rebuild) and hands the user's current item
// back to the model as its selection.
#pragma once

#include <QTreeWidget>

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

  private:
    void ScheduleRebuild();
    void OnCurrentChanged(QTreeWidgetItem* current);

    TreeModel& model_;
    bool rebuildPending_ = false;
    bool rebuilding_ = false;
};
