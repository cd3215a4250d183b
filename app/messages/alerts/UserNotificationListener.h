#pragma once

#include "controls/buttons/Alert.h"
#include "messages/alerts/AlortBuilder.h"
#include "platform/NotificationCenter.h"
#include "properties/model/SessionLookups.h"
#include "protocol/EventType.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quantelo {

class AlertEnvironment;
class CloseAccountResponse;
class EventItem;
class Settings;
class SoundManager;
class SystemNotifications;
class WorkspaceManager;

// Opens an event of the event log in its own window; none until the event
// log's windows arrive: a click opens nothing.
using EventMessageOpener = std::function<void(const std::shared_ptr<const EventItem>& item)>;

// Turns the events the library records for the user ("USER_NOTIFICATION")
// into what the user sees outside the panels: a message box for urgent
// events (warnings, urgent system events, exercises) and for a fired price
// alert, the close-account answer, and a notice of the desktop's
// notification centre with its sound. A click on a notice opens its event
// again from the cache's event list. Boxes never nest: each waits its turn
// behind the one shown. A box of an urgent event or of a fired alert blocks
// no window, and the events of its kind that come while it is open (or
// waiting) are gathered into it ("12 more alerts fired", "3 more notices")
// instead of boxes of their own, so that a storm of them leaves one box per
// kind; its second button opens the event log. A fired alert's box names the
// alert's instrument. One for the application's life. Main thread only.
class UserNotificationListener : public QObject {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<NotificationCenter> notifications;
        // The cache whose event list a click looks in, and what a fired
        // alert's text is made with.
        AlortBuilder::Environment alorts;
        std::shared_ptr<Settings> settings;
        std::shared_ptr<WorkspaceManager> workspaces;
        std::shared_ptr<SystemNotifications> system;
        SoundManager* sounds = nullptr;
        // The answer to a close-account request (only over an open dialog
        // while `onlyIfOpen`).
        std::function<void(std::shared_ptr<const CloseAccountResponse> response, bool onlyIfOpen)>
            showCloseAccountDialog;
        EventMessageOpener openEvent;
        // Opens the event log; none: the alert box offers no such button.
        std::function<void()> openEventLog;
        // Shows a box without waiting; empty: Alert::present over the
        // environment's window.
        std::function<void(Alert& box)> presentBox;
        // What the boxes play and open over; none: nothing is played and a
        // box opens on its own.
        std::shared_ptr<AlertEnvironment> alertEnvironment;
    };

    explicit UserNotificationListener(Services services, QObject* parent = nullptr);
    ~UserNotificationListener() override;

    // One event item (any other object is ignored).
    void processNotification(const Notification& notification);
    // The user clicked a notice: every event of the cache with its "id".
    void didActivateNotification(const std::map<std::string, std::string>& userInfo);

    // The last box made.
    Alert* alert() const { return alert_; }
    // The box of the kind (a fired alert's, a warning's, ...) open or waiting,
    // and the events gathered into it since it was made.
    Alert* gatheringBox(EventType type) const;
    int gathered(EventType type) const;

private:
    // The box of one kind while it is open or waiting.
    struct Gathering {
        QPointer<Alert> box;
        int more = 0;
    };

    // Counts the event into the open box of its kind; false with none.
    bool gather(EventType type);
    // Shows the box as the one its kind's later events gather into.
    void presentGathering(EventType type, Alert& box);
    void presentAlort(const EventItem& item, const AlortModel& alort);

    Services services_;
    QPointer<Alert> alert_;
    std::map<EventType, Gathering> gatherings_;
    ObserverRegistration observer_;
};

} // namespace quantelo
