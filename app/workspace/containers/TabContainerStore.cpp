#include "workspace/containers/TabContainerStore.h"

#include "properties/model/PropertyManager.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PanelPermission.h"
#include "workspace/containers/PanelRestoreQueue.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/LockPanelViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace quantelo {

namespace {

// The allowed panel of the tab record, or nothing when it cannot be made.
// A panel whose file was kept aside is noted for the user's message.
std::unique_ptr<BaseViewController> makeRestoredPanel(OpenPanels& openPanels, const WindowObject& tab,
                                                      const std::string& folder) {
    const PanelRegistry* registry = openPanels.registry;
    if (registry == nullptr) {
        return nullptr;
    }
    try {
        std::string keptAside;
        std::vector<std::string> leftOut;
        std::unique_ptr<BaseViewController> panel =
            makeController(*registry, tab, folder, &keptAside, &leftOut);
        const QString displayName = QString::fromStdString(PanelRegistry::displayName(tab.contentClassName));
        if (!leftOut.empty()) {
            openPanels.notePartlyReadPanel(displayName, leftOut);
        } else if (!keptAside.empty()) {
            openPanels.noteUnreadablePanel(displayName);
        }
        if (panel) {
            panel->id = tab.id;
            panel->restoredHidden = !tab.isActiveTab;
            panel->loadViewIfNeeded();
        }
        return panel;
    } catch (const std::exception& error) {
        std::printf("exception: %s\n", error.what());
        return nullptr;
    }
}

// Restores one tab of the record at the strip's end.
void restoreTab(TabViewController& container, const WindowObject& tab, OpenPanels& openPanels,
                const Account& mainAccount, const std::string& folder) {
    std::unique_ptr<BaseViewController> panel;
    if (mayRestorePanel(tab.contentClassName, openPanels, mainAccount)) {
        panel = makeRestoredPanel(openPanels, tab, folder);
    }
    if (!panel) {
        panel = std::make_unique<LockPanelViewController>(tab, folder);
        panel->id = tab.id;
        panel->loadViewIfNeeded();
    }
    panel->propertyManager().restoreProperties(*panel,
                                               panel->isNewController ? nullptr : &panel->propertyObject);
    panel->shoudLoadProperties = false;
    panel->setIsAttached(true);
    BaseViewController* made = panel.get();
    auto* item = new TabItem(panel.release());
    item->active = tab.isActiveTab;
    container.appendTab(item);
    deliverPostedEvents(*made);
}

} // namespace

void deliverPostedEvents(QObject& root) {
    QCoreApplication::sendPostedEvents(&root, 0);
    // One pass over the held events for each kind Qt merges, whoever holds them.
    for (const QEvent::Type type : {QEvent::LayoutRequest, QEvent::UpdateRequest, QEvent::UpdateLater}) {
        QCoreApplication::sendPostedEvents(nullptr, type);
    }
}

std::unique_ptr<TabViewController> makeTabContainer(const WindowObject& record, OpenPanels& openPanels,
                                                    std::shared_ptr<const Account> mainAccount,
                                                    const std::string& folder) {
    if (mainAccount == nullptr || record.tabs.empty()) {
        return nullptr;
    }
    auto container = std::make_unique<TabViewController>(openPanels);
    // The strip is laid out once, with all its tabs, and the container
    // painted once it has them (the window may be shown between turns).
    container->collectionTabsView()->holdLayout();
    container->setUpdatesEnabled(false);
    const QPointer<TabViewController> strip(container.get());
    PanelRestoreQueue& queue = *openPanels.restoreQueue;
    for (const std::shared_ptr<WindowObject>& tab : record.tabs) {
        if (!tab) {
            continue;
        }
        queue.append(
            [strip, tab, &openPanels, mainAccount, folder] {
                if (strip) {
                    restoreTab(*strip, *tab, openPanels, *mainAccount, folder);
                }
            },
            true);
    }
    const QSize size = record.contentFrame.size().toSize();
    queue.append(
        [strip, size] {
            if (strip) {
                strip->setUpdatesEnabled(true);
                strip->collectionTabsView()->releaseLayout();
                strip->resize(size);
            }
        },
        false);
    queue.start();
    return container;
}

bool storeTabContainer(WindowObject& record, TabViewController& container, WorkspaceManager& manager,
                       const std::string& folder) {
    // A save (a quit) during a restore keeps the tabs not made yet.
    container.openPanels().restoreQueue->finish();
    bool written = true;
    for (const QPointer<TabItem>& item : container.collectionTabsView()->tabItems) {
        if (!item) {
            continue;
        }
        auto tab = std::make_shared<WindowObject>();
        tab->vertical = false;
        if (item->tabController) {
            written = saveController(*tab, *item->tabController, manager, folder) && written;
        }
        tab->isActiveTab = item->active;
        record.tabs.push_back(tab);
    }
    record.contentFrame = QRectF(container.geometry());
    return written;
}

} // namespace quantelo
