/*
 * Runs one pane: a tab strip with an add button above a content area, and a docking overlay laid
 * over that area. The strip reports through the tabDid... and tabNeedsPanel callbacks, which build
 * a restored panel on demand, swap it into the content area, or dismantle the pane once its strip
 * is empty. New panels arrive from the chooser by way of the overlay, or through dockPanel
 * directly, which either adds a tab here or splits off a neighbouring pane. The pane's own tab
 * list and the shared OpenPanels lists must change together, so additions go through appendTab and
 * removals through forget.
 */
#include "workspace/containers/TabViewController.h"

#include "platform/JsonFileStore.h"
#include "platform/NotificationPosting.h"
#include "platform/QueueAffinity.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/CollectionViewController.h"
#include "workspace/containers/ControlView.h"
#include "workspace/containers/FilledView.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PanelPermission.h"
#include "workspace/containers/PreviewWindow.h"
#include "workspace/containers/SplitViewController.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/WorkspaceManager.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

namespace {

// Settings' docking flag (of the panels' context); a change is posted on the
// main queue.
void setTabDockingActive(const OpenPanels& openPanels, bool active) {
    // A missing registry also yields null settings, so past the return below the registry can be
    // dereferenced. Equal values return early: when didChoosePanel and then showControlView both
    // switch docking on, one notification is posted.
    Settings* settings = openPanels.registry ? openPanels.registry->context().settings.get() : nullptr;
    if (settings == nullptr || settings->dockingActive == active) {
        return;
    }
    // Set before posting, so whoever handles the notification reads the new value.
    settings->dockingActive = active;
    postNotification(openPanels.registry->context().notifications,
                     Settings::dockingStateChangedNotification());
}

} // namespace

TabViewController::TabViewController(OpenPanels& openPanels, QWidget* parent)
    : QWidget(parent), openPanels_(openPanels), collectionTabsView_(new CollectionTabsView(this)),
      container_(new QWidget(this)), dockButton_(new QToolButton(this)), controlView_(new ControlView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    collectionTabsView_->setFixedHeight(stripHeight);
    collectionTabsView_->delegate = this;
    auto* strip = new QHBoxLayout();
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addWidget(collectionTabsView_, 1);
    dockButton_->setText(QStringLiteral("+"));
    dockButton_->setCheckable(true);
    dockButton_->setFixedSize(stripHeight, stripHeight);
    dockButton_->setAccessibleName(QStringLiteral("TabViewController_dockButton"));
    QObject::connect(dockButton_, &QAbstractButton::clicked, this, [this] {
        // The button's state follows the overlay, not the click.
        dockButton_->setChecked(controlView_->isVisible());
        showControlAction();
    });
    strip->addWidget(dockButton_);
    layout->addLayout(strip);
    auto* content = new QVBoxLayout(container_);
    content->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container_, 1);
    controlView_->delegate = this;
    controlView_->hide();
    // Watched from construction on, because a drag must be able to bring up an overlay that is
    // still hidden.
    previewObservation_ =
        observe(openPanels_.notifications, PreviewWindow::didMoveNotification, [this](const Notification&) {
            assertOnMainThread();
            didMovePreviewWindow();
        });
}

