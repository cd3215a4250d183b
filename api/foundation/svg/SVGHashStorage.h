#pragma once

#include "foundation/concurrency/ConcurrentDictionary.h"
#include "foundation/concurrency/Mutex.h"

#include <functional>
#include <optional>

namespace quantelo {

// The keyed store of the SVG image loader: the memory tier of drawings and the
// registry of downloads in flight. Besides the dictionary's own lock, every
// read and write of an entry holds a lock shared by all stores of the same key
// and value types, taken first; firstKey() takes only the dictionary's lock.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class SVGHashStorage {
public:
    SVGHashStorage() = default;
    SVGHashStorage(const SVGHashStorage&) = delete;
    SVGHashStorage& operator=(const SVGHashStorage&) = delete;

    std::optional<Value> get(const Key& key) const {
        MutexLock typeGuard(typeLock());
        return items_.valueForKey(key);
    }

    // A value stores it for the key; nothing removes the key's entry.
    void set(const Key& key, std::optional<Value> value) {
        MutexLock typeGuard(typeLock());
        items_.assign(key, std::move(value));
    }

    // The first key, in the dictionary's order, whose value equals the given one.
    std::optional<Key> firstKey(const Value& value) const {
        for (const auto& [key, stored] : items_.elements()) {
            if (stored == value) {
                return key;
            }
        }
        return std::nullopt;
    }

    // Removes the key's entry only while it still holds the given value, in one
    // step (so a newer entry registered meanwhile is never dropped).
    bool removeIfEqual(const Key& key, const Value& value) {
        MutexLock typeGuard(typeLock());
        return items_.update(key, [&value](std::optional<Value>& slot) {
            if (slot && *slot == value) {
                slot.reset();
                return true;
            }
            return false;
        });
    }

private:
    static Mutex& typeLock() {
        static Mutex lock;
        return lock;
    }

    ConcurrentDictionary<Key, Value, Hash> items_;
};

} // namespace quantelo
