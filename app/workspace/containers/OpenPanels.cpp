/*
 * Keeps a list of open tabs and windows for counting panels by kind, and gathers the names of
 * panels that could not be read, or only in part, into one message. Both lists hold guarded
 * pointers that turn null when their object dies, so they own nothing and every reader tests the
 * entry first. The first unreadable panel noted schedules a report for after the restore; those
 * noted before it runs join the same report. Reporting empties the gathered names, and the next
 * note starts a new round.
 */
#include "workspace/containers/OpenPanels.h"

#include "controls/buttons/Alert.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "theme/ColorTheme.h"
#include "workspace/PanelContext.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"

#include <QApplication>
#include <QTimer>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace quantelo {

namespace {

// A box that nothing waits for: it goes when it is answered.
void showUnreadablePanelsAlert(const QStringList& displayNames, const QStringList& partlyRead,
                               const std::shared_ptr<AlertEnvironment>& environment) {
    auto* alert = new Alert(AlertStyle::alertStyle, environment);
    alert->setObjectName(QStringLiteral("UnreadablePanelsAlert"));
    alert->setMessage(OpenPanels::unreadablePanelsMessage(displayNames, partlyRead));
    alert->imageName = currentColorTheme() == ColorTheme::dark ? QStringLiteral("infoIconSmallDark")
                                                               : QStringLiteral("infoIconSmallLight");
    // In turn with the other boxes, without waiting.
    alert->present(QApplication::activeWindow());
}

// Matches part of the class name, so "Chart" finds ChartPanelViewController, and an empty kind
// matches any panel that is not null.
bool openPanelOfKind(const QWidget* panel, std::string_view kind) {
    return panel != nullptr && widgetClassName(*panel).find(kind) != std::string::npos;
}
} // namespace

std::string panelClassName(const BaseViewController& panel) { return widgetClassName(panel); }

std::string widgetClassName(const QWidget& widget) {
    // Through a reference to a polymorphic class, typeid gives the object's real class, not
    // QWidget.
    const char* mangled = typeid(widget).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete. If it fails, the mangled name is used instead.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(mangled);
    // Only the class's own name: namespaces (and template arguments) dropped.
    if (const std::size_t angle = name.find('<'); angle != std::string::npos) {
        // Template arguments go first because they may contain "::" themselves: "a::Box<b::Item>"
        // becomes "a::Box" and then "Box", while the other order would leave "Item>".
        name.erase(angle);
    }
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) {
        name.erase(0, colons + 2);
    }
    return name;
}

void OpenPanels::appendTab(TabItem* item) {
    if (item != nullptr) {
        openedTabItemsList.emplace_back(item);
    }
}

// Entries whose tab has died hold null, so passing null clears all of those out.
void OpenPanels::removeTab(const TabItem* item) {
    std::erase_if(openedTabItemsList,
                  [item](const QPointer<TabItem>& entry) { return entry.data() == item; });
}

void OpenPanels::appendWindow(TabWindowController* window) {
    // A window is listed once however often it is added, so countOpen doesn't count it twice.
    if (window == nullptr || std::any_of(opendTabWindowsList.begin(), opendTabWindowsList.end(),
                                         [window](const QPointer<TabWindowController>& entry) {
                                             return entry.data() == window;
                                         })) {
        return;
    }
    opendTabWindowsList.emplace_back(window);
}

void OpenPanels::removeWindow(const TabWindowController* window) {
    std::erase_if(opendTabWindowsList,
                  [window](const QPointer<TabWindowController>& entry) { return entry.data() == window; });
}

int OpenPanels::countOpen(std::string_view kind) const {
    const auto tabs = std::count_if(
        openedTabItemsList.begin(), openedTabItemsList.end(), [kind](const QPointer<TabItem>& item) {
            // An unbuilt tab is judged by its record, so that counts don't depend on whether the
            // user has looked at the tab yet.
            if (item && item->unbuilt()) {
                // A tab not built yet counts as its record's kind.
                return item->record->contentClassName.find(kind) != std::string::npos;
            }
            return item && openPanelOfKind(item->tabController.data(), kind);
        });
    const auto windows =
        std::count_if(opendTabWindowsList.begin(), opendTabWindowsList.end(),
                      [kind](const QPointer<TabWindowController>& window) {
                          return window && openPanelOfKind(window->contentViewController(), kind);
                      });
    return static_cast<int>(tabs + windows);
}

