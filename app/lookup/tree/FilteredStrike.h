#pragma once

#include "lookup/tree/FilteredObject.h"

#include <string>

namespace quantelo {

// One option contract beneath its series, always a leaf; or the strike made
// from a series placeholder while the series' strikes are not loaded.
class FilteredStrike final : public FilteredObject {
public:
    static constexpr FilteredNodeKind kNodeKind = FilteredNodeKind::strike;
    FilteredNodeKind nodeKind() const override { return kNodeKind; }

    explicit FilteredStrike(SymbolPtr symbol);

    void setChecked(bool checked) override;

    // The symbol's display symbol.
    std::string name;
    // The symbol's id; empty for a placeholder's strike.
    SymbolIDSet symbolIDs;
    SymbolPtr symbol;
};

// Strike a before strike b: the lower strike price; at one price a call
// before a put; then full name and symbol id.
bool strikeOrder(const FilteredStrike& a, const FilteredStrike& b);

} // namespace quantelo
