/*
 * Prepares upper-cased symbol texts for searching and keeps the latest index for the whole
 * process. A call to of() returns the kept index if it was made from the same dictionary at the
 * same version, and otherwise builds and stores a new one. matches() then scans the entries
 * without any lock, since a published index no longer changes.
 */
#include "lookup/suggest/InstrumentSearchIndex.h"

#include "foundation/concurrency/Mutex.h"
#include "instruments/SymbolInfo.h"
#include "lookup/suggest/InstrumentSuggestions.h"
#include "lookup/tree/FilteredObject.h"

namespace quantelo {

namespace {

// The last index made, for the dictionary and the version it was made of.
struct LastIndex {
    Mutex mutex;
    std::weak_ptr<const InstrumentSearchIndex::Dictionary> dictionary GUARDED_BY(mutex);
    std::uint64_t version GUARDED_BY(mutex) = 0;
    std::shared_ptr<const InstrumentSearchIndex> index GUARDED_BY(mutex);
};

// Allocated once and never deleted, so it stays usable while other static objects are destroyed at
// exit.
LastIndex& lastIndex() {
    static LastIndex* const last = new LastIndex;
    return *last;
}

} // namespace

std::shared_ptr<const InstrumentSearchIndex>
InstrumentSearchIndex::of(const std::shared_ptr<Dictionary>& dictionary) {
    if (!dictionary) {
        return std::make_shared<const InstrumentSearchIndex>();
    }
    LastIndex& last = lastIndex();
    {
        MutexLock lock(last.mutex);
        // The weak pointer does not keep the dictionary alive; once it expires, lock() gives null,
        // which cannot equal the non-null argument.
        if (last.index && last.dictionary.lock() == dictionary && last.version == dictionary->version()) {
            return last.index;
        }
    }
    // Built outside the mutex, so other callers are not held up. Two threads may both build; the
    // later store wins, and a stored version that is out of date just causes a rebuild on the next
    // call.
    auto made = std::make_shared<InstrumentSearchIndex>();
    std::uint64_t version = 0;
    dictionary->read([&](const auto& all) {
        // Writes take the lock this read holds: the version belongs to these contents.
        version = dictionary->version();
        made->entries_.reserve(all.size());
        for (const auto& [id, symbol] : all) {
            if (!symbol) {
                continue;
            }
            Entry entry;
            entry.symbol = symbol;
            const auto& fields = symbol->fields();
            entry.localized = fields.localizationMap && !fields.localizationMap->empty();
            if (!entry.localized) {
                entry.name = upperCasedText(fields.defaultFullSymbolName);
                if (fields.defaultOverview) {
                    entry.description = upperCasedText(*fields.defaultOverview);
                }
            }
            made->entries_.push_back(std::move(entry));
        }
        return 0;
    });
    std::shared_ptr<const InstrumentSearchIndex> published = std::move(made);
    MutexLock lock(last.mutex);
    last.dictionary = dictionary;
    last.version = version;
    last.index = published;
    return published;
}

std::vector<std::shared_ptr<const SymbolInfo>>
InstrumentSearchIndex::matches(const std::string& upperText) const {
    std::vector<std::shared_ptr<const SymbolInfo>> found;
    for (const Entry& entry : entries_) {
        // An empty search text is found in every string, so it matches all non-localised entries.
        const bool matched = entry.localized ? symbolMatchesSearch(*entry.symbol, upperText)
                                             : entry.name.find(upperText) != std::string::npos ||
                                                   entry.description.find(upperText) != std::string::npos;
        if (matched) {
            found.push_back(entry.symbol);
        }
    }
    return found;
}

} // namespace quantelo
