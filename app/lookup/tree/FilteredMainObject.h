#pragma once

#include "lookup/tree/FilteredExchange.h"
#include "lookup/tree/FilteredObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class DataCache;
class QuoteDelaySource;

// The root of the instrument lookup tree: an exchange node per trading
// exchange, listed in plain (case-sensitive) name order; exchanges with
// nothing to show are left out of the display list but kept. The lookup makes
// a new root at every rebuild. Main thread only.
class FilteredMainObject final : public FilteredObject {
public:
    static constexpr FilteredNodeKind kNodeKind = FilteredNodeKind::main;
    FilteredNodeKind nodeKind() const override { return kNodeKind; }

    // The cache (group names) and the delays may be nullptr; both must outlive the tree.
    explicit FilteredMainObject(const DataCache* dataCache = nullptr,
                                const QuoteDelaySource* delays = nullptr);

    void applyFilter(const std::string& searchText) override;
    void recountElements(DefaultInstrumentIDSet& selectedIDs) override;
    void setChecked(bool checked) override;
    FilteredObject* nodeForSymbol(const SymbolInfo& symbol) override;

    // A symbol without an instrument is not added; checkedSymbols (absent: all
    // checked) is handed down to the leaves.
    void addSymbol(const SymbolPtr& symbol, const SymbolIDSet* checkedSymbols = nullptr);

    NodeSymbolIDs symbolIDs;
    std::map<std::string, std::unique_ptr<FilteredExchange>> exchangeDictionary;
    std::vector<FilteredExchange*> sortedArray;

private:
    const DataCache* dataCache_;
    const QuoteDelaySource* delays_;
};

} // namespace quantelo
