#pragma once

#include "platform/SerialQueue.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace quantelo {

// A serial queue whose thread runs at the lowest priority the system gives,
// on which large stores that their queue no longer needs are let go (the
// previous load's million bars): their owner's queue goes on at once, and
// nothing waits for the release. Whoever composes the owners makes one and
// hands it to them; destroying it still runs the releases waiting then.
std::shared_ptr<SerialQueue> makeBackgroundReleaseQueue(std::string label);

// Hands `value` to `queue`, which destroys it there; without a queue it is
// destroyed here and now. The value must be safe to destroy on any thread:
// plain records and shared pointers to records that no other owner changes
// as they go.
template <typename T>
void releaseOn(SerialQueue* queue, T&& value) {
    static_assert(!std::is_lvalue_reference_v<T>, "hand the value over (moved), not a copy of it");
    if (queue == nullptr) {
        [[maybe_unused]] std::decay_t<T> dropped(std::forward<T>(value));
        return;
    }
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    queue->async([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace quantelo
