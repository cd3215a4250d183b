/*
 * Turns session notifications into a live or not-live state and shows it as a bold line of text.
 * The follower maps each notification to a reason, brings the change to the main thread and stores
 * it in a reason object its observers share. Its callback then lets the banner rewrite its text
 * before the panel's handler runs. A panel installs that handler with follow(), which also reports
 * the present state at once.
 */
#include "trading/NotLiveBanner.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/MainQueue.h"
#include "session/connection/SessionNotification.h"
#include "theme/ThemeFollower.h"
#include "workspace/PanelContext.h"

#include <QPointer>

#include <optional>
#include <string>

namespace quantelo {

NotLiveFollower::NotLiveFollower(const std::shared_ptr<NotificationCenter>& center, QObject& owner,
                                 Changed changed, NotLiveReason now) {
    *reason_ = now;
    // Without a center nothing is observed, so the starting reason set above stays as it is.
    if (!center) {
        return;
    }
    // `next` answers the reason the notification brings, or none when it
    // leaves the reason as it is.
    const auto follow = [reason = reason_, changed, owner = QPointer<QObject>(&owner)](
                            std::function<std::optional<NotLiveReason>(const Notification&)> next) {
        // The observer holds the shared reason and a guarded owner, not `this`: the banner builds
        // a temporary follower and assigns it to its member, so a captured `this` would point at
        // the temporary.
        return [reason, changed, owner, next](const Notification& notification) {
            const std::optional<NotLiveReason> to = next(notification);
            if (!to) {
                return;
            }
            // The comparison with the present reason sits inside this closure so that it runs on
            // the main thread, against the state at that moment. A change queued earlier may have
            // altered the reason since the notification came.
            const auto apply = [reason, changed, owner, to = *to] {
                if (!owner || *reason == to) {
                    return;
                }
                // A session that ended stays so until the next logon is
                // ready, whatever its connection's status says meanwhile.
                if (*reason == NotLiveReason::ended && to == NotLiveReason::connectionLost) {
                    return;
                }
                *reason = to;
                // The handler gets only live or not live, so going from connectionLost to ended
                // calls it with true a second time.
                if (changed) {
                    changed(to != NotLiveReason::live);
                }
            };
            // On the installed thread the change takes effect before the notification's delivery
            // returns; from another thread it waits in the queue.
            if (MainQueue::isOffInstalledThread()) {
                MainQueue::async(apply);
            } else {
                apply();
            }
        };
    };
    observers_.push_back(observe(center, SessionNotification::connectionStop(),
                                 follow([](const Notification&) { return NotLiveReason::ended; })));
    observers_.push_back(observe(center, SessionNotification::didFinishTransfer(),
                                 follow([](const Notification&) { return NotLiveReason::live; })));
    observers_.push_back(observe(center, SessionNotification::connectionStatusDidChanged(),
                                 follow([](const Notification& notification) -> std::optional<NotLiveReason> {
                                     const auto* status = notification.objectAs<SessionStatus>();
                                     if (status != nullptr &&
                                         notLiveReasonOf(*status) == NotLiveReason::connectionLost) {
                                         return NotLiveReason::connectionLost;
                                     }
                                     // A status that reports a working connection does not make
                                     // the panel live again; that waits for the end of the
                                     // transfer.
                                     return std::nullopt;
                                 })));
}

NotLiveReason NotLiveFollower::reasonIn(const PanelContext& context) {
    return context.connection.status ? notLiveReasonOf(context.connection.status()) : NotLiveReason::live;
}

NotLiveBanner::NotLiveBanner(const PanelContext& context, QWidget* parent)
    : NotLiveBanner(context.notifications, parent, NotLiveFollower::reasonIn(context)) {}

NotLiveBanner::NotLiveBanner(const std::shared_ptr<NotificationCenter>& center, QWidget* parent,
                             NotLiveReason now)
    : QLabel(parent) {
    setObjectName(QStringLiteral("NotLiveBanner"));
    setAccessibleName(QStringLiteral("NotLiveBanner"));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(6, 4, 6, 4);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    ThemeFollower::keepColor(*this, QPalette::WindowText, ColorEntry::ecErrorTextColor);
    // The banner is its own follower's owner, so the callback uses `this` only while the banner
    // lives. It reads `changed` at each call, which lets a handler be set long after construction.
    follower_ = NotLiveFollower(
        center, *this,
        [this](bool notLive) {
            showReason();
            if (changed) {
                changed(notLive);
            }
        },
        now);
    // The follower does not call back for its starting reason, so the first text and visibility
    // are set here.
    showReason();
}

void NotLiveBanner::showReason() {
    // The live state shares the general text with ended, but the line is hidden then.
    const bool lost = reason() == NotLiveReason::connectionLost;
    setText(QString::fromStdString(
        localized(lost ? "panel.notLive.banner.connectionLost" : "panel.notLive.banner")));
    setToolTip(QString::fromStdString(
        localized(lost ? "panel.notLive.banner.connectionLost.toolTip" : "panel.notLive.banner.toolTip")));
    setHidden(!isNotLive());
}

void NotLiveBanner::follow(std::function<void(bool notLive)> handler) {
    // An empty handler removes the one set before, and nothing is called.
    changed = std::move(handler);
    if (changed) {
        changed(isNotLive());
    }
}

std::string NotLiveBanner::noOrderText(NotLiveReason reason) {
    return localized(reason == NotLiveReason::connectionLost ? "panel.notLive.connectionLost.noOrder"
                                                             : "panel.notLive.noOrder");
}

bool NotLiveBanner::isNoOrderText(const std::string& text) {
    // Both texts are compared, not just the one for the present reason, because the reason may
    // have changed from connectionLost to ended after the line was written.
    return text == noOrderText(NotLiveReason::ended) || text == noOrderText(NotLiveReason::connectionLost);
}

} // namespace quantelo
