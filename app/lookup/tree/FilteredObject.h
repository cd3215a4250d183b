#pragma once

#include "protocol/DefaultInstrumentID.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {

class SymbolInfo;

using SymbolPtr = std::shared_ptr<const SymbolInfo>;
using SymbolIDSet = std::unordered_set<SymbolID>;
using DefaultInstrumentIDSet = std::unordered_set<DefaultInstrumentID>;

// The symbols a node stands for. Filling a tree adds every symbol at every
// level, and most nodes are never asked which symbols they hold, so the ids
// are only listed while the tree fills; the set is made on the first question
// (and kept up to date by later additions). Main thread only, like the nodes.
class NodeSymbolIDs {
public:
    void insert(const SymbolID& id);
    // Room for this many more ids in the list and in the set, which it makes
    // (for a caller about to ask about each id it adds).
    void reserve(std::size_t more);
    // The distinct ids added.
    const SymbolIDSet& set() const;

    bool empty() const { return !first_; }
    std::size_t size() const { return set().size(); }
    bool contains(const SymbolID& id) const { return set().contains(id); }
    std::size_t count(const SymbolID& id) const { return set().count(id); }
    SymbolIDSet::const_iterator begin() const { return set().begin(); }
    SymbolIDSet::const_iterator end() const { return set().end(); }
    bool operator==(const SymbolIDSet& other) const { return set() == other; }

private:
    // The first id is held in place: most nodes (every leaf) hold one.
    std::optional<SymbolID> first_;
    std::vector<SymbolID> more_;
    mutable std::optional<SymbolIDSet> set_;
};

// A check box's state as the lookup outline shows it (the raw values are the
// control states: on 1, off 0, mixed -1).
enum class CheckState : int { off = 0, on = 1, mixed = -1 };

// Which of the lookup tree's node types a node is, for callers that tell
// the types apart on every row (a cast per type costs more than the row).
enum class FilteredNodeKind : std::uint8_t {
    other,
    main,
    exchange,
    instrumentType,
    instrumentGroup,
    instrument,
    expirationDate,
    optionSeries,
    strike
};

// A node of the instrument lookup tree: exchange, type, group, instrument,
// expiration date, option series or strike. Symbols are added from the top,
// each level finding or making the child the symbol belongs to; applyFilter
// then gives every node its hit count for a search text (how often the text
// is a display symbol beneath it) and rebuilds its display list. Check boxes
// act on the leaves; elementsCount and checkedElementsCount sum them on
// demand (both 1 on a new node, so a fresh leaf counts as one checked
// element). A parent owns its children; a child refers to its parent plainly.
// Main thread only.
class FilteredObject {
public:
    FilteredObject() = default;
    virtual ~FilteredObject() = default;
    FilteredObject(const FilteredObject&) = delete;
    FilteredObject& operator=(const FilteredObject&) = delete;

    virtual FilteredNodeKind nodeKind() const { return FilteredNodeKind::other; }

    // The effective hit count; a node kind may read 0 whatever is stored.
    virtual int hitCount() const { return hitCount_; }
    void setHitCount(int count) { hitCount_ = count; }
    int storedHitCount() const { return hitCount_; }

    // Recomputes the hit counts beneath for the text and rebuilds the display lists.
    virtual void applyFilter(const std::string& searchText) { (void)searchText; }
    // Recomputes the two counts beneath from the leaves and adds every checked
    // leaf's instrument to the set.
    virtual void recountElements(DefaultInstrumentIDSet& selectedIDs) { (void)selectedIDs; }
    // Sets the check state of every leaf reachable through the display lists.
    virtual void setChecked(bool checked) { (void)checked; }
    // The node beneath (or this one) that stands for the symbol; nullptr when none.
    virtual FilteredObject* nodeForSymbol(const SymbolInfo& symbol) {
        (void)symbol;
        return nullptr;
    }

    // On when all leaves beneath are checked (0 of 0 included), off when none
    // is, mixed otherwise.
    CheckState checkState() const;
    // Recounts and answers the checked leaves' instruments.
    DefaultInstrumentIDSet selectedIDs();

    FilteredObject* parent = nullptr;
    int elementsCount = 1;
    int checkedElementsCount = 1;

    // A handle that empties when the node goes, for the views that show it.
    std::weak_ptr<FilteredObject* const> weakHandle() {
        if (!handle_) {
            handle_ = std::make_shared<FilteredObject* const>(this);
        }
        return handle_;
    }

private:
    int hitCount_ = 0;
    std::shared_ptr<FilteredObject* const> handle_;
};

// How two texts rank for a search text: -1 when a comes first, 1 when b
// does, 0 when neither is preferred. Equal texts tie; a text equal to the
// search text wins; then one that contains it; of two that contain it, one
// that starts with it; then text order. An empty search text is contained in
// no text. Case-sensitive: callers upper-case what they compare.
int compareSearchMatch(const std::string& a, const std::string& b, const std::string& searchText);

