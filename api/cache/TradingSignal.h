#pragma once

#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/Decimal.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

class TradingSignalMessage;

// A trading idea: an analyst's ready-made order on one instrument within a
// strategy. Built by the trading ideas store on "trade_queue" and published
// whole (a shared_ptr<const TradingSignal>): a change is a new record.
class TradingSignal {
public:
    TradingSignal(std::int64_t signalID, std::int64_t strategyID, SymbolID symbolID, Date created);

    std::int64_t signalID() const { return signalID_; }
    // The owning strategy.
    std::int64_t strategyID() const { return strategyID_; }
    SymbolID symbolID() const { return symbolID_; }

    // The picture's and the attachment's addresses as sent, and as web
    // addresses: those are set only for an http or https address.
    const std::optional<std::string>& screenAddress() const { return screenAddress_; }
    const std::optional<std::string>& screenURL() const { return screenURL_; }
    void setScreenAddress(std::optional<std::string> address);
    const std::optional<std::string>& attachmentAddress() const { return attachmentAddress_; }
    const std::optional<std::string>& attachmentURL() const { return attachmentURL_; }
    void setAttachmentAddress(std::optional<std::string> address);

    // Takes every field the message carries; the others keep their values
    // (an absent price never clears a stored one). The ids and the symbol
    // stay.
    void update(const TradingSignalMessage& message);

    // As sent.
    std::int64_t tradingSignalLifetime = 0;
    std::int64_t tradingSignalTime = 0;
    ProductType productType = ProductType::general;
    MarketOperationType operationType = MarketOperationType::buy;
    OrderType orderType = OrderType::limit;
    OrderValidity validity = OrderValidity::day;
    Date expireAtDate;
    Decimal price;
    std::optional<Decimal> stopLossPrice;
    std::optional<Decimal> slLimitPrice;
    PriceType slPriceType = PriceType::price;
    std::optional<Decimal> takeProfitPrice;
    PriceType tpPriceType = PriceType::price;
    // The analyst's comment.
    std::optional<std::string> comment;
    // The headline.
    std::string title;
    // The user has not seen the signal yet.
    bool isNotSeen = false;

private:
    std::int64_t signalID_;
    std::int64_t strategyID_;
    SymbolID symbolID_;
    std::optional<std::string> screenAddress_;
    std::optional<std::string> screenURL_;
    std::optional<std::string> attachmentAddress_;
    std::optional<std::string> attachmentURL_;
};

} // namespace quantelo
