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
#include "workspace/records/WorkspaceManager.h"

#include "platform/FileTroubles.h"
#include "platform/JsonFileStore.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

namespace quantelo {

namespace {

// The allowed panel of the tab record, or nothing when it cannot be made.
// A panel whose file was kept aside is noted for the user's message.
std::unique_ptr<BaseViewController> makeRestoredPanel(OpenPanels& openPanels, const WindowObject& tab,
                                                      const std::string& folder, bool shown) {
    const PanelRegistry* registry = openPanels.registry;
    if (registry == nullptr) {
        return nullptr;
    }
    try {
        std::string keptAside;
        std::vector<std::string> leftOut;
        bool notRead = false;
        std::unique_ptr<BaseViewController> panel =
            makeController(*registry, tab, folder, &keptAside, &leftOut, &notRead);
        const QString displayName = QString::fromStdString(PanelRegistry::displayName(tab.contentClassName));
        if (!leftOut.empty()) {
            openPanels.notePartlyReadPanel(displayName, leftOut);
        } else if (!keptAside.empty() || notRead) {
            openPanels.noteUnreadablePanel(displayName);
        }
        if (panel) {
            panel->id = tab.id;
            panel->restoredHidden = !shown;
            panel->loadViewIfNeeded();
        }
        return panel;
    } catch (const std::exception& error) {
        std::printf("exception: %s\n", error.what());
        return nullptr;
    }
}

// The panel of a tab record: the allowed panel, else (it cannot be made) a
// lock placeholder holding the stored bytes, its stored properties applied,
// attached to its tab. `shown`: the tab shows it now.
std::unique_ptr<BaseViewController> buildTabPanel(OpenPanels& openPanels, const WindowObject& tab,
                                                  const std::string& folder, bool allowed, bool shown) {
    std::unique_ptr<BaseViewController> panel;
    if (allowed) {
        panel = makeRestoredPanel(openPanels, tab, folder, shown);
    }
    if (!panel) {
        auto placeholder = std::make_unique<LockPanelViewController>(tab, folder);
        const std::shared_ptr<WorkspaceManager> workspaces =
            openPanels.registry != nullptr ? openPanels.registry->context().workspaces : nullptr;
        if (workspaces && !placeholder->lockedDataPath.empty()) {
            workspaces->noteFileRead(placeholder->lockedDataPath);
        }
        if (placeholder->lockedDataUnreadable) {
            openPanels.noteUnreadablePanel(
                QString::fromStdString(PanelRegistry::displayName(tab.contentClassName)));
        }
        panel = std::move(placeholder);
        panel->id = tab.id;
        panel->loadViewIfNeeded();
    }
    panel->propertyManager().restoreProperties(*panel,
                                               panel->isNewController ? nullptr : &panel->propertyObject);
    panel->shoudLoadProperties = false;
    panel->setIsAttached(true);
    return panel;
}

// Restores one tab of the record at the strip's end. An allowed panel of a
// kind the workspace knows waits in its tab, as its record, until the tab is
// first shown (the active tab is shown at once); the rest are made now.
void restoreTab(TabViewController& container, const WindowObject& tab, OpenPanels& openPanels,
                const Account& mainAccount, const std::string& folder) {
    const bool allowed = mayRestorePanel(tab.contentClassName, openPanels, mainAccount);
    const PanelRegistry* registry = openPanels.registry;
    TabItem* item = nullptr;
    if (allowed && registry != nullptr && registry->factory(tab.contentClassName) != nullptr) {
        const QString title = QString::fromStdString(PanelRegistry::displayName(tab.contentClassName));
        item = new TabItem(std::make_shared<const WindowObject>(tab), title);
    } else {
        std::unique_ptr<BaseViewController> panel =
            buildTabPanel(openPanels, tab, folder, allowed, tab.isActiveTab);
        deliverPostedEvents(*panel);
        item = new TabItem(panel.release());
    }
    item->active = tab.isActiveTab;
    // An active tab is selected as it joins, which builds its panel.
    container.appendTab(item);
}

// Whether something is at `path` that cannot be read as a panel file (a
// folder, a file without permission, a link that leads nowhere readable);
// why in `reason`. Nothing there is no such thing. The file is opened, not
// read: a tab's file may be large.
bool unreadablePanelFile(const std::string& path, std::string& reason) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return false;
        }
        reason = std::generic_category().message(error);
        return true;
    }
    struct stat info {};
    const bool regular = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode);
    ::close(file);
    if (!regular) {
        reason = S_ISDIR(info.st_mode) ? std::generic_category().message(EISDIR) : "not a regular file";
    }
    return !regular;
}

