#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace quantelo {

class Alert;

// The application's confirmation box builder as the layers below the account
// pages use it: the run's root hands its AlertManager to the panels (their
// context) and the settings. Without one nothing is asked and no callback
// runs. Main thread only.
class ConfirmationPresenter {
public:
    virtual ~ConfirmationPresenter() = default;

    // A confirmation box with the looked-up title and message, an optional
    // image and button titles; onConfirm runs on the confirming button,
    // onCancel on the other; with dismissOnCancel the box also closes on the
    // other. It opens over the window of `over`, the widget that asks (none:
    // the presenter's default window). Answers the box, already closed when
    // the box was modal.
    virtual std::shared_ptr<Alert>
    showConfirmation(const std::string& titleKey, const std::string& messageKey,
                     std::optional<std::string> imageName, std::optional<std::string> yesTitle,
                     std::optional<std::string> noTitle, std::function<void()> onConfirm,
                     std::function<void()> onCancel, bool dismissOnCancel, QWidget* over = nullptr) = 0;
    // An information box with the looked-up message and one button, over
    // the window of `over` as above. Nothing by default.
    virtual void showInformation(const std::string& messageKey, QWidget* over = nullptr) {
        (void)messageKey;
        (void)over;
    }
};

} // namespace quantelo
