#pragma once

#include "foundation/concurrency/Mutex.h"
#include "messages/InformationGroups.h"
#include "protocol/MessageEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One broker message as the notifications keep it. Built and changed by the
// notification store on "trade_queue", then published whole (a
// shared_ptr<const NotificationEntry>); a change is a new record.
class NotificationEntry {
public:
    explicit NotificationEntry(std::int64_t notifID) : notifID(notifID) {}
    NotificationEntry(const NotificationEntry& other);
    NotificationEntry& operator=(const NotificationEntry&) = delete;

    // The broker's own id of the message, distinct from notifID.
    std::optional<std::int64_t> brokerMessageID;
    // The id of this message; the identity of the entry.
    const std::int64_t notifID;
    // As the server sent it (milliseconds since 1970).
    std::int64_t time = -1;
    // The product the message belongs to: the key of its feed.
    std::int32_t productID = -1;
    std::string title;
    bool isUnread = false;
    // The answers offered to the user.
    std::vector<std::string> brokerMessageCases;
    std::vector<CustomButtonsGroup> customButtonsGroups;
    std::int64_t targetID = 0;
    bool showPopUp = true;
    ChatMessageType type = ChatMessageType::usual;
    DisplayMethod displayMethod = DisplayMethod::text;

    // The body, plain text or HTML as displayMethod says. Setting it forgets
    // the plain text made of the previous one.
    const std::string& text() const { return text_; }
    void setText(std::string text);

    // The body as plain text, trimmed: iframe tags are dropped (what stands
    // between them stays), the rest is read as HTML for its text only
    // (nothing is fetched, no script runs, scripts and styles give no text);
    // a body that cannot be read as HTML (not UTF-8) is taken as it is. Made once.
    std::string plainText() const;

    bool operator==(const NotificationEntry& other) const { return notifID == other.notifID; }

private:
    std::string text_;
    mutable Mutex plainTextMutex_;
    mutable std::optional<std::string> plainText_ GUARDED_BY(plainTextMutex_);
};

} // namespace quantelo
