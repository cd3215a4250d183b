#pragma once

#include "services/TradingCentralItems.h"

#include <memory>
#include <vector>

namespace quantelo {

// Receives one instrument's Trading Central analysis once all three replies
// are in, with the errors the replies of this and earlier loads carried.
class TradingCentralDelegate {
public:
    virtual ~TradingCentralDelegate() = default;

    virtual void didLoad(std::vector<std::shared_ptr<TCTechnicalAnalysis>> technicalAnalysis,
                         std::vector<std::shared_ptr<TCAlert>> alerts,
                         std::vector<std::shared_ptr<TCCandlestick>> candlesticks,
                         std::vector<std::shared_ptr<TradingCentralError>> errors) = 0;
};

} // namespace quantelo
