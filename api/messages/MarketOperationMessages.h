#pragma once

// The trade connection's messages about the account's trading: one per order
// state, per position state and per execution. Prices, quantities and money
// values are as received; times are milliseconds since 1970 (UTC). An absent
// optional means the message did not carry the field.

#include "foundation/numbers/Decimal.h"
#include "messages/IMessage.h"
#include "protocol/KXPanelId.h"
#include "protocol/OptionEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// What orders, positions and trades have in common. Never decoded on its own.
class MarketOperationMessage : public IMessage {
public:
    std::optional<SymbolID> symbolId;
    std::optional<std::int32_t> accountId;
    // The order's own id, the id of a position's last order, or the id of the
    // order a trade executed.
    std::int64_t orderId = 0;
    // The order's id outside the platform.
    std::optional<std::string> extOrderId;
    std::optional<OrderType> orderType;
    std::optional<MarketOperationType> operationType;
    std::optional<double> amount;
    std::optional<double> price;
    std::optional<std::int64_t> createdDate;
    std::optional<double> trailingOffset;
    // The application and panel the operation was placed from.
    std::optional<KXPanelId> clientPanelID;
    std::optional<ProductType> productType;
    std::optional<std::int16_t> leverageShort;
};

// The full state of one order.
class OrderMessage : public MarketOperationMessage {
public:
    std::optional<double> filledAmount;
    std::optional<double> stopPrice;
    // Quantity of the last fill.
    std::optional<double> lastAmount;
    std::optional<double> disclosedAmount;
    std::optional<std::string> clientOrderId;
    std::optional<std::int64_t> boundToOrderId;
    std::optional<OrderValidity> validity;
    std::optional<std::string> comment;
    std::optional<std::int64_t> expireDate;
    std::optional<SymbolOptionType> optionType;
    std::optional<bool> isCreatedByBroker;
    std::optional<OrderStatus> status;
    // The status at the outside venue.
    std::optional<ExternalOrderStatus> extStatus;
    // The execution type of this report, in the values of the order status.
    std::optional<OrderStatus> executionType;
    std::optional<double> initMargin;
    std::optional<bool> isOpen;
    // No field fills it.
    std::optional<bool> isFilled;
    // Login of the order's creator.
    std::optional<std::string> createdBy;
    std::optional<std::int64_t> positionID;
    std::optional<std::int64_t> masterId;
    std::optional<std::int64_t> orderGroupId;
    // Time of this order state.
    std::optional<std::int64_t> timestamp;
    std::optional<bool> isAutotradeOrder;
    std::optional<bool> isActivated;
    // Price of the last fill.
    std::optional<double> lastPrice;
    // Attached stop-loss: a price or an offset, as slPriceType says.
    std::optional<double> stopLossPrice;
    std::optional<double> slLimitPrice;
    std::optional<PriceType> slPriceType;
    // Attached take-profit: a price or an offset, as tpPriceType says.
    std::optional<double> takeProfitPrice;
    std::optional<PriceType> tpPriceType;
    // The quote sides that trigger the stop-loss, the take-profit, and a
    // stop-loss or take-profit order.
    std::optional<SLTPTriggerType> slTrigger;
    std::optional<SLTPTriggerType> tpTrigger;
    std::optional<SLTPTriggerType> slTpTrigger;
    std::optional<double> lackOfMargin;
};

// The state of one position.
class PositionMessage : public MarketOperationMessage {
public:
    std::int64_t positionID = 0;
    std::optional<std::int64_t> superPositionID;
    std::optional<std::int64_t> stopLossOrderId;
    std::optional<std::int64_t> takeProfitOrderId;
    std::optional<double> openPrice;
    std::optional<double> closePrice;
    // As received.
    std::optional<double> commission;
    std::optional<double> swap;
    std::optional<double> profitUSD;
    std::optional<double> netProfitUSD;
    std::optional<double> openCrossPrice;
    std::optional<std::int64_t> orderGroupId;
    std::optional<OptionExerciseStatus> optionExerciseStatus;
    // The corporate action behind the position.
    std::optional<CorporateActionType> caType;
    std::optional<double> uploadedAmount;
    std::optional<double> modifiedAmount;
    std::optional<std::string> comment;
    std::optional<double> initMarginSize;
};

// One execution of an order.
class TradeMessage : public MarketOperationMessage {
public:
    std::int64_t tradeId = 0;
    // With the opposite sign to the server's value.
    std::optional<double> commission;
    std::optional<double> grossPl;
    // The trade's id outside the platform.
    std::optional<std::string> extId;
    std::optional<bool> isBuy;
    // Login of the order's creator.
    std::optional<std::string> login;
    std::optional<double> externalPrice;
    std::optional<std::string> exchange;
    // No field fills it.
    std::optional<double> exposure;
    std::optional<double> crossPrice;
    std::optional<double> rebates;
    // No field fills it.
    std::optional<Decimal> tradeVolume;
};

} // namespace quantelo
