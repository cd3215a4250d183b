#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Alert;

// Shows the terminal's message boxes. The boxes themselves are not built yet:
// the shared manager shows nothing and runs no action, so a confirmation is
// never given. Tests install a manager of their own.
class AlertManager {
public:
    virtual ~AlertManager() = default;

    static AlertManager& shared() {
        AlertManager* installed = slot();
        if (installed) {
            return *installed;
        }
        static AlertManager none;
        return none;
    }
    // Installs the manager `shared()` answers (none: the silent one). Main thread.
    static void install(AlertManager* manager) { slot() = manager; }

    // A confirmation box with the looked-up title and message, an optional
    // image and button titles; onConfirm runs on the confirming button,
    // onCancel on the other; with dismissOnCancel the box closes on either.
    virtual std::shared_ptr<Alert>
    showConfirmation(const std::string& titleKey, const std::string& messageKey,
                     std::optional<std::string> imageName, std::optional<std::string> yesTitle,
                     std::optional<std::string> noTitle, std::function<void()> onConfirm,
                     std::function<void()> onCancel, bool dismissOnCancel) {
        (void)titleKey, (void)messageKey, (void)imageName, (void)yesTitle, (void)noTitle, (void)onConfirm,
            (void)onCancel, (void)dismissOnCancel;
        return nullptr;
    }

private:
    static AlertManager*& slot() {
        static AlertManager* manager = nullptr;
        return manager;
    }
};

} // namespace quantelo
