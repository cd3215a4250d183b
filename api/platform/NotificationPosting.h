#pragma once

#include "platform/NotificationCenter.h"
#include "platform/NotificationPointer.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// Delivers the notification on the main queue: the centre is held weakly and the
// notification by value; when the main queue runs the item and the centre still
// exists, the notification is posted on it there. Never posts on the calling
// thread and never waits, also when called on the main thread. Notifications
// posted from one thread arrive in the order they were posted.
void postNotificationOnMain(const std::shared_ptr<NotificationCenter>& center, Notification notification);

// The same on the default centre.
void postNotificationOnMain(Notification notification);

// A notification with the name, no object and no user information, on the main
// queue of the default centre.
void postNotification(std::string name);

// The same with an object (any value; an empty std::any for none).
void postNotificationWithObject(std::string name, std::any object);

// The same with user information and no object.
void postNotificationWithUserInfo(std::string name, std::optional<UserInfo> userInfo);

// The same with both.
void postNotificationWithObjectAndUserInfo(std::string name, std::any object,
                                           std::optional<UserInfo> userInfo);

// The same with a shared pointer (or nothing) as the object: the Notification
// is made where it is delivered (MainQueue::postNotification).
void postNotificationWithPointer(std::string name, NotificationPointer object);

// Typed forms, which also let observers filter by a pointer or shared_ptr object.
template <typename T>
void postNotificationWithObject(std::string name, T object) {
    if constexpr (isSharedPtr<T>::value) {
        postNotificationWithPointer(std::move(name), NotificationPointer(std::move(object)));
    } else {
        postNotificationOnMain(Notification(std::move(name), std::move(object)));
    }
}

template <typename T>
void postNotificationWithObjectAndUserInfo(std::string name, T object, std::optional<UserInfo> userInfo) {
    postNotificationOnMain(Notification(std::move(name), std::move(object), std::move(userInfo)));
}

} // namespace quantelo
