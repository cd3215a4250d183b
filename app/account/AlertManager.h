#pragma once

#include "controls/buttons/ConfirmationPresenter.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quantelo {

class Alert;
class AlertEnvironment;
class CloseAccountResponse;
class ServerRequests;

// Shows the terminal's general confirmation and information boxes, and the
// close-account dialogs (at most one open). The application root owns the
// run's one; the shell installs it as the confirmation presenter of the layers
// below. Its boxes play, write and open over the environment it is given;
// none: they play and write nothing and open on their own. Main thread only.
class AlertManager : public ConfirmationPresenter {
public:
    explicit AlertManager(std::shared_ptr<AlertEnvironment> environment = nullptr)
        : environment_(std::move(environment)) {}
    AlertManager(const AlertManager&) = delete;
    AlertManager& operator=(const AlertManager&) = delete;

    // What the close-account dialogs send, filled by the shell over the
    // session's requests; each answers whether the request went out. Unset:
    // nothing is sent.
    struct CloseAccountActions {
        // The main user's request to close the account.
        std::function<bool()> sendRequest;
        // The cancel of the request of that id (32 bits on the wire).
        std::function<bool(std::int32_t closeAccountRequestID)> cancelRequest;
    };
    void setCloseAccountActions(CloseAccountActions actions) { closeAccountActions_ = std::move(actions); }
    // The two over the request senders of the moment (none: nothing sent);
    // a request went out when it ended without an error.
    static CloseAccountActions actionsOver(std::function<std::shared_ptr<ServerRequests>()> requests);

    // The close-account dialog that matches the response: the request dialog
    // (no response, rejected, cancelled), the pending one with its cancel
    // (new) or the accepted one (approved). It replaces the open one, which
    // is closed first; with onlyIfOpen and none open nothing is shown. The
    // dialog opens without waiting (it queues behind a box on screen); its
    // second button sends once and stays disabled until an answer replaces
    // the dialog.
    void showCloseAccountDialog(std::shared_ptr<const CloseAccountResponse> response, bool onlyIfOpen);

    // A box of the confirmation style: the looked-up title as window title,
    // the looked-up message, the image, the looked-up button titles; runs
    // modally over the window of `over` (the widget that asks), else over the
    // main window (else the login window, else on its own) and answers the
    // closed box.
    std::shared_ptr<Alert> showConfirmation(const std::string& titleKey, const std::string& messageKey,
                                            std::optional<std::string> imageName,
                                            std::optional<std::string> yesTitle,
                                            std::optional<std::string> noTitle,
                                            std::function<void()> onConfirm, std::function<void()> onCancel,
                                            bool dismissOnCancel, QWidget* over = nullptr) override;
    // showInfo without a title, image or callbacks.
    void showInformation(const std::string& messageKey, QWidget* over = nullptr) override;
    // The same with the info style's one button; the window title only when a
    // title key is given.
    std::shared_ptr<Alert> showInfo(const std::optional<std::string>& titleKey, const std::string& messageKey,
                                    std::optional<std::string> imageName, std::optional<std::string> yesTitle,
                                    std::function<void()> onConfirm, std::function<void()> onCancel,
                                    QWidget* over = nullptr);

    // The close-account dialog shown last, while it lives.
    QPointer<Alert> lastCloseAccoutAlert;

private:
    std::shared_ptr<AlertEnvironment> environment_;
    CloseAccountActions closeAccountActions_;
};

} // namespace quantelo
