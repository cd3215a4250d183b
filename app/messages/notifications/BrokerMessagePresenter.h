#pragma once

#include "messages/notifications/BrokerMessageViewController.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <set>

class QDialog;

namespace quantelo {

// Presents the broker's pending pop-up messages one at a time over the main
// window: when the window has loaded, on "BROKER_MAIL" and after a
// reconnect. Mail while a dialog is open waits for its close; a message is
// presented once a run. Made and installed by the shell. Main thread only.
class BrokerMessagePresenter : public QObject {
    Q_OBJECT
public:
    // `presenter` answers the window to show over (none: nothing is shown).
    BrokerMessagePresenter(const PanelContext& context, std::function<QWidget*()> presenter,
                           BrokerMessageViewController::Services services, QObject* parent = nullptr);
    ~BrokerMessagePresenter() override;

    void showPendingBrokerMessage();
    BrokerMessageViewController* openDialog() const { return dialog_; }
    // Set once the main menu exists: presents the login window.
    void setLogoutByUser(std::function<void()> logout) { services_.logoutByUser = std::move(logout); }
    // Whether a broker message is on screen now.
    bool isShowingMessage() const;

private:
    void dialogClosed(bool next);

    PanelContext context_;
    std::function<QWidget*()> presenter_;
    BrokerMessageViewController::Services services_;
    QPointer<BrokerMessageViewController> dialog_;
    QPointer<QDialog> window_;
    bool mailWaiting_ = false;
    std::set<std::int64_t> presented_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
