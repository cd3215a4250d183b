#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One notice of the desktop's notification centre: its texts, the one
// action button's title, whether it sounds, and the entries the activation
// hands back (the terminal's "id").
struct SystemNotice {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> informativeText;
    // The bundle picture shown with the notice; empty: none.
    QString imageName;
    QString actionTitle;
    bool sound = false;
    std::map<std::string, std::string> userInfo;
};

// The desktop's notification centre as the terminal uses it: schedule a
// notice, hear which one the user activated. Main thread only.
class SystemNotifications {
public:
    using ActivationHandler = std::function<void(const std::map<std::string, std::string>& userInfo)>;

    virtual ~SystemNotifications() = default;
    // Shows the notice; without a centre to show it the notice is dropped.
    virtual void schedule(const SystemNotice& notice) = 0;
    // Called with the notice's entries when the user clicks it or its button.
    void setActivationHandler(ActivationHandler handler) { activation_ = std::move(handler); }

protected:
    void activated(const std::map<std::string, std::string>& userInfo) const {
        if (activation_) {
            activation_(userInfo);
        }
    }

private:
    ActivationHandler activation_;
};

// The freedesktop notification server on the session bus
// (org.freedesktop.Notifications): Notify with the action button, and its
// ActionInvoked and NotificationClosed signals. The body is escaped for the
// server's markup. No server on the bus, or no bus: the notice goes to the
// fallback centre, whose activations are this centre's; without one it is
// dropped, nothing else changes.
class DesktopNotifications final : public QObject, public SystemNotifications {
    Q_OBJECT
public:
    explicit DesktopNotifications(QObject* parent = nullptr);
    ~DesktopNotifications() override;

    void schedule(const SystemNotice& notice) override;
    // Where a notice goes that no server takes (the terminal's own notices).
    void setFallback(std::shared_ptr<SystemNotifications> fallback);

    // The arguments of the Notify call for a notice, in the call's order.
    static QList<QVariant> notifyArguments(const SystemNotice& notice);
    // The notices shown and not yet closed, by the server's id.
    std::size_t pending() const { return shown_.size(); }

private Q_SLOTS:
    void actionInvoked(uint id, const QString& actionKey);
    void notificationClosed(uint id, uint reason);

private:
    void scheduleElsewhere(const SystemNotice& notice);

    std::map<uint, std::map<std::string, std::string>> shown_;
    std::shared_ptr<SystemNotifications> fallback_;
    bool connected_ = false;
};

// A centre that keeps what it is given and activates on request (tests, and
// a run without a desktop).
class RecordingSystemNotifications final : public SystemNotifications {
public:
    void schedule(const SystemNotice& notice) override { scheduled.push_back(notice); }
    // The user clicks the notice at the index (nothing past the end).
    void activate(std::size_t index) const {
        if (index < scheduled.size()) {
            activated(scheduled[index].userInfo);
        }
    }
    void activateWith(const std::map<std::string, std::string>& userInfo) const { activated(userInfo); }

    std::vector<SystemNotice> scheduled;
};

} // namespace quantelo
