#pragma once

#include "platform/Notification.h"

#include <any>
#include <memory>
#include <utility>

namespace quantelo {

// A notification's object while it waits to be delivered, when that object
// is a shared pointer (or there is none): the pointer alone, with no std::any
// (whose box takes an allocation for a shared pointer). moveInto() makes it the
// object of a Notification where the notification is posted, as the
// std::shared_ptr<T> it was given, with the objectID a Notification made from
// that pointer has.
class NotificationPointer {
public:
    // No object.
    NotificationPointer() = default;
    template <typename T>
    explicit NotificationPointer(std::shared_ptr<T> object) : pointer_(std::move(object)), put_(&putAs<T>) {}

    // Sets the notification's object and objectID from this one, which is
    // left empty. An object of the type the notification already holds takes
    // its place (no new box).
    void moveInto(Notification& notification) {
        notification.objectID = pointer_.get();
        if (put_) {
            put_(notification.object, std::move(pointer_));
        } else {
            notification.object.reset();
        }
    }

private:
    using Put = void (*)(std::any& slot, std::shared_ptr<const void>&& pointer);

    template <typename T>
    static void putAs(std::any& slot, std::shared_ptr<const void>&& pointer) {
        using Element = typename std::shared_ptr<T>::element_type;
        auto* raw = static_cast<Element*>(const_cast<void*>(pointer.get()));
        std::shared_ptr<T> typed(std::move(pointer), raw);
        if (auto* held = std::any_cast<std::shared_ptr<T>>(&slot)) {
            *held = std::move(typed);
        } else {
            slot = std::move(typed);
        }
    }

    std::shared_ptr<const void> pointer_;
    Put put_ = nullptr;
};

} // namespace quantelo
