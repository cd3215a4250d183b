#include "messages/ExtendedFields.h"

#include <algorithm>

namespace quantelo {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

} // namespace

ExtendedFields::ExtendedFields(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    for (const auto& [name, value] : entries)
        set(name, value);
}

void ExtendedFields::set(std::string name, std::string value) {
    std::erase_if(entries_, [&](const Entry& entry) { return sameName(entry.first, name); });
    entries_.emplace_back(std::move(name), std::move(value));
}

const std::string* ExtendedFields::find(std::string_view name) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (sameName(it->first, name))
            return &it->second;
    return nullptr;
}

bool operator==(const ExtendedFields& a, const ExtendedFields& b) {
    if (a.size() != b.size())
        return false;
    return std::all_of(a.begin(), a.end(), [&](const ExtendedFields::Entry& entry) {
        return std::any_of(b.begin(), b.end(),
                           [&](const ExtendedFields::Entry& other) { return other == entry; });
    });
}

} // namespace quantelo
