#pragma once

#include "platform/NotificationCenter.h"
#include "workspace/NotLiveReason.h"

#include <QLabel>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace quantelo {

struct PanelContext;

// The one place that decides whether what the panels show is live: not live
// from "CONNECTION_STOP" (the session ended) or from a connection status of
// a lost connection (prepareReconnect, reconnecting) until the next logon's
// transfer is done ("DID_FINISH_TRANSFER"). The handler runs on the main
// thread, while the owner lives, at each change of whether it is live; a
// change of the reason alone (a lost connection that ends) runs it too. A
// follower starts as `now` says: a panel opened while no session is logged
// on, or while its connection is lost, starts not live (reasonIn).
class NotLiveFollower {
public:
    using Changed = std::function<void(bool notLive)>;

    NotLiveFollower() = default;
    NotLiveFollower(const std::shared_ptr<NotificationCenter>& center, QObject& owner, Changed changed,
                    NotLiveReason now = NotLiveReason::live);

    bool isNotLive() const { return *reason_ != NotLiveReason::live; }
    NotLiveReason reason() const { return *reason_; }
    // How the context's session stands now; a context without a connection
    // state counts as live.
    static NotLiveReason reasonIn(const PanelContext& context);
    static bool notLiveIn(const PanelContext& context) { return reasonIn(context) != NotLiveReason::live; }

private:
    std::shared_ptr<NotLiveReason> reason_ = std::make_shared<NotLiveReason>(NotLiveReason::live);
    std::vector<ObserverRegistration> observers_;
};

// A line across the top of a trading panel that says what it shows is not
// live and why: shown while the follower says so, hidden otherwise. The
// panel draws its trading controls disabled meanwhile and tells a press why
// (noOrderText). Main thread only.
class NotLiveBanner : public QLabel {
public:
    NotLiveBanner(const std::shared_ptr<NotificationCenter>& center, QWidget* parent = nullptr,
                  NotLiveReason now = NotLiveReason::live);
    // Starts as the context's session stands: not live when none is logged
    // on or its connection is lost.
    NotLiveBanner(const PanelContext& context, QWidget* parent = nullptr);

    bool isNotLive() const { return follower_.isNotLive(); }
    NotLiveReason reason() const { return follower_.reason(); }
    // Runs after each change, with the new state.
    std::function<void(bool notLive)> changed;
    // Sets `changed` and runs it once with the state as it is now, so that a
    // panel opened while not live draws its controls so from the start.
    void follow(std::function<void(bool notLive)> handler);

    // What a press of a trading control says while not live, for the
    // reason now; the session's end when live.
    std::string noOrderTextNow() const { return noOrderText(reason()); }
    static std::string noOrderText(NotLiveReason reason = NotLiveReason::ended);
    // Whether a line's text is what a press said while not live, for either
    // reason (a panel clears it once live again).
    static bool isNoOrderText(const std::string& text);

private:
    void showReason();

    NotLiveFollower follower_;
};

} // namespace quantelo
