#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace quantelo {

// A hash map over two arrays: the entries, one after another in the order
// they were added, and a table of 8-byte slots (open addressing, linear
// probing) that points into them. No node per entry, and a table small enough
// to stay in cache while an index of hundreds of thousands of entries is
// filled. It answers the part of std::unordered_map's interface the indexes
// use. Any insertion or removal may move the entries: iterators, pointers and
// references to entries are good only until the next one. Iteration visits
// the entries in the order they were added, except that a removal moves the
// last entry into the gap. No lock of its own: its owner guards it.
template <typename Key, typename Value, typename Hash = std::hash<Key>, typename Equal = std::equal_to<Key>>
class FlatHashMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using size_type = std::size_t;
    using hasher = Hash;
    using key_equal = Equal;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    FlatHashMap() = default;
    FlatHashMap(std::initializer_list<value_type> entries) {
        reserve(entries.size());
        for (const auto& entry : entries) {
            try_emplace(entry.first, entry.second);
        }
    }
    FlatHashMap(const FlatHashMap& other)
        : entries_(other.entries_),
          slots_(other.capacity_ ? std::make_unique<Slot[]>(other.capacity_) : nullptr),
          capacity_(other.capacity_), hash_(other.hash_), equal_(other.equal_) {
        std::copy(other.slots_.get(), other.slots_.get() + capacity_, slots_.get());
    }
    FlatHashMap(FlatHashMap&& other) noexcept { swap(other); }
    FlatHashMap& operator=(const FlatHashMap& other) {
        if (this != &other) {
            FlatHashMap copy(other);
            swap(copy);
        }
        return *this;
    }
    FlatHashMap& operator=(FlatHashMap&& other) noexcept {
        if (this != &other) {
            FlatHashMap taken(std::move(other));
            swap(taken);
        }
        return *this;
    }
    ~FlatHashMap() = default;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const_iterator cbegin() const { return entries_.begin(); }
    const_iterator cend() const { return entries_.end(); }

    size_type size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Room for `count` entries without moving them again.
    void reserve(size_type count) {
        entries_.reserve(count);
        if (count > maxLoad(capacity_)) {
            rehash(capacityFor(count));
        }
    }

    // Gives back the room of entries not made when more than an eighth of
    // the entries' array, or half of the slot table, is unused (after a
    // generous reserve()). Shrinking copies the entries into a new array, both
    // held for a moment: a smaller waste is kept.
    void shrinkIfSparse() {
        const size_type count = entries_.size();
        if ((entries_.capacity() - count) * 8 > entries_.capacity()) {
            entries_.shrink_to_fit();
        }
        if (count == 0) {
            slots_.reset();
            capacity_ = 0;
        } else if (capacityFor(count) < capacity_) {
            rehash(capacityFor(count));
        }
    }

    void clear() {
        entries_.clear();
        std::fill(slots_.get(), slots_.get() + capacity_, Slot{0});
    }

    void swap(FlatHashMap& other) noexcept {
        entries_.swap(other.entries_);
        std::swap(slots_, other.slots_);
        std::swap(capacity_, other.capacity_);
        std::swap(hash_, other.hash_);
        std::swap(equal_, other.equal_);
    }
    friend void swap(FlatHashMap& a, FlatHashMap& b) noexcept { a.swap(b); }

    iterator find(const Key& key) { return entries_.begin() + static_cast<std::ptrdiff_t>(indexOf(key)); }
    const_iterator find(const Key& key) const {
        return entries_.begin() + static_cast<std::ptrdiff_t>(indexOf(key));
    }
    // Starts loading the part of the slot table where the key's run begins,
    // so that a look-up or insertion of the key issued a little later finds
    // it in cache. A hint: it changes nothing.
    void prefetch(const Key& key) const {
        if (capacity_ != 0) {
            __builtin_prefetch(&slots_[homeOf(hashOf(key))]);
        }
    }

    size_type count(const Key& key) const { return indexOf(key) == entries_.size() ? 0 : 1; }
    bool contains(const Key& key) const { return indexOf(key) != entries_.size(); }

    Value& at(const Key& key) {
        const std::size_t index = indexOf(key);
        if (index == entries_.size()) {
            throw std::out_of_range("FlatHashMap::at: no such key");
        }
        return entries_[index].second;
    }
    const Value& at(const Key& key) const { return const_cast<FlatHashMap&>(*this).at(key); }

    Value& operator[](const Key& key) { return try_emplace(key).first->second; }
    Value& operator[](Key&& key) { return try_emplace(std::move(key)).first->second; }

    // Adds the entry made of the arguments unless the key has one; answers
    // the key's entry and whether it was added.
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        return place(key, key, std::forward<Args>(args)...);
    }
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(Key&& key, Args&&... args) {
        return place(key, std::move(key), std::forward<Args>(args)...);
    }
    template <typename K, typename V>
    std::pair<iterator, bool> emplace(K&& key, V&& value) {
        return try_emplace(Key(std::forward<K>(key)), std::forward<V>(value));
    }
    std::pair<iterator, bool> insert(const value_type& entry) {
        return try_emplace(entry.first, entry.second);
    }
    std::pair<iterator, bool> insert(value_type&& entry) {
        return try_emplace(std::move(entry.first), std::move(entry.second));
    }
    // Stores the value for the key, replacing any former one.
    template <typename V>
    std::pair<iterator, bool> insert_or_assign(const Key& key, V&& value) {
        return assign(key, key, std::forward<V>(value));
    }
    template <typename V>
    std::pair<iterator, bool> insert_or_assign(Key&& key, V&& value) {
        return assign(key, std::move(key), std::forward<V>(value));
    }

    // Removes the key's entry; answers how many were removed (0 or 1). The
    // last entry takes its place.
    size_type erase(const Key& key) {
        if (entries_.empty()) {
            return 0;
        }
        const std::uint32_t hash = hashOf(key);
        std::size_t slot = probe(key, hash);
        if (slots_[slot] == 0) {
            return 0;
        }
        const std::size_t index = indexIn(slots_[slot]);
        removeSlot(slot);
        const std::size_t last = entries_.size() - 1;
        if (index != last) {
            // The last entry moves into the gap, key and all. The key
            // written over the removed one in place is the moved entry's
            // own, so its hash is unchanged and its slot stays valid: that
            // slot (wherever the removal left it in its run) is found from the
            // hash's home by the old index, and only the index in it changes.
            entries_[index] = std::move(entries_[last]);
            const std::uint32_t movedHash = hashOf(entries_[index].first);
            slot = homeOf(movedHash);
            while (indexIn(slots_[slot]) != last) {
                slot = (slot + 1) & (capacity_ - 1);
            }
            slots_[slot] = slotOf(movedHash, index);
        }
        entries_.pop_back();
        return 1;
    }

    // Removes the entry; answers the position it held, where the last entry
    // now stands (end() when it was the last).
    iterator erase(const_iterator position) {
        const auto index = position - entries_.cbegin();
        erase(Key(position->first));
        return begin() + index;
    }
    iterator erase(iterator position) { return erase(const_iterator(position)); }

    // Removes every entry the predicate holds for; answers how many.
    template <typename Predicate>
    friend size_type erase_if(FlatHashMap& map, Predicate predicate) {
        std::vector<Key> doomed;
        for (const auto& entry : map.entries_) {
            if (predicate(entry)) {
                doomed.push_back(entry.first);
            }
        }
        for (const auto& key : doomed) {
            map.erase(key);
        }
        return doomed.size();
    }

    friend bool operator==(const FlatHashMap& a, const FlatHashMap& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (const auto& entry : a.entries_) {
            const auto found = b.find(entry.first);
            if (found == b.end() || !(found->second == entry.second)) {
                return false;
            }
        }
        return true;
    }