// The file of a tab not made yet, from the folder the restore reads into the
// folder of the save, byte for byte: a hard link where the file system
// allows one (nothing is copied; files are replaced, never written in
// place), else a copy. A tab without a file (its kind's template serves it)
// has nothing to carry. Answers whether the file is there; why not is
// reported (reportSaveFailure).
bool storeUnmadeTab(const WindowObject& tab, const std::string& from, const std::string& to) {
    const std::string name = tab.panelFileName();
    if (name.empty()) {
        return true;
    }
    const std::filesystem::path source(jsonFilePath(from, name));
    const std::filesystem::path target(jsonFilePath(to, name));
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error)) {
        return true;
    }
    std::filesystem::remove(target, error);
    std::filesystem::create_hard_link(source, target, error);
    if (!error) {
        return true;
    }
    const std::string linkError = error.message();
    error.clear();
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        reportSaveFailure(target.string(), "the panel file " + source.string() +
                                               " could be neither linked (" + linkError + ") nor copied (" +
                                               error.message() + ")");
        return false;
    }
    return true;
}

// A tab not made or not built yet carries its file as the tab's own, not as
// a file no tab read. A file that cannot be read is not the tab's: like the
// unreadable file of a tab shown, it is kept aside, under its kept-aside
// name, by the save's carry of what no panel read (or the save fails and
// says so when it cannot be carried); the next start finds the tab's file
// missing and tells that its panel was not read.
bool carryUnmadeTab(const WindowObject& tab, WorkspaceManager& manager, const std::string& from,
                    const std::string& to) {
    const std::string name = tab.panelFileName();
    if (name.empty()) {
        return true;
    }
    const std::string path = jsonFilePath(from, name);
    if (std::string reason; unreadablePanelFile(path, reason)) {
        reportUnreadableFile(path, reason + "; the save keeps it aside", true);
        return true;
    }
    manager.noteFileRead(path);
    return storeUnmadeTab(tab, from, to);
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
    // The strip is laid out once, with all its tabs (the window may be shown
    // between turns); the container takes its frame before its split view
    // places it, never after.
    container->collectionTabsView()->holdLayout();
    container->resize(record.contentFrame.size().toSize());
    container->buildPanel = [&openPanels, folder](const WindowObject& tab) {
        std::unique_ptr<BaseViewController> panel = buildTabPanel(openPanels, tab, folder, true, true);
        deliverPostedEvents(*panel);
        return panel;
    };
    const QPointer<TabViewController> strip(container.get());
    PanelRestoreQueue& queue = *openPanels.restoreQueue;
    TabViewController::UnmadeTabs& unmade = container->unmade;
    unmade.folder = folder;
    unmade.frame = record.contentFrame;
    for (const std::shared_ptr<WindowObject>& tab : record.tabs) {
        if (!tab) {
            continue;
        }
        // The container's own copy: what a save writes of a tab not made yet.
        unmade.tabs.push_back(std::make_shared<const WindowObject>(*tab));
        queue.noteTabId(tab->id);
        queue.append(
            [strip, &openPanels, mainAccount] {
                if (!strip || strip->unmade.tabs.empty()) {
                    return;
                }
                const std::shared_ptr<const WindowObject> next = std::move(strip->unmade.tabs.front());
                strip->unmade.tabs.pop_front();
                restoreTab(*strip, *next, openPanels, *mainAccount, strip->unmade.folder);
            },
            true);
    }
    queue.append(
        [strip] {
            if (strip) {
                strip->unmade.frame.reset();
                strip->collectionTabsView()->releaseLayout();
            }
        },
        false);
    queue.start();
    return container;
}

bool storeTabContainer(WindowObject& record, TabViewController& container, WorkspaceManager& manager,
                       const std::string& folder) {
    // No stored panel takes the id of a tab not made or not built yet (of
    // any container): those keep theirs.
    const OpenPanels& openPanels = container.openPanels();
    std::int64_t firstFree = openPanels.restoreQueue->firstFreeTabId();
    for (const QPointer<TabItem>& item : openPanels.openedTabItemsList) {
        if (item && item->unbuilt()) {
            firstFree = std::max(firstFree, item->record->id + 1);
        }
    }
    manager.maxID = std::max(manager.maxID, firstFree);
    bool written = true;
    for (const QPointer<TabItem>& item : container.collectionTabsView()->tabItems) {
        if (!item) {
            continue;
        }
        std::shared_ptr<WindowObject> tab;
        if (item->unbuilt()) {
            // A tab never shown is written as it was read, as one not made.
            written = carryUnmadeTab(*item->record, manager, container.unmade.folder, folder) && written;
            tab = std::make_shared<WindowObject>(*item->record);
        } else {
            tab = std::make_shared<WindowObject>();
            tab->vertical = false;
            if (item->tabController) {
                written = saveController(*tab, *item->tabController, manager, folder) && written;
            }
        }
        tab->isActiveTab = item->active;
        record.tabs.push_back(tab);
    }
    // A save (a quit) during a restore makes none of the tabs not made yet:
    // each is written as it was read, its file linked (or copied) unchanged
    // into the new folder, where the restore finds it after the save.
    for (const std::shared_ptr<const WindowObject>& tab : container.unmade.tabs) {
        written = carryUnmadeTab(*tab, manager, container.unmade.folder, folder) && written;
        record.tabs.push_back(std::make_shared<WindowObject>(*tab));
    }
    record.contentFrame = container.unmade.frame.value_or(QRectF(container.geometry()));
    return written;
}

} // namespace quantelo
