#pragma once

#include "protocol/InstrumentEnums.h"

#include <optional>
#include <string>

namespace quantelo {

// An instrument with its specification. Shared between queues as
// std::shared_ptr<const Instrument>: not changed once shared.
struct Instrument {
    KXInstrumentType type{};
    InstrumentQuotingType quotingType = InstrumentQuotingType::tickCostSize;
    QuoteBarType chartBarType = QuoteBarType::null;
    std::string tradingEx;           // the trading exchange
    std::optional<double> marketCap; // the market capitalisation, when known
    // Orders on this instrument may name the price that triggers their stop-loss
    // and take-profit.
    bool allowCustomSlTpTriggerPrice = false;
};

} // namespace quantelo
