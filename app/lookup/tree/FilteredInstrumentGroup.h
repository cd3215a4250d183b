#pragma once

#include "lookup/tree/FilteredInstrument.h"
#include "lookup/tree/FilteredObject.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class DataCache;
class QuoteDelaySource;

// One instrument group of one lookup type, holding an instrument node per
// instrument and route; options stand under their underlying instrument, so
// the calls and puts of one underlying and route share a node. Its name and
// description are the data cache's when the group is created (empty when the
// cache does not know it). A futures group raises its type's count only once
// it is hidden (its type's only group); an options group never does.
class FilteredInstrumentGroup final : public FilteredObject {
    // Where the instrument nodes and their dictionary's entries are made, one
    // after another: a group of thousands of nodes is then a few allocations,
    // made and freed at once, rather than two per node. Declared first, so
    // that it goes after the nodes.
    std::pmr::monotonic_buffer_resource nodeMemory_;

public:
    static constexpr FilteredNodeKind kNodeKind = FilteredNodeKind::instrumentGroup;
    FilteredNodeKind nodeKind() const override { return kNodeKind; }

    struct InstrumentRouteKey {
        std::int32_t instrumentID = 0;
        std::int32_t routeID = 0;
        auto operator<=>(const InstrumentRouteKey&) const = default;
    };
    // An instrument node in the group's memory: dropping it destroys the
    // node, and the group frees the memory. Entries are never removed: the
    // group destroys its nodes itself when it goes.
    struct DestroyInstrument {
        void operator()(FilteredInstrument* node) const { node->~FilteredInstrument(); }
    };
    using InstrumentNode = std::unique_ptr<FilteredInstrument, DestroyInstrument>;

    // The cache and the delays may be nullptr; both must outlive the node.
    FilteredInstrumentGroup(SymbolPtr symbol, const DataCache* dataCache,
                            const QuoteDelaySource* delays = nullptr);
    ~FilteredInstrumentGroup() override;

    int hitCount() const override;
    void applyFilter(const std::string& searchText) override;
    void setChecked(bool checked) override;
    FilteredObject* nodeForSymbol(const SymbolInfo& symbol) override;

    void addSymbol(const SymbolPtr& symbol, const SymbolIDSet* checkedSymbols);

    bool isHidden = false;
    SymbolPtr symbol;
    NodeSymbolIDs symbolIDs;
    std::string name;
    std::optional<std::string> overview;
    std::int64_t instrumentGroupID = 0;
    std::pmr::map<InstrumentRouteKey, InstrumentNode> instrumentDictionary;
    std::vector<FilteredInstrument*> sortedArray;

private:
    static std::optional<InstrumentRouteKey> keyFor(const SymbolInfo& symbol);
    template <typename... Args>
    InstrumentNode makeInstrument(Args&&... args);

    const QuoteDelaySource* delays_;
    // Every instrument node, in the order made (their order in the memory).
    std::vector<FilteredInstrument*> instrumentsMade_;
};

} // namespace quantelo
