#include "app/objects/TreeModelView.h"

#include "app/core/AllTexts.h"
#include "app/objects/TreeModel.h"

#include <QHeaderView>
#include <QMetaObject>

#include <functional>

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
}

TreeModelView::TreeModelView(TreeModel& model, QWidget* parent) : QTreeWidget(parent), model_(model) {
    setHeaderHidden(true);
    setColumnCount(1);
    model_.SetListener([this](TreeModel::Change, const TreeNode*) { ScheduleRebuild(); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentChanged(current); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (TreeNode* node = NodeOf(item); node && !rebuilding_) model_.SetExpanded(*node, true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (TreeNode* node = NodeOf(item); node && !rebuilding_) model_.SetExpanded(*node, false);
    });
}

TreeModelView::~TreeModelView() {
    model_.SetListener({});
}

void TreeModelView::ScheduleRebuild() {
    if (rebuilding_ || rebuildPending_) return;
    rebuildPending_ = true;
    // A fill adds hundreds of nodes in a row: the view is built once afterwards.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (rebuildPending_) Rebuild();
        },
        Qt::QueuedConnection);
}

void TreeModelView::Rebuild() {
    rebuildPending_ = false;
    rebuilding_ = true;
    clear();
    QTreeWidgetItem* selected = nullptr;
    std::function<void(const TreeNode&, QTreeWidgetItem*)> add = [&](const TreeNode& node,
                                                                     QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, AllTexts::ToDisplay(node.Caption()));
        item->setData(0, kKeyRole, QString::fromStdString(node.Key()));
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

TreeNode* TreeModelView::NodeOf(const QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    return model_.Find(item->data(0, kKeyRole).toString().toStdString());
}

void TreeModelView::SelectFirst() {
    if (rebuildPending_) Rebuild();
    QTreeWidgetItem* first = topLevelItem(0);
    if (!first) return;
    setCurrentItem(first);
    model_.Select(NodeOf(first));
}

void TreeModelView::OnCurrentChanged(QTreeWidgetItem* current) {
    if (rebuilding_) return;
    model_.Select(NodeOf(current));
}
