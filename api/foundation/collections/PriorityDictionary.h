#pragma once

#include "foundation/collections/PriorityValue.h"

#include <functional>
#include <unordered_map>
#include <utility>

namespace quantelo {

// Keys with a priority: priorityOf(key) answers an integer, found by
// argument-dependent lookup next to the key type.
template <typename K>
concept PriorityValueProtocol = requires(const K& key) {
    { priorityOf(key) } -> std::convertible_to<int>;
    { std::hash<K>{}(key) } -> std::convertible_to<std::size_t>;
};

// One value per priority level; value() answers the value of the highest level
// present, or the initial value when there is none. Not guarded.
template <PriorityValueProtocol Key, typename Value>
class PriorityDictionary {
public:
    PriorityDictionary(Value value, const Key& key) : initValue_(value) {
        container_.emplace(key, std::move(value));
    }

    void setValue(Value value, const Key& key) { container_.insert_or_assign(key, std::move(value)); }

    void removeValue(const Key& key) { container_.erase(key); }

    // The value of the key with the greatest priority; among keys of equal
    // priority the first in iteration order.
    const Value& value() const {
        const Value* best = &initValue_;
        bool found = false;
        int bestPriority = 0;
        for (const auto& [key, value] : container_) {
            int priority = priorityOf(key);
            if (!found || priority > bestPriority) {
                found = true;
                bestPriority = priority;
                best = &value;
            }
        }
        return *best;
    }

private:
    Value initValue_;
    std::unordered_map<Key, Value> container_;
};

} // namespace quantelo
