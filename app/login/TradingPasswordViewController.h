#pragma once

#include "controls/buttons/KXUnlockButtonDelegate.h"
#include "platform/NotificationCenter.h"
#include "workspace/PanelContext.h"

#include <QWidget>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QTimer;
class QToolButton;

namespace quantelo {

class FocusSecureTextField;
class KXUnlockButton;

// The trading-lock popover's view: asks for the trading password, sends it
// to the session and waits for the lock-status notification, which closes the
// popover (unlocked) or shows the error line (still locked); an attempt that
// no status answers in time says so on the error line. Return and
// keypad Enter in the field unlock. The password is kept only while its
// attempt is unanswered, so that a reconnection meanwhile sends it once more;
// a refusal or the popover's closing wipes it. Main thread only.
class TradingPasswordViewController : public QWidget, public KXUnlockButtonDelegate {
    Q_OBJECT
public:
    static constexpr const char* kLockTradingPopoverClosed = "lockTradingPopoverClosed";

    explicit TradingPasswordViewController(PanelContext::Connection connection,
                                           std::shared_ptr<NotificationCenter> notifications,
                                           QWidget* parent = nullptr);
    ~TradingPasswordViewController() override;

    QToolButton* closeBtn = nullptr;
    QLabel* tradingLockedLbl = nullptr;
    FocusSecureTextField* passwordField = nullptr;
    QLabel* errorLbl = nullptr;
    KXUnlockButton* unlockBtn = nullptr;

    bool canHighlightEmpty = false;
    bool isTradingLocked = false;
    // How long an attempt waits for the lock status before the view says
    // that no answer came.
    std::chrono::milliseconds replyTimeout{std::chrono::seconds(20)};

    void unlockButtonClicked() override { unlock(); }
    void unlock();
    void updateErrorLine();
    void tradingLockStatusChanged();
    void reconnected();
    void closeBtnAction();
    void applyAppearance();

    // An attempt waits for its answer (its password is kept).
    bool isWaiting() const { return !passwordString_.empty(); }

private:
    void setErrorStyle(bool error);
    void forgetPassword();
    void replyTimedOut();

    PanelContext::Connection connection_;
    std::shared_ptr<NotificationCenter> notifications_;
    std::string passwordString_;
    QTimer* replyTimer_ = nullptr;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
