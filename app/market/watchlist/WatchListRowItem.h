#pragma once

#include "tables/engine/model/RowItem.h"

#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quantelo {

class SymbolInfo;

// A watchlist row: one instrument, whose symbol and live quote its cells read
// each time they are refreshed.
class WatchListRowItem : public RowItem {
public:
    // The delay the quote store reports for an instrument's quotes; none: no delay.
    using QuoteDelay = std::function<std::int64_t(const SymbolID&)>;

    explicit WatchListRowItem(std::shared_ptr<const SymbolInfo> symbol, QuoteDelay quoteDelay = {});

    // The row's instrument (the selection and the links read it).
    const SymbolInfo* symbolObject() const override;

    // The row's instrument; none for a row of another kind.
    static const SymbolInfo* symbolOf(const RowItem& row);
    // The instrument's quotes arrive delayed (a delay of at least 1): the
    // informative cells show the delayed-quotes mark.
    bool quotesDelayed() const override;

private:
    QuoteDelay quoteDelay_;
};

} // namespace quantelo
