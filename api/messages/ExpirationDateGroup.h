#pragma once

#include "messages/ExtendedFields.h"
#include "messages/OptionContractGroup.h"
#include "messages/OptionStrikeLayer.h"
#include "messages/VariableTickGroupBean.h"
#include "protocol/InstrumentEnums.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One contract of an instrument with expirations (a futures month, an option
// series): its dates, price limits, sizes, tick parameters and the option
// contracts of the expiration. Created with these defaults, then filled by its
// group decoder. Time stamps are milliseconds since 1970 (UTC), -1 when unset.
//
// Not locked: the owner serialises access, including reads of strikeLayers(),
// which refreshes the cached option chain.
class ExpirationDateGroup {
public:
    bool isUseExpireDateOnTicker = false;
    std::optional<TradeMode> tradingMode;
    std::int64_t contractMonthDate = -1;
    std::int64_t lastTradeDate = -1;
    std::int64_t settlementDate = -1;
    std::int64_t noticeDate = -1;
    std::int64_t firstTradeDate = -1;
    std::int64_t autoCloseDate = -1;
    std::int64_t underlierDate = -1;
    std::int64_t maturityDate = -1;
    std::int64_t optionExpirationDate = -1;
    DeliveryStatus deliveryStatus = DeliveryStatus::waitForPrice;
    std::int64_t tradableID = -1;
    std::int64_t contractID = 0;
    PriceLimitMeasure limitMeasure = PriceLimitMeasure::disable;
    std::optional<double> highLimitPrice;
    std::optional<double> lowLimitPrice;
    std::string name;
    std::vector<VariableTickGroupBean> variableTickSizes;
    std::map<std::string, std::shared_ptr<OptionContractGroup>> optionContractDictionaryListResponse;
    // The option contracts of the expiration; the input of strikeLayers().
    std::map<std::int64_t, std::shared_ptr<OptionContractGroup>> optionContractDictionary;
    std::int64_t lotSize = -1;
    double lotStep = std::numeric_limits<double>::quiet_NaN();
    double tickSize = std::numeric_limits<double>::quiet_NaN();
    double tickCost = std::numeric_limits<double>::quiet_NaN();
    bool isContinious = false;
    std::int64_t tradeSessionStatusId = -1;
    std::string exchangeSessionName;
    std::optional<double> minimalLot;
    std::optional<std::int32_t> maxLot;
    std::optional<std::string> ISIN;
    std::optional<std::string> overview;
    std::optional<std::int64_t> underlierContractTradableID;
    std::optional<std::string> underlier;
    ExtendedFields extendedFields;
    std::optional<std::string> assetName;
    std::optional<bool> enablePriceHighLimit;
    std::optional<bool> enablePriceLowLimit;

    // The option chain of the expiration: one row per distinct strike,
    // ascending, with the call (callVanilla, callBinary) and the put (every
    // other kind, futures and undefined included) of that strike; a later
    // contract of the same strike and side replaces an earlier one. Contracts
    // with a NaN strike get a row each, after all others. Built on demand and
    // kept until a contract is added, removed or replaced, or a contract's
    // strike or kind changes.
    std::vector<OptionStrikeLayer> strikeLayers();

    // The number of option contracts when the chain was last built; -1 before
    // the first build.
    std::int64_t previousContractDictionaryCount() const { return previousContractDictionaryCount_; }

private:
    // What the cached chain was built from, entry by entry in map order.
    struct ContractStamp {
        std::int64_t key = 0;
        std::shared_ptr<const OptionContractGroup> contract;
        double strikePrice = 0;
        SymbolOptionType optionType = SymbolOptionType::undefined;
    };

    bool cacheMatchesContracts() const;

    std::int64_t previousContractDictionaryCount_ = -1;
    std::vector<OptionStrikeLayer> sortedContracts_;
    std::vector<ContractStamp> builtFrom_;
};

} // namespace quantelo
