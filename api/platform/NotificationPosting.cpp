/*
 * Hands notifications to the main queue by two routes. A notification with a std::any object or
 * user information is built here in full and goes through postNotificationOnMain(); a bare name or
 * a shared pointer goes through postNotificationWithPointer(), which leaves the building to the
 * delivery. Only these two test the centre, so a null one drops the notification whichever form
 * was called.
 */
#include "platform/NotificationPosting.h"

#include "platform/MainQueue.h"

namespace quantelo {

void postNotificationOnMain(const std::shared_ptr<NotificationCenter>& center, Notification notification) {
    if (center) {
        MainQueue::postNotification(center, std::move(notification));
    }
}

void postNotificationWithPointer(const std::shared_ptr<NotificationCenter>& center, std::string name,
                                 NotificationPointer object) {
    if (center) {
        MainQueue::postNotification(center, std::move(name), std::move(object));
    }
}

void postNotification(const std::shared_ptr<NotificationCenter>& center, std::string name) {
    postNotificationWithPointer(center, std::move(name), NotificationPointer());
}

void postNotificationWithObject(const std::shared_ptr<NotificationCenter>& center, std::string name,
                                std::any object) {
    // With T as std::any, setObject() moves the value in unnested and leaves objectID null, so
    // observers that filter by object do not match.
    postNotificationOnMain(center, Notification(std::move(name), std::move(object)));
}

void postNotificationWithUserInfo(const std::shared_ptr<NotificationCenter>& center, std::string name,
                                  std::optional<UserInfo> userInfo) {
    Notification notification(std::move(name));
    notification.userInfo = std::move(userInfo);
    postNotificationOnMain(center, std::move(notification));
}

void postNotificationWithObjectAndUserInfo(const std::shared_ptr<NotificationCenter>& center,
                                           std::string name, std::any object,
                                           std::optional<UserInfo> userInfo) {
    postNotificationOnMain(center, Notification(std::move(name), std::move(object), std::move(userInfo)));
}

} // namespace quantelo
