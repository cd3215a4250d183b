#pragma once

#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

class SymbolInfo;

// A watchlist row: one instrument, whose symbol and live quote its cells read
// each time they are refreshed.
class WatchListRowItem : public RowItem {
public:
    explicit WatchListRowItem(std::shared_ptr<const SymbolInfo> symbol);

    // The row's instrument (the selection and the links read it).
    const SymbolInfo* symbolObject() const override;

    // The row's instrument; none for a row of another kind.
    static const SymbolInfo* symbolOf(const RowItem& row);
};

} // namespace quantelo
