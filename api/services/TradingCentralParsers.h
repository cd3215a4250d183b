#pragma once

// The three reply readers of the Trading Central analysis service. Each reads
// one XML reply into its items and at most one error; a body that is not XML
// gives neither, and a reply that breaks off gives the items finished before.

#include "services/TradingCentralItems.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace quantelo {

template <typename Item>
using TCParseResult = std::pair<std::vector<std::shared_ptr<Item>>, std::shared_ptr<TradingCentralError>>;

// Items: "analysis" elements of type "TA".
struct TCTechnicalAnalysisParser {
    static TCParseResult<TCTechnicalAnalysis> parse(std::string_view body);
};

// Items: "analysis" elements of type "ALERT".
struct TCAlertsParser {
    static TCParseResult<TCAlert> parse(std::string_view body);
};

// Items: "analysis" elements of type "CANDLESTICK".
struct TCCandlestickParser {
    static TCParseResult<TCCandlestick> parse(std::string_view body);
};

} // namespace quantelo
