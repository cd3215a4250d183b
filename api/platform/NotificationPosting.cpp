#include "platform/NotificationPosting.h"

#include "platform/MainQueue.h"

namespace quantelo {

void postNotificationOnMain(const std::shared_ptr<NotificationCenter>& center, Notification notification) {
    MainQueue::postNotification(center, std::move(notification));
}

void postNotificationOnMain(Notification notification) {
    postNotificationOnMain(NotificationCenter::defaultCenter(), std::move(notification));
}

void postNotificationWithPointer(std::string name, NotificationPointer object) {
    MainQueue::postNotification(NotificationCenter::defaultCenter(), std::move(name), std::move(object));
}

void postNotification(std::string name) {
    postNotificationWithPointer(std::move(name), NotificationPointer());
}

void postNotificationWithObject(std::string name, std::any object) {
    postNotificationOnMain(Notification(std::move(name), std::move(object)));
}

void postNotificationWithUserInfo(std::string name, std::optional<UserInfo> userInfo) {
    Notification notification(std::move(name));
    notification.userInfo = std::move(userInfo);
    postNotificationOnMain(std::move(notification));
}

void postNotificationWithObjectAndUserInfo(std::string name, std::any object,
                                           std::optional<UserInfo> userInfo) {
    postNotificationOnMain(Notification(std::move(name), std::move(object), std::move(userInfo)));
}

} // namespace quantelo
