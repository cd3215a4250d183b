#pragma once

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QWindow;

namespace quantelo {

// The events an EventMonitor watches.
enum class EventMask : std::uint32_t {
    keyDown = 1,        // a key press (seen before the shortcuts: at its shortcut override)
    keyUp = 2,          // a key release
    leftMouseDown = 4,  // a left mouse button press
    rightMouseDown = 8, // a right mouse button press
};

constexpr EventMask operator|(EventMask a, EventMask b) {
    return static_cast<EventMask>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool maskHas(EventMask mask, EventMask event) {
    return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(event)) != 0;
}

// Watches the application's input events. The local handler sees every
// watched event of this application where it first arrives, at its window,
// before any widget or shortcut: it answers the event to let it go on, or
// nullptr to swallow it (an event cannot be replaced). A key press is offered
// once, at the shortcut override that comes before it (or at the press when
// none came), and a swallowed one neither triggers a shortcut nor reaches a
// widget. Events of other applications are not visible here; the global
// handler runs, with no event, whenever the application stops being active.
// Idle until start(); start again replaces the watch; stop() and destruction
// end it. Main thread only.
class EventMonitor {
public:
    using Handler = std::function<void(QEvent*)>;
    using LocalHandler = std::function<QEvent*(QEvent*)>;

    EventMonitor(EventMask mask, Handler handler, LocalHandler localHandler);
    ~EventMonitor();
    EventMonitor(const EventMonitor&) = delete;
    EventMonitor& operator=(const EventMonitor&) = delete;

    void start();
    void stop();

    // The window the event a local handler is looking at arrived at; nullptr
    // outside a local handler.
    static QWindow* eventWindow();

    bool isStarted() const { return localMonitor_ != nullptr || monitor_; }
    EventMask mask() const { return mask_; }

private:
    class LocalFilter;

    EventMask mask_;
    Handler handler_;
    LocalHandler localHandler_;
    QMetaObject::Connection monitor_;
    std::unique_ptr<LocalFilter> localMonitor_;
};

} // namespace quantelo
