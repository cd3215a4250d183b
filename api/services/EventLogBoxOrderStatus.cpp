/*
 * Turns one reported change of an order into one event-log entry. The method resolves the
 * instrument and the account, writes each value as text once, and uses those texts for both the
 * detail rows and the summary before handing the entry to addEvent. Two fields of the order steer
 * it: the execution type, what has just happened, picks the title, the target and the pop-up
 * through lookOf, while the status, where the order stands now, picks the event type and the
 * quantity to tell. The helpers keep no state.
 */
#include "services/EventLogBox.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "services/EventLogTexts.h"
#include "session/settings/ICommonSettings.h"
#include "trading/Order.h"

#include <chrono>
#include <cmath>

namespace quantelo {

namespace {

using Rows = std::vector<std::optional<EventKeyValue>>;

// How one execution type is presented. The title key names a format that takes the order type's
// text; it points to a string literal, so nothing owns or frees it.
struct StatusLook {
    const char* titleKey;
    NotificationAction action;
    bool openDealTicket;
    bool notify;
};

// Where the entry of a working order points: its position when it has one.
NotificationAction workingAction(const Order& order) {
    // Zero counts as a position here, so only a negative id leads to the working orders.
    return order.positionID >= 0 ? NotificationAction::positions : NotificationAction::workingOrders;
}

// Goes by the execution type and looks at the status only to split a fill. For a type not listed
// it returns none, and the caller then uses a generic title, the default target and a pop-up.
std::optional<StatusLook> lookOf(const Order& order, OrderStatus executionType) {
    switch (executionType) {
    case OrderStatus::new_:
        // A new market order is entered without a pop-up; every other order type announces its
        // creation.
        return StatusLook{"event_order_created", workingAction(order), true,
                          order.orderType != OrderType::market};
    case OrderStatus::accepted: return StatusLook{"event_order_accepted", workingAction(order), false, true};
    case OrderStatus::replaced: return StatusLook{"event_order_replaced", workingAction(order), true, true};
    case OrderStatus::partFilled:
        return StatusLook{"event_order_partially_filled", NotificationAction::workingOrders, true, true};
    case OrderStatus::filled:
        // A fill on an order that is already cancelled means that part was executed and the rest
        // refused. This is the same test as partlyRejected in addOrderStatusEvent, and the two
        // must stay alike, or the title and the quantity rows would tell different stories.
        if (order.status == OrderStatus::cancelled) {
            return StatusLook{"event_partially_reject_order", NotificationAction::orderHistory_filledOrders,
                              true, true};
        }
        return StatusLook{"event_filled_order", NotificationAction::positions, true, true};
    case OrderStatus::cancelled:
        return StatusLook{"event_order_canceled", NotificationAction::orderHistory_filledOrders, true, true};
    case OrderStatus::refused:
        return StatusLook{"event_order_rejected", NotificationAction::eventLog, false, true};
    case OrderStatus::restated:
        return StatusLook{"event_order_restated", NotificationAction::orderHistory_filledOrders, false, true};
    case OrderStatus::activated:
        return StatusLook{"event_order_activated", NotificationAction::workingOrders, false, true};
    case OrderStatus::waitingMarket:
        return StatusLook{"event_order_is_awaiting_market", NotificationAction::byDefault, false, true};
    case OrderStatus::offMarket:
        return StatusLook{"event_order_out_of_market", NotificationAction::byDefault, false, true};
    case OrderStatus::unplaced:
        return StatusLook{"event_order_unplaced", NotificationAction::byDefault, false, true};
    default: return std::nullopt;
    }
}

// Takes the order's status, not its execution type, so the two can differ: a fill on a cancelled
// order is titled as a partial reject but has the type remove. Statuses without a type of their
// own become a plain event.
EventType eventTypeOf(OrderStatus status) {
    switch (status) {
    case OrderStatus::new_: return EventType::create;
    case OrderStatus::accepted: return EventType::accepted;
    case OrderStatus::replaced: return EventType::modify;
    case OrderStatus::partFilled:
    case OrderStatus::filled: return EventType::filled;
    case OrderStatus::cancelled: return EventType::remove;
    case OrderStatus::refused: return EventType::reject;
    case OrderStatus::offMarket: return EventType::offMarket;
    case OrderStatus::unplaced: return EventType::unplaced;
    default: return EventType::event;
    }
}

// Decimals can depend on the price level, so the group for this very price comes first, then the
// instrument's default group. With neither, the price is written without decimals.
int precisionOfPrice(const SymbolInfo& symbol, double price) {
    const auto* group = symbol.tickGroupForPrice(price);
    if (!group && symbol.defaultTickGroup()) {
        group = &*symbol.defaultTickGroup();
    }
    return group ? group->precision() : 0;
}

// Gives none when nothing is lacking or when the asset is not known, so the row has a value only
// for a real shortage.
std::optional<std::string> lackOfMarginText(const Order& order, const Account& account,
                                            const SymbolInfo& symbol) {
    if (!order.lackOfMargin()) {
        return std::nullopt;
    }
    // The account's current asset applies unless the account holds several. There a buy is short
    // of the asset named by exp2 and any other side of the one named by exp1. If the account lacks
    // that asset the result is none; it does not go back to the current asset.
    std::shared_ptr<const AssetAccount> asset = account.currentAsset;
    if (account.isMultiAsset() && symbol.instrument()) {
        asset = account.assetAccountByAssetName(order.operationType == MarketOperationType::buy
                                                    ? symbol.instrument()->exp2
                                                    : symbol.instrument()->exp1);
    }
    if (!asset || !asset->assetType) {
        return std::nullopt;
    }
    return asset->assetType->formattedText(order.lackOfMargin(), CurrencySymbolFormat::short_, true);
}

} // namespace

// Returns without an entry, and without an error line, when the execution type, the instrument or
// the account is missing. The order itself is never changed; what has to be filled in goes on a
// copy.
void EventLogBox::addOrderStatusEvent(const Order& order, const Decimal& previousAmount) {
    namespace T = EventLogTexts;
    if (!order.executionType) {
        return;
    }
    const auto executionType = *order.executionType;
    // Taken once and held, so the instrument and the account are resolved from the same cache even
    // if the session changes it meanwhile.
    const auto cacheNow = cache();
    const auto symbol = T::resolveSymbol(order, cacheNow.get());
    // The instrument is checked here because the summary and the lack-of-margin text use it later.
    if (!symbol || !symbol->instrument()) {
        return;
    }
    const auto account = T::resolveAccount(order, cacheNow.get());
    if (!account) {
        return;
    }
    const auto currentSettings = settings();
    const bool inLots = currentSettings->showQuantityInLots();
    const bool partlyRejected =
        executionType == OrderStatus::filled && order.status == OrderStatus::cancelled;

    const std::string orderTypeText = LocalizationUtils::orderTypeText(
        order.orderType, wording().protectiveWording(!order.isOpen), -1, false);
    // The login comes only from the account attached to the order. Without one the row has no
    // value, although the account name, taken from the resolved account, is still shown.
    const std::optional<std::string> userLogin =
        order.account ? std::optional<std::string>(order.account->userLogin) : std::nullopt;

    // Goes by the status, so a partly rejected order, whose status is cancelled, does not count as
    // a fill here and starts with its full amount.
    const bool isFill = order.status == OrderStatus::filled || order.status == OrderStatus::partFilled;
    Decimal quantity = order.amount();
    std::string priceKey = "event_Price";
    if (isFill) {
        // A fill tells the latest portion, not the running total: after fills of 4 and 3 it shows
        // 3. Only when the last amount is not positive does the total of 7 stand in.
        quantity = order.lastAmount() > Decimal::zero() ? order.lastAmount() : order.filledAmount();
    } else if (order.orderType == OrderType::stop || order.orderType == OrderType::trailingStop) {
        // Before a fill, the price of a stop or trailing stop order is labelled as its stop price.
        // Once filled it keeps the ordinary label.
        priceKey = "event_Stop_price";
    }
    const std::string sideText = LocalizationUtils::operationText(order.operationType);
    // An order sent without a price (a closing market order's is zero) has
    // no price to tell, rather than a price of 0.
    const std::optional<Decimal>& price = order.price();
    const bool hasPrice =
        price && !price->isNaN() && !(order.orderType == OrderType::market && price->isZero());
    const std::optional<std::string> priceText =
        hasPrice ? std::optional<std::string>(T::priceText(*symbol, price)) : std::nullopt;
    // The second price has a row of its own, separate from the main price that may also be
    // labelled as a stop price above.
    std::optional<std::string> stopPriceText;
    if (order.price2() && !order.price2()->isNaN()) {
        stopPriceText = T::priceText(*symbol, order.price2());
    }
    std::optional<std::string> lastFillText;
    // The last price is a plain double, so its decimals are worked out here. With a precision of
    // 2, 101.5 is written with two decimals, as 101.50 or with the locale's separator.
    if (order.lastPrice && !std::isnan(*order.lastPrice)) {
        const int decimals = precisionOfPrice(*symbol, *order.lastPrice);
        lastFillText = NumberFormatting::formatLocalized(decimals, decimals, *order.lastPrice);
    }
    const std::string dateText = T::dateText(order.timestamp);

    // Kept in a variable because the summary reads its value again; a change here shows in both
    // places.
    EventKeyValue quantityRow = eventRow("event_Quantity", T::quantityText(*symbol, quantity, inLots));
    std::optional<EventKeyValue> refusedRow;
    // For a partial reject the quantity row is replaced by the filled amount and a second row is
    // added. Both happen together or not at all: if the previous amount has no text, the ordinary
    // quantity row stays.
    if (partlyRejected) {
        if (auto before = T::quantityText(*symbol, previousAmount, inLots)) {
            quantityRow = eventRow(localized("event_Quantity_filled"),
                                   T::quantityText(*symbol, order.filledAmount(), inLots));
            refusedRow = eventRow("event_refused_amount", before);
        }
    }

    // The order of this list is the order of the entry's rows. Ids that mean "none" give a row
    // without a value: a position or group id below 1, or a bound order id of -1.
    Rows rows = {
        eventRow("event_User", userLogin),
        eventRow("event_Account", account->name),
        eventRow("event_Order_Number", std::to_string(order.orderID)),
        eventRow("event_PositionID", order.positionID >= 1
                                         ? std::optional<std::string>(std::to_string(order.positionID))
                                         : std::nullopt),
        eventRow("event_Bound_To", order.boundToOrderID != -1 ? order.linkedIDText() : std::nullopt),
        eventRow("event_OrderGroupID", order.orderGroupID >= 1
                                           ? std::optional<std::string>(std::to_string(order.orderGroupID))
                                           : std::nullopt),
        eventRow("event_Instrument", T::symbolName(*symbol)),
        eventRow("event_Instrument_Type", T::instrumentTypeText(*symbol, wording())),
        T::exchangeRow(*symbol),
        eventRow("event_Route", T::routeText(*symbol)),
        quantityRow,
        refusedRow,
        eventRow("event_Created_by", order.createdBy()),
        eventRow("event_Operation", sideText),
    };
    // Here the whole row is left out, rather than added without a value, when the order has no
    // particular product type.
    if (order.productType != ProductType::general && order.productType != ProductType::null) {
        rows.push_back(eventRow(localized("Event_product_type"), T::productTypeText(order, *symbol)));
    }
    rows.push_back(eventRow("event_OrderType", orderTypeText));
    rows.push_back(eventRow("event_TIF", T::validityText(order.validity, order.expireAtDate)));
    rows.push_back(eventRow("event_Stop_price", stopPriceText));
    // A market order has no price of its own when it is created, so the row is left out for that
    // report. Later reports on the same order do include it.
    if (!(executionType == OrderStatus::new_ && order.orderType == OrderType::market)) {
        rows.push_back(eventRow(priceKey, priceText));
    }
    rows.push_back(T::sltpTriggerRow(order, *symbol, *account));
    rows.push_back(T::slPriceRow(order, *symbol, *currentSettings));
    rows.push_back(T::slLimitPriceRow(order, *symbol, *currentSettings));
    rows.push_back(T::slTriggerRow(order, *symbol, *account));
    rows.push_back(T::tpPriceRow(order, *symbol, *currentSettings));
    rows.push_back(T::tpTriggerRow(order, *symbol, *account));
    rows.push_back(eventRow("event_Last_Fill_Price", lastFillText));
    rows.push_back(eventRow("event_Date_Time", dateText));
    rows.push_back(eventRow("event_Comment", order.comment));
    // Added only where the settings allow orders that lack margin.
    if (currentSettings->allowLackOfMargin()) {
        rows.push_back(eventRow("event_LackOfMargin", lackOfMarginText(order, *account, *symbol)));
    }
    rows.push_back(eventRow("Event_send_from", T::sendFromText(order)));
    rows.push_back(T::leverageRow(order));

    std::string summary = localized("event_Account") + ": " + account->name + "; ";
    summary += sideText + " " + orderTypeText + " ";
    summary += T::instrumentTypeText(*symbol, wording()) + " " + T::symbolName(*symbol) + " (" +
               symbol->instrument()->tradingEx + ") ";
    // A fill tells its own quantity at its own price, not the price the
    // order was sent at.
    const std::optional<std::string>& summaryPrice = isFill && lastFillText ? lastFillText : priceText;
    summary += quantityRow.value.value_or("");
    if (summaryPrice) {
        summary += "@" + *summaryPrice;
    }
    summary += " \n" + localized("event_created_at") + " " + dateText;
    // For a refused order the comment is set apart at the end of the summary. Other statuses show
    // it only in its row.
    if (order.status == OrderStatus::refused && !order.comment.empty()) {
        summary += "\n\n " + order.comment;
    }

    const auto look = lookOf(order, executionType);
    EventItem::Fields fields;
    fields.eventType = eventTypeOf(order.status);
    // The fallback title names the order's status, not the execution type that was not recognised.
    fields.title = look ? localizedFormat(look->titleKey, {orderTypeText})
                        : localizedFormat("event_unknown_message", {caseName(order.status)});
    fields.informationText = std::move(summary);
    // Says whether the fill opened or closed a position. A partial reject is left without this
    // text.
    if (executionType == OrderStatus::filled && !partlyRejected) {
        fields.eventContent = localized(order.isOpen ? "event_positionopened" : "event_positionclosed");
    }
    // The entry keeps its own copy, so later reports that change the live order do not rewrite
    // what the log shows. The copy is made non-const first, because it may still need the resolved
    // instrument, and is stored as const afterwards.
    auto snapshot = std::make_shared<Order>(order);
    if (!snapshot->symbol()) {
        snapshot->setSymbol(symbol);
    }
    fields.eventObject = std::shared_ptr<const Order>(std::move(snapshot));
    // The moment the entry is made, cut to whole milliseconds; the date row and the summary show
    // the order's own timestamp instead.
    fields.date = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    fields.rows = std::move(rows);
    fields.openDealTicket = look ? look->openDealTicket : false;
    fields.notificationAction = look ? look->action : NotificationAction::byDefault;
    // A report with an unlisted execution type still pops up, so it does not pass unnoticed.
    addEvent(std::make_shared<const EventItem>(std::move(fields)), look ? look->notify : true);
}

} // namespace quantelo
