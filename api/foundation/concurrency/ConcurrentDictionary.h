#pragma once

#include "foundation/concurrency/RWLock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quantelo {

// A dictionary shared between threads. Reads run in parallel, writes are
// exclusive, and everything handed out is a copy. Compound changes (read a value,
// change it, store it back) go through updateValue() or update(), which run the
// caller's function under one write lock so that no concurrent change is lost.
// Those functions must be short and must not call back into the same dictionary.
// `MapType` is the map it keeps (a flat one for the largest indexes).
template <typename Key, typename Value, typename Hash = std::hash<Key>,
          typename MapType = std::unordered_map<Key, Value, Hash>>
class ConcurrentDictionary {
public:
    using Map = MapType;

    ConcurrentDictionary() = default;
    ConcurrentDictionary(const ConcurrentDictionary&) = delete;
    ConcurrentDictionary& operator=(const ConcurrentDictionary&) = delete;

    Map elements() const {
        ReadGuard guard(rwlock_);
        return container_;
    }

    std::size_t count() const {
        ReadGuard guard(rwlock_);
        return container_.size();
    }

    // A number that changes with every write (each call that may change the
    // contents): a reader that keeps something derived from the contents
    // knows from it whether that is still current.
    // Reading it takes no lock.
    std::uint64_t version() const { return version_.load(std::memory_order_acquire); }

    bool isEmpty() const {
        ReadGuard guard(rwlock_);
        return container_.empty();
    }

    std::vector<Key> allKeys() const {
        ReadGuard guard(rwlock_);
        std::vector<Key> keys;
        keys.reserve(container_.size());
        for (const auto& entry : container_) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    std::vector<Value> allValues() const {
        ReadGuard guard(rwlock_);
        std::vector<Value> values;
        values.reserve(container_.size());
        for (const auto& entry : container_) {
            values.push_back(entry.second);
        }
        return values;
    }

    // The first entry in the dictionary's own iteration order, or nothing.
    std::optional<std::pair<Key, Value>> firstElement() const {
        ReadGuard guard(rwlock_);
        if (container_.empty()) {
            return std::nullopt;
        }
        const auto& first = *container_.begin();
        return std::pair<Key, Value>(first.first, first.second);
    }

    std::optional<Value> valueForKey(const Key& key) const {
        ReadGuard guard(rwlock_);
        auto found = container_.find(key);
        if (found == container_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // Calls read(const Map&) under the read lock and answers its result: many
    // look-ups under one lock. References into the map must not leave the call.
    template <typename Read>
    decltype(auto) read(Read&& read) const {
        ReadGuard guard(rwlock_);
        return std::forward<Read>(read)(static_cast<const Map&>(container_));
    }

    // Calls read(const Value*) under the read lock with the key's value (null
    // when it has none) and answers its result: a look inside a large value
    // without copying it. The pointer must not leave the call.
    template <typename Read>
    decltype(auto) readValue(const Key& key, Read&& read) const {
        ReadGuard guard(rwlock_);
        const auto found = container_.find(key);
        return std::forward<Read>(read)(found == container_.end() ? nullptr : &found->second);
    }

    bool containsKey(const Key& key) const {
        ReadGuard guard(rwlock_);
        return container_.find(key) != container_.end();
    }

    // Stores the value for the key, replacing any former one.
    void setValue(Value value, const Key& key) {
        WriteGuard guard(rwlock_);
        ++version_;
        container_.insert_or_assign(key, std::move(value));
    }

    // A value stores it for the key; nothing removes the key's entry (no error
    // when there is none).
    void assign(const Key& key, std::optional<Value> value) {
        WriteGuard guard(rwlock_);
        ++version_;
        if (value) {
            container_.insert_or_assign(key, std::move(*value));
        } else {
            container_.erase(key);
        }
    }

    // Removes the key's entry and returns its value, or nothing when there was none.
    std::optional<Value> removeValue(const Key& key) {
        WriteGuard guard(rwlock_);
        ++version_;
        auto found = container_.find(key);
        if (found == container_.end()) {
            return std::nullopt;
        }
        std::optional<Value> value(std::move(found->second));
        container_.erase(found);
        return value;
    }

    // When the dictionary is empty, takes the contents of `contents` whole (in
    // one step, leaving it empty) and answers true; otherwise changes nothing.
    bool replaceIfEmpty(Map& contents) {
        WriteGuard guard(rwlock_);
        if (!container_.empty()) {
            return false;
        }
        ++version_;
        container_.swap(contents);
        return true;
    }

    void removeAll() {
        WriteGuard guard(rwlock_);
        ++version_;
        container_.clear();
    }

    // When the key has a value, stores transform(value) for it and answers true;
    // otherwise calls nothing, adds nothing and answers false.
    template <typename Transform>
    bool updateValue(const Key& key, Transform&& transform) {
        WriteGuard guard(rwlock_);
        ++version_;
        auto found = container_.find(key);
        if (found == container_.end()) {
            return false;
        }
        found->second = std::forward<Transform>(transform)(found->second);
        return true;
    }

    // Insert, change or remove in one step: change(slot) sees the key's value
    // (empty when there is none) and may change it; an empty slot afterwards
    // removes the entry. Answers what change() answers.
    template <typename Change>
    decltype(auto) update(const Key& key, Change&& change) {
        WriteGuard guard(rwlock_);
        ++version_;
        std::optional<Value> slot;
        auto found = container_.find(key);
        if (found != container_.end()) {
            slot.emplace(std::move(found->second));
        }
        struct WriteBack {
            Map& map;
            const Key& key;
            std::optional<Value>& slot;
            ~WriteBack() {
                if (slot) {
                    map.insert_or_assign(key, std::move(*slot));
                } else {
                    map.erase(key);
                }
            }
        } writeBack{container_, key, slot};
        return std::forward<Change>(change)(slot);
    }

private:
    Map container_ GUARDED_BY(rwlock_);
    // Bumped under the write lock.
    std::atomic<std::uint64_t> version_{0};
    mutable RWLock rwlock_;
};

} // namespace quantelo
