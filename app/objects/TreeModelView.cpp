/*
 * Mirrors a TreeModel in a Qt tree widget by building it anew instead of patching single items. A
 * model change reaches ScheduleRebuild, which queues one Rebuild on the event loop; Rebuild lets
 * Fill clear the widget and create the items again. The other way round, the widget's signals
 * write the expansion and the current item back to the model, which finds the node by the key its
 * item keeps. While rebuilding_ is set, those signals come from the rebuild itself and are
 * ignored.
 */
#include "app/objects/TreeModelView.h"

#include "app/core/AllTexts.h"
#include "app/objects/TreeModel.h"

#include <QHeaderView>
#include <QMetaObject>

#include <functional>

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
    // The listener captured this view's address, so it must go before the view does.
    model_.SetListener({});
}

void TreeModelView::ScheduleRebuild() {
    if (rebuilding_ || rebuildPending_) return;
    rebuildPending_ = true;
    // A fill adds hundreds of nodes in a row: the view is built once afterwards.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct Rebuild, as in SelectFirst, may have run before this queued call and
            // cleared the flag.
            if (rebuildPending_) Rebuild();
        },
        Qt::QueuedConnection);
}

void TreeModelView::Rebuild() {
    rebuildPending_ = false;
    rebuilding_ = true;
    Fill(*this, model_);
    rebuilding_ = false;
}

void TreeModelView::Fill(QTreeWidget& widget, const TreeModel& model, const ItemStep& eachItem) {
    widget.clear();
    QTreeWidgetItem* selected = nullptr;
    std::function<void(const TreeNode&, QTreeWidgetItem*)> add = [&](const TreeNode& node,
                                                                     QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&widget);
        item->setText(0, AllTexts::ToDisplay(node.Caption()));
        item->setData(0, kKeyRole, QString::fromStdString(node.Key()));
        if (eachItem) eachItem(node, *item);
        if (&node == model.Selected()) selected = item;
        for (const auto& child : node.Children())
            add(*child, item);
        item->setExpanded(node.Expanded());
    };
    for (const auto& top : model.TopLevel())
        add(*top, nullptr);
    if (selected) widget.setCurrentItem(selected);
}

TreeNode* TreeModelView::NodeOf(const TreeModel& model, const QTreeWidgetItem* item) {
    if (!item) return nullptr;
    // An item keeps the key and no pointer, so a node removed since the last rebuild gives null
    // here, not a dangling address.
    return model.Find(item->data(0, kKeyRole).toString().toStdString());
}

TreeNode* TreeModelView::NodeOf(const QTreeWidgetItem* item) const {
    return NodeOf(model_, item);
}

void TreeModelView::SelectFirst() {
    // Until a pending rebuild has run, the first item may be missing or stand for a removed node.
    if (rebuildPending_) Rebuild();
    QTreeWidgetItem* first = topLevelItem(0);
    if (!first) return;
    setCurrentItem(first);
    // Set directly as well, because Qt sends no currentItemChanged when the item was already
    // current.
    model_.Select(NodeOf(first));
}

void TreeModelView::OnCurrentChanged(QTreeWidgetItem* current) {
    if (rebuilding_) return;
    model_.Select(NodeOf(current));
}