// Whether a is listed before b for the search text. Contracts of one futures
// instrument on one route: the continuous one first, then by maturity. Any
// other pair ranks by compareSearchMatch of the upper-cased full names (a
// continuous contract's without its first and last character), then of the
// overviews; then a series placeholder comes first, then name order. Ties
// break by full name, then by symbol id, so a list comes out the same at
// every rebuild. Lists sorted with it use a stable sort.
bool isSymbolOrderedBefore(const SymbolInfo& a, const SymbolInfo& b, const std::string& searchText);

// What isSymbolOrderedBefore compares of a symbol, worked out once: a list
// sorted by it then reads no name of a symbol per comparison. The symbol must
// outlive it.
struct SymbolRanking {
    explicit SymbolRanking(const SymbolInfo& symbol);
    // The same from the symbol's full name and overview its caller already read.
    SymbolRanking(const SymbolInfo& symbol, std::string fullName, const std::optional<std::string>& overview);
    const SymbolInfo* symbol;
    std::string fullName;
    // The upper-cased full name a symbol ranks by (a continuous contract's
    // without its first and last character) and the upper-cased overview.
    std::string name;
    std::string overview;
    bool isSeriesPlaceholder;
    // What the contracts' order reads, kept here so that a sort reads no
    // symbol or instrument, which lie scattered over the whole cache: whether
    // the symbol is a futures contract with instrument and route, the
    // instrument and route ids, and the contract's own fields.
    bool isRoutedFutures;
    std::int32_t instrumentID;
    std::int32_t routeID;
    bool isContinuous;
    std::int64_t maturityDate;
    SymbolID symbolID;
};
// isSymbolOrderedBefore of the two rankings' symbols.
bool isSymbolOrderedBefore(const SymbolRanking& a, const SymbolRanking& b, const std::string& searchText);

// How a text matches a search text, in the order compareSearchMatch ranks
// the matches: equal to it, starting with it, holding it elsewhere, not
// holding it.
enum class SearchMatch : std::uint8_t { equal, starts, contains, none };
SearchMatch searchMatchOf(const std::string& text, const std::string& searchText);
// compareSearchMatch of two texts whose matches with the search text are known.
int compareSearchMatch(const std::string& a, SearchMatch aMatch, const std::string& b, SearchMatch bMatch);
// A ranking with the matches of its name and overview for one search text:
// a list sorted by them tests no text for the search text per comparison.
// It also carries the first bytes of the name and whether the symbol is a
// routed futures contract, so that most comparisons of a sort decide on
// these alone and read nothing of the ranking, which lies in its node.
struct SearchRanking {
    SearchRanking(const SymbolRanking& ranking, const std::string& searchText);
    const SymbolRanking* ranking;
    // The name's first eight bytes, the first the highest, zeros past its
    // end: two prefixes that differ order as their names do.
    std::uint64_t namePrefix;
    SearchMatch name;
    SearchMatch overview;
    bool isRoutedFutures;
};
// isSymbolOrderedBefore of the rankings for the search text they were made
// for, read in full.
bool isSymbolOrderedBeforeInFull(const SearchRanking& a, const SearchRanking& b);
// The same; decides on the name's match and prefix when these tell the two
// apart (not for two futures contracts, whose order may not read the name).
inline bool isSymbolOrderedBefore(const SearchRanking& a, const SearchRanking& b) {
    if (!(a.isRoutedFutures && b.isRoutedFutures)) {
        if (a.name != b.name) {
            return a.name < b.name;
        }
        if (a.name != SearchMatch::none && a.namePrefix != b.namePrefix) {
            return a.namePrefix < b.namePrefix;
        }
    }
    return isSymbolOrderedBeforeInFull(a, b);
}

// A total order of symbols that ties nothing else: full name, then symbol id.
bool isTieOrderedBefore(const SymbolInfo& a, const SymbolInfo& b);
// A total order of symbol ids consistent with their equality.
bool isSymbolIDOrderedBefore(const SymbolID& a, const SymbolID& b);

// The text upper-cased (every script, not only ASCII).
std::string upperCasedText(const std::string& text);

// Whether the symbol is a placeholder of an option series whose strikes are not loaded.
bool isSeriesPlaceholder(const SymbolInfo& symbol);
// Whether the symbol is a derivative that a node holds children for: futures,
// futures CFDs and options (forwards are leaves).
bool hasContractLevels(const SymbolInfo& symbol);

// The node as a T (one of the final node types) when it is one, else nullptr.
template <typename T>
T* filteredNodeAs(FilteredObject* node) {
    return node != nullptr && node->nodeKind() == T::kNodeKind ? static_cast<T*>(node) : nullptr;
}
template <typename T>
const T* filteredNodeAs(const FilteredObject* node) {
    return node != nullptr && node->nodeKind() == T::kNodeKind ? static_cast<const T*>(node) : nullptr;
}

} // namespace quantelo
