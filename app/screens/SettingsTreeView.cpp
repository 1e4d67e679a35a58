#include "app/screens/SettingsTreeView.h"

#include "app/core/AllTexts.h"
#include "app/objects/TreeModel.h"
#include "app/objects/TreeModelView.h"

#include <QHeaderView>

SettingsTreeView::SettingsTreeView(TreeModel& model, QWidget* parent) : QTreeWidget(parent), model_(model) {
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint&) {
        if (model_.Selected()) emit MenuRequested();
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (!rebuilding_) model_.Select(NodeOf(current));
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (TreeNode* node = NodeOf(item); node && !rebuilding_) model_.SetExpanded(*node, true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (TreeNode* node = NodeOf(item); node && !rebuilding_) model_.SetExpanded(*node, false);
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (rebuilding_) return;
        TreeNode* node = NodeOf(item);
        if (!node) return;
        const std::string typed = AllTexts::FromDisplay(item->text(0));
        if (typed == node->Caption()) return;
        const bool taken = EditDone && EditDone(node->Key(), typed);
        if (!taken) {
            rebuilding_ = true;
            item->setText(0, AllTexts::ToDisplay(node->Caption()));
            rebuilding_ = false;
        }
    });
}

void SettingsTreeView::Rebuild() {
    rebuilding_ = true;
    TreeModelView::Fill(*this, model_, [this](const TreeNode& node, QTreeWidgetItem& item) {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (CanEdit && CanEdit(node.Key())) flags |= Qt::ItemIsEditable;
        item.setFlags(flags);
    });
    rebuilding_ = false;
}

TreeNode* SettingsTreeView::NodeOf(const QTreeWidgetItem* item) const {
    return TreeModelView::NodeOf(model_, item);
}

QTreeWidgetItem* SettingsTreeView::ItemOf(const std::string& key) const {
    const QString wanted = QString::fromStdString(key);
    for (QTreeWidgetItemIterator it(const_cast<SettingsTreeView*>(this)); *it; ++it)
        if ((*it)->data(0, TreeModelView::kKeyRole).toString().compare(wanted, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}
