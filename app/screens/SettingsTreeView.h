// A tree view of the settings dialog: shows one TreeModel (captions only, never a tag), hands
// the user's current item back to the model as its selection, and lets the dialog decide which
// nodes may be renamed in place and what a typed name does.
#pragma once

#include <QTreeWidget>

#include <functional>
#include <string>

class TreeModel;
class TreeNode;

class SettingsTreeView : public QTreeWidget {
    Q_OBJECT
  public:
    SettingsTreeView(TreeModel& model, QWidget* parent = nullptr);

    // Shows the model as it stands now.
    void Rebuild();
    TreeNode* NodeOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const std::string& key) const;

    // Which nodes may be edited in place, and the typed text (false: refused, the old caption
    // comes back).
    std::function<bool(const std::string& key)> CanEdit;
    std::function<bool(const std::string& key, const std::string& text)> EditDone;

  signals:
    // The right mouse button on the tree; the model's selection is the node it concerns.
    void MenuRequested();

  private:
    TreeModel& model_;
    bool rebuilding_ = false;
};
