#pragma once

#include "foundation/dates/DateUtils.h"
#include "protocol/EventType.h"
#include "protocol/MessageEnums.h"
#include "services/EventKeyValue.h"

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// One entry of the event log: what happened to the user's trading, with a
// localized headline, a one-line body and detail lines. An entry is filled once
// and then handed out as shared_ptr<const EventItem>; nobody changes it after
// it was stored.
class EventItem {
public:
    struct Fields {
        EventType eventType = EventType::null;
        std::string title;
        std::optional<std::string> subTitle;
        std::optional<std::string> informationText;
        std::optional<std::string> eventContent;
        // The message, order or position the entry is about; kept in memory only.
        std::any eventObject;
        Date date{};
        // Absent lines are dropped, and so are lines without a value or with an
        // empty one. No list at all leaves the entry without rows.
        std::optional<std::vector<std::optional<EventKeyValue>>> rows;
        bool openDealTicket = false;
        std::optional<NotificationAction> notificationAction;
    };

    // Numbers the entry with the next value of the process-wide counter (the
    // first entry of a process is 1).
    explicit EventItem(Fields fields);

    std::int64_t id = 0;
    std::string title;
    std::optional<std::string> subTitle;
    std::optional<std::string> informationText;
    Date date{};
    EventType eventType = EventType::null;
    std::optional<std::vector<EventKeyValue>> rows;
    std::optional<std::string> eventContent;
    std::any eventObject;
    bool openDealTicket = false;
    std::optional<NotificationAction> notificationAction;

    // The keyed archive of the entry as a JSON object: "title", "subTitle",
    // "informationText", "eventContent", "id", "eventType", "date" (milliseconds
    // since 1970), and with rows "rowsCount" and per line n "key<n>",
    // "allowedInBranding<n>" and "value<n>" (only with a value). The object, the
    // flags, the notification action and the lines' spare identifiers are not
    // kept.
    std::string archive() const;
    // Reads an archive; never fails: a missing or mistyped value takes its
    // default (no date: now; an unknown type: null; no count: no lines). The
    // counter is not touched.
    static EventItem unarchive(std::string_view archive);

private:
    EventItem() = default;
};

} // namespace quantelo
