/*
 * Works out how much room a cell's icon needs, first from the kind of cell and then from whether
 * the row's instrument has quote subscribers.
 */
#include "tables/InformativeColumnItem.h"

#include "instruments/SymbolInfo.h"
#include "tables/RowItem.h"
#include "workspace/PanelQuoteStore.h"

namespace quantelo {

double InformativeColumnItem::iconWidth(const RowItem& row, double rowHeight) const {
    double width = 0;
    switch (typeFor(row)) {
    case InformativeColumnType::info: width = row.isSelected ? 12 : 0; break;
    case InformativeColumnType::details:
    case InformativeColumnType::close: width = rowHeight; break;
    case InformativeColumnType::checkbox:
    case InformativeColumnType::link:
    case InformativeColumnType::none: break;
    }
    // An instrument some panel follows shows the mark of its live quotes.
    if (const SymbolInfo* symbol = row.symbolObject()) {
        static const std::vector<KXSubscriptionType> quoteKinds{
            KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel2, KXSubscriptionType::quoteLevel3,
            KXSubscriptionType::idbm};
        if (PanelQuoteStore::current().subscriberCount(symbol->symbolID(), quoteKinds) >= 1) {
            // This replaces the width chosen above and does not add to it: in a row 20 high, a
            // close button's 20 becomes 12 once the instrument has a subscriber.
            width = 12;
        }
    }
    return width;
}

} // namespace quantelo
