/*
 * Runs one pane of tabbed panels, keeping three things in step: its own tab list, the strip and
 * the shared open-panel lists. Tabs enter through appendTab(), directly or from dockPanel(), and
 * leave through the strip's delegate calls. Selecting a tab swaps its panel into the content area,
 * and removing the last one takes the pane out of its split and deletes it.
 */
#include "workspace/TabViewController.h"

#include "workspace/BaseViewController.h"
#include "workspace/CollectionTabsView.h"
#include "workspace/OpenPanels.h"
#include "workspace/PanelPermission.h"
#include "workspace/SplitViewController.h"
#include "workspace/TabItem.h"

#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

TabViewController::TabViewController(OpenPanels& openPanels, QWidget* parent)
    : QWidget(parent), openPanels_(openPanels), collectionTabsView_(new CollectionTabsView(this)),
      container_(new QWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    collectionTabsView_->setFixedHeight(stripHeight);
    collectionTabsView_->delegate = this;
    layout->addWidget(collectionTabsView_);
    auto* content = new QVBoxLayout(container_);
    content->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_, 1);
}

TabViewController::~TabViewController() {
    // The strip is a child widget and is destroyed after this destructor body, so it must not call
    // back into a pane that is already partly gone.
    collectionTabsView_->delegate = nullptr;
    for (const QPointer<TabItem>& item : tabs) {
        if (item) {
            openPanels_.removeTab(item);
        }
    }
}

void TabViewController::appendTab(TabItem* item) {
    if (item == nullptr) {
        return;
    }
    tabs.emplace_back(item);
    openPanels_.appendTab(item);
    collectionTabsView_->addTab(item);
}

std::unique_ptr<BaseViewController> TabViewController::dockPanel(std::unique_ptr<BaseViewController> panel,
                                                                 WindowEdge edge,
                                                                 const Account* mainAccount) {
    // Handing the panel back leaves ownership with the caller; nullptr on return means that it was
    // placed, or that none was given.
    if (!panel || !canOpenPanel(*panel, &openPanels_, mainAccount)) {
        return panel;
    }
    if (edge == WindowEdge::fullScreen) {
        auto* item = new TabItem(panel.release());
        item->tabController->setIsAttached(true);
        appendTab(item);
        item->select();
        return nullptr;
    }
    // The split is expected two levels up, with one holder widget between it and the pane. Without
    // it there is no edge to dock against, so only fullScreen works.
    QWidget* holder = parentWidget();
    SplitViewController* split =
        holder != nullptr ? dynamic_cast<SplitViewController*>(holder->parentWidget()) : nullptr;
    if (split == nullptr || edge == WindowEdge::exit) {
        return panel;
    }
    auto* beside = new TabViewController(openPanels_);
    auto* item = new TabItem(panel.release());
    item->tabController->setIsAttached(true);
    beside->appendTab(item);
    split->insertController(beside, edge);
    item->select();
    return nullptr;
}

void TabViewController::tabDidSelect(TabItem& item) {
    BaseViewController* panel = item.tabController;
    if (panel == nullptr || panel->parentWidget() == container_) {
        return;
    }
    // Panels shown before are detached, not deleted, since their tabs may be selected again.
    for (QWidget* shown : container_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        shown->hide();
        shown->setParent(nullptr);
    }
    container_->layout()->addWidget(panel);
    // A panel detached earlier was explicitly hidden, and adding it to the layout does not undo
    // that.
    panel->show();
}

void TabViewController::forget(const TabItem& item) {
    std::erase_if(tabs, [&item](const QPointer<TabItem>& entry) { return entry.data() == &item; });
    openPanels_.removeTab(&item);
}

void TabViewController::tabDidRemove(TabItem& item) {
    forget(item);
    if (item.tabController && item.tabController->parentWidget() == container_) {
        item.tabController->hide();
        item.tabController->setParent(nullptr);
    }
    if (!collectionTabsView_->tabItems.empty()) {
        return;
    }
    QWidget* holder = parentWidget();
    if (auto* split =
            holder != nullptr ? dynamic_cast<SplitViewController*>(holder->parentWidget()) : nullptr) {
        split->removeController(this);
    }
    // Deletion is deferred because the call comes from the strip, a child that an immediate delete
    // would destroy while its code is still running.
    deleteLater();
}

void TabViewController::tabDidClose(TabItem& item) {
    // The panel's file is left alone: the next save rewrites the folder.
    item.deleteLater();
    // The deletion above is only queued, so the item is still alive for this call.
    tabDidRemove(item);
}

} // namespace quantelo
