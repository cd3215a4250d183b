#include "market/watchlist/WatchListRowItem.h"

#include "instruments/SymbolInfo.h"

namespace quantelo {

WatchListRowItem::WatchListRowItem(std::shared_ptr<const SymbolInfo> symbol) : RowItem(std::move(symbol)) {}

const SymbolInfo* WatchListRowItem::symbolObject() const {
    return static_cast<const SymbolInfo*>(object.get());
}

const SymbolInfo* WatchListRowItem::symbolOf(const RowItem& row) {
    if (dynamic_cast<const WatchListRowItem*>(&row) == nullptr) {
        return nullptr;
    }
    return static_cast<const SymbolInfo*>(row.object.get());
}

} // namespace quantelo
