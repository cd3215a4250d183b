#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace quantelo {

template <typename T>
struct isSharedPtr : std::false_type {};
template <typename T>
struct isSharedPtr<std::shared_ptr<T>> : std::true_type {};

// User information of a notification: values of any type by text key.
using UserInfo = std::map<std::string, std::any>;

// A notification: a name, an optional object and optional user information.
// The object is any copyable value; observers that filter by object compare
// its identity (objectID), which is the address of the pointee when the object
// is a pointer or a shared_ptr, and empty for plain values.
struct Notification {
    std::string name;
    std::any object;
    std::optional<UserInfo> userInfo;
    const void* objectID = nullptr;

    Notification() = default;
    explicit Notification(std::string n) : name(std::move(n)) {}

    template <typename T>
    Notification(std::string n, T obj, std::optional<UserInfo> info = std::nullopt)
        : name(std::move(n)), userInfo(std::move(info)) {
        setObject(std::move(obj));
    }

    template <typename T>
    void setObject(T obj) {
        if constexpr (std::is_pointer_v<T>) {
            objectID = static_cast<const void*>(obj);
        } else if constexpr (isSharedPtr<T>::value) {
            objectID = static_cast<const void*>(obj.get());
        } else {
            objectID = nullptr;
        }
        if constexpr (std::is_same_v<T, std::any>) {
            object = std::move(obj);
        } else {
            object = std::any(std::move(obj));
        }
    }

    // The object as a T, or nullptr when there is none or it is of another type.
    template <typename T>
    const T* objectAs() const {
        return std::any_cast<T>(&object);
    }

    // The user-information value for the key as a T, or nullptr.
    template <typename T>
    const T* userInfoValue(const std::string& key) const {
        if (!userInfo) {
            return nullptr;
        }
        auto found = userInfo->find(key);
        return found == userInfo->end() ? nullptr : std::any_cast<T>(&found->second);
    }
};

} // namespace quantelo
