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

// The forms below post on the centre handed (nothing for a null one): each
// session has its own, which its owner hands to whatever posts for it.

// A notification with the name, no object and no user information.
void postNotification(const std::shared_ptr<NotificationCenter>& center, std::string name);

// The same with an object (any value; an empty std::any for none).
void postNotificationWithObject(const std::shared_ptr<NotificationCenter>& center, std::string name,
                                std::any object);

// The same with user information and no object.
void postNotificationWithUserInfo(const std::shared_ptr<NotificationCenter>& center, std::string name,
                                  std::optional<UserInfo> userInfo);

// The same with both.
void postNotificationWithObjectAndUserInfo(const std::shared_ptr<NotificationCenter>& center,
                                           std::string name, std::any object,
                                           std::optional<UserInfo> userInfo);

// The same with a shared pointer (or nothing) as the object: the Notification
// is made where it is delivered (MainQueue::postNotification).
void postNotificationWithPointer(const std::shared_ptr<NotificationCenter>& center, std::string name,
                                 NotificationPointer object);

// Typed forms, which also let observers filter by a pointer or shared_ptr object.
template <typename T>
void postNotificationWithObject(const std::shared_ptr<NotificationCenter>& center, std::string name,
                                T object) {
    if constexpr (isSharedPtr<T>::value) {
        postNotificationWithPointer(center, std::move(name), NotificationPointer(std::move(object)));
    } else {
        postNotificationOnMain(center, Notification(std::move(name), std::move(object)));
    }
}

template <typename T>
void postNotificationWithObjectAndUserInfo(const std::shared_ptr<NotificationCenter>& center,
                                           std::string name, T object, std::optional<UserInfo> userInfo) {
    postNotificationOnMain(center, Notification(std::move(name), std::move(object), std::move(userInfo)));
}

} // namespace quantelo