// The strip and the overlay are child widgets, which QWidget's destructor deletes after this body
// has run. Clearing their delegates first keeps them from calling into a half-destroyed pane.
// Entries whose tab is already gone read as null and are skipped.
TabViewController::~TabViewController() {
    controlView_->delegate = nullptr;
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

// Ownership tells the outcome: the caller gets the same panel back if it was refused or had no
// place, and null once a tab has taken it. Every check therefore comes before the matching
// release().
std::unique_ptr<BaseViewController> TabViewController::dockPanel(std::unique_ptr<BaseViewController> panel,
                                                                 WindowEdge edge,
                                                                 const Account* mainAccount) {
    if (!panel || !canOpenPanel(*panel, &openPanels_, mainAccount)) {
        return panel;
    }
    if (edge == WindowEdge::fullScreen) {
        auto* item = new TabItem(panel.release());
        // The unique_ptr is empty after release(), so the panel is reached through the tab from
        // here on.
        item->tabController->setIsAttached(true);
        appendTab(item);
        item->select();
        return nullptr;
    }
    // A split node is looked for exactly two levels up, the parent of this pane's parent. A pane
    // placed otherwise can take fullScreen but no edge.
    QWidget* holder = parentWidget();
    SplitViewController* split =
        holder != nullptr ? dynamic_cast<SplitViewController*>(holder->parentWidget()) : nullptr;
    if (split == nullptr || edge == WindowEdge::exit) {
        return panel;
    }
    // Starts without a parent and shares the same open-panel lists; insertController then places
    // it at the requested edge of the split.
    auto* beside = new TabViewController(openPanels_);
    auto* item = new TabItem(panel.release());
    item->tabController->setIsAttached(true);
    beside->appendTab(item);
    split->insertController(beside, edge);
    item->select();
    return nullptr;
}

std::unique_ptr<BaseViewController> TabViewController::dockPanel(std::unique_ptr<BaseViewController> panel,
                                                                 WindowEdge edge) {
    // Held in a local so that the account outlives the raw pointer passed on.
    const std::shared_ptr<const Account> mainAccount =
        openPanels_.mainAccount ? openPanels_.mainAccount() : nullptr;
    return dockPanel(std::move(panel), edge, mainAccount.get());
}

void TabViewController::dockingDidFinish() {
    controlView_->hide();
    controlView_->removeTargetTracking();
    controlView_->clearHighlights();
    dockButton_->setChecked(false);
    setTabDockingActive(openPanels_, false);
}

void TabViewController::showControlAction() {
    if (popover_) {
        popover_->deleteLater();
    }
    popover_ = new CollectionViewController(
        openPanels_.registry, openPanels_.mainAccount ? openPanels_.mainAccount() : nullptr, this);
    popover_->delegate = this;
    popover_->showUnder(*dockButton_);
}

void TabViewController::didSelectPanel(CollectionViewController& picker, const std::string& className) {
    // Only the current chooser is closed; a call from an older one still picks the panel but
    // leaves the newer chooser open.
    if (&picker == popover_) {
        popover_->close();
        popover_->deleteLater();
        popover_ = nullptr;
    }
    didChoosePanel(className);
}

void TabViewController::didChoosePanel(const std::string& className) {
    std::unique_ptr<BaseViewController> panel =
        openPanels_.registry ? makePanelController(*openPanels_.registry, className) : nullptr;
    if (!panel) {
        return;
    }
    setTabDockingActive(openPanels_, true);
    // Must precede the move below, which leaves the local pointer null.
    panel->isNewController = true;
    controlView_->vc = std::move(panel);
    controlView_->installTargetTracking();
    showControlView();
}

void TabViewController::showControlView() {
    placeControlView();
    controlView_->show();
    controlView_->raise();
    dockButton_->setChecked(true);
    closeAllObservation_ =
        observe(openPanels_.notifications, "closeAllNotification", [this](const Notification&) {
            assertOnMainThread();
            controlViewDidShown();
        });
    setTabDockingActive(openPanels_, true);
}

void TabViewController::controlViewDidShown() {
    controlView_->hide();
    setTabDockingActive(openPanels_, false);
    // Removing the observer from inside its own call is allowed.
    closeAllObservation_.reset();
}

void TabViewController::didMovePreviewWindow() {
    const PreviewWindow& preview = PreviewWindow::shared();
    // The content area's coordinates exclude the strip: with its height of 24, a pointer 10 pixels
    // below the pane's top maps to y = -14, which is outside and hides the overlay.
    const QPoint point = container_->mapFromGlobal(preview.mouseLocation);
    if (!container_->rect().contains(point)) {
        if (controlView_->isVisible()) {
            controlView_->hide();
            controlView_->removeTargetTracking();
        }
        return;
    }
    if (!controlView_->isVisible()) {
        showControlView();
        // The preview's place, not hovering, drives the highlight.
        controlView_->removeTargetTracking();
    }
    const QPoint onOverlay = controlView_->mapFromGlobal(preview.mouseLocation);
    const WindowEdge edge = controlView_->edgeAt(onOverlay);
    // A null result means no target belongs to this edge, so a highlight left from the previous
    // position is cleared.
    if (controlView_->highlightEdge(edge) == nullptr) {
        controlView_->clearHighlights();
    }
    controlView_->subview->type = edge;
    controlView_->subview->update();
}

// Overlay and content area are siblings, so the geometry carries over unchanged. In a 600 by 424
// pane both occupy (0, 24, 600, 400), leaving the strip uncovered. The overlay is in no layout,
// hence the call on every resize.
void TabViewController::placeControlView() { controlView_->setGeometry(container_->geometry()); }

void TabViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControlView();
}

void TabViewController::tabDidSelect(TabItem& item) {
    BaseViewController* panel = item.tabController;
    // An unbuilt tab has no panel to show, and a panel already in the content area stays
    // untouched.
    if (panel == nullptr || panel->parentWidget() == container_) {
        return;
    }
    // Only direct children are detached, so a panel keeps its own inner widgets. Losing the parent
    // doesn't delete the panel: its tab still owns it and can show it again.
    for (QWidget* shown : container_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        shown->hide();
        shown->setParent(nullptr);
    }
    container_->layout()->addWidget(panel);
    panel->show();
}

void TabViewController::tabNeedsPanel(TabItem& item) {
    // Without a builder, or when the builder returns null, the tab keeps its record and stays
    // unbuilt.
    if (!item.unbuilt() || !buildPanel) {
        return;
    }
    // The record lives while its panel is built from it.
    const std::shared_ptr<const WindowObject> record = item.record;
    if (std::unique_ptr<BaseViewController> panel = buildPanel(*record)) {
        item.takePanel(panel.release());
    }
}

void TabViewController::forget(const TabItem& item) {
    std::erase_if(tabs, [&item](const QPointer<TabItem>& entry) { return entry.data() == &item; });
    openPanels_.removeTab(&item);
}

// Expects the strip to have dropped the item already, since the strip's list, not `tabs`, decides
// whether the pane is empty. With two tabs, removing one stops at that check; removing the second
// takes the pane out of its split and deletes it.
void TabViewController::tabDidRemove(TabItem& item) {
    forget(item);
    // Detached so that the content area's deletion can't take along a panel that may be moving
    // elsewhere with its tab.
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
    controlViewDidShown();
    // Deferred because the call comes from the pane's own strip, which must survive until it
    // returns.
    deleteLater();
}

void TabViewController::tabDidClose(TabItem& item) {
    // The panel's file is left alone: the next save rewrites the folder. A
    // tab closed before it was ever built read nothing, yet its file goes
    // with it as a built tab's does: it counts as read, unless it cannot be
    // read, which the save then keeps aside.
    if (item.unbuilt() && openPanels_.registry != nullptr) {
        const std::string name = item.record->panelFileName();
        const std::shared_ptr<WorkspaceManager> workspaces = openPanels_.registry->context().workspaces;
        if (workspaces != nullptr && !name.empty()) {
            const std::string path = jsonFilePath(unmade.folder, name);
            if (!readFileContent(path).unreadable) {
                workspaces->noteFileRead(path);
            }
        }
    }
    // Deletion waits for the event loop, so the item is still valid in tabDidRemove.
    item.deleteLater();
    tabDidRemove(item);
}

} // namespace quantelo
