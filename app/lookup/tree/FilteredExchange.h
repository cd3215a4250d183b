#pragma once

#include "lookup/tree/FilteredInstrumentType.h"
#include "lookup/tree/FilteredObject.h"
#include "lookup/tree/LookupInstrumentType.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class DataCache;
class QuoteDelaySource;

// One trading exchange, holding a type node per lookup instrument type.
// Symbols whose instrument type has no lookup type (general, portfolio) are
// ignored, so an exchange may hold nothing.
class FilteredExchange final : public FilteredObject {
public:
    static constexpr FilteredNodeKind kNodeKind = FilteredNodeKind::exchange;
    FilteredNodeKind nodeKind() const override { return kNodeKind; }

    // The cache and the delays may be nullptr; both must outlive the node.
    FilteredExchange(std::string exchangeID, const DataCache* dataCache,
                     const QuoteDelaySource* delays = nullptr);

    void applyFilter(const std::string& searchText) override;
    void setChecked(bool checked) override;

    void addSymbol(const SymbolPtr& symbol, const SymbolIDSet* checkedSymbols);

    NodeSymbolIDs symbolIDs;
    std::string exchangeID;
    std::string name;
    // Keyed by the shared lookup type objects, one per case.
    std::map<ELookupInstrumetnType, std::unique_ptr<FilteredInstrumentType>> instrumentTypeDictionary;
    std::vector<FilteredInstrumentType*> sortedArray;

private:
    const DataCache* dataCache_;
    const QuoteDelaySource* delays_;
};

} // namespace quantelo
