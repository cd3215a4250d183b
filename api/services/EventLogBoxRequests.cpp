#include "services/EventLogBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "services/EventLogFormatting.h"
#include "services/EventLogTexts.h"
#include "session/settings/ICommonSettings.h"
#include "trading/Order.h"

#include <chrono>

namespace quantelo {

namespace {

using Rows = std::vector<std::optional<EventKeyValue>>;

std::string requestTitle(OrderAction action, const std::string& orderTypeText) {
    switch (action) {
    case OrderAction::modify: return localizedFormat("event_order_replace_request", {orderTypeText});
    case OrderAction::cancel: return localizedFormat("event_order_cancel_request", {orderTypeText});
    default: return localizedFormat("event_order_placing_request", {orderTypeText});
    }
}

} // namespace

void EventLogBox::addOrderRequestEvent(const Order& order, OrderAction action) {
    namespace T = EventLogTexts;
    const auto cacheNow = cache();
    const auto symbol = T::resolveSymbol(order, cacheNow.get());
    if (!symbol || !symbol->instrument()) {
        return;
    }
    const auto account = T::resolveAccount(order, cacheNow.get());
    if (!account) {
        return;
    }
    const auto currentSettings = settings();
    const auto rules = environment_.settingsRules ? environment_.settingsRules() : SettingsRules{};

    const std::string orderTypeText = localized(LocalizationUtils::orderTypeText(
        order.orderType, wording().protectiveWording(!order.isOpen), -1, true));
    const std::string sideText = LocalizationUtils::operationText(order.operationType);
    const auto quantity = T::quantityText(*symbol, order.amount(), currentSettings->showQuantityInLots());
    const std::string priceText = T::priceText(*symbol, order.price());

    std::optional<std::string> stopPartText;
    if ((order.orderType == OrderType::stopLimit || order.orderType == OrderType::stopLimitInsteadStop) &&
        order.price2()) {
        const int decimals = eventLogPricePrecision(*symbol, *order.price2());
        stopPartText = formatEventLogDecimal(order.price2(), decimals, decimals);
    }

    std::optional<std::string> trailingText;
    if (order.trailingOffset) {
        if (rules.allowTrailingStopByPrice && order.trailingStopPrice()) {
            trailingText = T::priceText(*symbol, order.trailingStopPrice());
        } else if (action != OrderAction::cancel) {
            trailingText = NumberFormatting::formatPipsOrPoints(order.trailingOffset, *symbol,
                                                                currentSettings->offsetType(),
                                                                OffsetSuffixFormatType::full, true) +
                           " (" + localized("event_offset") + ")";
        } else {
            trailingText = priceText;
        }
    }

    const auto productLabel = localized("Event_product_type");
    const auto productText = T::productTypeText(order, *symbol);
    const auto validity = T::validityText(order.validity, order.expireAtDate);
    const auto date = T::dateText(dateNow());

    Rows rows = {
        eventRow("event_Account", account->name),
        eventRow("event_Instrument", T::symbolName(*symbol)),
        eventRow("event_Instrument_Type", T::instrumentTypeText(*symbol, wording())),
        T::exchangeRow(*symbol),
        eventRow("event_Route", T::routeText(*symbol)),
        eventRow("event_Quantity", quantity),
        eventRow("event_Order_Number", eventLogIDText(order.orderID)),
    };
    const auto protectiveRows = [&] {
        rows.push_back(T::slPriceRow(order, *symbol, *currentSettings));
        rows.push_back(T::slLimitPriceRow(order, *symbol, *currentSettings));
        rows.push_back(T::slTriggerRow(order, *symbol, *account));
        rows.push_back(T::tpPriceRow(order, *symbol, *currentSettings));
        rows.push_back(T::tpTriggerRow(order, *symbol, *account));
        rows.push_back(eventRow("event_Date_Time", date));
    };

    if (order.orderType == OrderType::OCO) {
        auto leg = [&](const char* number, const char* identifier) {
            EventKeyValue row = eventRow(localized("event_Operation") + number, sideText);
            row.accesibilityKey = identifier;
            return row;
        };
        rows.push_back(eventRow("event_OrderType", orderTypeText));
        rows.push_back(eventRow("event_Price", priceText));
        rows.push_back(leg(" 1", "event_Operation_1"));
        rows.push_back(eventRow("event_Stop_price", T::priceText(*symbol, order.price2())));
        rows.push_back(eventRow("event_Limit_price", T::priceText(*symbol, order.OCOStopLimitPrice())));
        rows.push_back(leg(" 2", "event_Operation_2"));
        rows.push_back(eventRow("event_Stop_price", trailingText));
        rows.push_back(eventRow("event_TIF", validity));
    } else {
        rows.push_back(eventRow("event_Operation", sideText));
        rows.push_back(eventRow("event_OrderType", orderTypeText));
        rows.push_back(eventRow("event_Stop_price", stopPartText));
        if (order.orderType == OrderType::trailingStop) {
            rows.push_back(eventRow("event_Stop_price", trailingText));
        } else if (order.orderType != OrderType::market) {
            rows.push_back(
                eventRow(order.orderType == OrderType::stop ? "event_Stop_price" : "event_Price", priceText));
            rows.push_back(eventRow("event_Stop_price", trailingText));
        }
        rows.push_back(T::sltpTriggerRow(order, *symbol, *account));
        rows.push_back(eventRow("event_TIF", validity));
        rows.push_back(eventRow(productLabel, productText));
        rows.push_back(T::leverageRow(order));
    }
    protectiveRows();
    rows.push_back(eventRow("Event_send_from", T::sendFromText(order)));

    const auto title = requestTitle(action, orderTypeText);
    EventItem::Fields fields;
    fields.eventType = EventType::request;
    fields.title = title;
    fields.informationText = title;
    fields.date = dateNow();
    fields.rows = std::move(rows);
    addEvent(std::make_shared<const EventItem>(std::move(fields)), false);
}

} // namespace quantelo
