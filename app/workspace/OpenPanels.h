#pragma once

// The panels open in the main window's tab containers and in detached
// windows. The root window owns one and hands it to its containers and
// windows, which add and remove their entries; the panel limits count both
// lists. Main thread only.

#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

struct Account;
class BaseViewController;
class TabItem;

class OpenPanels {
public:
    // Every tab docked in a container, in the order the tabs were added.
    std::vector<QPointer<TabItem>> openedTabItemsList;
    // The content panel of every detached panel window.
    std::vector<QPointer<BaseViewController>> opendTabWindowsList;

    // Shows the limit message for a kind's display name; the limit message
    // box over the main window when empty.
    std::function<void(const QString& displayName)> limitAlert;
    // The main user account whose rules limit new panels; none until the
    // root window installs it.
    std::function<const Account*()> mainAccount;

    void appendTab(TabItem* item);
    void removeTab(const TabItem* item);
    void appendWindow(BaseViewController* content);
    void removeWindow(const BaseViewController* content);

    // The tabs and windows whose panel's class name contains `kind`.
    // Destroyed entries count for nothing.
    int countOpen(std::string_view kind) const;
};

// The panel's own class name (the most derived class, without namespaces).
std::string panelClassName(const BaseViewController& panel);

} // namespace quantelo
