/*
 * Builds the close-account dialogs and the general message boxes from localisation keys and
 * connects their buttons to callbacks. actionsOver wraps a supplier of request senders into two
 * callbacks, which the second button of a close-account dialog reaches through the manager when it
 * is pressed. showCloseAccountDialog keeps its latest dialog in a guarded pointer and closes the
 * previous one before it makes the next. The general boxes are run through Alert's show and handed
 * back to the caller.
 */
#include "account/AlertManager.h"

#include "accounts/CloseAccountResponse.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "session/requests/ServerRequests.h"

#include <limits>
#include <utility>

namespace quantelo {

namespace {

QString alertManagerText(const std::string& key) { return QString::fromStdString(localized(key)); }

// An absent key stays absent instead of becoming an empty text. Because of this overload a string
// literal has to be wrapped in std::string: it converts to either parameter type, so the bare call
// would be ambiguous.
std::optional<QString> alertManagerText(const std::optional<std::string>& key) {
    return key ? std::optional<QString>(alertManagerText(*key)) : std::nullopt;
}

} // namespace

AlertManager::CloseAccountActions
AlertManager::actionsOver(std::function<std::shared_ptr<ServerRequests>()> requests) {
    // Requests that are not awaited end at once, on this thread.
    CloseAccountActions actions;
    // The supplier is asked at each call, so the request goes to the senders of that moment. An
    // empty supplier or a null result answers false.
    actions.sendRequest = [requests] {
        const auto senders = requests ? requests() : nullptr;
        // The flag is shared with the callback, so a callback that runs after the return still
        // writes to live memory. The answer is true only if the callback has already run without
        // an error.
        auto sent = std::make_shared<bool>(false);
        if (senders) {
            senders->requestCloseAccount(
                [sent](const std::shared_ptr<Message>&, const std::optional<RequestError>& error) {
                    *sent = !error;
                });
        }
        return *sent;
    };
    actions.cancelRequest = [requests](std::int32_t closeAccountRequestID) {
        const auto senders = requests ? requests() : nullptr;
        auto sent = std::make_shared<bool>(false);
        if (senders) {
            senders->cancelCloseAccount(closeAccountRequestID,
                                        [sent](const std::shared_ptr<Message>&,
                                               const std::optional<RequestError>& error) { *sent = !error; });
        }
        return *sent;
    };
    return actions;
}

void AlertManager::showCloseAccountDialog(std::shared_ptr<const CloseAccountResponse> response,
                                          bool onlyIfOpen) {
    if (Alert* open = lastCloseAccoutAlert.data()) {
        // Emptied before done, so that code run by the closing does not find the old dialog here.
        lastCloseAccoutAlert = nullptr;
        // A box still waiting for its turn has never been shown: closing it
        // would not delete it.
        const bool shown = open->isVisible();
        open->done(QDialog::Accepted);
        if (!shown) {
            open->deleteLater();
        }
    } else if (onlyIfOpen) {
        return;
    }
    // No response counts as rejected and so leads to the request dialog, as does each status other
    // than approved and new_.
    const CloseAccountStatus status = response ? response->status : CloseAccountStatus::rejected;
    const bool approved = status == CloseAccountStatus::approved;
    const bool pending = status == CloseAccountStatus::new_;
    auto* alert = new Alert(approved ? AlertStyle::infoStyle : AlertStyle::confirmationStyle, environment_);
    alert->setObjectName(QStringLiteral("closeAccountAlert"));
    alert->windowTitle = alertManagerText(std::string("confirmation.closeAccount.title"));
    alert->setMessage(alertManagerText(std::string(approved  ? "confirmation.closeAccount.response.accepted"
                                                   : pending ? "confirmation.closeAccount.response"
                                                             : "confirmation.closeAccount.request")));
    alert->imageName = approved ? QStringLiteral("ic_approve_green") : QStringLiteral("ic_info_yellow");
    alert->yesButtonTitle = alertManagerText(std::string("confirmation.closeAccount.close"));
    std::function<void()> second;
    if (!approved) {
        alert->noButtonTitle = alertManagerText(std::string(
            pending ? "confirmation.closeAccount.cancelRequest" : "confirmation.closeAccount.sendRequest"));
        // The dialog stays open after its second button is pressed, which lets the handler below
        // disable that button.
        alert->dismissCancelActionAfterClick = false;
        // The dialog dies with its window; the actions are read at the press.
        QPointer<Alert> held(alert);
        // Pending implies a response, since a missing one was turned into rejected above; the
        // pointer can therefore be read without a check.
        const std::int64_t requestID = pending ? response->closeAccountRequestID : 0;
        second = [this, held, pending, requestID] {
            bool sent = false;
            if (!pending) {
                sent = closeAccountActions_.sendRequest && closeAccountActions_.sendRequest();
            } else if (requestID >= std::numeric_limits<std::int32_t>::min() &&
                       requestID <= std::numeric_limits<std::int32_t>::max()) {
                sent = closeAccountActions_.cancelRequest &&
                       closeAccountActions_.cancelRequest(static_cast<std::int32_t>(requestID));
            }
            // One request per dialog: the answer brings the next one.
            if (sent && held && held->noButton != nullptr) {
                held->noButton->setEnabled(false);
            }
        };
    }
    // Stored before present, so code that runs during the call already finds the new dialog. It is
    // emptied again if present answers false.
    lastCloseAccoutAlert = alert;
    if (!alert->present(nullptr, {}, std::move(second))) {
        lastCloseAccoutAlert = nullptr;
    }
}

std::shared_ptr<Alert>
AlertManager::showConfirmation(const std::string& titleKey, const std::string& messageKey,
                               std::optional<std::string> imageName, std::optional<std::string> yesTitle,
                               std::optional<std::string> noTitle, std::function<void()> onConfirm,
                               std::function<void()> onCancel, bool dismissOnCancel, QWidget* over) {
    auto alert = std::make_shared<Alert>(AlertStyle::confirmationStyle, environment_);
    alert->windowTitle = alertManagerText(titleKey);
    alert->setMessage(alertManagerText(messageKey));
    alert->imageName = imageName ? std::optional<QString>(QString::fromStdString(*imageName)) : std::nullopt;
    alert->yesButtonTitle = alertManagerText(yesTitle);
    alert->noButtonTitle = alertManagerText(noTitle);
    alert->dismissCancelActionAfterClick = dismissOnCancel;
    alert->show(over, std::move(onConfirm), std::move(onCancel));
    return alert;
}

std::shared_ptr<Alert>
AlertManager::showInfo(const std::optional<std::string>& titleKey, const std::string& messageKey,
                       std::optional<std::string> imageName, std::optional<std::string> yesTitle,
                       std::function<void()> onConfirm, std::function<void()> onCancel, QWidget* over) {
    auto alert = std::make_shared<Alert>(AlertStyle::infoStyle, environment_);
    // Without a title key, windowTitle keeps the value the Alert was built with.
    if (titleKey) {
        alert->windowTitle = alertManagerText(*titleKey);
    }
    alert->setMessage(alertManagerText(messageKey));
    alert->imageName = imageName ? std::optional<QString>(QString::fromStdString(*imageName)) : std::nullopt;
    alert->yesButtonTitle = alertManagerText(yesTitle);
    alert->show(over, std::move(onConfirm), std::move(onCancel));
    return alert;
}

void AlertManager::showInformation(const std::string& messageKey, QWidget* over) {
    showInfo(std::nullopt, messageKey, std::nullopt, std::nullopt, {}, {}, over);
}

} // namespace quantelo
