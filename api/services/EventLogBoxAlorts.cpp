// The event-log entries of server-side services: what happened to a price
// alert (with the pop-up and sound of one that fired) and the answers to
// market-data product subscriptions.
#include "services/EventLogBox.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "messages/ProductMessages.h"
#include "platform/NotificationPosting.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "trading/AlortModel.h"
#include "trading/Product.h"

namespace quantelo {

namespace {

std::optional<const char*> alortEventFormatKey(AlortEvent event) {
    switch (event) {
    case AlortEvent::deleted: return "event_alort_deleted";
    case AlortEvent::executed: return "event_alort_executed";
    case AlortEvent::expired: return "event_alort_expired";
    case AlortEvent::created: return "event_alort_created";
    case AlortEvent::modified: return "event_alort_modified";
    case AlortEvent::restarted: return "event_alort_restarted";
    }
    return std::nullopt;
}

// The text of a failed subscription: the localized format of the error code,
// filled with the product's name where it takes one.
std::string productFailureText(std::int64_t errorCode, const std::string& productName) {
    switch (errorCode) {
    case 437: return localizedFormat("br_PRODUCT_SUBSCRIPTION_NOT_ENOUGH_BALANCE", {productName});
    case 436: return localizedFormat("br_PRODUCT_SUBSCRIPTION_NO_ACTIVE_ACCOUNTS", {productName});
    case 432: return localizedFormat("br_PRODUCT_REQUEST_CANT_PROCESS", {});
    default: return {};
    }
}

} // namespace

void EventLogBox::addAlortEvent(const AlortModel& alort) {
    // The alert's own text, with its instrument in front when it does not
    // name it.
    std::string described = alort.message;
    if (const auto& symbol = alort.symbol()) {
        std::string name = symbol->symbol();
        if (name.empty()) {
            name = symbol->fullSymbolName();
        }
        if (!name.empty() && described.find(name) == std::string::npos) {
            described = described.empty() ? name : name + ": " + described;
        }
    }
    std::string text;
    if (alort.event) {
        if (const auto key = alortEventFormatKey(*alort.event)) {
            text = localizedFormat(*key, {std::to_string(alort.alortID), described});
        }
    }
    if (alort.event == AlortEvent::executed) {
        auto copy = std::make_shared<const AlortModel>(AlortModel::initWithAlort(alort));
        if (alort.notifyTypes.contains(AlortNotifyType::popup)) {
            EventItem::Fields fields;
            fields.eventType = EventType::alort;
            fields.title = localized("alort.message.header");
            fields.eventObject = copy;
            fields.date = dateNow();
            postNotificationWithObject(environment_.notifications, StoreNotification::userNotification(),
                                       std::make_shared<const EventItem>(std::move(fields)));
        }
        if (alort.notifyTypes.contains(AlortNotifyType::sound)) {
            postNotificationWithObject(environment_.notifications, StoreNotification::soundAlort(), copy);
        }
    }
    // Titled with what happened, so each alert's row reads on its own.
    EventItem::Fields fields;
    fields.eventType = EventType::system;
    fields.title = text.empty() ? localized("alort.message.header") : text;
    fields.informationText = std::move(text);
    fields.date = dateNow();
    addEvent(std::make_shared<const EventItem>(std::move(fields)), false);
}

void EventLogBox::addProductSubscriptionEvent(const ProductSubscriptionManagementResponseMessage& message) {
    if (message.errorCode) {
        // A failure is told as one, also for a product the cache does not
        // hold (named by its id then).
        const std::int32_t productID = message.productID.value_or(-1);
        const auto current = cache();
        const auto product = current
                                 ? current->productByID.read(
                                       [productID](const auto& products) -> std::shared_ptr<const Product> {
                                           const auto found = products.find(productID);
                                           return found == products.end() ? nullptr : found->second;
                                       })
                                 : nullptr;
        EventItem::Fields fields;
        fields.eventType = EventType::event;
        fields.title = localized("products.subscriptionFailure");
        fields.informationText =
            productFailureText(*message.errorCode, product ? product->name() : std::to_string(productID));
        fields.date = dateNow();
        fields.notificationAction = NotificationAction::subscriptions;
        addEvent(std::make_shared<const EventItem>(std::move(fields)), true);
        return;
    }
    // A success is a pop-up only, and none for the answers of the transfer.
    if (!finishLoading()) {
        return;
    }
    EventItem::Fields fields;
    fields.eventType = EventType::event;
    fields.title = localized("products.notification.subscription");
    fields.date = dateNow();
    fields.notificationAction = NotificationAction::subscriptions;
    postNotificationWithObject(environment_.notifications, StoreNotification::userNotification(),
                               std::make_shared<const EventItem>(std::move(fields)));
}

} // namespace quantelo
