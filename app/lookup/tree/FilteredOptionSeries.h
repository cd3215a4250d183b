#pragma once

#include "lookup/tree/FilteredObject.h"
#include "lookup/tree/FilteredStrike.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

// One option series and its strikes. Until the server sent the strikes it
// holds the series placeholder (stub) and one strike made from it; the first
// real strike drops every strike collected so far and clears the stub. The
// strikes' order is set by the applyFilter of the node above the series.
class FilteredOptionSeries final : public FilteredObject {
public:
    static constexpr FilteredNodeKind kNodeKind = FilteredNodeKind::optionSeries;
    FilteredNodeKind nodeKind() const override { return kNodeKind; }

    explicit FilteredOptionSeries(SymbolPtr symbol);

    // Adds one strike (or the placeholder's); its check state from
    // checkedSymbols (absent: checked).
    void addSymbol(const SymbolPtr& symbol, const SymbolIDSet* checkedSymbols);
    void setChecked(bool checked) override;

    // Sets the strikes' hit counts (a display symbol equal to the text) and
    // the series' own as their sum, and sorts the strikes.
    void countHits(const std::string& searchText);
    // Sums the strikes' counts into the series' and adds the checked strikes'
    // instruments to the set.
    void recountStrikes(DefaultInstrumentIDSet& selectedIDs);

    SymbolPtr symbol;
    // The real strikes' symbols.
    SymbolIDSet symbolIDs;
    // The symbol's option series name, empty without one.
    std::string name;
    std::int64_t maturityDate = -1;
    SymbolPtr stub;
    // The strikes, in display order after the parent's applyFilter.
    std::vector<FilteredStrike*> sortedArray;

private:
    std::vector<std::unique_ptr<FilteredStrike>> strikes_;
};

// Series a before series b: the earlier maturity date; then full name and symbol id.
bool seriesOrder(const FilteredOptionSeries& a, const FilteredOptionSeries& b);

} // namespace quantelo
