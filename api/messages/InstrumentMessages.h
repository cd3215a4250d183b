#pragma once

// The messages that define instruments: one instrument with its expirations,
// option contracts and tick rules; instrument groups; the trade-session state
// and price limits of one tradable instrument; the broker's custom instrument
// lists; and the replies to instrument-list and strikes requests.
//
// Option contracts are shared (std::shared_ptr) so that the option-chain model
// can file the same records under their expirations. Times are milliseconds
// since 1970 (UTC). An absent optional means the message did not say.

#include "foundation/text/ByteBuffer.h"
#include "messages/ExpirationDateGroup.h"
#include "messages/ExtendedFields.h"
#include "messages/IMessage.h"
#include "messages/InstrumentInfoGroup.h"
#include "messages/InstrumentLocalizationGroup.h"
#include "messages/OptionContractGroup.h"
#include "messages/VariableTickGroupBean.h"
#include "protocol/AssetEnums.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OptionEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

// Localized name and description by language code.
using InstrumentLocalizationMap = std::map<std::string, InstrumentLocalizationGroup>;

// The full definition of one instrument.
class InstrumentMessage : public IMessage {
public:
    // `unknown` for a kind the terminal does not know.
    std::optional<KXInstrumentType> type;
    // How the price limits are expressed.
    std::optional<PriceLimitMeasure> limitMeasure;
    std::optional<DeliveryMethod> deliveryMethodId;
    std::optional<TradeMode> tradeMode;
    std::optional<QuoteBarType> barType;
    std::optional<QuoteBarType> chartBarType;
    // The unit of the swaps.
    std::optional<SwapMeasureType> swapMeasure;
    std::optional<TradingPositionType> tradingPositionType;
    std::optional<PriceForRiskType> priceTypeForRisk;
    std::optional<OptionTradingStyle> optionTradingStyle;
    std::optional<InstrumentQuotingType> quotingType;
    std::optional<std::string> tradingEx;
    std::optional<std::string> marketDataEx;
    std::optional<std::int64_t> tradableID;
    // 0 on a new message; a decoded one holds -1 when the server sent none.
    std::int32_t instrumentID = 0;
    std::optional<std::string> name;
    // The underlier.
    std::optional<std::int32_t> baseInstrumentID;
    std::optional<std::int32_t> groupId;
    std::optional<std::string> overview;
    std::optional<double> highLimitPrice;
    std::optional<double> lowLimitPrice;
    std::optional<std::int64_t> lotSize;
    std::optional<double> lotStep;
    std::optional<std::int32_t> tradeSessionId;
    std::optional<std::int32_t> expirationTemplate;
    std::optional<std::int8_t> valueDateBasis;
    // The two parts of the expiration name.
    std::optional<std::string> exp1;
    std::optional<std::string> exp2;
    std::optional<double> swapBuy;
    std::optional<double> swapSell;
    std::optional<double> tickSize;
    std::optional<double> tickCost;
    std::optional<std::vector<VariableTickGroupBean>> variableTickSizes;
    std::optional<std::vector<OptionForUnderlierGroup>> optionsForUnderlier;
    std::optional<std::vector<WarningForChangeFromLastPriceGroup>> warningForChangeFromLastPriceGroups;
    // The routes of the market data and the routes of trading.
    std::optional<std::vector<std::int32_t>> infoRouteIDs;
    std::optional<std::vector<std::int32_t>> tradeRouteIDs;
    std::optional<std::vector<ExpirationDateGroup>> expirationGroups;
    std::optional<std::vector<std::shared_ptr<OptionContractGroup>>> optionContracts;
    // Bonds.
    std::optional<std::int64_t> maturityDateValue;
    std::optional<std::int64_t> faceValue;
    // NaN when none was sent.
    double couponRateValue = std::numeric_limits<double>::quiet_NaN();
    std::optional<CouponCycle> couponCycleValue;
    std::optional<double> yieldRateValue;
    std::optional<double> accruedInterest;
    std::optional<std::int64_t> issueDate;
    std::optional<std::string> exchangeSessionName;
    std::optional<std::int32_t> tradeSessionStatusId;
    // -1 when none.
    std::int64_t lastTradeDateValue = -1;
    std::optional<double> minimalLot;
    std::optional<std::int32_t> maxLot;
    std::optional<std::string> ISIN;
    std::optional<std::string> oldSupportIndustry;
    // Entry ids of custom lists.
    std::optional<std::int64_t> industryID;
    std::optional<std::string> oldSupportSector;
    std::optional<std::int64_t> sectorID;
    // Under the names of the extra fields the terminal knows.
    ExtendedFields extendedFields;
    std::optional<InstrumentLocalizationMap> localizationMap;
    std::optional<std::int32_t> countryID;
    std::optional<ExerciseStyle> exerciseStyle;
    std::optional<double> shortPositionInterest;
    std::optional<double> dailyAvalilableForShort;
    std::optional<std::string> instrumentLogoAddress;
    std::optional<bool> useSessionPeriod;
    // The instrument whose market data this instrument uses.
    std::optional<std::int64_t> dataSourceTrInstrId;
    std::optional<std::int32_t> dataSourceRouteId;
    std::optional<bool> isFractionTrading;
    std::optional<double> marketCap;
    std::optional<std::string> assetName;
    std::optional<bool> allowCustomSlTpTriggerPrice;
    std::optional<bool> enablePriceHighLimit;
    std::optional<bool> enablePriceLowLimit;
    std::optional<bool> allowExerciseForITMOption;
};

// One instrument group; instruments name it in their groupId.
class InstrumentGroupMessage : public IMessage {
public:
    std::string name;
    std::string overview;
    std::int64_t groupID = 0;
    // The parent group.
    std::int64_t superID = 0;
    // The broker's extra values by name, every name kept.
    std::optional<std::unordered_map<std::string, std::string>> externalFields;
};

// The trade-session state of one tradable instrument.
class TradeInstrumentMessage : public IMessage {
public:
    // -1 on a new message; a decoded one holds 0 when the server sent none.
    std::int64_t tradableInstrumentID = -1;
    std::int64_t tradeSessionStatusId = 0;
    std::string exchangeSessionName;
};

// New price limits of one tradable instrument.
class PriceLimitsMessage : public IMessage {
public:
    std::optional<std::int64_t> tradableID;
    std::optional<double> high;
    std::optional<double> low;
};

// One custom instrument list of the broker.
class CustomListMessage : public IMessage {
public:
    // Instruments name industry and sector lists by this id.
    std::optional<std::int64_t> id;
    std::optional<std::string> name;
    std::optional<std::string> overview;
    std::optional<Bytes> imageData;
    std::optional<InstrumentLocalizationMap> localizationMap;
    // The members, in the order sent.
    std::optional<std::vector<std::int64_t>> tradableIDs;
    std::optional<CustomInstrumentListType> type;
};

// The instruments found by an instrument-list request, with the option
// contracts of their expirations.
class InstrumentListResponseMessage : public IMessage {
public:
    std::vector<InstrumentInfoGroup> instrumentInfoGroups;
    std::vector<std::shared_ptr<OptionContractGroup>> optionContracts;
};

// The option contracts of one contract, one per strike and option type.
class InstrumentStrikeResponse : public IMessage {
public:
    std::int64_t contractID = 0;
    std::vector<std::shared_ptr<OptionContractGroup>> optionContracts;
};

} // namespace quantelo
