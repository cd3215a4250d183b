#pragma once

#include "controls/views/Weak.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

// A list of weakly held listeners that a sender calls in turn. Listeners are
// objects owned elsewhere (shared pointers), so a listener that has gone is
// skipped, and its box removed, at the next invoke. A listener added during
// invoke is first called at the next one. One thread: the sender's.
template <typename Listener>
class MulticastDelegate {
public:
    std::vector<Weak<Listener>> delegates;

    // A null listener is not added.
    void add(const std::shared_ptr<Listener>& listener) {
        if (listener) {
            delegates.push_back(Weak<Listener>(listener));
        }
    }

    // Removes the first box that holds the listener.
    void remove(const std::shared_ptr<Listener>& listener) {
        const auto found = std::find_if(delegates.begin(), delegates.end(),
                                        [&](const Weak<Listener>& box) { return box.lock() == listener; });
        if (found != delegates.end()) {
            delegates.erase(found);
        }
    }

    // Runs the action with each listener present at the start, in order.
    void invoke(const std::function<void(Listener&)>& action) {
        const std::vector<Weak<Listener>> boxes = delegates;
        for (const Weak<Listener>& box : boxes) {
            if (const std::shared_ptr<Listener> listener = box.lock()) {
                action(*listener);
            } else {
                const auto empty = std::find_if(delegates.begin(), delegates.end(),
                                                [](const Weak<Listener>& other) { return other.empty(); });
                if (empty != delegates.end()) {
                    delegates.erase(empty);
                }
            }
        }
    }

    std::size_t size() const { return delegates.size(); }
};

} // namespace quantelo
