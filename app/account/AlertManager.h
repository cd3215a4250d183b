#pragma once

#include "controls/buttons/ConfirmationPresenter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Alert;
class CloseAccountResponse;

// Shows the terminal's general confirmation and information boxes, and the
// close-account dialogs (at most one open). The application root owns the
// run's one; the shell installs it as the confirmation presenter of the layers
// below. Main thread only.
class AlertManager : public ConfirmationPresenter {
public:
    AlertManager() = default;
    AlertManager(const AlertManager&) = delete;
    AlertManager& operator=(const AlertManager&) = delete;

    // The close-account dialog that matches the response. Not built yet: the
    // close-account requests come with the account pages; nothing is shown.
    void showCloseAccountDialog(std::shared_ptr<const CloseAccountResponse> response, bool onlyIfOpen);

    // A box of the confirmation style: the looked-up title as window title,
    // the looked-up message, the image, the looked-up button titles; runs
    // modally over the main window (else the login window, else on its own)
    // and answers the closed box.
    std::shared_ptr<Alert> showConfirmation(const std::string& titleKey, const std::string& messageKey,
                                            std::optional<std::string> imageName,
                                            std::optional<std::string> yesTitle,
                                            std::optional<std::string> noTitle,
                                            std::function<void()> onConfirm, std::function<void()> onCancel,
                                            bool dismissOnCancel) override;
    // showInfo without a title, image or callbacks.
    void showInformation(const std::string& messageKey) override;
    // The same with the info style's one button; the window title only when a
    // title key is given.
    std::shared_ptr<Alert> showInfo(const std::optional<std::string>& titleKey, const std::string& messageKey,
                                    std::optional<std::string> imageName, std::optional<std::string> yesTitle,
                                    std::function<void()> onConfirm, std::function<void()> onCancel);

    // The close-account dialog shown last, while it lives.
    std::weak_ptr<Alert> lastCloseAccoutAlert;
};

} // namespace quantelo
