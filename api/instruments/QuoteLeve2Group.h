#pragma once

#include "instruments/QuoteLevel2.h"
#include "protocol/SymbolID.h"

#include <optional>
#include <vector>

namespace quantelo {

class Level2QuoteMessage;
class Level2QuotePackageMessage;

// The level 2 book of one symbol: its bid and ask entries, each keyed by the
// entry's quote id. Sorted books keep bids by falling and asks by rising price;
// unsorted ones keep the order in which entries arrived.
class QuoteLeve2Group {
public:
    // An empty book.
    QuoteLeve2Group(bool isFromQuote1, const SymbolID& symbolId, bool isSorted);
    // A book holding every entry of a package (not built from level 1 quotes).
    QuoteLeve2Group(const Level2QuotePackageMessage& package, const SymbolID& symbolId, bool isSorted);

    // The book was built from level 1 quotes.
    bool isFromQuote1 = false;
    SymbolID symbolId;

    const std::vector<QuoteLevel2>& bids() const { return bids_; }
    const std::vector<QuoteLevel2>& asks() const { return asks_; }

    // Adds the entry the message names, or updates it, and answers it.
    QuoteLevel2 addOrUpdate(const Level2QuoteMessage& message);
    // Removes the entry the message names and answers it; none when the book
    // does not hold it.
    std::optional<QuoteLevel2> remove(const Level2QuoteMessage& message);

private:
    std::vector<QuoteLevel2>& sideOf(const Level2QuoteMessage& message);
    void sort(std::vector<QuoteLevel2>& entries, bool bids) const;

    bool isSorted_ = false;
    std::vector<QuoteLevel2> bids_;
    std::vector<QuoteLevel2> asks_;
};

} // namespace quantelo
