#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quantelo {

// The broker's extra named attributes of an instrument or contract: the
// attribute's name as the server sends it (the raw text of an instrument
// external field, e.g. "Lot size") and its value, in the order received.
//
// Names that differ only in letter case name the same field, as
// externalFieldText (protocol/InstrumentExternalFieldEnums.h) reads them: a
// field received again, in any letter case, replaces the earlier entry, so the
// later value wins whatever the names hash to.
class ExtendedFields {
public:
    using Entry = std::pair<std::string, std::string>;
    using const_iterator = std::vector<Entry>::const_iterator;

    ExtendedFields() = default;
    // The entries set one after another.
    ExtendedFields(std::initializer_list<Entry> entries);

    // Sets the field to the value: an entry of the same name in any letter case
    // is dropped and the field is kept as the latest received.
    void set(std::string name, std::string value);
    // The same, under the name a map would give it.
    void insert_or_assign(std::string name, std::string value) { set(std::move(name), std::move(value)); }
    void clear() noexcept { entries_.clear(); }
    // The value of the field, its name compared without regard to letter case;
    // nullptr when there is none.
    const std::string* find(std::string_view name) const;

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The same names with the same values, in any order.
    friend bool operator==(const ExtendedFields& a, const ExtendedFields& b);

private:
    std::vector<Entry> entries_;
};

} // namespace quantelo
