#pragma once

#include "lookup/tree/FilteredExpirationDate.h"
#include "lookup/tree/FilteredObject.h"
#include "lookup/tree/FilteredOptionSeries.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class QuoteDelaySource;

// The key of an instrument node's expiration dates: a futures contract's
// tradable id, or an option's underlier contract, with the continuous flag,
// so a continuous contract and the dated one of the same tradable id are two
// keys.
struct ContractData {
    std::optional<std::int64_t> contractID;
    std::optional<bool> isContinuous;
    auto operator<=>(const ContractData&) const = default;
    bool operator==(const ContractData&) const = default;
};

// One instrument on one route in the lookup tree, made by its group node. A
// leaf carries the instrument's check box (every type but futures, futures
// CFDs and options; forwards too); a futures instrument holds one
// expiration date per contract; an options instrument holds its series
// directly when they have no dated underlier, else under one expiration date
// per underlier contract. The display lists are empty until the first
// applyFilter. Its hit count reads 0 when its symbol is an option, so an
// options instrument raises no count above it.
class FilteredInstrument final : public FilteredObject {
public:
    static constexpr FilteredNodeKind kNodeKind = FilteredNodeKind::instrument;
    FilteredNodeKind nodeKind() const override { return kNodeKind; }

    // The delays may be nullptr (every quote real time); they must outlive the node.
    FilteredInstrument(std::int32_t instrumentID, std::string name, std::optional<std::string> overview,
                       SymbolPtr symbol, const QuoteDelaySource* delays = nullptr);
    // The same with the symbol's ranking its maker already worked out from
    // the names it read (a symbol's names are copied out under a lock).
    FilteredInstrument(std::int32_t instrumentID, std::string name, std::optional<std::string> overview,
                       SymbolPtr symbol, const QuoteDelaySource* delays, SymbolRanking symbolRanking);

    int hitCount() const override;
    void applyFilter(const std::string& searchText) override;
    void recountElements(DefaultInstrumentIDSet& selectedIDs) override;
    void setChecked(bool checked) override;
    FilteredObject* nodeForSymbol(const SymbolInfo& symbol) override;

    // Places one symbol beneath the node; checkedSymbols (absent: all
    // checked) is handed down to the leaves. A symbol without an instrument
    // is skipped.
    void addSymbol(const SymbolPtr& symbol, const SymbolIDSet* checkedSymbols);

    bool isLeaf() const { return !isExpandable; }

    NodeSymbolIDs symbolIDs;
    SymbolPtr symbol;
    // The symbol's names as its group sorts them; none without a symbol.
    std::optional<SymbolRanking> ranking;
    std::string name;
    // Trimmed of spaces and tabs at both ends.
    std::optional<std::string> overview;
    std::string exchange;
    std::int32_t instrumentID = 0;
    std::map<ContractData, std::unique_ptr<FilteredExpirationDate>> expDateDictionary;
    std::vector<FilteredExpirationDate*> sortedArray;
    // The quote delay of the symbol added last; 0 is real time.
    std::int64_t isDelayedQuotes = 0;
    bool isNonFixed = false;
    std::map<std::int64_t, std::unique_ptr<FilteredOptionSeries>> optionSeriesDictionary;
    std::vector<FilteredOptionSeries*> sortedArrayOpt;
    bool isExpandable = false;

private:
    // Takes what the node keeps of its symbol.
    void readSymbol();

    const QuoteDelaySource* delays_;
    // The display symbol of the creating symbol, which a leaf matches.
    std::string displaySymbol_;
    // Whether the creating symbol is an option, read by every count of the
    // group's hits: kept here, as the symbols lie scattered over the cache.
    bool isOptionNode_ = false;
};

// Date a before date b among options' underlier contracts: the higher hit
// count, then the name; then full name and symbol id.
bool expirationHitOrder(const FilteredExpirationDate& a, const FilteredExpirationDate& b);

} // namespace quantelo
