#pragma once

#include "platform/NotificationCenter.h"

#include <QLabel>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace quantelo {

struct PanelContext;

// Follows whether the session the panels show has ended: ended at
// "CONNECTION_STOP" (the user's logout, or a session the server ended),
// live again once the next logon is ready ("DID_FINISH_TRANSFER"). The
// handler runs on the main thread, while the owner lives, with ended true
// or false at each change. A follower starts as `endedNow` says: a panel
// opened while no session is logged on starts ended (endedIn).
class SessionEndFollower {
public:
    using Changed = std::function<void(bool ended)>;

    SessionEndFollower() = default;
    SessionEndFollower(const std::shared_ptr<NotificationCenter>& center, QObject& owner, Changed changed,
                       bool endedNow = false);

    bool hasEnded() const { return *ended_; }
    // Whether no session of the context is logged on now (after a logout,
    // or a session the server ended); a context without a connection state
    // counts as live.
    static bool endedIn(const PanelContext& context);

private:
    std::shared_ptr<bool> ended_ = std::make_shared<bool>(false);
    std::vector<ObserverRegistration> observers_;
};

// A line across the top of a trading panel that says what it shows is not
// live: shown from the session's end until the next logon is ready, hidden
// otherwise. The panel draws its trading controls disabled meanwhile and
// tells a press why (noOrderText). Main thread only.
class NotLiveBanner : public QLabel {
public:
    NotLiveBanner(const std::shared_ptr<NotificationCenter>& center, QWidget* parent = nullptr,
                  bool notLiveNow = false);
    // Starts as the context's session stands: not live when none is logged on.
    NotLiveBanner(const PanelContext& context, QWidget* parent = nullptr);

    bool isNotLive() const { return follower_.hasEnded(); }
    // Runs after each change, with the new state.
    std::function<void(bool notLive)> changed;
    // Sets `changed` and runs it once with the state as it is now, so that a
    // panel opened while not live draws its controls so from the start.
    void follow(std::function<void(bool notLive)> handler);

    // What a press of a trading control says while not live.
    static std::string noOrderText();

private:
    SessionEndFollower follower_;
};

} // namespace quantelo
