#pragma once

// The panels open in the main window's tab containers and in detached
// windows. The root window owns one and hands it to its containers and
// windows, which add and remove their entries; the panel limits count both
// lists. Main thread only.

#include "platform/NotificationCenter.h"
#include "workspace/containers/PanelRestoreQueue.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

struct Account;
class BaseViewController;
class AlertEnvironment;
class PanelRegistry;
class TabItem;
class TabWindowController;

class OpenPanels {
public:
    // Every tab docked in a container, in the order the tabs were added.
    std::vector<QPointer<TabItem>> openedTabItemsList;
    // The detached panel windows, in the order they were presented.
    std::vector<QPointer<TabWindowController>> opendTabWindowsList;

    // Shows the limit message for a kind's display name; the limit message
    // box over the main window when empty.
    std::function<void(const QString& displayName)> limitAlert;
    // Tells the user that panels' files did not decode (each was kept aside
    // and the panel starts from its template), or decoded only in part
    // (`partlyRead`: each panel with the records it left out, its file kept
    // aside as it was): one message naming the panels noted since the last
    // one. When empty, a box over the active window that nothing waits for.
    std::function<void(const QStringList& displayNames, const QStringList& partlyRead)> unreadablePanelsAlert;
    // The main user account whose rules limit new panels; none until the
    // root window installs it. The record is held while a check reads it.
    std::function<std::shared_ptr<const Account>()> mainAccount;
    // The panel kinds the containers and windows make their panels from (the
    // root window's, which outlives them); none makes no panel.
    const PanelRegistry* registry = nullptr;
    // The centre the containers and windows post and hear their moves on (the
    // root window's; the panels' context's in the application). Never null.
    std::shared_ptr<NotificationCenter> notifications = std::make_shared<NotificationCenter>();
    // The tabs of the workspace being restored, made a few in each turn of
    // the main loop. Never null.
    std::shared_ptr<PanelRestoreQueue> restoreQueue = std::make_shared<PanelRestoreQueue>();
    // What the containers' and windows' message boxes play, write and open
    // over: the panels' context's; none without a registry.
    std::shared_ptr<AlertEnvironment> alertEnvironment() const;

    void appendTab(TabItem* item);
    void removeTab(const TabItem* item);
    // A window enters once; removing takes out exactly that window.
    void appendWindow(TabWindowController* window);
    void removeWindow(const TabWindowController* window);

    // The tabs whose panel's (for a tab not built yet, its record's) and the
    // windows whose content's class name contains `kind`.
    // Destroyed entries count for nothing.
    int countOpen(std::string_view kind) const;

    // Notes a panel whose file was kept aside, by its display name. The first
    // note schedules the message for the next turn of the main loop after the
    // restore queue is done, so the panels of one restore (the main window's
    // and the detached windows') are told in one message, once.
    void noteUnreadablePanel(const QString& displayName);
    // The same for a panel restored without the records it names (its file
    // was copied aside as it was).
    void notePartlyReadPanel(const QString& displayName, const std::vector<std::string>& leftOut);
    // Shows the pending message now and forgets it; nothing when none is
    // pending.
    void reportUnreadablePanels();
    // The message of that for the display names and the partly read panels
    // (each "<name> (<records>)").
    static QString unreadablePanelsMessage(const QStringList& displayNames,
                                           const QStringList& partlyRead = {});

private:
    void scheduleUnreadableReport(bool first);

    QStringList unreadablePanels_;
    QStringList partlyReadPanels_;
    // Gone with these lists: a scheduled message finds no one to report.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The panel's own class name (the most derived class, without namespaces).
std::string panelClassName(const BaseViewController& panel);
// The same for any view (a detached window's content need not be a panel).
std::string widgetClassName(const QWidget& widget);

} // namespace quantelo
