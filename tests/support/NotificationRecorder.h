#pragma once

#include "platform/NotificationCenter.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace quantelo::test {

// Records the notifications of the given names that reach a centre (the
// default one, where the library posts, unless another is given), in the
// order they arrive, until it is destroyed.
class NotificationRecorder {
public:
    explicit NotificationRecorder(std::initializer_list<std::string> names)
        : NotificationRecorder(NotificationCenter::defaultCenter(), names) {}
    NotificationRecorder(const std::shared_ptr<NotificationCenter>& center,
                         std::initializer_list<std::string> names) {
        for (const auto& name : names) {
            registrations_.push_back(
                observe(center, name, [this](const Notification& note) { received.push_back(note); }));
        }
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& note : received) {
            result.push_back(note.name);
        }
        return result;
    }

    std::vector<Notification> received;

private:
    std::vector<ObserverRegistration> registrations_;
};

} // namespace quantelo::test
