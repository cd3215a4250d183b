#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

// One keyed value of an OrderedDictionary; shared by both of its lists, so a
// change of the value is seen through either.
template <typename Value>
class DictionaryEntry {
public:
    DictionaryEntry(std::string key, Value value) : key(std::move(key)), value(std::move(value)) {}

    std::string key;
    Value value;
};

// Values by text key in two orders: `defaultEntries` as they were added, never
// re-ordered, and `entries`, the working order its owner may re-sort. Keys need
// not be unique; look-ups take the first match in the working order. Main
// thread only, like the tables that use it.
template <typename Value>
class OrderedDictionary {
public:
    using Entry = std::shared_ptr<DictionaryEntry<Value>>;

    // One entry, appended to both lists.
    void append(std::string key, Value value) {
        auto entry = std::make_shared<DictionaryEntry<Value>>(std::move(key), std::move(value));
        entries.push_back(entry);
        defaultEntries.push_back(std::move(entry));
    }

    // Every entry of the working order with the key takes the value; without
    // one, the value is appended. An absent value changes nothing.
    void setValue(const std::string& key, std::optional<Value> value) {
        if (!value) {
            return;
        }
        bool found = false;
        for (const auto& entry : entries) {
            if (entry->key == key) {
                entry->value = *value;
                found = true;
            }
        }
        if (!found) {
            append(key, std::move(*value));
        }
    }

    // The first entry of the working order with the key, or none.
    Entry entry(const std::string& key) const {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&key](const Entry& each) { return each->key == key; });
        return found == entries.end() ? nullptr : *found;
    }

    // The values in working order.
    std::vector<Value> values() const {
        std::vector<Value> result;
        result.reserve(entries.size());
        for (const auto& each : entries) {
            result.push_back(each->value);
        }
        return result;
    }

    std::vector<Entry> defaultEntries;
    std::vector<Entry> entries;
};

} // namespace quantelo
