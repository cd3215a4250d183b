#include "trading/NotLiveBanner.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/MainQueue.h"
#include "session/connection/SessionNotification.h"
#include "theme/ThemeFollower.h"
#include "workspace/PanelContext.h"

#include <QPointer>

#include <string>

namespace quantelo {

SessionEndFollower::SessionEndFollower(const std::shared_ptr<NotificationCenter>& center, QObject& owner,
                                       Changed changed, bool endedNow) {
    *ended_ = endedNow;
    if (!center) {
        return;
    }
    const auto follow = [ended = ended_, changed, owner = QPointer<QObject>(&owner)](bool now) {
        return [ended, changed, owner, now](const Notification&) {
            const auto apply = [ended, changed, owner, now] {
                if (!owner || *ended == now) {
                    return;
                }
                *ended = now;
                if (changed) {
                    changed(now);
                }
            };
            if (MainQueue::isOffInstalledThread()) {
                MainQueue::async(apply);
            } else {
                apply();
            }
        };
    };
    observers_.push_back(observe(center, SessionNotification::connectionStop(), follow(true)));
    observers_.push_back(observe(center, SessionNotification::didFinishTransfer(), follow(false)));
}

bool SessionEndFollower::endedIn(const PanelContext& context) {
    return context.connection.status && context.connection.status() == SessionStatus::empty;
}

NotLiveBanner::NotLiveBanner(const PanelContext& context, QWidget* parent)
    : NotLiveBanner(context.notifications, parent, SessionEndFollower::endedIn(context)) {}

NotLiveBanner::NotLiveBanner(const std::shared_ptr<NotificationCenter>& center, QWidget* parent,
                             bool notLiveNow)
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
    setText(QString::fromStdString(localized("panel.notLive.banner")));
    setToolTip(QString::fromStdString(localized("panel.notLive.banner.toolTip")));
    setHidden(!notLiveNow);
    follower_ = SessionEndFollower(
        center, *this,
        [this](bool ended) {
            setHidden(!ended);
            if (changed) {
                changed(ended);
            }
        },
        notLiveNow);
}

void NotLiveBanner::follow(std::function<void(bool notLive)> handler) {
    changed = std::move(handler);
    if (changed) {
        changed(isNotLive());
    }
}

std::string NotLiveBanner::noOrderText() { return localized("panel.notLive.noOrder"); }

} // namespace quantelo
