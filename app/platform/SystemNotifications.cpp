/*
 * Sends notices to the notification server on the session bus and carries the user's click back to
 * the activation handler. Each notice goes out as an asynchronous Notify call; the id in the reply
 * becomes the key under which its entries are kept, and the server's signals later look up or drop
 * that key. When the bus was not reached at construction, or the call ends in an error, the notice
 * goes to the fallback centre, whose activations come back through the same handler.
 */
#include "platform/SystemNotifications.h"

#include "platform/BundleResources.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <filesystem>

namespace quantelo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// Sent with the notice and compared again in actionInvoked: the two uses must agree for a click to
// be recognised.
const QString kActionKey = QStringLiteral("default");

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // Says only that the bus was reached; a server missing from it shows later, as an error reply
    // to Notify.
    connected_ = true;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
}

DesktopNotifications::~DesktopNotifications() = default;

QList<QVariant> DesktopNotifications::notifyArguments(const SystemNotice& notice) {
    // The server reads the body as markup: the server's texts are escaped.
    QStringList lines;
    // Empty texts add no line. A subtitle "a < b" with the text "done" gives "a &lt; b", a line
    // break, then "done".
    if (notice.subtitle && !notice.subtitle->isEmpty()) {
        lines << notice.subtitle->toHtmlEscaped();
    }
    if (notice.informativeText && !notice.informativeText->isEmpty()) {
        lines << notice.informativeText->toHtmlEscaped();
    }
    QStringList actions;
    if (!notice.actionTitle.isEmpty()) {
        // The default action is the click on the notice; the button shows the title.
        actions << kActionKey << notice.actionTitle;
    }
    QVariantMap hints;
    if (notice.sound) {
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    } else {
        hints.insert(QStringLiteral("suppress-sound"), true);
    }
    // The server takes an icon as a file path.
    QString icon;
    if (!notice.imageName.isEmpty()) {
        const std::filesystem::path file =
            bundleResourceFolder() / "images" / (notice.imageName.toStdString() + ".png");
        // With an error code the check does not throw: a picture that cannot be found leaves the
        // icon empty.
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            icon = QString::fromStdString(file.string());
        }
    }
    // The value types form the call's signature, hence the explicit uint and int. Zero replaces no
    // earlier notice; -1 leaves the time on screen to the server.
    return {QCoreApplication::applicationName(), uint(0), icon,  notice.title,
            lines.join(QLatin1Char('\n')),       actions, hints, int(-1)};
}

void DesktopNotifications::setFallback(std::shared_ptr<SystemNotifications> fallback) {
    // The old fallback is shared and may live on, so it is detached before the new one is taken.
    if (fallback_) {
        fallback_->setActivationHandler({});
    }
    fallback_ = std::move(fallback);
    if (fallback_) {
        // The fallback may outlive this centre; the guarded pointer then turns its activations
        // into nothing.
        QPointer<DesktopNotifications> self(this);
        fallback_->setActivationHandler([self](const std::map<std::string, std::string>& userInfo) {
            if (self) {
                self->activated(userInfo);
            }
        });
    }
}

void DesktopNotifications::scheduleElsewhere(const SystemNotice& notice) {
    if (fallback_) {
        fallback_->schedule(notice);
    }
}

void DesktopNotifications::schedule(const SystemNotice& notice) {
    if (!connected_) {
        scheduleElsewhere(notice);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call.setArguments(notifyArguments(notice));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    QPointer<DesktopNotifications> self(this);
    // The notice is captured by value, since the reply arrives after schedule has returned and the
    // fallback may still need it.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [self, notice](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<uint> reply = *done;
        done->deleteLater();
        if (!self) {
            return;
        }
        // No server answered (none on the bus, or it failed): the
        // terminal tells the notice itself.
        if (reply.isError()) {
            self->scheduleElsewhere(notice);
        } else {
            self->shown_[reply.value()] = notice.userInfo;
        }
    });
}

void DesktopNotifications::actionInvoked(uint id, const QString& actionKey) {
    const auto found = shown_.find(id);
    // An id not in the map is ignored, as is any other action key.
    if (found == shown_.end() || actionKey != kActionKey) {
        return;
    }
    // Copied, because the handler may run code that changes shown_ and so frees the entry.
    const std::map<std::string, std::string> userInfo = found->second;
    activated(userInfo);
}

void DesktopNotifications::notificationClosed(uint id, uint) { shown_.erase(id); }

} // namespace quantelo
