/*
 * Hands key, focus-loss and deactivation events to registered listeners through a single event
 * filter on the application object. The first `watch` makes the monitor, while `unwatch` and
 * `watchers` only look for an existing one. Listeners run inside `eventFilter`, so they may add or
 * remove entries while the list is being walked; removal then only blanks an entry, and the
 * outermost dispatch compacts the list.
 */
#include "chart/view/ChartInputMonitor.h"

#include "platform/QueueAffinity.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace quantelo {

namespace {

// The monitor of the running application; a test program that makes a new
// application gets a new one.
QPointer<ChartInputMonitor>& monitorOfApplication() {
    // A QPointer turns null by itself when the application, as parent, deletes the monitor.
    static QPointer<ChartInputMonitor> monitor;
    return monitor;
}

} // namespace

ChartInputMonitor::ChartInputMonitor(QObject* application) : QObject(application) {
    application->installEventFilter(this);
}

ChartInputMonitor* ChartInputMonitor::current(bool make) {
    QCoreApplication* const application = QCoreApplication::instance();
    QPointer<ChartInputMonitor>& monitor = monitorOfApplication();
    if (application == nullptr) {
        return nullptr;
    }
    // A monitor parented to another application does not count, and its entries are not carried
    // over to a new one.
    if (monitor && monitor->parent() == application) {
        return monitor.data();
    }
    if (!make) {
        return nullptr;
    }
    monitor = new ChartInputMonitor(application);
    return monitor.data();
}

void ChartInputMonitor::watch(const void* owner, Listener listener) {
    assertOnMainThread();
    if (ChartInputMonitor* monitor = current(true)) {
        monitor->entries_.push_back(Entry{owner, std::move(listener)});
    }
}

void ChartInputMonitor::unwatch(const void* owner) {
    assertOnMainThread();
    ChartInputMonitor* monitor = current(false);
    if (monitor == nullptr) {
        return;
    }
    std::vector<Entry>& entries = monitor->entries_;
    // Erasing here would shift the entries under the loop in `eventFilter`: if entry 1 of 0..2
    // left during its own call, entry 2 would move to 1 and miss the event.
    if (monitor->dispatching_ > 0) {
        for (Entry& entry : entries) {
            if (entry.owner == owner) {
                entry.owner = nullptr;
                entry.listener = nullptr;
                monitor->blanked_ = true;
            }
        }
        return;
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [owner](const Entry& entry) { return entry.owner == owner; }),
                  entries.end());
}

std::size_t ChartInputMonitor::watchers() {
    const ChartInputMonitor* monitor = current(false);
    if (monitor == nullptr) {
        return 0;
    }
    // Entries blanked during a dispatch are still in the list but no longer count.
    return static_cast<std::size_t>(std::count_if(monitor->entries_.begin(), monitor->entries_.end(),
                                                  [](const Entry& entry) { return entry.owner != nullptr; }));
}

bool ChartInputMonitor::isWatched(const QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusOut:
    case QEvent::ApplicationDeactivate: return true;
    default: return false;
    }
}

bool ChartInputMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (!isWatched(*event) || entries_.empty()) {
        return QObject::eventFilter(watched, event);
    }
    ++dispatching_;
    // By index: a listener may add a chart (it is handed the next event).
    const std::size_t count = entries_.size();
    for (std::size_t index = 0; index < count && index < entries_.size(); ++index) {
        if (entries_[index].listener) {
            // A copy: the listener may end its own chart.
            const Listener listener = entries_[index].listener;
            listener(watched, event);
        }
    }
    --dispatching_;
    // A listener can cause a nested event; the inner dispatch leaves the count at 1, so only the
    // outer one erases.
    if (dispatching_ == 0 && blanked_) {
        blanked_ = false;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& entry) { return entry.owner == nullptr; }),
                       entries_.end());
    }
    // The base filter returns false, so the event still reaches `watched` whatever the listeners
    // did.
    return QObject::eventFilter(watched, event);
}

} // namespace quantelo
