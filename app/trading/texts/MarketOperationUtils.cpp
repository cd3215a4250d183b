/*
 * Turns the state of an order-entry builder into confirmation texts, default protective prices and
 * input errors. The confirmation functions pick a title by action, then assemble the message from
 * the order line, the stop-loss/take-profit summary and the account suffix, with the small helpers
 * at the top doing the number formatting. The price checks and the summary ask the same question,
 * whether SL/TP are prices or offsets, so they agree on which builder fields count. Nothing is
 * kept between calls: input comes from the builder, its environment, the symbol and the account.
 * For a cancel, orderConfirmationText() comes first and confirmCancel() follows once the user has
 * agreed.
 */
#include "trading/texts/MarketOperationUtils.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "messages/InstrumentMessages.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "settings/Settings.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/OperationTicks.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <algorithm>
#include <cstdlib>

namespace quantelo {

namespace {

// An empty result means "no regional formatting", which happens only when settings exist and
// switch it off. Without settings the number locale applies.
std::optional<std::string> numberLocale(const OrderEntryEnvironment& environment) {
    if (environment.settings && environment.settings->disableRegionalFormattingNumbers) {
        return std::nullopt;
    }
    return NumberFormatting::numberLocale();
}

// The price rounded to its tick with its band's decimals; "nothing" for none.
std::string priceText(const OrderEntryEnvironment& environment, const SymbolInfo& symbol,
                      const std::optional<Decimal>& price) {
    // A missing price and a NaN price are folded into one NaN, so formatPrice() has a single "no
    // value" case to deal with.
    const double value =
        price && !price->isNaN() ? price->doubleValue() : std::numeric_limits<double>::quiet_NaN();
    return symbol.formatPrice(value, true, false, numberLocale(environment), false,
                              CurrencySymbolFormat::full);
}

// Ticks are the fallback unit when the environment has no settings.
OffsetType offsetType(const OrderEntryEnvironment& environment) {
    return environment.settings ? environment.settings->offsetType : OffsetType::ticks;
}

// Ticks go in whatever unit is shown; the user's offset type decides how they are written. A
// caller that needs the sign of a negative offset must pass hideNegative = false, as slTpText()
// does for the limit part.
std::string offsetText(const OrderEntryEnvironment& environment, const SymbolInfo& symbol,
                       const std::optional<Decimal>& ticks,
                       OffsetSuffixFormatType suffix = OffsetSuffixFormatType::full,
                       bool hideNegative = true) {
    return NumberFormatting::formatPipsOrPoints(ticks, symbol, offsetType(environment), suffix, hideNegative);
}

// A missing or NaN amount gives an empty text, so the sentence is still built, just without a
// number.
std::string quantityText(const SymbolInfo& symbol, const std::optional<Decimal>& amount) {
    if (!amount || amount->isNaN()) {
        return {};
    }
    // An order's quantity is in lots already (as the order tables show it).
    return OperationTicks::formatQuantity(symbol, amount->doubleValue(), MarketOperationType::buy, true,
                                          std::nullopt)
        .value_or(std::string{});
}

// Names the account only when the cache holds at least two, because with one there is nothing to
// tell apart. The text starts with its own space, so callers append it directly and an empty
// result leaves no gap.
std::string accountSuffix(const OrderEntryEnvironment& environment, const Account& account) {
    const auto cache = environment.dataCache();
    if (!cache || cache->accountsDictionary.count() < 2) {
        return {};
    }
    std::string suffix = " ";
    suffix += localized("general.traidng.for");
    suffix += ' ';
    suffix += account.name;
    return suffix;
}

// Id 42 gives the localized text followed by " #42".
std::string numbered(std::string_view key, std::int64_t id) {
    return localized(key) + " #" + std::to_string(id);
}

// The wording from the environment, or its defaults, selects the string key, so the same
// instrument type can read differently. A symbol without an instrument gives an empty text.
std::string instrumentTypeText(const SymbolInfo& symbol, const OrderEntryEnvironment& environment) {
    const auto& instrument = symbol.instrument();
    return instrument ? localized(localizationKey(instrument->type, wordingOrDefaults(environment.wording)))
                      : std::string{};
}

std::string tradingExchange(const SymbolInfo& symbol) {
    const auto& instrument = symbol.instrument();
    return instrument ? instrument->tradingEx : std::string{};
}

// The guard to pass before dereferencing an optional Decimal or comparing it: both an empty
// optional and a NaN count as "no value".
bool valid(const std::optional<Decimal>& value) { return value && !value->isNaN(); }

// The limit value of a side check: the reference one tick away, with the
// default tick group's decimals.
std::string limitText(const SymbolInfo& symbol, const Decimal& reference, int direction) {
    // Direction is -1 or 1 and counts ticks, not price units. With a tick of 0.01, a reference of
    // 100.00 and direction -1 give 99.99, the highest value that a "must be below" check accepts.
    const Decimal shifted = symbol.shiftDecimalPrice(reference, Decimal(std::int64_t{direction}));
    const auto& group = symbol.defaultTickGroup();
    // Two decimals are used when the symbol has no default tick group.
    const int decimals = group ? group->precision() : 2;
    return NumberFormatting::formatFixed(
        shifted.isNaN() ? std::nullopt : std::optional<double>(shifted.doubleValue()), decimals);
}

// The price the side checks compare with; none when it cannot be judged.
// `lowerForOco` picks the lower of the two prices of an OCO pair.
std::optional<Decimal> referencePrice(const MarketOperationsBuilder& builder, const Account& account,
                                      const SymbolInfo& symbol, bool lowerForOco) {
    // An empty result makes slPriceError() and tpPriceError() report nothing, so a missing quote
    // or price does not block the user with an error that cannot be worked out.
    switch (builder.orderType) {
    // A market order has no price of its own, so it is judged by the side it would be closed on:
    // the bid for a buy, the ask for a sell.
    case OrderType::market: {
        const double value = builder.side == MarketOperationType::buy
                                 ? OperationTicks::bidForAccount(symbol, account.accountID)
                                 : OperationTicks::askForAccount(symbol, account.accountID);
        const Decimal decimal = Decimal::fromDouble(value);
        return decimal.isNaN() ? std::nullopt : std::optional<Decimal>(decimal);
    }
    case OrderType::OCO:
        // Both legs are needed, since either may be the one that fills.
        if (!valid(builder.price) || !valid(builder.price2)) {
            return std::nullopt;
        }
        // For legs at 1.10 and 1.20, true gives 1.10 and false gives 1.20. Callers choose the
        // stricter one, so the protective price is right whichever leg fills.
        return lowerForOco ? std::min(*builder.price, *builder.price2)
                           : std::max(*builder.price, *builder.price2);
    default: return valid(builder.price) ? builder.price : std::nullopt;
    }
}

// Whether the SL/TP are entered as prices (the checks only judge prices).
bool slTpAsPrices(const MarketOperationsBuilder& builder) {
    // The mode depends on the environment, the operation being edited and the order type together,
    // so it has to be asked again when one of them changes.
    return !MarketOperationsBuilder::isSlTpInOffset(builder.environment(), builder.initMarketOperation.get(),
                                                    builder.orderType);
}

// A step's decimals: 0.01 → 2, 1 → 0.
int stepDecimals(const Decimal& step) {
    // Counts the characters after the dot: "0.01" has 4 characters with the dot at index 1, so 4 -
    // 1 - 1 = 2. A step without a plain text counts as having no decimals.
    const auto text = step.plainText();
    if (!text) {
        return 0;
    }
    const auto dot = text->find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(text->size() - dot - 1);
}

std::string withStep(const Decimal& value, const Decimal& step) {
    const int decimals = stepDecimals(step);
    return value.rounded(decimals, Decimal::RoundingMode::plain)
        .formatted(decimals, decimals)
        .value_or(std::string{});
}

} // namespace

MarketOperationUtils::Confirmation
MarketOperationUtils::orderConfirmationText(MarketOperationsBuilder& builder, const SymbolInfo& symbol,
                                            const Account& account, OrderAction action, bool withWarnings) {
    const OrderEntryEnvironment& environment = builder.environment();
    Confirmation result;
    // A local copy, so the cancel preview below can show another price while the builder keeps its
    // own until confirmCancel().
    std::optional<Decimal> trailingStopPrice = builder.trailingStopPrice;
    switch (action) {
    case OrderAction::entry: result.title = localized("alert.confirmation.placeOrder"); break;
    case OrderAction::modify:
        result.title = numbered("alert.confirmation.modifyOrder", builder.marketOperationID);
        break;
    case OrderAction::cancel:
        result.title = numbered("alert.confirmation.cancelOrder", builder.marketOperationID);
        // Shown as it will be sent; written into the builder only once the
        // user confirms (confirmCancel).
        if (environment.rules().allowTrailingStopByPrice) {
            trailingStopPrice = builder.price;
        }
        break;
    }

    const std::string quantity = quantityText(symbol, builder.amount);
    // The order may fail to be made. The text is still produced then, but without leverage and
    // without warnings.
    const std::optional<Order> order = builder.makeOrder();
    const Order* made = order ? &*order : nullptr;
    // Must come after makeOrder(), which may fill in the default SL/TP offsets; taken earlier, the
    // summary would miss them.
    const std::string slTp = slTpText(builder, symbol);

    // An OCO is written as two order lines under one heading: a limit order at `price` and a stop
    // order at `price2`. The account therefore goes into the heading, not at the end as for a
    // single order.
    if (builder.orderType == OrderType::OCO) {
        result.message = localized("general.or_type_oco") + " " + localized("general.traidng.orders") +
                         accountSuffix(environment, account) + ": \n\n";
        // Without both prices only the heading is returned, with no question mark, SL/TP summary
        // or warning.
        if (!valid(builder.price) || !valid(builder.price2)) {
            return result;
        }
        // The zero fills the second price, which a limit line does not print.
        result.message += orderLineText(environment, made, builder.side, OrderType::limit, builder.validity,
                                        builder.productType, quantity, symbol, builder.price, Decimal::zero(),
                                        builder.trailingOffsetInTicks, trailingStopPrice);
        result.message += ", \n";
        // The stop leg is described as a stop-limit only when the user's stored setting asks for
        // it and the branding offers that setting.
        const bool stopLimitLegs = environment.settings &&
                                   environment.settings->storedUseStopLimitInsteadStop() &&
                                   KXBrandingSettings::shared().showUseStopLimitInsteadStop;
        if (stopLimitLegs) {
            // The limit lies beyond the stop in the trade's direction, worked out in ticks. With
            // the stop at tick 1000 and an offset of 5, a buy gets its limit at 1005 and a sell at
            // 995.
            const Decimal offset = environment.settings->limitOffsetTicks;
            const Decimal ticks = symbol.ticksForDecimalPrice(*builder.price2);
            const Decimal limitTicks =
                builder.side == MarketOperationType::buy ? ticks + offset : ticks - offset;
            // The computed limit goes in as `price` and the stop as `price2`, the order that
            // orderPriceText() expects for a stop-limit.
            result.message +=
                orderLineText(environment, made, builder.side, OrderType::stopLimit, builder.validity,
                              builder.productType, quantity, symbol, symbol.decimalPriceForTicks(limitTicks),
                              builder.price2, builder.trailingOffsetInTicks, trailingStopPrice);
        } else {
            result.message +=
                orderLineText(environment, made, builder.side, OrderType::stop, builder.validity,
                              builder.productType, quantity, symbol, builder.price2, Decimal::zero(),
                              builder.trailingOffsetInTicks, trailingStopPrice);
        }
        if (!slTp.empty()) {
            result.message += "\n" + slTp;
        }
        result.message += "?";
    } else {
        result.message = orderLineText(environment, made, builder.side, builder.orderType, builder.validity,
                                       builder.productType, quantity, symbol, builder.price, builder.price2,
                                       builder.trailingOffsetInTicks, trailingStopPrice);
        // The summary gets its own line, and the account suffix and question mark follow it, so
        // the whole message reads as one question.
        if (!slTp.empty()) {
            result.message += "\n" + slTp;
        }
        result.message += accountSuffix(environment, account) + "?";
    }

    // Warnings need the made order, as the order itself judges them. Without settings the
    // aggressive-order warning counts as switched on.
    if (withWarnings && order) {
        const bool aggressive = !environment.settings || environment.settings->warnIfAggressiveOrder;
        if (const auto warning = order->orderPlacingWarningText(aggressive)) {
            result.message += "\n\n" + *warning;
        }
    }
    return result;
}

// Repeats on the builder what the cancel preview did on its local copy. Both must keep the same
// rule, or the user would confirm a price other than the one written here.
void MarketOperationUtils::confirmCancel(MarketOperationsBuilder& builder) {
    if (builder.environment().rules().allowTrailingStopByPrice) {
        builder.trailingStopPrice = builder.price;
    }
}

// Builds the sentence from its arguments, not from the builder, because an OCO needs two lines
// with types and prices that differ from the builder's own. `order` may be null and only supplies
// the leverage.
std::string MarketOperationUtils::orderLineText(
    const OrderEntryEnvironment& environment, const Order* order, MarketOperationType side,
    OrderType orderType, OrderValidity validity, ProductType productType, const std::string& quantityText,
    const SymbolInfo& symbol, const std::optional<Decimal>& price, const std::optional<Decimal>& price2,
    const std::optional<Decimal>& trailingOffsetInTicks, const std::optional<Decimal>& trailingStopPrice) {
    std::string line = LocalizationUtils::operationText(side);
    line += ' ';
    line += LocalizationUtils::orderTypeText(orderType, false, -1, true);
    line += " (";
    line += localized(localizationKey(validity));
    // The general product type goes unmentioned; the others follow the validity inside the same
    // parentheses.
    if (productType != ProductType::general) {
        const auto& instrument = symbol.instrument();
        line += ", ";
        line += LocalizationUtils::productTypeText(static_cast<std::int64_t>(productType),
                                                   instrument ? instrument->type : KXInstrumentType{});
    }
    line += ") " + quantityText + " ";
    line += instrumentTypeText(symbol, environment) + " " + symbol.fullSymbolName() + " (" +
            tradingExchange(symbol) + ") ";
    // The same condition as in orderPriceText(). They have to match, otherwise "at" could stand
    // before an offset or "with offset" before a price.
    const bool byPrice = environment.rules().allowTrailingStopByPrice && valid(trailingStopPrice);
    if (orderType == OrderType::trailingStop) {
        line += localized(byPrice ? "general.trading.at" : "general.trading.with offset");
    } else if (orderType != OrderType::market) {
        line += localized("general.trading.at");
    }
    // A market order ends after the instrument: it has neither a preposition nor a price.
    if (orderType != OrderType::market) {
        line += ' ';
        line += orderPriceText(environment, symbol, orderType, price, price2, trailingOffsetInTicks,
                               trailingStopPrice);
    }
    if (order && order->leverageShort) {
        line += ' ';
        line += LocalizationUtils::leverageText(*order->leverageShort);
    }
    return line;
}

std::string MarketOperationUtils::orderPriceText(const OrderEntryEnvironment& environment,
                                                 const SymbolInfo& symbol, OrderType orderType,
                                                 const std::optional<Decimal>& price,
                                                 const std::optional<Decimal>& price2,
                                                 const std::optional<Decimal>& trailingOffsetInTicks,
                                                 const std::optional<Decimal>& trailingStopPrice) {
    switch (orderType) {
    // For stop-limit types `price2` is the stop and `price` the limit, and the stop is printed
    // first: a stop of 105 and a limit of 106 read "105/106", subject to price formatting.
    case OrderType::stopLimit:
    case OrderType::stopLimitInsteadStop:
        return priceText(environment, symbol, price2) + "/" + priceText(environment, symbol, price);
    case OrderType::trailingStop:
        // Falls back to the offset when the rules forbid a trailing stop by price or no such price
        // is set.
        if (environment.rules().allowTrailingStopByPrice && valid(trailingStopPrice)) {
            return priceText(environment, symbol, trailingStopPrice);
        }
        return offsetText(environment, symbol, trailingOffsetInTicks);
    default: return priceText(environment, symbol, price);
    }
}

std::string MarketOperationUtils::slTpText(const MarketOperationsBuilder& builder, const SymbolInfo& symbol) {
    const OrderEntryEnvironment& environment = builder.environment();
    // One mode covers both halves, so a stop loss in offsets is never paired with a take profit in
    // prices; a trailing stop follows its own rule.
    const bool offsetMode = !slTpAsPrices(builder);
    std::string stopLoss;
    // Trailing is tested first and wins over a fixed stop loss, whose offset and price fields are
    // then ignored.
    if (builder.slControlEnabled && builder.slTrailingEnabled) {
        if (environment.rules().allowTrailingStopByPrice && valid(builder.slTrailingPrice)) {
            stopLoss = localizedFormat("general.trading.oe_trstop",
                                       {priceText(environment, symbol, builder.slTrailingPrice)});
        } else {
            stopLoss = localized("general.trading.oe_trstopprice") + ": " +
                       offsetText(environment, symbol, builder.slTrOffsetInTicks);
        }
    } else if (builder.slControlEnabled && offsetMode) {
        std::string value;
        // With a limit offset the text is "stop/limit". The unit suffix is written once, after the
        // limit, and the limit keeps its minus sign because it may lie on either side of the stop.
        if (valid(builder.slLimitOffset)) {
            value =
                offsetText(environment, symbol, builder.slOffset, OffsetSuffixFormatType::none) + "/" +
                offsetText(environment, symbol, builder.slLimitOffset, OffsetSuffixFormatType::full, false);
        } else {
            value = offsetText(environment, symbol, builder.slOffset);
        }
        stopLoss = localized("general.trading.oe_sl_offset") + ": " + value;
    } else if (builder.slControlEnabled && valid(builder.slPrice)) {
        stopLoss =
            localized("general.trading.oe_sl_price") + ": " + priceText(environment, symbol, builder.slPrice);
        if (valid(builder.slLimitPrice)) {
            stopLoss += '/';
            stopLoss += priceText(environment, symbol, builder.slLimitPrice);
        }
    }
    std::string takeProfit;
    if (builder.tpControlEnabled) {
        if (offsetMode) {
            takeProfit = localized("general.trading.oe_tp_offset") + ": " +
                         offsetText(environment, symbol, builder.tpOffset);
        } else {
            // Unlike the stop loss, a take profit without a valid price is still listed, shown as
            // zero.
            takeProfit =
                localized("general.trading.oe_tp_price") + ": " +
                priceText(environment, symbol, valid(builder.tpPrice) ? builder.tpPrice : Decimal::zero()) +
                " ";
        }
    }
    // The separator appears only when both halves exist; otherwise joining them simply returns the
    // one that is filled, or an empty text.
    if (!stopLoss.empty() && !takeProfit.empty()) {
        return stopLoss + "; " + takeProfit;
    }
    return stopLoss + takeProfit;
}

MarketOperationUtils::Confirmation
MarketOperationUtils::positionConfirmationText(MarketOperationsBuilder& builder, const SymbolInfo& symbol,
                                               const Account& account, PositionAction action) {
    const OrderEntryEnvironment& environment = builder.environment();
    Confirmation result;
    switch (action) {
    case PositionAction::modify:
        result.title = numbered("alert.confirmation.modifyPosition", builder.marketOperationID);
        // May be empty when neither SL nor TP is on; the closing question then goes to the title
        // at the end of the function.
        result.message = slTpText(builder, symbol);
        break;
    case PositionAction::close:
        result.title = numbered("alert.confirmation.closePosition", builder.marketOperationID);
        // The description needs the position being edited. If the builder's operation is not a
        // position, the message stays empty and the title carries the question.
        if (const auto position = std::dynamic_pointer_cast<const Position>(builder.initMarketOperation)) {
            // Works on a copy, so that the builder's product type and SL/TP can be applied for the
            // text without touching the position itself.
            Position copy = *position;
            copy.productType = builder.productType;
            builder.applySlTp(copy);
            // Lots are the default without settings. The word for lots is added only in that mode.
            const bool inLots = !environment.settings || environment.settings->showQuantityInLots;
            std::string& text = result.message;
            text += copy.amountText(true, numberLocale(environment), true) + " ";
            text += (inLots ? localized("close.confirmation.position.lots") : std::string{}) + " ";
            // The instrument is taken from the position's own symbol, not from the `symbol`
            // argument.
            if (const auto& own = copy.symbol()) {
                text += instrumentTypeText(*own, environment) + " ";
                text += own->fullSymbolName() + " ";
                // Forex instruments are named without an exchange.
                if (!own->isForex()) {
                    text += '(';
                    text += tradingExchange(*own);
                    text += ')';
                }
                text += ' ';
            } else {
                text += "   ";
            }
            text +=
                localized(copy.isBuy() ? "general.trading.position.Buy" : "general.trading.position.Sell") +
                " ";
            text += '(';
            text += localized("panel.positions.orderType");
            text += ": ";
            text += LocalizationUtils::orderTypeText(copy.orderType, false, -1, false);
            text += ')';
            if (copy.leverageShort) {
                text += ' ';
                text += LocalizationUtils::leverageText(*copy.leverageShort);
            }
        }
        break;
    case PositionAction::reverse:
        result.title = numbered("alert.confirmation.reversePosition", builder.marketOperationID);
        break;
    case PositionAction::exercise: return {};
    case PositionAction::cancelExercise:
        result.title = localizedFormat("alert.confirmation.cancelExercise",
                                       {std::string(1, '#') + std::to_string(builder.marketOperationID)});
        // Returns before the suffix is added, so this title gets neither the account name nor a
        // question mark.
        return result;
    case PositionAction::productTypeRequest:
    case PositionAction::productTypeModified:
    case PositionAction::productTypeReject: break;
    }
    // The account and question mark close whichever text the user reads last: the message if there
    // is one, otherwise the title.
    std::string& target = result.message.empty() ? result.title : result.message;
    target += accountSuffix(environment, account) + "?";
    return result;
}

Decimal MarketOperationUtils::defaultSlPrice(const MarketOperation& operation, const Decimal& ticks,
                                             bool useOrderPriceForMarket, const SymbolInfo& symbol) {
    return defaultProtectivePrice(operation, ticks, useOrderPriceForMarket, symbol, true);
}

Decimal MarketOperationUtils::defaultTpPrice(const MarketOperation& operation, const Decimal& ticks,
                                             bool useOrderPriceForMarket, const SymbolInfo& symbol) {
    return defaultProtectivePrice(operation, ticks, useOrderPriceForMarket, symbol, false);
}

// Shared by the SL and TP defaults, which differ only in the direction of the shift. Zero means
// "no default" and is returned without an account, without a side, or for an order type with no
// usable base price.
Decimal MarketOperationUtils::defaultProtectivePrice(const MarketOperation& operation, const Decimal& ticks,
                                                     bool useOrderPriceForMarket, const SymbolInfo& symbol,
                                                     bool stopLoss) {
    if (!operation.account) {
        return Decimal::zero();
    }
    const bool buy = operation.isBuy();
    if (!buy && !operation.isSell()) {
        return Decimal::zero();
    }
    const std::int64_t accountID = operation.account->accountID;
    const Decimal bid = Decimal::fromDouble(OperationTicks::bidForAccount(symbol, accountID));
    const Decimal ask = Decimal::fromDouble(OperationTicks::askForAccount(symbol, accountID));
    // A stop loss lies against the position's side, a take profit with it.
    const bool up = buy != stopLoss;
    // For a base of 100.00, a tick of 0.01 and 50 ticks, a buy gets its stop loss at 99.50 and its
    // take profit at 100.50; a sell gets them the other way round.
    const auto moved = [&](const Decimal& base) {
        return symbol.shiftDecimalPrice(base, up ? ticks : -ticks);
    };

    // An open position is measured from the price it would close at: the bid for a buy, the ask
    // for a sell.
    if (dynamic_cast<const Position*>(&operation)) {
        return moved(buy ? bid : ask);
    }
    const auto* order = dynamic_cast<const Order*>(&operation);
    if (!order) {
        return Decimal::zero();
    }
    switch (order->orderType) {
    case OrderType::stop:
    case OrderType::limit:
    case OrderType::stopLimit:
    case OrderType::OCO:
    case OrderType::stopLimitInsteadStop: return moved(order->price());
    // The caller decides whether a market order starts from its own price or from the current
    // quote, which is the same side as for a position.
    case OrderType::market: return moved(useOrderPriceForMarket ? order->price() : (buy ? bid : ask));
    case OrderType::trailingStop:
        if (!valid(order->trailingOffset)) {
            return Decimal::zero();
        }
        // The offset is a price distance here, not ticks, and estimates where the stop now stands.
        // For a buy with ask 100 and offset 2 the base is 102, so a stop loss 50 ticks of 0.01
        // away lands at 101.50.
        return moved(buy ? ask + *order->trailingOffset : bid - *order->trailingOffset);
    default: return Decimal::zero();
    }
}

// The combined type never appears in the result itself. {general, intradayDelivery} gives general,
// intraday, delivery.
std::vector<ProductType> MarketOperationUtils::sortedProductTypes(const std::set<ProductType>& types) {
    std::vector<ProductType> sorted;
    for (ProductType type : {ProductType::general, ProductType::intraday, ProductType::delivery}) {
        if (types.count(type)) {
            sorted.push_back(type);
        }
    }
    if (types.count(ProductType::intradayDelivery)) {
        for (ProductType type : {ProductType::intraday, ProductType::delivery}) {
            // Skips a type that the first loop has already added, so nothing is listed twice.
            if (!types.count(type)) {
                sorted.push_back(type);
            }
        }
    }
    return sorted;
}

std::optional<std::string> MarketOperationUtils::slPriceError(const MarketOperationsBuilder& builder,
                                                              const Account& account,
                                                              const SymbolInfo& symbol) {
    // Only a fixed stop loss entered as a price can be compared with the market; trailing stops
    // and offsets are not judged here.
    if (!builder.slControlEnabled || builder.slTrailingEnabled || !slTpAsPrices(builder)) {
        return std::nullopt;
    }
    if (const auto position = std::dynamic_pointer_cast<const Position>(builder.initMarketOperation)) {
        // Once the position's stop-loss order is activated, its price is no longer checked.
        if (position->stopLossOrder() && position->stopLossOrder()->isActivated) {
            return std::nullopt;
        }
    }
    const bool hasPrice = valid(builder.slPrice);
    // A buy's stop loss must lie strictly below the reference, and for an OCO below the lower leg.
    // At a reference of 1.2000, a stop loss of 1.2000 is refused too, and with a tick of 0.0001
    // the text names 1.1999. An absent price passes.
    if (builder.side == MarketOperationType::buy) {
        const auto reference = referencePrice(builder, account, symbol, true);
        if (reference && hasPrice && !(*builder.slPrice < *reference)) {
            return localizedFormat("general.trading.slGreaterThanMaxPosibleValue",
                                   {limitText(symbol, *reference, -1)});
        }
    } else if (builder.side == MarketOperationType::sell) {
        const auto reference = referencePrice(builder, account, symbol, false);
        // For a sell the stop loss must lie strictly above the reference, for an OCO above the
        // higher leg, and here an absent price is an error as well.
        if (reference && (!hasPrice || !(*reference < *builder.slPrice))) {
            return localizedFormat("general.trading.slSmallerThanMinPosibleValue",
                                   {limitText(symbol, *reference, 1)});
        }
    }
    return std::nullopt;
}

// The mirror image of slPriceError(): a buy's take profit must lie above the reference and a
// sell's below it, so the choice of OCO leg and the tick direction are swapped.
std::optional<std::string> MarketOperationUtils::tpPriceError(const MarketOperationsBuilder& builder,
                                                              const Account& account,
                                                              const SymbolInfo& symbol) {
    if (!builder.tpControlEnabled || !slTpAsPrices(builder)) {
        return std::nullopt;
    }
    const bool hasPrice = valid(builder.tpPrice);
    if (builder.side == MarketOperationType::buy) {
        const auto reference = referencePrice(builder, account, symbol, false);
        // Equality fails here too, and an absent price counts as too small.
        if (reference && (!hasPrice || !(*reference < *builder.tpPrice))) {
            return localizedFormat("general.trading.tpSmallerThanMinPosibleValue",
                                   {limitText(symbol, *reference, 1)});
        }
    } else if (builder.side == MarketOperationType::sell) {
        const auto reference = referencePrice(builder, account, symbol, true);
        if (reference && hasPrice && !(*builder.tpPrice < *reference)) {
            return localizedFormat("general.trading.tpGreaterThanMaxPosibleValue",
                                   {limitText(symbol, *reference, -1)});
        }
    }
    return std::nullopt;
}

std::optional<std::string> MarketOperationUtils::quantityError(const MarketOperationsBuilder& builder,
                                                               const SymbolInfo& symbol) {
    // The limits come from the risk plan of the builder's account. The entry for the chosen
    // product type is preferred; failing that, the first entry in the map is used.
    const RiskPlanEntries entries = symbol.riskPlanEntries(builder.accountID);
    std::shared_ptr<const IRiskPlanEntry> entry;
    if (const auto found = entries.find(static_cast<std::int64_t>(builder.productType));
        found != entries.end()) {
        entry = found->second;
    } else if (!entries.empty()) {
        entry = entries.begin()->second;
    }
    const Decimal lotStep = valid(symbol.lotStep()) ? *symbol.lotStep() : Decimal::zero();
    Decimal minimal = entry ? entry->minimalLotBDForSymbol(symbol) : Decimal::one();
    // The minimum never falls below one lot step: a plan minimum of 0.01 with a step of 0.1
    // becomes 0.1. A NaN minimum is replaced by the step too.
    if (minimal.isNaN() || minimal < lotStep) {
        minimal = lotStep;
    }
    // A NaN maximum is "no limit".
    const Decimal maximal = entry ? entry->maxLotBDForSymbol(symbol) : Decimal::one();
    // A missing or NaN amount is reported as too small. The test also has to come before the
    // maximum check, which dereferences the amount.
    if (!valid(builder.amount) || *builder.amount < minimal) {
        return localizedFormat("general.trading.qtySmallerThanMinimum", {quantityText(symbol, minimal)});
    }
    // Both limits are inclusive: an amount equal to the minimum or the maximum is accepted.
    if (!maximal.isNaN() && maximal < *builder.amount) {
        return localizedFormat("general.trading.qtyGreaterThanMaximum", {quantityText(symbol, maximal)});
    }
    return std::nullopt;
}

// Two rules apply: the disclosed part may not exceed the whole quantity, and it may not fall below
// the share set for the instrument group. The first needs no cached data, so it is checked before
// the lookups.
std::optional<std::string>
MarketOperationUtils::disclosedQuantityError(const MarketOperationsBuilder& builder,
                                             const SymbolInfo& symbol) {
    const OrderEntryEnvironment& environment = builder.environment();
    if (!environment.disclosedQuantityShown() || !valid(builder.amount) || !valid(builder.discAmount)) {
        return std::nullopt;
    }
    const bool inLots = !environment.settings || environment.settings->showQuantityInLots;
    Decimal factor = Decimal::one();
    Decimal step = Decimal::one();
    // Both amounts are held in lots. In lot mode they stay so and are shown with the lot step's
    // decimals; otherwise they are multiplied by the lot size, so 2 lots of 50 become 100, shown
    // without decimals.
    if (inLots) {
        step = valid(symbol.lotStep()) ? *symbol.lotStep() : Decimal::one();
    } else {
        factor = valid(symbol.lotSize()) ? *symbol.lotSize() : Decimal::one();
    }
    const Decimal quantity = *builder.amount * factor;
    const Decimal disclosed = *builder.discAmount * factor;
    // Disclosing the full quantity is allowed; only more than that is refused.
    if (quantity < disclosed) {
        return localized("br_ORD_CANT_CREATED_DISCLOSED_IS_HIGHER") + " " + withStep(quantity, step);
    }
    const auto cache = environment.dataCache();
    const auto& instrument = symbol.instrument();
    if (!cache || !instrument) {
        return std::nullopt;
    }
    // Kept in a local variable because the iterator found next points into it and is used until
    // the end of the function.
    const auto groups = cache->instrumentGroupDicitonary.get();
    const auto group = groups.find(instrument->instrumentGroupID);
    if (group == groups.end() || !group->second || !group->second->externalFields) {
        return std::nullopt;
    }
    // The group's external fields are looked up by this exact text. A group without the field, or
    // with a value that is not a number, sets no minimum.
    const auto field = group->second->externalFields->find("Disclosed qty");
    if (field == group->second->externalFields->end()) {
        return std::nullopt;
    }
    const Decimal share = Decimal::fromString(field->second);
    if (share.isNaN()) {
        return std::nullopt;
    }
    // The field is a fraction of the quantity, not a percentage: 0.1 of 100 gives a minimum of 10,
    // so 9 is refused and 10 passes. The comparison uses the unrounded minimum; only the text is
    // cut to the step's decimals.
    const Decimal minimum = quantity * share.rounded(10, Decimal::RoundingMode::plain);
    if (disclosed < minimum) {
        return localized("br_ORD_CANT_CREATED_DISCLOSED_IS_LESS") + " " + withStep(minimum, step);
    }
    return std::nullopt;
}

} // namespace quantelo
