#include "protocol/LocalizationUtils.h"

#include "foundation/locale/LanguageSwitch.h"
#include "protocol/LocalizationUtilsFormat.h"

namespace quantelo {

namespace {

std::string orderText(std::string_view key) { return key.empty() ? std::string() : localized(key); }

std::string_view protectiveKey(std::int64_t protectedID, std::string_view alone, std::string_view forID) {
    return protectedID == -1 ? alone : forID;
}

// The key of an order type, without looking up its text.
std::string_view orderTypeKeyOnly(OrderType type, bool protective, std::int64_t protectedID,
                                  bool asStopLimit) {
    std::string_view key;
    switch (type) {
    case OrderType::null: key = {}; break;
    case OrderType::manual: key = "general.or_type_manual"; break;
    case OrderType::market: key = "general.or_type_market"; break;
    case OrderType::stop:
    case OrderType::stopLimit:
        if (protective)
            key = protectiveKey(protectedID, "general.or_type_StopLoss", "general.or_type_SL_For");
        else
            key = type == OrderType::stop ? "general.or_type_stop" : "general.or_type_stoplimit";
        break;
    case OrderType::limit:
        key = protective ? protectiveKey(protectedID, "general.or_type_TakeProfit", "general.or_type_TP_For")
                         : "general.or_type_limit";
        break;
    case OrderType::trailingStop:
        key = protective
                  ? protectiveKey(protectedID, "general.or_type_SL_Tr_Stop", "general.or_type_SL_Tr_Stop_For")
                  : "general.or_type_trailingstop";
        break;
    case OrderType::OCO: key = "general.or_type_oco"; break;
    case OrderType::stopLimitInsteadStop:
        key = asStopLimit ? "general.or_type_stoplimit" : "general.or_type_stop";
        break;
    }
    return key;
}

} // namespace

std::string LocalizationUtils::shortOrderTypeText(OrderType type, bool isSLTP, bool stopPart) {
    switch (type) {
    case OrderType::null: return {};
    case OrderType::manual: return localized("short.order.type.manual");
    case OrderType::market: return localized("short.order.type.market");
    case OrderType::stop: return localized(isSLTP ? "short.order.type.SL" : "short.order.type.stop");
    case OrderType::limit: return localized(isSLTP ? "short.order.type.TP" : "short.order.type.limit");
    case OrderType::stopLimit:
        if (isSLTP)
            return localized(stopPart ? "short.order.type.SL" : "short.order.type.SLLimit");
        return localized(stopPart ? "short.order.type.stopLimitStop" : "short.order.type.stopLimitLimit");
    case OrderType::trailingStop: return localized("short.order.type.trailingStop");
    case OrderType::OCO: return localized("general.or_type_oco");
    case OrderType::stopLimitInsteadStop:
        return localized(stopPart ? "short.order.type.stop" : "short.order.type.stopLimitLimit");
    }
    return {};
}

std::pair<std::string, std::string>
LocalizationUtils::orderTypeKey(OrderType type, bool isSLTP, std::int64_t protectedID, bool asStopLimit) {
    const std::string_view key = orderTypeKeyOnly(type, isSLTP, protectedID, asStopLimit);
    std::string value;
    if (key.ends_with("_For"))
        value = localizedFormat(key, {std::to_string(protectedID)});
    else
        value = orderText(key);
    return {std::string(key), std::move(value)};
}

std::string LocalizationUtils::plainOrderTypeKey(OrderType type, bool isSLTP, std::int64_t protectedID,
                                                 bool asStopLimit) {
    return std::string(orderTypeKeyOnly(type, isSLTP, protectedID, asStopLimit));
}

std::string LocalizationUtils::orderTypeText(OrderType type, bool isSLTP, std::int64_t protectedID,
                                             bool asStopLimit) {
    return orderTypeKey(type, isSLTP, protectedID, asStopLimit).second;
}

std::string LocalizationUtils::orderStatusText(OrderStatus status) {
    std::string_view key;
    switch (status) {
    case OrderStatus::none: key = "Event_none"; break;
    case OrderStatus::pendingNew: key = "Event_pending_new"; break;
    case OrderStatus::pendingExecution: key = "Event_pending_execution"; break;
    case OrderStatus::pendingCancel: key = "Event_pending_cancel"; break;
    case OrderStatus::pendingReplace: key = "Event_pending_replace"; break;
    case OrderStatus::confirmedNew: key = "Event_confirmed_new"; break;
    case OrderStatus::confirmedExecution: key = "Event_confirmed_execution"; break;
    case OrderStatus::confirmedCancel: key = "Event_confirmed_cancel"; break;
    case OrderStatus::confirmedReplace: key = "Event_confirmed_replace"; break;
    case OrderStatus::new_: key = "Event_new"; break;
    case OrderStatus::unplaced: key = "Event_unplaced"; break;
    case OrderStatus::accepted: key = "Event_accepted"; break;
    case OrderStatus::replaced: key = "Event_replaced"; break;
    case OrderStatus::partFilled: key = "Event_partialFilled"; break;
    case OrderStatus::filled: key = "Event_Filled"; break;
    case OrderStatus::cancelled: key = "Event_canceled"; break;
    case OrderStatus::refused: key = "Event_refused"; break;
    case OrderStatus::restated: key = "Event_restated"; break;
    case OrderStatus::activated: key = "Event_activated"; break;
    case OrderStatus::waitingMarket: key = "Event_waitingMarket"; break;
    case OrderStatus::offMarket: key = "Event_off_market"; break;
    case OrderStatus::removed: key = "Event_removed"; break;
    }
    return orderText(key);
}

std::string LocalizationUtils::externalOrderStatusText(ExternalOrderStatus status) {
    std::string_view key;
    switch (status) {
    case ExternalOrderStatus::none: key = "Event_none"; break;
    case ExternalOrderStatus::pendingNew: key = "Event_pending_new"; break;
    case ExternalOrderStatus::new_: key = "orderStatus.new"; break;
    case ExternalOrderStatus::partiallyFilled: key = "Event_partialFilled"; break;
    case ExternalOrderStatus::filled: key = "Event_Filled"; break;
    case ExternalOrderStatus::rejected: key = "Event_refused"; break;
    case ExternalOrderStatus::canceled: key = "Event_canceled"; break;
    case ExternalOrderStatus::cancelingForModification: key = "orderStatus.cancelingForModification"; break;
    case ExternalOrderStatus::pendingModification: key = "Event_pending_replace"; break;
    case ExternalOrderStatus::pendingCancel: key = "Event_pending_cancel"; break;
    case ExternalOrderStatus::freeze: key = "orderStatus.freeze"; break;
    case ExternalOrderStatus::waitingMarket: key = "orderStatus.waitingMarket"; break;
    case ExternalOrderStatus::unplaced: key = "Event_unplaced"; break;
    case ExternalOrderStatus::suspended: key = "orderStatus.suspended"; break;
    }
    return orderText(key);
}

std::string LocalizationUtils::operationText(MarketOperationType side) {
    switch (side) {
    case MarketOperationType::buy: return localized("general.marketOperation.buy");
    case MarketOperationType::sell: return localized("general.marketOperation.sell");
    default: return {};
    }
}

std::string LocalizationUtils::tradeOperationText(TradeOperation operation) {
    switch (operation) {
    case TradeOperation::null: return localized("nothing");
    case TradeOperation::buy: return localized("general.marketOperation.buy");
    case TradeOperation::sell: return localized("general.marketOperation.sell");
    case TradeOperation::crossTrade: return localized("general.TradeOperation.crossTrade");
    case TradeOperation::auction: return localized("general.TradeOperation.auction");
    case TradeOperation::RLP: return localized("general.TradeOperation.RLP");
    }
    return {};
}

std::string LocalizationUtils::positionSideText(MarketOperationType side) {
    switch (side) {
    case MarketOperationType::buy: return localized("general.trading.position.Buy");
    case MarketOperationType::sell: return localized("general.trading.position.Sell");
    default: return localized("general.trading.position.Sell Short");
    }
}

} // namespace quantelo
