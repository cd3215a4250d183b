/*
 * Turns a press on a workspace button or a menu item into the manager's current workspace index,
 * read from the button's tag or the item's data. Without a delegate the index is left unchanged.
 */
#include "workspace/main/WorkspaceView.h"

#include "workspace/records/WorkspaceManager.h"

namespace quantelo {

WorkspaceView::WorkspaceView(WorkspaceManager& manager, QWidget* parent)
    : QWidget(parent), dataProvider(manager.workspaces), manager_(manager) {
    setHidden(manager.workspaces.size() == 1);
}

void WorkspaceView::workspaceButtonClicked(QAbstractButton* sender) {
    if (sender == nullptr) {
        return;
    }
    sender->setStyleSheet(QStringLiteral("background-color: white;"));
    if (delegate != nullptr) {
        manager_.setCurrentWorkspaceIndex(sender->property("tag").toInt());
    }
}

void WorkspaceView::menuItemAction(QAction* sender) {
    if (sender == nullptr) {
        return;
    }
    const int tag = sender->data().toInt();
    // Item data that is no index into dataProvider is ignored before the button or the manager is
    // touched.
    if (tag < 0 || static_cast<std::size_t>(tag) >= dataProvider.size()) {
        return;
    }
    if (additionalButton) {
        additionalButton->setChecked(false);
    }
    if (delegate != nullptr) {
        manager_.setCurrentWorkspaceIndex(tag);
    }
}

} // namespace quantelo
