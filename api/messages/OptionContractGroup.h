#pragma once

#include "messages/ExtendedFields.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OptionEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// One option contract of an expiration (one side, put or call, at one strike),
// as the instrument messages deliver it. Created with these defaults, then
// filled by its group decoder. Expirations share their contracts through
// std::shared_ptr, so a change made to a contract shows in every option chain
// row that holds it.
class OptionContractGroup {
public:
    std::string name;
    std::optional<std::int64_t> tradableID;
    double strikePrice = 0;
    // Decides the side of the contract in an option chain: the two call kinds
    // are calls, every other kind files as a put.
    SymbolOptionType optionType = SymbolOptionType::undefined;
    // The expiration contract the option belongs to.
    std::int64_t contractID = 0;
    std::int64_t tradeSessionStatusId = -1;
    std::int64_t optionContractId = 0;
    std::string exchangeSessionName;
    std::optional<double> minimalLot;
    std::optional<std::int32_t> maxLot;
    std::optional<std::string> ISIN;
    std::optional<std::string> overview;
    PriceLimitMeasure limitMeasure = PriceLimitMeasure::disable;
    std::optional<double> highLimitPrice;
    std::optional<double> lowLimitPrice;
    ExtendedFields extendedFields;
    std::optional<std::string> assetName;
    std::optional<bool> enablePriceHighLimit;
    std::optional<bool> enablePriceLowLimit;
    std::optional<TradeMode> tradingMode;
};

// Which sides of one strike can be traded. Declared by the protocol; nothing
// fills it yet.
struct StrikePriceGroup {
    bool isEnablePut = false;
    bool isEnableCall = false;
    double strikePrice = 0;
};

} // namespace quantelo
