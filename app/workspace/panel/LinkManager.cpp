/*
 * Shares the chosen instrument among the listeners of one link colour. setLinkedSymbol stores the
 * symbol's id under the colour and calls the matching listeners; linkedSymbol turns the stored id
 * back into a symbol through the data cache. Removing listeners also forgets the ids of colours
 * that no listener uses any more. The cache is fetched through a source that has to be set first;
 * without it no symbol is found or counts as visible.
 */
#include "workspace/panel/LinkManager.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "instruments/SymbolInfo.h"
#include "trading/Validator.h"

#include <array>
#include <set>
#include <vector>

namespace quantelo {

namespace {

// The colours whose stored value may be dropped; none and account are left out of the pruning.
constexpr std::array<LinkColor, 6> prunableLinkColors = {LinkColor::red,   LinkColor::yellow,
                                                         LinkColor::green, LinkColor::orange,
                                                         LinkColor::blue,  LinkColor::purple};

} // namespace

void LinkManager::setDataCacheSource(DataCacheSource source) { dataCacheSource_ = std::move(source); }

// Asks the source on each call and keeps nothing, so a replaced cache is seen at the next use.
std::shared_ptr<const DataCache> LinkManager::dataCache() const {
    return dataCacheSource_ ? dataCacheSource_() : nullptr;
}

void LinkManager::setLinkedSymbol(const SymbolPtr& symbol, LinkColor color) {
    // Nothing is stored for none, yet listeners registered with none are still called below. A
    // null symbol forgets the colour's id and calls nobody.
    if (color != LinkColor::none) {
        if (symbol) {
            instrumentByLink_.insert_or_assign(color, symbol->symbolID());
        } else {
            instrumentByLink_.erase(color);
        }
    }
    if (!symbol) {
        return;
    }
    // Walks over a copy, since a callback may add or remove listeners and so change the map. The
    // shared pointers keep each entry alive until the walk ends.
    std::vector<std::shared_ptr<InstrumentEntry>> walk;
    walk.reserve(instrumentListeners_.size());
    for (const auto& [object, entry] : instrumentListeners_) {
        (void)object;
        walk.push_back(entry);
    }
    for (const std::shared_ptr<InstrumentEntry>& entry : walk) {
        if (entry->key.linkColor != color || !entry->key.isAlive() || !entry->callback) {
            continue;
        }
        if (isSymbolVisible(symbol->symbolID())) {
            entry->callback(symbol);
        }
    }
}

LinkManager::SymbolPtr LinkManager::linkedSymbol(LinkColor color) const {
    const std::shared_ptr<const DataCache> cache = dataCache();
    const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
    if (!symbols) {
        return nullptr;
    }
    // An id the cache does not know is treated like a colour without one: both fall through to the
    // first symbol of the dictionary, or to null when it is empty.
    if (const auto stored = instrumentByLink_.find(color); stored != instrumentByLink_.end()) {
        if (std::optional<SymbolPtr> symbol = symbols->valueForKey(stored->second)) {
            return *symbol;
        }
    }
    if (const auto first = symbols->firstElement()) {
        return first->second;
    }
    return nullptr;
}

void LinkManager::addInstrumentListener(const QObject* listener, LinkColor color,
                                        InstrumentCallback callback) {
    if (listener == nullptr) {
        return;
    }
    auto found = instrumentListeners_.find(listener);
    // A live listener keeps the colour it was first added with and only its callback is replaced.
    // To move it to another colour, remove it first.
    if (found != instrumentListeners_.end() && found->second->key.isAlive()) {
        // A fresh entry: a walk in progress keeps the old callback.
        auto replaced = std::make_shared<InstrumentEntry>(*found->second);
        replaced->callback = std::move(callback);
        found->second = std::move(replaced);
        return;
    }
    // Also replaces a dead entry under the same key, as a new object can be given the address of a
    // destroyed one.
    instrumentListeners_.insert_or_assign(listener, std::make_shared<InstrumentEntry>(InstrumentEntry{
                                                        LinkObject(color, listener), std::move(callback)}));
}

void LinkManager::removeListener(const QObject* listener, LinkType type) {
    if (type == LinkType::instrument) {
        instrumentListeners_.erase(listener);
    } else {
        accountListeners_.erase(listener);
    }
    // Both maps are checked whatever the type: with no listener left on a side, none of its stored
    // links is needed.
    if (instrumentListeners_.empty()) {
        instrumentByLink_.clear();
    }
    if (accountListeners_.empty()) {
        accountByLink_.clear();
    }
    if (instrumentByLink_.empty() && accountByLink_.empty()) {
        return;
    }
    pruneUnusedLinks(type);
}

void LinkManager::pruneUnusedLinks(LinkType type) {
    std::set<LinkColor> used;
    if (type == LinkType::instrument) {
        for (const auto& [object, entry] : instrumentListeners_) {
            (void)object;
            used.insert(entry->key.linkColor);
        }
    } else {
        for (const auto& [object, entry] : accountListeners_) {
            (void)object;
            used.insert(entry.key.linkColor);
        }
    }
    // Red stays as long as one listener of this type uses it. With listeners on red and blue,
    // removing the only blue one erases blue's value and leaves red's.
    for (const LinkColor color : prunableLinkColors) {
        if (used.contains(color)) {
            continue;
        }
        if (type == LinkType::instrument) {
            instrumentByLink_.erase(color);
        } else {
            accountByLink_.erase(color);
        }
    }
}

bool LinkManager::isSymbolVisible(const std::optional<SymbolID>& symbolID) const {
    if (!symbolID) {
        return false;
    }
    const std::shared_ptr<const DataCache> cache = dataCache();
    const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
    if (!symbols) {
        return false;
    }
    const std::optional<SymbolPtr> symbol = symbols->valueForKey(*symbolID);
    if (!symbol || !*symbol) {
        return false;
    }
    for (const std::shared_ptr<const Account>& account : cache->accountsDictionary.allValues()) {
        // A result that tests false means visible, and one such account is enough. With no
        // accounts, no symbol is visible.
        if (account && !Validator::checkInstrumentVisible(symbol->get(), account.get())) {
            return true;
        }
    }
    return false;
}

// Forgets links and listeners together. A walk already running in setLinkedSymbol goes on with its
// own copies.
void LinkManager::reset() {
    instrumentByLink_.clear();
    accountByLink_.clear();
    instrumentListeners_.clear();
    accountListeners_.clear();
}

} // namespace quantelo
