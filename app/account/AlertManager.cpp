#include "account/AlertManager.h"

#include "controls/buttons/Alert.h"
#include "foundation/locale/LanguageSwitch.h"

#include <utility>

namespace quantelo {

namespace {

QString alertManagerText(const std::string& key) { return QString::fromStdString(localized(key)); }

std::optional<QString> alertManagerText(const std::optional<std::string>& key) {
    return key ? std::optional<QString>(alertManagerText(*key)) : std::nullopt;
}

} // namespace

void AlertManager::showCloseAccountDialog(std::shared_ptr<const CloseAccountResponse> response,
                                          bool onlyIfOpen) {
    (void)response, (void)onlyIfOpen;
}

std::shared_ptr<Alert>
AlertManager::showConfirmation(const std::string& titleKey, const std::string& messageKey,
                               std::optional<std::string> imageName, std::optional<std::string> yesTitle,
                               std::optional<std::string> noTitle, std::function<void()> onConfirm,
                               std::function<void()> onCancel, bool dismissOnCancel) {
    auto alert = std::make_shared<Alert>(AlertStyle::confirmationStyle);
    alert->windowTitle = alertManagerText(titleKey);
    alert->setMessage(alertManagerText(messageKey));
    alert->imageName = imageName ? std::optional<QString>(QString::fromStdString(*imageName)) : std::nullopt;
    alert->yesButtonTitle = alertManagerText(yesTitle);
    alert->noButtonTitle = alertManagerText(noTitle);
    alert->dismissCancelActionAfterClick = dismissOnCancel;
    alert->show(nullptr, std::move(onConfirm), std::move(onCancel));
    return alert;
}

std::shared_ptr<Alert>
AlertManager::showInfo(const std::optional<std::string>& titleKey, const std::string& messageKey,
                       std::optional<std::string> imageName, std::optional<std::string> yesTitle,
                       std::function<void()> onConfirm, std::function<void()> onCancel) {
    auto alert = std::make_shared<Alert>(AlertStyle::infoStyle);
    if (titleKey) {
        alert->windowTitle = alertManagerText(*titleKey);
    }
    alert->setMessage(alertManagerText(messageKey));
    alert->imageName = imageName ? std::optional<QString>(QString::fromStdString(*imageName)) : std::nullopt;
    alert->yesButtonTitle = alertManagerText(yesTitle);
    alert->show(nullptr, std::move(onConfirm), std::move(onCancel));
    return alert;
}

void AlertManager::showInformation(const std::string& messageKey) {
    showInfo(std::nullopt, messageKey, std::nullopt, std::nullopt, {}, {});
}

} // namespace quantelo
