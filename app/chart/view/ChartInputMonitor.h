#pragma once

// The application's key, focus and activation events, seen by every chart
// through one event filter. A filter of each chart's own on the application
// made every event of the program pass through as many filters as there were
// charts, so opening the n-th chart cost n times the first: with this one
// filter an event that no chart wants costs one type test, and only the
// events the charts follow are handed to each of them.

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <functional>
#include <vector>

namespace quantelo {

class ChartInputMonitor : public QObject {
public:
    // Handed the watched object and its event: key presses and releases,
    // focus losses and the application's deactivation.
    using Listener = std::function<void(QObject* watched, QEvent* event)>;

    // Hands `listener` the events until `owner` calls `unwatch` (each chart
    // does from its destructor). Nothing without an application.
    static void watch(const void* owner, Listener listener);
    static void unwatch(const void* owner);
    // How many owners are watching (for the tests).
    static std::size_t watchers();

    // The events a listener is handed.
    static bool isWatched(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ChartInputMonitor(QObject* application);
    static ChartInputMonitor* current(bool make);

    struct Entry {
        const void* owner = nullptr;
        Listener listener;
    };
    std::vector<Entry> entries_;
    // Above 0 while the listeners are being handed an event: an owner leaving
    // then is only blanked, and the list is compacted after.
    int dispatching_ = 0;
    bool blanked_ = false;
};

} // namespace quantelo
