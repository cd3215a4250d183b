#pragma once

#include "platform/SerialQueue.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace quantelo {

// A serial queue of the library's own, its thread at the lowest priority the
// system gives, on which large stores that a queue no longer needs are let go
// (the previous load's million bars): their owner's queue goes on at once, and
// nothing waits for the release. At exit the library's shutdown still runs
// the releases waiting then (SerialQueue).
SerialQueue& backgroundReleaseQueue();

// Hands `value` to the release queue, which destroys it there. The value must
// be safe to destroy on any thread: plain records and shared pointers to
// records that no other owner changes as they go.
template <typename T>
void releaseInBackground(T&& value) {
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    backgroundReleaseQueue().async([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace quantelo
