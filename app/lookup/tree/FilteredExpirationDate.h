#pragma once

#include "lookup/tree/FilteredObject.h"
#include "lookup/tree/FilteredOptionSeries.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class QuoteDelaySource;

// One futures or futures CFD contract, as a leaf; or the underlier contract
// of options, holding the series written on it (expandable). Made by its
// instrument node on the first symbol of its contract. Its hit count reads 0
// when its symbol is an option.
class FilteredExpirationDate final : public FilteredObject {
public:
    static constexpr FilteredNodeKind kNodeKind = FilteredNodeKind::expirationDate;
    FilteredNodeKind nodeKind() const override { return kNodeKind; }

    // The delays may be nullptr (every quote real time); they must outlive the node.
    FilteredExpirationDate(std::int64_t maturityDate, SymbolPtr symbol,
                           const QuoteDelaySource* delays = nullptr);

    int hitCount() const override;
    void applyFilter(const std::string& searchText) override;
    void setChecked(bool checked) override;
    FilteredObject* nodeForSymbol(const SymbolInfo& symbol) override;

    // A futures contract's symbol makes the node its leaf; an option goes to
    // its series (by contract id). Other symbols change nothing.
    void addSymbol(const SymbolPtr& symbol, const SymbolIDSet* checkedSymbols);

    SymbolIDSet symbolIDs;
    SymbolPtr symbol;
    // A contract's display symbol, or the options' underlier name; set by every addSymbol.
    std::string name;
    std::int64_t maturityDate = -1;
    // The series by the options' contract id.
    std::map<std::int64_t, std::unique_ptr<FilteredOptionSeries>> optionSeriesDictionary;
    // The series in display order; rebuilt only by applyFilter.
    std::vector<FilteredOptionSeries*> sortedArray;
    bool isExpandable = false;
    // The quote delay of the symbol added last; 0 is real time.
    std::int64_t quoteDelay = 0;

private:
    const QuoteDelaySource* delays_;
};

} // namespace quantelo