void OpenPanels::noteUnreadablePanel(const QString& displayName) {
    // Must be read before the name is added, since afterwards the lists are no longer empty and no
    // report would be scheduled.
    const bool first = unreadablePanels_.isEmpty() && partlyReadPanels_.isEmpty();
    if (!unreadablePanels_.contains(displayName)) {
        unreadablePanels_.push_back(displayName);
    }
    scheduleUnreadableReport(first);
}

void OpenPanels::notePartlyReadPanel(const QString& displayName, const std::vector<std::string>& leftOut) {
    const bool first = unreadablePanels_.isEmpty() && partlyReadPanels_.isEmpty();
    QStringList records;
    for (const std::string& record : leftOut) {
        records.push_back(QString::fromStdString(record));
    }
    // Gives, for example, "Name (first, second)". Both values are filled in by one arg call, so a
    // "%2" inside the display name is left as text. Unlike unreadable names, repeated entries are
    // kept.
    partlyReadPanels_.push_back(
        QStringLiteral("%1 (%2)").arg(displayName, records.join(QStringLiteral(", "))));
    scheduleUnreadableReport(first);
}

void OpenPanels::scheduleUnreadableReport(bool first) {
    QCoreApplication* application = QCoreApplication::instance();
    // A later note needs no timer of its own: the report already under way will pick it up.
    if (!first || application == nullptr) {
        return;
    }
    // A restore that goes on in later turns tells its panels once it is done.
    restoreQueue->whenDone([this, application, alive = std::weak_ptr<bool>(alive_)] {
        // Waits for the next turn of the event loop, so notes made in the rest of this turn are
        // still included. The timer is tied to the application, not to this object, so the weak
        // pointer is what tells whether this object still exists.
        QTimer::singleShot(0, application, [this, alive] {
            if (!alive.expired()) {
                reportUnreadablePanels();
            }
        });
    });
}

// Each list that has entries gets its own paragraph; with both empty the result is an empty
// string.
QString OpenPanels::unreadablePanelsMessage(const QStringList& displayNames, const QStringList& partlyRead) {
    QStringList paragraphs;
    if (!displayNames.isEmpty()) {
        const std::string names = displayNames.join(QStringLiteral(", ")).toStdString();
        paragraphs.push_back(
            QString::fromStdString(localizedFormat("workspace.PanelFileKeptAside", {names})));
    }
    if (!partlyRead.isEmpty()) {
        const std::string names = partlyRead.join(QStringLiteral(", ")).toStdString();
        paragraphs.push_back(
            QString::fromStdString(localizedFormat("workspace.PanelRecordsLeftOut", {names})));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

std::shared_ptr<AlertEnvironment> OpenPanels::alertEnvironment() const {
    return registry != nullptr ? registry->context().alertEnvironment : nullptr;
}

void OpenPanels::reportUnreadablePanels() {
    if (unreadablePanels_.isEmpty() && partlyReadPanels_.isEmpty()) {
        return;
    }
    // The names are taken out before anything is shown, so a panel noted while the handler or the
    // box runs counts as the first again and gets a new report. Clearing after the move puts the
    // members in a known empty state.
    const QStringList names = std::move(unreadablePanels_);
    const QStringList partlyRead = std::move(partlyReadPanels_);
    unreadablePanels_.clear();
    partlyReadPanels_.clear();
    // A handler that is set replaces the box altogether.
    if (unreadablePanelsAlert) {
        unreadablePanelsAlert(names, partlyRead);
    } else {
        showUnreadablePanelsAlert(names, partlyRead, alertEnvironment());
    }
}

} // namespace quantelo
