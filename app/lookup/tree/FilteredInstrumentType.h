#pragma once

#include "lookup/tree/FilteredInstrumentGroup.h"
#include "lookup/tree/FilteredObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class DataCache;
class QuoteDelaySource;
class LookupInstrumentType;

// One lookup instrument type of one exchange, holding a group node per
// instrument group. The only group of a type is marked hidden at the first
// filter that finds it alone (the outline then shows its instruments under
// the type). A type whose last added symbol is a futures or options symbol
// reads a hit count of 0.
class FilteredInstrumentType final : public FilteredObject {
public:
    static constexpr FilteredNodeKind kNodeKind = FilteredNodeKind::instrumentType;
    FilteredNodeKind nodeKind() const override { return kNodeKind; }

    // The cache and the delays may be nullptr; both must outlive the node.
    FilteredInstrumentType(const LookupInstrumentType& lookupType, const DataCache* dataCache,
                           const QuoteDelaySource* delays = nullptr);

    int hitCount() const override;
    void applyFilter(const std::string& searchText) override;
    void setChecked(bool checked) override;
    FilteredObject* nodeForSymbol(const SymbolInfo& symbol) override;

    void addSymbol(const SymbolPtr& symbol, const SymbolIDSet* checkedSymbols);

    NodeSymbolIDs symbolIDs;
    // The localized name of the type, read once.
    std::string name;
    const LookupInstrumentType* lookupInstrumentType;
    std::map<std::int64_t, std::unique_ptr<FilteredInstrumentGroup>> instrumentGroupDictionary;
    std::vector<FilteredInstrumentGroup*> sortedArray;
    SymbolPtr lastSymbol;

private:
    const DataCache* dataCache_;
    const QuoteDelaySource* delays_;
};

} // namespace quantelo
