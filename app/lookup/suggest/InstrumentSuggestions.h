#pragma once

#include "lookup/suggest/IntellisenseObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

class SymbolInfo;

// The rows of one instrument search: a symbol gives its own row; an option
// gives none of its own but is filed under one underlier row per underlier
// tradable id, one series row per series name within it and at most once in
// its series. A series placeholder makes its series row (with the placeholder
// as its stub) and nothing more. Main thread only.
class InstrumentSuggestions {
public:
    // The rows to add to a result for one matched symbol (the underlier row
    // when it is new, else nothing for an option).
    std::vector<IntellisenseObjectPtr> suggestionItems(const std::shared_ptr<const SymbolInfo>& symbol);
    void clear() { underliers.clear(); }

    // The underlier rows of the current result, by underlier tradable id.
    std::unordered_map<std::int64_t, IntellisenseObjectPtr> underliers;
};

// Whether the symbol's full name or else its description, upper-cased,
// contains the (already upper-cased) text.
bool symbolMatchesSearch(const SymbolInfo& symbol, const std::string& upperText);

// Orders a result by how well the rows match the upper-cased search text
// (stable), then the series of every underlier by maturity and the contracts
// of every series by strike, a call first at equal strike.
std::vector<IntellisenseObjectPtr> sortSuggestionItems(std::vector<IntellisenseObjectPtr> rows,
                                                       const std::string& upperText);
// The contracts of one series ordered as sortSuggestionItems does.
void sortSeriesContracts(SerieObject& serie);
// The rows to show for the open and closed underliers and series.
std::vector<IntellisenseObjectPtr> visibleSuggestionItems(const std::vector<IntellisenseObjectPtr>& rows);

} // namespace quantelo
