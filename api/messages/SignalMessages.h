#pragma once

// Fundamental information and trading ideas: the list of initial public
// offerings, the dividend calendar, and the trading signals of analysts'
// strategies with the user's subscriptions to those strategies.

#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/text/ByteBuffer.h"
#include "messages/IMessage.h"
#include "messages/InformationGroups.h"
#include "protocol/OrderEnums.h"
#include "protocol/PortfolioEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The answer to an IPO request.
class IPOsMessage : public IMessage {
public:
    // The number of the request answered.
    std::int32_t requestID = 0;
    // One record per offering, in the order received.
    std::vector<IPOGeneralGroup> generalGroups;
};

// Dividend calendar entries, in the order received.
class DividendsResponseMessage : public IMessage {
public:
    std::vector<DividendCalendarGroup> calendarGroups;
};

// One trading signal of a strategy, with the order it proposes.
class TradingSignalMessage : public IMessage {
public:
    std::int64_t signalID = 0;
    // The strategy (trading system) that issued the signal.
    std::int64_t strategyID = 0;
    // The signal's lifetime and time, as sent.
    std::optional<std::int64_t> tradingSignalLifetime;
    std::optional<std::int64_t> tradingSignalTime;
    // Addresses of the signal's screen image and attachment, as data only.
    std::optional<std::string> screenAddress;
    std::optional<std::string> attachmentAddress;
    // The proposed order.
    std::optional<ProductType> productType;
    std::optional<MarketOperationType> operationType;
    std::optional<OrderType> orderType;
    std::optional<OrderValidity> validity;
    std::optional<Date> expireAtDate;
    std::optional<Decimal> price;
    std::optional<Decimal> stopLossPrice;
    std::optional<Decimal> slLimitPrice;
    std::optional<PriceType> slPriceType;
    std::optional<Decimal> takeProfitPrice;
    std::optional<PriceType> tpPriceType;
    // A decoded signal always names its instrument.
    std::optional<SymbolID> symbolID;
    // The analyst's comment.
    std::optional<std::string> comment;
    std::optional<std::string> title;
    std::optional<bool> isNotSeen;
};

// A strategy (trading system) with its analyst.
class TradingStrategyMessage : public IMessage {
public:
    // -1 in a decoded message that names none.
    std::int64_t strategyID = 0;
    std::optional<std::string> analystLogin;
    std::optional<std::string> analystFullName;
    // The analyst's company.
    std::optional<std::string> compatyName;
    // Logo image bytes.
    std::optional<Bytes> userLogo;
    std::optional<std::string> riskDisclosure;
};

// The user's subscription state for a strategy.
class SubscriptionStrategyMessage : public IMessage {
public:
    std::int64_t strategyID = -1;
    TradingStrategySubscriptionStatus subscriptionStatus = TradingStrategySubscriptionStatus::removed;
};

// A strategy has been removed.
class TradingSystemRemoveMessage : public IMessage {
public:
    // -1 in a decoded message that names none.
    std::int64_t tradingSystemID = 0;
};

// A signal has been marked as seen.
class SeenTradingSignalMessage : public IMessage {
public:
    // -1 in a decoded message that names none.
    std::int64_t tradingSignalID = 0;
};

// The quantity computed for a signal on an account. Declared by the protocol;
// no message type maps to it.
class TradingSignalCalcQtyRespMessage : public IMessage {
public:
    std::int64_t tradingSignalID = 0;
    std::int64_t accountID = 0;
    double tradingSignalQty = 0;
};

} // namespace quantelo
