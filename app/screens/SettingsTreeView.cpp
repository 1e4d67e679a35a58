#include "app/screens/SettingsTreeView.h"

#include "app/core/AllTexts.h"
#include "app/objects/TreeModel.h"

#include <QHeaderView>

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
}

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
    clear();
    QTreeWidgetItem* selected = nullptr;
    std::function<void(const TreeNode&, QTreeWidgetItem*)> add = [&](const TreeNode& node,
                                                                     QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, AllTexts::ToDisplay(node.Caption()));
        item->setData(0, kKeyRole, QString::fromStdString(node.Key()));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (CanEdit && CanEdit(node.Key())) flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        if (&node == model_.Selected()) selected = item;
        for (const auto& child : node.Children())
            add(*child, item);
        item->setExpanded(node.Expanded());
    };
    for (const auto& top : model_.TopLevel())
        add(*top, nullptr);
    if (selected) setCurrentItem(selected);
    rebuilding_ = false;
}

TreeNode* SettingsTreeView::NodeOf(const QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    return model_.Find(item->data(0, kKeyRole).toString().toStdString());
}

QTreeWidgetItem* SettingsTreeView::ItemOf(const std::string& key) const {
    const QString wanted = QString::fromStdString(key);
    for (QTreeWidgetItemIterator it(const_cast<SettingsTreeView*>(this)); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString().compare(wanted, Qt::CaseInsensitive) == 0) return *it;
    return nullptr;
}
