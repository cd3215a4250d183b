/*
 * Ties a table row to one instrument, kept as the base row's object; quotesDelayed() asks the
 * delay callback anew on each call.
 */
#include "market/watchlist/WatchListRowItem.h"

#include "instruments/SymbolInfo.h"

namespace quantelo {

WatchListRowItem::WatchListRowItem(std::shared_ptr<const SymbolInfo> symbol, QuoteDelay quoteDelay)
    : RowItem(std::move(symbol)), quoteDelay_(std::move(quoteDelay)) {}

bool WatchListRowItem::quotesDelayed() const {
    const SymbolInfo* symbol = symbolObject();
    return symbol != nullptr && quoteDelay_ && quoteDelay_(symbol->symbolID()) >= 1;
}

const SymbolInfo* WatchListRowItem::symbolObject() const {
    return static_cast<const SymbolInfo*>(object.get());
}

const SymbolInfo* WatchListRowItem::symbolOf(const RowItem& row) {
    // The check comes first because static_cast verifies nothing: the object of another row kind
    // need not be a SymbolInfo.
    if (dynamic_cast<const WatchListRowItem*>(&row) == nullptr) {
        return nullptr;
    }
    return static_cast<const SymbolInfo*>(row.object.get());
}

} // namespace quantelo
