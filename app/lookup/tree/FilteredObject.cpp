/*
 * Supplies what the tree's nodes share: check states, lists of symbol ids, and the order in which
 * symbols are listed for a search text. Ordering has two stages: SymbolRanking reads a symbol
 * once, then SearchRanking classes its name and overview against one search text. Each stage keeps
 * a plain pointer to the one before, so earlier objects must stay alive and in place while later
 * ones are used. The two compareSearchMatch overloads express one rule and have to be changed
 * together.
 */
#include "lookup/tree/FilteredObject.h"

#include "instruments/SymbolInfo.h"

#include <QString>

#include <algorithm>
#include <tuple>
#include <utility>

namespace quantelo {

CheckState FilteredObject::checkState() const {
    // Tested before the zero case, so that 0 of 0 reads on; 2 of 3 falls through to mixed.
    if (elementsCount == checkedElementsCount) {
        return CheckState::on;
    }
    return checkedElementsCount == 0 ? CheckState::off : CheckState::mixed;
}

DefaultInstrumentIDSet FilteredObject::selectedIDs() {
    DefaultInstrumentIDSet ids;
    // The base recountElements does nothing, so a node type that does not override it answers an
    // empty set.
    recountElements(ids);
    return ids;
}

namespace {

// std::string::find reports an empty text at position 0, so without the first test an empty search
// text would be found everywhere.
bool containsSearch(const std::string& text, const std::string& searchText) {
    return !searchText.empty() && text.find(searchText) != std::string::npos;
}

// True for an empty search text, which is why callers ask containsSearch first.
bool startsWithSearch(const std::string& text, const std::string& searchText) {
    return text.size() >= searchText.size() && text.compare(0, searchText.size(), searchText) == 0;
}

bool isFuturesKind(const SymbolInfo& symbol) { return symbol.isFuturesOrFuturesCfd(); }

// The name a symbol ranks by: its full name upper-cased, a continuous
// contract's without its first and last character (kept whole when shorter
// than two).
std::string rankingName(const SymbolInfo& symbol, const std::string& fullName) {
    std::string name = upperCasedText(fullName);
    if (symbol.symbolID().isContinuous() && name.size() >= 2) {
        // Whole characters: step over a multi-byte first or last one.
        std::size_t begin = 1;
        // A UTF-8 continuation byte is 10xxxxxx, which the mask turns into 0x80. For "€AB#" begin
        // moves from 1 to 3, end stays at 5, and "AB" is left.
        while (begin < name.size() && (static_cast<unsigned char>(name[begin]) & 0xC0) == 0x80) {
            ++begin;
        }
        std::size_t end = name.size() - 1;
        while (end > begin && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
            --end;
        }
        // With just two characters nothing lies between the ends: "AB" gives begin 1 and end 1,
        // hence an empty name.
        name = end > begin ? name.substr(begin, end - begin) : std::string();
    }
    return name;
}

} // namespace

int compareSearchMatch(const std::string& a, const std::string& b, const std::string& searchText) {
    if (a == b) {
        return 0;
    }
    if (a == searchText) {
        return -1;
    }
    if (b == searchText) {
        return 1;
    }
    const bool aContains = containsSearch(a, searchText);
    const bool bContains = containsSearch(b, searchText);
    if (aContains != bContains) {
        return aContains ? -1 : 1;
    }
    // aContains equals bContains here, so neither text holds the search text and the caller's next
    // criterion decides.
    if (!aContains) {
        return 0;
    }
    const bool aStarts = startsWithSearch(a, searchText);
    const bool bStarts = startsWithSearch(b, searchText);
    if (aStarts != bStarts) {
        return aStarts ? -1 : 1;
    }
    return a < b ? -1 : 1;
}

bool isSymbolIDOrderedBefore(const SymbolID& a, const SymbolID& b) {
    // The continuous flag stands before the number, so an instrument id is never compared with a
    // tradable id. Within a route, continuous symbols come last, as false is less than true.
    const auto key = [](const SymbolID& id) {
        return std::make_tuple(id.routeID(), id.isContinuous(),
                               id.isContinuous() ? std::int64_t{id.instrumentID()} : id.tradableID());
    };
    return key(a) < key(b);
}

namespace {

// Has to give the same order as the SymbolInfo overload below, but from the name and id already
// stored.
bool isTieOrderedBefore(const SymbolRanking& a, const SymbolRanking& b) {
    if (a.fullName != b.fullName) {
        return a.fullName < b.fullName;
    }
    return isSymbolIDOrderedBefore(a.symbolID, b.symbolID);
}

} // namespace

void NodeSymbolIDs::insert(const SymbolID& id) {
    if (!first_) {
        first_ = id;
    } else {
        // Repeated ids stay in this list; only the set drops them, so size() has to count through
        // set().
        more_.push_back(id);
    }
    // Once made, the set must follow each addition, because set() does not rebuild it.
    if (set_) {
        set_->insert(id);
    }
}

void NodeSymbolIDs::reserve(std::size_t more) {
    if (more == 0) {
        return;
    }
    more_.reserve(more_.size() + more);
    set();
    // set() was called for its effect: it fills set_, which is dereferenced here.
    set_->reserve(set_->size() + more);
}

const SymbolIDSet& NodeSymbolIDs::set() const {
    if (!set_) {
        // Made as from one list of the ids in the order they came: room for
        // all of them first, then each in turn.
        set_.emplace(more_.size() + (first_ ? 1 : 0));
        if (first_) {
            set_->insert(*first_);
        }
        set_->insert(more_.begin(), more_.end());
    }
    return *set_;
}

SymbolRanking::SymbolRanking(const SymbolInfo& ranked)
    : SymbolRanking(ranked, ranked.fullSymbolName(), ranked.overview()) {}

// Relies on fullName being declared before name: name is worked out from the member, as the
// parameter has been moved from. Without an instrument or route the id reads 0, but
// isRoutedFutures is then false and the ids are not compared.
SymbolRanking::SymbolRanking(const SymbolInfo& ranked, std::string symbolFullName,
                             const std::optional<std::string>& symbolOverview)
    : symbol(&ranked), fullName(std::move(symbolFullName)), name(rankingName(ranked, fullName)),
      overview(upperCasedText(symbolOverview.value_or(std::string()))),
      isSeriesPlaceholder(quantelo::isSeriesPlaceholder(ranked)),
      isRoutedFutures(ranked.instrument() && ranked.route() && isFuturesKind(ranked)),
      instrumentID(ranked.instrument() ? ranked.instrument()->instrumentID : 0),
      routeID(ranked.route() ? ranked.route()->routeID : 0), isContinuous(ranked.symbolID().isContinuous()),
      maturityDate(ranked.fields().maturityDate), symbolID(ranked.symbolID()) {}

bool isTieOrderedBefore(const SymbolInfo& a, const SymbolInfo& b) {
    const std::string aName = a.fullSymbolName();
    const std::string bName = b.fullSymbolName();
    if (aName != bName) {
        return aName < bName;
    }
    return isSymbolIDOrderedBefore(a.symbolID(), b.symbolID());
}

bool isSymbolOrderedBefore(const SymbolInfo& a, const SymbolInfo& b, const std::string& searchText) {
    // Both temporaries live to the end of this expression, so the pointers the search rankings
    // keep to them stay valid. Names are worked out anew at each call, which makes this overload
    // costly inside a sort.
    return isSymbolOrderedBefore(SymbolRanking(a), SymbolRanking(b), searchText);
}

bool isSymbolOrderedBefore(const SymbolRanking& aRanking, const SymbolRanking& bRanking,
                           const std::string& searchText) {
    return isSymbolOrderedBefore(SearchRanking(aRanking, searchText), SearchRanking(bRanking, searchText));
}

SearchMatch searchMatchOf(const std::string& text, const std::string& searchText) {
    // Equality comes first, so an empty search text gives equal for an empty text and none for any
    // other. For "ES", the text "ESZ" is starts, "MES" is contains and "NQ" is none.
    if (text == searchText) {
        return SearchMatch::equal;
    }
    if (!containsSearch(text, searchText)) {
        return SearchMatch::none;
    }
    return startsWithSearch(text, searchText) ? SearchMatch::starts : SearchMatch::contains;
}

int compareSearchMatch(const std::string& a, SearchMatch aMatch, const std::string& b, SearchMatch bMatch) {
    // Equal texts match alike, so texts that match differently differ.
    if (aMatch != bMatch) {
        // SearchMatch is declared best match first, so the smaller value wins.
        return aMatch < bMatch ? -1 : 1;
    }
    // Two texts that do not hold the search text tie; two different ones
    // cannot both equal it. The others go by text order, read once (a list
    // sort spends most of its comparisons here).
    if (aMatch == SearchMatch::none) {
        return 0;
    }
    const int order = a.compare(b);
    return order == 0 ? 0 : (order < 0 ? -1 : 1);
}

namespace {

std::uint64_t prefixOf(const std::string& text) {
    std::uint64_t prefix = 0;
    const std::size_t length = std::min<std::size_t>(text.size(), 8);
    // The loop shifts eight times whatever the length, which puts a short text at the high end:
    // "ES" becomes 0x4553000000000000.
    for (std::size_t i = 0; i < 8; ++i) {
        prefix <<= 8;
        if (i < length) {
            // The cast keeps a byte of 0x80 or more from being sign-extended over the bytes before
            // it, and matches how std::string orders bytes.
            prefix |= static_cast<unsigned char>(text[i]);
        }
    }
    return prefix;
}

} // namespace

SearchRanking::SearchRanking(const SymbolRanking& ranked, const std::string& searchText)
    : ranking(&ranked), namePrefix(prefixOf(ranked.name)), name(searchMatchOf(ranked.name, searchText)),
      overview(searchMatchOf(ranked.overview, searchText)), isRoutedFutures(ranked.isRoutedFutures) {}

bool isSymbolOrderedBeforeInFull(const SearchRanking& aSearch, const SearchRanking& bSearch) {
    const SymbolRanking& aRanking = *aSearch.ranking;
    const SymbolRanking& bRanking = *bSearch.ranking;
    // Contracts of one futures instrument on one route.
    if (aRanking.isRoutedFutures && bRanking.isRoutedFutures &&
        aRanking.instrumentID == bRanking.instrumentID && aRanking.routeID == bRanking.routeID) {
        const bool aContinuous = aRanking.isContinuous;
        const bool bContinuous = bRanking.isContinuous;
        if (aContinuous != bContinuous) {
            return aContinuous;
        }
        // Two continuous contracts skip the maturity and go straight to the tie break.
        if (!aContinuous && aRanking.maturityDate != bRanking.maturityDate) {
            return aRanking.maturityDate < bRanking.maturityDate;
        }
        return isTieOrderedBefore(aRanking, bRanking);
    }
    const std::string& aName = aRanking.name;
    const std::string& bName = bRanking.name;
    // Any difference in the name match outweighs the overview: for "ES", the name "MES" comes
    // before "NQ" even if the latter's overview is "ES".
    if (const int byName = compareSearchMatch(aName, aSearch.name, bName, bSearch.name); byName != 0) {
        return byName < 0;
    }
    if (const int byOverview =
            compareSearchMatch(aRanking.overview, aSearch.overview, bRanking.overview, bSearch.overview);
        byOverview != 0) {
        return byOverview < 0;
    }
    if (aRanking.isSeriesPlaceholder && !bRanking.isSeriesPlaceholder) {
        return true;
    }
    // Names can differ here only when neither holds the search text; other differences were
    // settled by the name match.
    if (aName != bName) {
        return aName < bName;
    }
    // Equal ranking names can come from different full names, such as "Es" and "ES", so the tie
    // break starts from the full name.
    return isTieOrderedBefore(aRanking, bRanking);
}

std::string upperCasedText(const std::string& text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        std::string upper = text;
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        return upper;
    }
    // Expects UTF-8. The result may have another byte length than the text, so offsets into one do
    // not fit the other.
    return QString::fromStdString(text).toUpper().toStdString();
}

// The tree's nodes ask this to keep placeholder ids out of their symbolIDs.
bool isSeriesPlaceholder(const SymbolInfo& symbol) {
    return symbol.fields().optionType == SymbolOptionType::option;
}

bool hasContractLevels(const SymbolInfo& symbol) {
    return symbol.isFuturesOptionOrForward() && !symbol.isForward();
}

} // namespace quantelo