private:
    // A slot: 0 when free, else 32 bits of the entry's hash over its index + 1.
    using Slot = std::uint64_t;

    // Three quarters of a table are used at most before it grows, so that
    // runs stay short; a table has 8 slots or more (0 before the first entry).
    static std::size_t maxLoad(std::size_t capacity) { return capacity - capacity / 4; }
    static std::size_t capacityFor(std::size_t count) {
        std::size_t capacity = 8;
        while (maxLoad(capacity) < count) {
            capacity *= 2;
        }
        return capacity;
    }

    std::uint32_t hashOf(const Key& key) const {
        // The hash spread over every bit (an integer's own hash is the
        // integer), its top half kept.
        const std::uint64_t h = static_cast<std::uint64_t>(hash_(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>((h ^ (h >> 29)) >> 32);
    }
    std::size_t homeOf(std::uint32_t hash) const { return hash & (capacity_ - 1); }
    static Slot slotOf(std::uint32_t hash, std::size_t index) {
        return (static_cast<Slot>(hash) << 32) | static_cast<Slot>(index + 1);
    }
    static std::size_t indexIn(Slot slot) { return static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1; }
    static std::uint32_t hashIn(Slot slot) { return static_cast<std::uint32_t>(slot >> 32); }

    // The slot of the key, or the free slot that ends its run.
    std::size_t probe(const Key& key, std::uint32_t hash) const {
        const std::size_t mask = capacity_ - 1;
        for (std::size_t i = homeOf(hash);; i = (i + 1) & mask) {
            const Slot seen = slots_[i];
            if (seen == 0 || (hashIn(seen) == hash && equal_(entries_[indexIn(seen)].first, key))) {
                return i;
            }
        }
    }
    // The key's entry; size() when it has none.
    std::size_t indexOf(const Key& key) const {
        if (entries_.empty()) {
            return 0;
        }
        const Slot seen = slots_[probe(key, hashOf(key))];
        return seen == 0 ? entries_.size() : indexIn(seen);
    }

    template <typename K, typename... Args>
    std::pair<iterator, bool> place(const Key& key, K&& keyToStore, Args&&... args) {
        if (entries_.size() + 1 > maxLoad(capacity_)) {
            rehash(capacityFor(entries_.size() + 1));
        }
        const std::uint32_t hash = hashOf(key);
        const std::size_t slot = probe(key, hash);
        if (slots_[slot] != 0) {
            return {begin() + static_cast<std::ptrdiff_t>(indexIn(slots_[slot])), false};
        }
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(keyToStore)),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        slots_[slot] = slotOf(hash, entries_.size() - 1);
        return {end() - 1, true};
    }
    template <typename K, typename V>
    std::pair<iterator, bool> assign(const Key& key, K&& keyToStore, V&& value) {
        auto placed = place(key, std::forward<K>(keyToStore), std::forward<V>(value));
        if (!placed.second) {
            placed.first->second = std::forward<V>(value);
        }
        return placed;
    }

    // Frees the slot; the slots after it in its run move back, so that no
    // mark is left behind.
    void removeSlot(std::size_t hole) {
        const std::size_t mask = capacity_ - 1;
        slots_[hole] = 0;
        for (std::size_t next = (hole + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
            const std::size_t home = homeOf(hashIn(slots_[next]));
            // A slot moves into the hole when the hole lies between its home
            // and where it stands (cyclically).
            if (((next - home) & mask) >= ((next - hole) & mask)) {
                slots_[hole] = slots_[next];
                slots_[next] = 0;
                hole = next;
            }
        }
    }

    void rehash(std::size_t capacity) {
        auto slots = std::make_unique<Slot[]>(capacity);
        const std::size_t mask = capacity - 1;
        for (std::size_t i = 0; i < capacity_; ++i) {
            if (slots_[i] != 0) {
                std::size_t at = hashIn(slots_[i]) & mask;
                while (slots[at] != 0) {
                    at = (at + 1) & mask;
                }
                slots[at] = slots_[i];
            }
        }
        slots_ = std::move(slots);
        capacity_ = capacity;
    }

    std::vector<value_type> entries_;
    std::unique_ptr<Slot[]> slots_;
    std::size_t capacity_ = 0;
    [[no_unique_address]] Hash hash_{};
    [[no_unique_address]] Equal equal_{};
};

} // namespace quantelo
