#include "services/EventLogBox.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ReplyMessages.h"
#include "platform/NotificationPosting.h"
#include "protocol/KXEBusinessReject.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "session/connection/SessionNotification.h"
#include "session/settings/PlugSettings.h"

#include <chrono>
#include <utility>

namespace quantelo {

namespace {

bool isPasswordChangeCode(KXEBusinessReject code) {
    switch (code) {
    case KXEBusinessReject::CHPWD_ERROR_OLD_PWD_NOT_VALID:
    case KXEBusinessReject::LOGIN_PASSWORD_NOT_VALID:
    case KXEBusinessReject::CHPWD_ERROR_NEW_PWD_NUST_DE_DIFFERENT_FROM_OLD_ONE:
    case KXEBusinessReject::CHPWD_ERROR_NEW_PWD_NOT_VALID:
    case KXEBusinessReject::CHPWD_ERROR_NEW_PWD_SIMILAR_TO_LOGIN:
    case KXEBusinessReject::CHPWD_ERROR_NEW_PWD_NOT_DEFINED:
    case KXEBusinessReject::CHPWD_ERROR_NEW_PWD_NOT_STRONG_LEVEL_LOW:
    case KXEBusinessReject::CHPWD_ERROR_NEW_PWD_NOT_STRONG_LEVEL_BASE:
    case KXEBusinessReject::CHPWD_ERROR_NEW_PWD_NOT_STRONG_LEVEL_HIGH:
    case KXEBusinessReject::OLD_TRADING_PWD_NOT_VALID: return true;
    default: return false;
    }
}

// Rejects the user is not told about in the event log.
bool isSilentCode(KXEBusinessReject code) {
    switch (code) {
    case KXEBusinessReject::ZANDOR_UNKNOWN_ERROR:
    case KXEBusinessReject::NO_PRICE_AVAILABLE:
    case KXEBusinessReject::ERROR_MARGIN_PROCESSOR:
    case KXEBusinessReject::INSTRUMENT_NOT_FOUND:
    case KXEBusinessReject::INSTRUMENT_NOT_VISIBLE_FOR_ACCOUNT:
    case KXEBusinessReject::TICKER_FOR_SUBSCRIPTION_NOT_EXISTS:
    case KXEBusinessReject::INSTRUMENT_NOT_FOUND_WITH_ARGS: return true;
    default: return false;
    }
}

void removeAll(std::string& text, std::string_view part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

// The reject's text: the translation of its key filled with the server's
// comment, or the comment itself when the key has no translation. The comment is
// never read as a format.
std::string rejectText(KXEBusinessReject code, const std::string& comment) {
    const std::string key = "br_" + std::string(caseName(code));
    const std::string translation = LanguageSwitch::localizedString(key);
    if (translation.empty() || translation == key) {
        return comment;
    }
    return fillLocalizedFormat(translation, {comment});
}

} // namespace

std::shared_ptr<DataCache> EventLogBox::cache() const {
    return environment_.dataCache ? environment_.dataCache() : nullptr;
}

std::shared_ptr<const ICommonSettings> EventLogBox::settings() const {
    auto current = environment_.settings ? environment_.settings() : nullptr;
    return current ? current : std::make_shared<PlugSettings>();
}

const LocalizationSettings& EventLogBox::wording() const { return wordingOrDefaults(environment_.wording); }

bool EventLogBox::finishLoading() const {
    return !environment_.finishLoading || environment_.finishLoading();
}

void EventLogBox::reportError(const std::string& text) const {
    if (environment_.reportError) {
        environment_.reportError(text);
    }
}

EventLogBox::EventLogBox(Environment environment) : environment_(std::move(environment)) {}

void EventLogBox::storeEvent(std::shared_ptr<const EventItem> item) {
    if (!item) {
        return;
    }
    if (auto cache = environment_.dataCache ? environment_.dataCache() : nullptr) {
        cache->eventItems.modify([&](std::vector<std::shared_ptr<const EventItem>>& list) {
            if (list.size() >= kMaximumEntries) {
                list.erase(list.begin(),
                           list.begin() + static_cast<std::ptrdiff_t>(list.size() + 1 - kMaximumEntries));
            }
            list.push_back(item);
        });
    }
    postNotificationWithObject(environment_.notifications, StoreNotification::eventsUpdated(), item);
}

void EventLogBox::addEvent(std::shared_ptr<const EventItem> item, bool notify) {
    storeEvent(item);
    if (notify && item) {
        postNotificationWithObject(environment_.notifications, StoreNotification::userNotification(),
                                   std::move(item));
    }
}

void EventLogBox::addErrorEvent(const std::string& text) {
    EventItem::Fields fields;
    fields.eventType = EventType::error;
    fields.title = "Error";
    fields.informationText = text;
    fields.date = dateNow();
    auto item = std::make_shared<const EventItem>(std::move(fields));
    postNotificationWithObject(environment_.notifications, StoreNotification::userNotification(),
                               std::shared_ptr<const EventItem>(item));
}

std::optional<std::size_t> EventLogBox::indexOfEvent(const EventItem* item) const {
    auto cache = environment_.dataCache ? environment_.dataCache() : nullptr;
    if (!cache || !item) {
        return std::nullopt;
    }
    return cache->eventItems.read(
        [&](const std::vector<std::shared_ptr<const EventItem>>& list) -> std::optional<std::size_t> {
            for (std::size_t index = 0; index < list.size(); ++index) {
                if (list[index].get() == item) {
                    return index;
                }
            }
            return std::nullopt;
        });
}

void EventLogBox::addEvent(const SessionEvent& event, bool notify) {
    EventItem::Fields fields;
    fields.eventType = fromRaw<EventType>(event.eventType).value_or(EventType::null);
    fields.title = event.title;
    fields.informationText = event.information;
    fields.date = event.date;
    addEvent(std::make_shared<const EventItem>(std::move(fields)), notify);
}

bool EventLogBox::announcesReject(KXEBusinessReject code, const std::string& comment) {
    std::string text = rejectText(code, comment);
    removeAll(text, "Reason for rejection: ");
    return !text.empty() && !isSilentCode(code);
}

void EventLogBox::handleBusinessReject(const std::shared_ptr<const RejectMessage>& message) {
    if (!message) {
        return;
    }
    postNotificationWithObject(environment_.notifications, StoreNotification::businessMessageReject(),
                               message);
    const auto code = message->errorCode;
    if (isPasswordChangeCode(code)) {
        postNotificationWithObject(environment_.notifications,
                                   StoreNotification::passwordChangeResponseReject(), message);
    }
    if (code == KXEBusinessReject::REFRESH_TOKEN_INVALIDATE && environment_.disconnectWithReason) {
        environment_.disconnectWithReason("Live time of token is expired");
    }
    std::string text = rejectText(code, message->comment);
    removeAll(text, "Reason for rejection: ");
    if (text.empty() || isSilentCode(code)) {
        return;
    }
    EventItem::Fields fields;
    fields.eventType = EventType::businessReject;
    fields.title = code == KXEBusinessReject::OPTION_EXERCISE_ONLY_ITM
                       ? localized("br_title_OPTION_EXERCISE_ONLY_ITM")
                       : localized("br_Business_reject");
    fields.informationText = std::move(text);
    fields.date = dateNow();
    fields.rows = std::vector<std::optional<EventKeyValue>>{};
    auto item = std::make_shared<const EventItem>(std::move(fields));
    storeEvent(item);
    postNotificationWithObject(environment_.notifications, StoreNotification::userNotification(),
                               std::shared_ptr<const EventItem>(item));
    postNotificationWithObject(environment_.notifications, StoreNotification::soundReject(), message);
}

} // namespace quantelo
