#pragma once

#include "cache/DataCache.h"

#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class SymbolInfo;

// The symbols of a dictionary with the upper-cased texts a local search
// matches (the full name and the description), made once for the contents
// as they stand: a keystroke then compares bytes, it upper-cases nothing.
// Symbols with localised names are matched afresh (their texts follow the
// language). Published whole and never changed.
class InstrumentSearchIndex {
public:
    using Dictionary = DataCache::SymbolDictionary;

    // The index of the dictionary's current contents: the one made before
    // while the dictionary has not changed since, else a new one.
    static std::shared_ptr<const InstrumentSearchIndex> of(const std::shared_ptr<Dictionary>& dictionary);

    // The symbols whose full name or else description holds the
    // (already upper-cased) text, in the dictionary's order.
    std::vector<std::shared_ptr<const SymbolInfo>> matches(const std::string& upperText) const;

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<const SymbolInfo> symbol;
        std::string name;        // upper-cased; empty when localized
        std::string description; // upper-cased; empty when localized or none
        bool localized = false;
    };

    std::vector<Entry> entries_;
};

} // namespace quantelo
