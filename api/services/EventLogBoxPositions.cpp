#include "services/EventLogBox.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "services/EventLogFormatting.h"
#include "services/EventLogTexts.h"
#include "session/settings/ICommonSettings.h"
#include "trading/Position.h"

#include <chrono>

namespace quantelo {

namespace {

using Rows = std::vector<std::optional<EventKeyValue>>;

std::string priceNumber(const SymbolInfo& symbol, const std::optional<Decimal>& value,
                        const Decimal& precisionOf) {
    const int decimals = eventLogPricePrecision(symbol, precisionOf);
    return formatEventLogDecimal(value, decimals, decimals);
}

// The localized name of a product type, the general type included.
std::string productName(ProductType type, const SymbolInfo& symbol) {
    if (!symbol.instrument()) {
        return {};
    }
    const auto key =
        LocalizationUtils::productTypeKey(static_cast<std::int64_t>(type), symbol.instrument()->type);
    return key.empty() ? std::string() : localized(key);
}

std::optional<const char*> requestTitleKey(PositionAction action) {
    switch (action) {
    case PositionAction::modify: return "event_position_modify_request";
    case PositionAction::close: return "event_position_close_request";
    case PositionAction::reverse: return "event_position_reverse_request";
    case PositionAction::exercise: return "event_position_exercise_request";
    case PositionAction::cancelExercise: return "event_position_cancel_exercise_request";
    case PositionAction::productTypeRequest: return "event_productType_modification_request";
    default: return std::nullopt;
    }
}

std::shared_ptr<const EventItem> requestEntry(const std::string& titleKey, Rows rows) {
    EventItem::Fields fields;
    fields.eventType = EventType::request;
    fields.title = localized(titleKey);
    fields.informationText = fields.title;
    fields.date = dateNow();
    fields.rows = std::move(rows);
    return std::make_shared<const EventItem>(std::move(fields));
}

} // namespace

void EventLogBox::addPositionRequestEvent(const Position& position, PositionAction action) {
    namespace T = EventLogTexts;
    const auto cacheNow = cache();
    const auto symbol = T::resolveSymbol(position, cacheNow.get());
    if (!symbol || !symbol->instrument()) {
        return;
    }
    const auto account = T::resolveAccount(position, cacheNow.get());
    if (!account) {
        return;
    }
    const auto titleKey = requestTitleKey(action);
    if (!titleKey) {
        return;
    }
    const auto currentSettings = settings();
    const auto rules = environment_.settingsRules ? environment_.settingsRules() : SettingsRules{};
    const auto quantity = T::quantityText(*symbol, position.amount(), currentSettings->showQuantityInLots());
    const auto date = T::dateText(dateNow());

    if (action == PositionAction::productTypeRequest) {
        std::string initial;
        if (cacheNow) {
            if (auto stored = cacheNow->allPositionDictionary.valueForKey(position.positionID);
                stored && *stored) {
                initial = productName((*stored)->productType, *symbol);
            }
        }
        addEvent(requestEntry(*titleKey,
                              Rows{
                                  eventRow("event_User", account->userLogin),
                                  eventRow("event_Account", account->name),
                                  eventRow("event_PositionID", eventLogIDText(position.positionID)),
                                  eventRow("event_Instrument", T::symbolName(*symbol)),
                                  eventRow("event_Quantity", quantity),
                                  eventRow(localized("Event_initialProductType"), initial),
                                  eventRow(localized("Event_targetProductType"),
                                           productName(position.productType, *symbol)),
                                  eventRow("event_Date_Time", date),
                              }),
                 false);
        return;
    }

    // The stop-loss and take-profit lines come from the position's orders.
    EventKeyValue slRow = eventRow("event_SL_price", std::nullopt);
    EventKeyValue slLimitRow = eventRow("event_SL_Limit_price", std::nullopt);
    if (const auto& stopLoss = position.stopLossOrder()) {
        const int tickDecimals = symbol->fields().precisionForMinTickSize;
        if (stopLoss->orderType != OrderType::trailingStop) {
            slRow.value = priceNumber(*symbol, stopLoss->price2(), stopLoss->price());
            if (stopLoss->orderType == OrderType::stopLimit) {
                slLimitRow.value = T::priceText(*symbol, stopLoss->price());
            }
        } else if (action == PositionAction::close) {
            slRow = eventRow("event_TR_SL_price",
                             formatEventLogDecimal(stopLoss->price(), tickDecimals, tickDecimals));
        } else if (rules.allowTrailingStopByPrice && position.slTrailingPrice) {
            slRow = eventRow("event_TR_SL_price",
                             formatEventLogDecimal(position.slTrailingPrice, tickDecimals, tickDecimals));
        } else {
            slRow = eventRow("event_SL_trailing_offset",
                             NumberFormatting::formatPipsOrPoints(stopLoss->trailingOffset, *symbol,
                                                                  currentSettings->offsetType(),
                                                                  OffsetSuffixFormatType::full, true));
        }
    }
    std::optional<std::string> takeProfitText;
    if (const auto& takeProfit = position.takeProfitOrder()) {
        takeProfitText = priceNumber(*symbol, takeProfit->price(), takeProfit->price());
    }

    Rows rows = {
        eventRow("event_Account", account->name),
        eventRow("event_Instrument", T::symbolName(*symbol)),
        eventRow("event_Instrument_Type", T::instrumentTypeText(*symbol, wording())),
        T::exchangeRow(*symbol),
        eventRow("event_Route", T::routeText(*symbol)),
        eventRow("event_Quantity", quantity),
        eventRow("event_PositionID", eventLogIDText(position.positionID)),
        eventRow("event_Operation", LocalizationUtils::operationText(position.operationType)),
        eventRow(localized("Event_product_type"), T::productTypeText(position, *symbol)),
    };
    if (action == PositionAction::modify || action == PositionAction::exercise ||
        action == PositionAction::cancelExercise) {
        rows.push_back(eventRow("event_Price", T::priceText(*symbol, position.price())));
    }
    rows.push_back(T::leverageRow(position));
    rows.push_back(slRow);
    rows.push_back(slLimitRow);
    rows.push_back(T::slTriggerRow(position, *symbol, *account));
    rows.push_back(eventRow("event_TP_price", takeProfitText));
    rows.push_back(T::tpTriggerRow(position, *symbol, *account));
    rows.push_back(eventRow("event_Date_Time", date));
    rows.push_back(eventRow("Event_send_from", T::sendFromText(position)));
    addEvent(requestEntry(*titleKey, std::move(rows)), false);
}

void EventLogBox::addPositionAnswerEvent(const Position& position, PositionAction action) {
    namespace T = EventLogTexts;
    const auto cacheNow = cache();
    const auto account = T::resolveAccount(position, cacheNow.get());
    if (!account) {
        return;
    }
    const auto symbol = T::resolveSymbol(position, cacheNow.get());
    if (!symbol) {
        return;
    }
    if (action == PositionAction::exercise) {
        EventItem::Fields fields;
        fields.eventType = EventType::exercise;
        fields.title = localized("event_received_pending_exercise_title");
        fields.informationText = localizedFormat("event_received_pending_exercise_body",
                                                 {std::to_string(position.positionID), account->name});
        fields.date = dateNow();
        addEvent(std::make_shared<const EventItem>(std::move(fields)), true);
        return;
    }
    const char* titleKey = action == PositionAction::productTypeModified ? "event_productType_modified"
                           : action == PositionAction::productTypeReject
                               ? "event_productType_modification_reject"
                               : nullptr;
    if (!titleKey) {
        return;
    }
    std::optional<std::string> quantity;
    if (settings()->showQuantityInLots()) {
        const int decimals = symbol->lotStepPrecision();
        quantity = position.modifiedAmount
                       ? NumberFormatting::formatLocalized(decimals, decimals, *position.modifiedAmount)
                       : std::string("-");
    } else if (position.modifiedAmount) {
        quantity = T::quantityText(*symbol, Decimal::fromDouble(*position.modifiedAmount), false);
    }
    addEvent(
        requestEntry(titleKey,
                     Rows{
                         eventRow("event_User", account->userLogin),
                         eventRow("event_Account", account->name),
                         eventRow("event_PositionID", eventLogIDText(position.positionID)),
                         eventRow("event_Instrument", T::symbolName(*symbol)),
                         eventRow("event_Quantity", quantity),
                         eventRow(localized("Event_product_type"), T::productTypeText(position, *symbol)),
                         T::leverageRow(position),
                     }),
        false);
}

} // namespace quantelo
