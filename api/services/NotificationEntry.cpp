#include "services/NotificationEntry.h"

#include "foundation/text/HtmlText.h"
#include "foundation/text/Utf8.h"

#include <string_view>

namespace quantelo {

namespace {

std::string trimmedNotificationText(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && isSpace(text[start])) {
        ++start;
    }
    while (end > start && isSpace(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(start, end - start));
}

} // namespace

NotificationEntry::NotificationEntry(const NotificationEntry& other)
    : brokerMessageID(other.brokerMessageID), notifID(other.notifID), time(other.time),
      productID(other.productID), title(other.title), isUnread(other.isUnread),
      brokerMessageCases(other.brokerMessageCases), customButtonsGroups(other.customButtonsGroups),
      targetID(other.targetID), showPopUp(other.showPopUp), type(other.type),
      displayMethod(other.displayMethod), text_(other.text_) {
    MutexLock lock(other.plainTextMutex_);
    const std::optional<std::string> made = other.plainText_;
    MutexLock own(plainTextMutex_);
    plainText_ = made;
}

void NotificationEntry::setText(std::string text) {
    text_ = std::move(text);
    MutexLock lock(plainTextMutex_);
    plainText_.reset();
}

std::string NotificationEntry::plainText() const {
    {
        MutexLock lock(plainTextMutex_);
        if (plainText_) {
            return *plainText_;
        }
    }
    std::string result;
    if (!isValidUtf8(text_)) {
        // Not UTF-8, so no HTML to read: the body is shown as it stands.
        result = trimmedNotificationText(text_);
    } else {
        // Frames would load other pages: their tags go, their inner text stays.
        const std::string withoutFrames = removingHTMLTag("iframe", text_);
        const std::optional<std::string> read =
            withoutFrames.empty() ? std::nullopt
                                  : htmlAttributedString(Bytes(withoutFrames.begin(), withoutFrames.end()));
        result = trimmedNotificationText(read ? *read : withoutFrames);
    }
    MutexLock lock(plainTextMutex_);
    plainText_ = result;
    return result;
}

} // namespace quantelo
