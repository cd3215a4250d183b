/*
 * Builds the columns of the order table, supplies its rows from the cached orders and keeps the
 * totals row. createColumns gives the columns a value rule, a text rule or both, which read the
 * order through the row. Totals take two paths: calculateTotals counts all the rows in one pass,
 * addToTotals counts or drops one row. Both work on the OrderTotalsState that makeTotalRow hangs
 * on the totals row, and do nothing without it. writeTotals then puts the finished sums into that
 * row's own order, so its cells read them through the same column rules as other rows.
 */
#include "trading/orders/WorkingOrdersTableAdapter.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/RouteEnums.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColorForColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"
#include "trading/CountedRows.h"
#include "trading/FixedSum.h"
#include "trading/OperationTicks.h"
#include "trading/Order.h"
#include "trading/QuantityUnits.h"
#include "trading/SideTotalColumnItem.h"
#include "trading/orders/WorkingOrdersRowItem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>
#include <unordered_map>

namespace quantelo {

namespace {

using Value = std::optional<double>;
using Text = std::optional<std::string>;
using ContextPtr = std::shared_ptr<const TradingTableContext>;

using namespace TradingTableNumbers;

const Order* orderOf(const RowItem& row) { return row.order(); }

// An order whose account and instrument are cached; its cells show. Any
// other order shows empty cells and sorts last.
bool orderComplete(const Order& order) { return order.account && order.symbol(); }

// Wraps a column's rules with the checks they share, so the value and text callbacks may
// dereference the account and the symbol without testing them. A row over no order gives -1.0 and
// noOrderText, an order lacking its account or symbol gives no value and an empty text, and a
// complete order goes to the callbacks.
void setOrderRules(ColumnItem& column, std::string noOrderText, std::function<Value(const Order&)> value,
                   std::function<Text(const Order&)> text) {
    // A null value callback leaves realValue as the column's constructor set it. The text callback
    // has no such test and must be given.
    if (value) {
        column.realValue = [value](const RowItem& row) -> Value {
            const Order* order = orderOf(row);
            if (order == nullptr) {
                return -1.0;
            }
            return orderComplete(*order) ? value(*order) : std::nullopt;
        };
    }
    // The closure owns its copy of the text, since it outlives this call.
    column.stringValue = [noOrderText = std::move(noOrderText), text](const RowItem& row) -> Text {
        const Order* order = orderOf(row);
        if (order == nullptr) {
            return noOrderText;
        }
        return orderComplete(*order) ? text(*order) : std::string();
    };
}

// These two kinds hold their trigger in price(), so the stop price column shows it and the price
// column stays blank.
bool isStopKind(OrderType type) { return type == OrderType::stop || type == OrderType::trailingStop; }

// These kinds carry two prices: price() goes to the price column and price2() to the stop price
// column.
bool isStopLimit(OrderType type) {
    return type == OrderType::stopLimit || type == OrderType::stopLimitInsteadStop;
}

bool isEquityType(KXInstrumentType type) {
    return type == KXInstrumentType::equities || type == KXInstrumentType::cfdEquities;
}

bool isDerivativeType(KXInstrumentType type) {
    return type == KXInstrumentType::futures || type == KXInstrumentType::cfdFutures ||
           type == KXInstrumentType::options || type == KXInstrumentType::forward;
}

// Both halves must hold: a limit order valid for the day passes, the same limit order with a gtd
// validity does not.
bool disclosedApplies(const Order& order) {
    return (order.orderType == OrderType::market || order.orderType == OrderType::limit) &&
           order.validity == OrderValidity::day;
}

// The TIF code; a good-till-date order's code is its expiration in seconds.
double tifCode(const Order& order) {
    // The division cuts to whole seconds: 1,700,000,000,999 ms gives 1,700,000,000. Dated orders
    // so sort among themselves by expiry, while a gtd order without a date falls through to the
    // number of its validity.
    if (order.validity == OrderValidity::gtd && order.expireAtDate) {
        return static_cast<double>(millisecondsSince1970(*order.expireAtDate) / 1000);
    }
    return static_cast<double>(static_cast<std::int64_t>(order.validity));
}

} // namespace

// A column's width before the user sizes it: room for its usual texts (the
// table shares its width among the shown columns in these proportions).
double defaultColumnWidth(OrderInfoData column) {
    switch (column) {
    case OrderInfoData::cancel: return 30;
    case OrderInfoData::tif: return 48;
    case OrderInfoData::side: return 56;
    case OrderInfoData::leverage: return 60;
    case OrderInfoData::price:
    case OrderInfoData::orderStatus:
    case OrderInfoData::instrumentType:
    case OrderInfoData::tradingExchange: return 72;
    case OrderInfoData::quantity:
    case OrderInfoData::fullSymbolName: return 78;
    // Its title is the longest of the price columns.
    case OrderInfoData::stopPrice: return 80;
    case OrderInfoData::orderType: return 88;
    case OrderInfoData::accountName: return 96;
    case OrderInfoData::date:
    case OrderInfoData::dateHistory:
    case OrderInfoData::expirationDate: return 150;
    // Any column not listed above gets the shared default.
    default: return columnWidth;
    }
}

const char* caption(OrderInfoData column) {
    // Indexed by the enum's number, so the entries must stand in the order of OrderInfoData. A
    // caption is also the key by which orderTotalColumn finds a column again, so two columns must
    // not share one.
    static constexpr const char* kCaptions[] = {
        "panel.orders.CurrentPrice",
        "panel.orders.TIF",
        "panel.orders.StopPrice",
        "panel.orders.price",
        "panel.orders.BindTo",
        "panel.OrderBook.Sold",
        "panel.OrderBook.Bought",
        "order.mamGroupID",
        "panel.orders.SL",
        "panel.orders.TP",
        "panel.orders.SLOffset",
        "panel.orders.TPOffset",
        "order.trailingSlOffset",
        "panel.orders.SLLimitPrice",
        "panel.orders.SLLimitOffset",
        "panel.orders.QuantityRemaining",
        "panel.orders.Account",
        "panel.orders.Reference",
        "common.trading.extOrderID",
        "common.trading.extTradeID",
        "panel.orders.Status",
        "panel.orders.dateTime",
        "panel.orders.quantity",
        "panel.orders.QuantityFilled",
        "panel.orders.type",
        "panel.orders.symbol",
        "panel.OrderBook.Event",
        "panel.positions.productType",
        "panel.orders.discQuantity",
        "common.trading.exchange",
        "panel.orders.externalOrderStatus",
        "panel.orders.ExpirationDate",
        "panel.orders.StrikePrice",
        "panel.orders.symbolDescription",
        "panel.orders.action",
        "panel.orders.Login",
        "panel.orders.Instr_Type",
        "panel.orders.Cancel",
        "panel.OrderBook.TraderID",
        "panel.orders.dateTimeHistory",
        "panel.orders.overview",
        "panel.orders.leverage",
    };
    // Ties the length of the list to leverage being the last enumerator. It checks the count and
    // not the order: a column added in the middle of the enum needs its caption at the same place
    // in the list.
    static_assert(std::size(kCaptions) == static_cast<std::size_t>(OrderInfoData::leverage) + 1);
    return kCaptions[static_cast<std::size_t>(column)];
}

WorkingOrdersTableAdapter::WorkingOrdersTableAdapter(TradingTableContext context, bool isSecondary)
    : KeyedRowsTableAdapter(std::move(context), isSecondary) {}

// Three columns can be forbidden by the context; for any other the answer is yes, even if the list
// names it.
bool WorkingOrdersTableAdapter::allowed(OrderInfoData column) const {
    if (column != OrderInfoData::extOrderID && column != OrderInfoData::extOrderStatus &&
        column != OrderInfoData::leverage) {
        return true;
    }
    const auto& forbidden = context_->forbiddenOrderColumns;
    return std::find(forbidden.begin(), forbidden.end(), column) == forbidden.end();
}

// Appends the columns in the order in which they are to stand in the dictionary, with separators
// between the groups. The rules capture the shared context and not this adapter, so they stay
// valid by themselves for as long as a column is held.
void WorkingOrdersTableAdapter::createColumns() {
    const ContextPtr context = context_;
    const std::string none = nothing;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;

    // A column that is not allowed is still built by its caller and then dropped here, so the code
    // below needs no test of its own for it.
    auto add = [this](OrderInfoData data, const std::shared_ptr<ColumnItem>& column) {
        column->width = defaultColumnWidth(data);
        if (allowed(data)) {
            columnsDictionary.append(column);
        }
    };
    auto separator = [this] { columnsDictionary.append(std::make_shared<ColumnItemSeparator>()); };
    // The constructors take a hidden flag, so these helpers flip shown. Where a column below is
    // made directly, the first false after its caption therefore means that it is shown.
    auto plain = [](OrderInfoData data, bool shown, Qt::Alignment alignment, ColumnFilterType filter,
                    bool isConstant) {
        return std::make_shared<ColumnItem>(caption(data), !shown, true, alignment, filter, isConstant);
    };
    auto simple = [right](OrderInfoData data, bool shown, ColumnFilterType filter) {
        return std::make_shared<SimpleDecimalColumnItem>(caption(data), !shown, true, right, filter, false);
    };
    auto decimal = [right](OrderInfoData data, bool shown, bool isConstant) {
        return std::make_shared<DecimalColumnItem>(caption(data), !shown, true, right,
                                                   ColumnFilterType::value, isConstant);
    };
    auto quantityTotal = [right](OrderInfoData data, bool shown) {
        auto column = std::make_shared<TotalDecimalColumnItem>(caption(data), !shown, true, right,
                                                               ColumnFilterType::value, false);
        column->showTotal = true;
        // Absolute sums ignore the side: a buy of 5 and a sell of 3 total 8, where a plain sum of
        // the quantity gives 2.
        column->calculationMethod = TotalDecimalColumnItem::CalculationMethod::absoluteSum;
        column->qtyNetTotal = true;
        return column;
    };
    // No value gives an empty text, not a zero price. The symbol is dereferenced unchecked, so
    // call this from inside a rule set by setOrderRules.
    auto price = [context](const Order& order, Value value) -> Text {
        return value ? context->priceText(*order.symbol(), *value) : std::string();
    };
    // The formatter may give nothing, which becomes an empty cell.
    auto quantityText = [context](const Order& order, std::optional<double> quantity) -> Text {
        return OperationTicks::formatQuantity(*order.symbol(), quantity, order.operationType, true,
                                              context->numberLocale())
            .value_or(std::string());
    };
    // For values, not for texts: a quantity of 2 with a multiplier of 50 has the value 100 while
    // its cell still shows the 2. That lets quantities of symbols with different multipliers be
    // compared.
    auto multiplied = [](const Order& order, std::optional<double> quantity) -> Value {
        return quantity ? Value(*quantity * order.symbol()->quantityMultiplier()) : std::nullopt;
    };
    // A symbol without an instrument counts as general, which is neither an equity nor a
    // derivative type for the checks above.
    auto instrumentType = [](const Order& order) {
        const auto& instrument = order.symbol()->instrument();
        return instrument ? instrument->type : KXInstrumentType::general;
    };

    auto account = plain(OrderInfoData::accountName, true, right, ColumnFilterType::simple, true);
    setOrderRules(*account, none, nullptr, [](const Order& o) -> Text { return o.account->name; });
    add(OrderInfoData::accountName, account);
    auto login = plain(OrderInfoData::login, false, right, ColumnFilterType::simple, true);
    setOrderRules(*login, none, nullptr, [](const Order& o) -> Text { return o.account->userLogin; });
    add(OrderInfoData::login, login);
    separator();

    auto symbol = std::make_shared<ColorForColumnItem>(caption(OrderInfoData::fullSymbolName), false, true,
                                                       right, ColumnFilterType::simple, true);
    setOrderRules(*symbol, none, nullptr,
                  [](const Order& o) -> Text { return o.symbol()->fullSymbolName(); });
    add(OrderInfoData::fullSymbolName, symbol);
    auto description = plain(OrderInfoData::description, false, right, ColumnFilterType::simple, true);
    // A symbol may have no overview text; the cell is then empty.
    setOrderRules(*description, std::string(), nullptr,
                  [](const Order& o) -> Text { return o.symbol()->overview().value_or(std::string()); });
    add(OrderInfoData::description, description);
    auto type = plain(OrderInfoData::instrumentType, true, right, ColumnFilterType::simple, true);
    setOrderRules(*type, std::string(), nullptr,
                  [instrumentType, wording = context->wording](const Order& o) -> Text {
                      return localizedName(instrumentType(o), wordingOrDefaults(wording));
                  });
    add(OrderInfoData::instrumentType, type);
    separator();

    auto reference = plain(OrderInfoData::orderID, false, right, ColumnFilterType::quick, true);
    setOrderRules(*reference, std::string(), nullptr,
                  [](const Order& o) -> Text { return std::to_string(o.orderID); });
    add(OrderInfoData::orderID, reference);
    // The value is the time in milliseconds, so comparing dates does not depend on how the text
    // writes them.
    auto date = simple(OrderInfoData::date, true, ColumnFilterType::date);
    setOrderRules(
        *date, std::string(),
        [](const Order& o) -> Value { return static_cast<double>(millisecondsSince1970(o.createdDate)); },
        [](const Order& o) -> Text {
            return TradingTableContext::dateText(millisecondsSince1970(o.createdDate));
        });
    add(OrderInfoData::date, date);

    auto current = decimal(OrderInfoData::currentPrice, true, false);
    current->coloringMode = ColoringMode::difference;
    // The context's own price source goes first when it is set; otherwise the order's quote price
    // is used. The value rule and the text rule share this lambda, so the figure and its colour
    // come from one source.
    auto currentPrice =
        [context](const Order& order) -> std::pair<std::optional<double>, std::optional<int>> {
        return context->orderCurrentPrice ? context->orderCurrentPrice(order) : orderQuotePrice(order);
    };
    // setOrderRules does not cover this callback, so it repeats the two checks itself before the
    // price lambda may touch the symbol.
    current->realValueWithDirection = [currentPrice](const RowItem& row) -> ValueWithDirection {
        const Order* order = orderOf(row);
        if (order == nullptr || !orderComplete(*order)) {
            return {};
        }
        const auto [value, direction] = currentPrice(*order);
        return {value, direction};
    };
    setOrderRules(*current, none, nullptr, [currentPrice, price, none](const Order& o) -> Text {
        const auto value = currentPrice(o).first;
        // A complete order without a current price reads the same placeholder as a row over no
        // order, unlike the other price columns, which stay empty.
        return value ? price(o, value) : none;
    });
    add(OrderInfoData::currentPrice, current);

    auto orderPrice = decimal(OrderInfoData::price, true, false);
    setOrderRules(
        *orderPrice, std::string(), [](const Order& o) { return decimalValue(o.price()); },
        [price](const Order& o) -> Text {
            // A market order has no price of its own until it fills: its
            // events before then read blank, as a report's lines of them do.
            if (isStopKind(o.orderType) || (o.orderType == OrderType::market && o.price().isZero())) {
                // The trigger of a stop or trailing stop belongs to the stop price column below. A
                // market order that has received a price is not caught here and shows it.
                return std::string();
            }
            return price(o, decimalValue(o.price()));
        });
    add(OrderInfoData::price, orderPrice);
    auto stopPrice = decimal(OrderInfoData::stopPrice, false, false);
    setOrderRules(
        *stopPrice, std::string(),
        [](const Order& o) {
            return isStopLimit(o.orderType) ? decimalValue(o.price2()) : decimalValue(o.price());
        },
        [price](const Order& o) -> Text {
            if (isStopKind(o.orderType)) {
                return price(o, decimalValue(o.price()));
            }
            // A stop limit with price 100 and price2 101 reads 100 in the price column and 101
            // here. Limit and market orders have no trigger and read blank.
            return isStopLimit(o.orderType) ? price(o, decimalValue(o.price2())) : std::string();
        });
    add(OrderInfoData::stopPrice, stopPrice);

    auto quantity = std::make_shared<ColorForColumnItem>(caption(OrderInfoData::quantity), false, true, right,
                                                         ColumnFilterType::value, false);
    quantity->coloringMode = ColoringMode::sign;
    quantity->showTotal = true;
    quantity->calculationMethod = TotalDecimalColumnItem::CalculationMethod::absoluteSum;
    quantity->qtyNetTotal = true;
    quantity->changeTextColor = themedColor(ColorEntry::qtyTextColor);
    // The value is multiplied and the text is not. The quantity total uses neither: figuresOfOrder
    // takes the amount from the order itself.
    setOrderRules(
        *quantity, std::string(), [multiplied](const Order& o) { return multiplied(o, o.amountDouble()); },
        [quantityText](const Order& o) { return quantityText(o, o.amountDouble()); });
    // The total is written with the rows' own decimals, not its sample
    // row's, and reads nothing over rows of different units.
    quantity->stringValue = [rowText = quantity->stringValue, context](const RowItem& row) -> Text {
        // rowText is a copy of the rule set just above, taken before that rule is replaced, so
        // ordinary rows go through the old rule and not back into this one. A totals row without
        // its totals order is treated as an ordinary row.
        const auto* total = row.isTotal ? dynamic_cast<const WorkingOrdersRowItem*>(&row) : nullptr;
        if (total == nullptr || !total->totalOrder) {
            return rowText(row);
        }
        return context->quantityTotalText(total->totalOrder->amountDouble(), total->totalQuantityDecimals);
    };
    add(OrderInfoData::quantity, quantity);

    // Without this setting the column is not in the dictionary at all; the totals code then finds
    // no column for it and leaves the disclosed sum alone.
    if (context->showDisclosedQty) {
        auto disclosed = quantityTotal(OrderInfoData::disclosedQty, true);
        setOrderRules(
            *disclosed, std::string(),
            [multiplied, instrumentType](const Order& o) -> Value {
                const KXInstrumentType kind = instrumentType(o);
                const auto& instrument = o.symbol()->instrument();
                const bool mcx = isDerivativeType(kind) && instrument && instrument->tradingEx == "MCX";
                if (!o.disclosedAmountDouble() || !(isEquityType(kind) || mcx) || !disclosedApplies(o)) {
                    return -1.0;
                }
                return multiplied(o, o.disclosedAmountDouble());
            },
            [quantityText, instrumentType](const Order& o) -> Text {
                if (!isEquityType(instrumentType(o)) || !disclosedApplies(o)) {
                    return std::string();
                }
                // An order without a disclosed amount shows its whole quantity: 500 with nothing
                // disclosed reads 500.
                return quantityText(o,
                                    o.disclosedAmountDouble() ? o.disclosedAmountDouble() : o.amountDouble());
            });
        add(OrderInfoData::disclosedQty, disclosed);
    }
    auto filled = quantityTotal(OrderInfoData::filledQty, false);
    // figuresOfOrder reads this value rule for the filled total, so a change here, such as
    // applying the multiplier, changes the total too.
    setOrderRules(
        *filled, std::string(), [](const Order& o) -> Value { return o.filledAmountDouble(); },
        [quantityText](const Order& o) { return quantityText(o, o.filledAmountDouble()); });
    add(OrderInfoData::filledQty, filled);
    auto remaining = quantityTotal(OrderInfoData::remainingQty, false);
    // The totals row needs no figure of its own for this column: writeTotals sets amount and
    // filled amount on the totals order, and this rule subtracts them, so totals of 8 and 3 leave
    // 5.
    auto remainder = [](const Order& o) -> Value {
        // Subtracts as decimals and converts afterwards. Done in doubles, 0.3 - 0.1 would give
        // 0.19999999999999998.
        return numberOrNone((o.amount() - o.filledAmount()).doubleValue());
    };
    setOrderRules(*remaining, std::string(), remainder,
                  [quantityText, remainder](const Order& o) { return quantityText(o, remainder(o)); });
    add(OrderInfoData::remainingQty, remaining);

    auto side = std::make_shared<SideTotalColumnItem>(caption(OrderInfoData::side), false, true, right,
                                                      ColumnFilterType::simple, false);
    side->increaseTextColor = themedColor(ColorEntry::buyTextColor);
    side->decreaseTextColor = themedColor(ColorEntry::sellTextColor);
    setOrderRules(
        *side, std::string(), [](const Order& o) -> Value { return sideCode(o); },
        [](const Order& o) -> Text {
            // The choice below knows just buy and sell, so an order with no side has to be caught
            // first.
            if (o.operationType == MarketOperationType::null) {
                return std::string();
            }
            return localized(o.isBuy() ? "general.marketOperation.buy" : "general.marketOperation.sell");
        });
    add(OrderInfoData::side, side);

    auto tif = simple(OrderInfoData::tif, true, ColumnFilterType::simple);
    setOrderRules(
        *tif, std::string(), [](const Order& o) -> Value { return tifCode(o); },
        [](const Order& o) -> Text {
            std::string text = localizedName(o.validity);
            // A good-till-date order without its date shows the name alone.
            if (o.validity == OrderValidity::gtd && o.expireAtDate) {
                text += " (" + TradingTableContext::dateText(millisecondsSince1970(*o.expireAtDate)) + ")";
            }
            return text;
        });
    add(OrderInfoData::tif, tif);
    auto orderType = simple(OrderInfoData::orderType, true, ColumnFilterType::simple);
    // The value is the enum's number and not the translated name, so it stays the same in every
    // language.
    setOrderRules(
        *orderType, std::string(),
        [](const Order& o) -> Value { return static_cast<double>(static_cast<std::int64_t>(o.orderType)); },
        [context](const Order& o) -> Text {
            const LocalizationSettings& wording = wordingOrDefaults(context->wording);
            // An order with isOpen false asks for the protective wording. The position id is
            // passed on as well, since the text is chosen from the type, the wording and the
            // position together.
            return LocalizationUtils::orderTypeText(o.orderType, wording.protectiveWording(!o.isOpen),
                                                    o.positionID, false);
        });
    add(OrderInfoData::orderType, orderType);
    // Another column that exists by setting; no total is kept for it.
    if (context->allowProductTypeControl) {
        auto product = plain(OrderInfoData::productType, false, right, ColumnFilterType::simple, false);
        setOrderRules(*product, std::string(), nullptr, [instrumentType](const Order& o) -> Text {
            return LocalizationUtils::productTypeText(static_cast<std::int64_t>(o.productType),
                                                      instrumentType(o));
        });
        add(OrderInfoData::productType, product);
    }
    separator();

    auto expiration = plain(OrderInfoData::expirationDate, false, right, ColumnFilterType::simple, true);
    setOrderRules(*expiration, std::string(), nullptr, [](const Order& o) -> Text {
        const SymbolInfo& info = *o.symbol();
        const auto& instrument = info.instrument();
        // A forward takes its date from the instrument. Every other symbol, and a forward whose
        // instrument is not known, takes it from the symbol's own fields.
        const std::int64_t when =
            info.isForward() && instrument ? instrument->maturityDateValue : info.fields().maturityDate;
        // Zero and negative dates stand for no expiration and read blank.
        return when < 1 ? std::string() : TradingTableContext::dateText(when);
    });
    add(OrderInfoData::expirationDate, expiration);
    auto strike = decimal(OrderInfoData::strikePrice, false, true);
    // A strike is shown for options alone; other symbols read blank whatever their strike field
    // holds.
    setOrderRules(*strike, std::string(), nullptr, [context](const Order& o) -> Text {
        return o.symbol()->isOption() ? context->priceText(*o.symbol(), o.symbol()->fields().strikePrice)
                                      : std::string();
    });
    add(OrderInfoData::strikePrice, strike);

    auto stopLoss = decimal(OrderInfoData::stopLossPrice, true, false);
    setOrderRules(
        *stopLoss, std::string(), [](const Order& o) { return decimalValue(o.stopLossPrice); },
        [price](const Order& o) { return price(o, decimalValue(o.stopLossPrice)); });
    add(OrderInfoData::stopLossPrice, stopLoss);
    // With protective orders allowed, the limit price here and the three offset columns further
    // down are left out. The test is made twice because the take profit price, which is always
    // added, stands between them in the column order.
    if (!context->allowProtectiveOrders) {
        auto limit = decimal(OrderInfoData::slLimitPrice, false, false);
        setOrderRules(
            *limit, std::string(), [](const Order& o) { return decimalValue(o.slLimitPrice); },
            [price](const Order& o) { return price(o, decimalValue(o.slLimitPrice)); });
        add(OrderInfoData::slLimitPrice, limit);
    }
    auto takeProfit = decimal(OrderInfoData::takeProfitPrice, true, false);
    setOrderRules(
        *takeProfit, std::string(), [](const Order& o) { return decimalValue(o.takeProfitPrice); },
        [price](const Order& o) { return price(o, decimalValue(o.takeProfitPrice)); });
    add(OrderInfoData::takeProfitPrice, takeProfit);
    if (!context->allowProtectiveOrders) {
        // Makes one offset column. The reader is a plain function pointer, so the lambdas passed
        // in must not capture anything; it is copied into both rules.
        auto offset = [context](OrderInfoData data, bool shown, bool hideNegative,
                                std::optional<std::int64_t> (*read)(const Order&)) {
            auto column = std::make_shared<SimpleDecimalColumnItem>(caption(data), !shown, true,
                                                                    Qt::AlignRight | Qt::AlignVCenter,
                                                                    ColumnFilterType::value, false);
            setOrderRules(
                *column, std::string(),
                [read](const Order& o) -> Value {
                    // The value is the raw number of ticks, whatever unit the text is shown in,
                    // with -1.0 where the order has no offset.
                    const auto ticks = read(o);
                    return ticks ? static_cast<double>(*ticks) : -1.0;
                },
                [context, read, hideNegative](const Order& o) -> Text {
                    const auto ticks = read(o);
                    if (!ticks) {
                        return std::string();
                    }
                    // Turns the ticks into the unit the context's offsetType asks for, without a
                    // suffix. The stop loss and take profit offsets pass hideNegative as true, the
                    // limit offset passes false.
                    return NumberFormatting::formatPipsOrPoints(Decimal(*ticks), *o.symbol(),
                                                                context->offsetType,
                                                                OffsetSuffixFormatType::none, hideNegative);
                });
            return column;
        };
        add(OrderInfoData::stopLossOffset,
            offset(OrderInfoData::stopLossOffset, true, true, [](const Order& o) { return o.slOffset; }));
        add(OrderInfoData::slLimitOffset, offset(OrderInfoData::slLimitOffset, false, false,
                                                 [](const Order& o) { return o.slLimitOffset(); }));
        add(OrderInfoData::takeProfitOffset,
            offset(OrderInfoData::takeProfitOffset, true, true, [](const Order& o) { return o.tpOffset; }));
    }

    auto status = plain(OrderInfoData::orderStatus, false, right, ColumnFilterType::simple, false);
    setOrderRules(*status, std::string(), nullptr,
                  [](const Order& o) -> Text { return LocalizationUtils::orderStatusText(o.status); });
    add(OrderInfoData::orderStatus, status);
    auto boundTo = plain(OrderInfoData::boundTo, false, right, ColumnFilterType::simple, false);
    setOrderRules(*boundTo, std::string(), nullptr, [](const Order& o) -> Text {
        // A closing order names its position first. Ids below 1 mean none, so a closing order with
        // position 0 that is bound to order 7 falls through and reads 7; with neither id the cell
        // is empty.
        if (!o.isOpen && o.positionID >= 1) {
            return std::to_string(o.positionID);
        }
        return o.boundToOrderID >= 1 ? std::to_string(o.boundToOrderID) : std::string();
    });
    add(OrderInfoData::boundTo, boundTo);
    auto exchange = plain(OrderInfoData::tradingExchange, true, left, ColumnFilterType::simple, true);
    setOrderRules(*exchange, std::string(), nullptr, [](const Order& o) -> Text {
        const auto& instrument = o.symbol()->instrument();
        return instrument ? instrument->tradingEx : std::string();
    });
    add(OrderInfoData::tradingExchange, exchange);
    auto externalID = plain(OrderInfoData::extOrderID, false, right, ColumnFilterType::quick, true);
    setOrderRules(*externalID, std::string(), nullptr,
                  [](const Order& o) -> Text { return o.extOrderID().value_or(std::string()); });
    add(OrderInfoData::extOrderID, externalID);
    auto externalStatus = plain(OrderInfoData::extOrderStatus, false, left, ColumnFilterType::quick, false);
    setOrderRules(*externalStatus, std::string(), nullptr, [](const Order& o) -> Text {
        return LocalizationUtils::externalOrderStatusText(o.extStatus);
    });
    add(OrderInfoData::extOrderStatus, externalStatus);

    auto cancel = std::make_shared<InformativeColumnItem>(caption(OrderInfoData::cancel), false, true,
                                                          Qt::AlignCenter, ColumnFilterType::none, false);
    // The column shows an action and gets no value or text rule here, so there is nothing to sort
    // by.
    cancel->allowSorting = false;
    // Gives close for an order that may be operated on and details for one that may not, or whose
    // account or symbol is not there. Without a canOperateOrder callback every order gets details.
    // A row over no order gets close.
    cancel->type = [context](const RowItem& row) {
        const Order* o = orderOf(row);
        if (o == nullptr) {
            return InformativeColumnType::close;
        }
        return orderComplete(*o) && context->canOperateOrder && context->canOperateOrder(*o)
                   ? InformativeColumnType::close
                   : InformativeColumnType::details;
    };
    add(OrderInfoData::cancel, cancel);

    auto leverage = plain(OrderInfoData::leverage, true, left, ColumnFilterType::simple, true);
    // An order without a leverage has the value -1.0 and reads the same placeholder as a row over
    // no order.
    setOrderRules(
        *leverage, none,
        [](const Order& o) -> Value { return o.leverageShort ? double(*o.leverageShort) : -1.0; },
        [none](const Order& o) -> Text { return o.leverageShort ? std::to_string(*o.leverageShort) : none; });
    add(OrderInfoData::leverage, leverage);
}

// Makes an ordinary row over this adapter's columns: isTotal keeps its default of false.
// makeTotalRow builds the totals row separately.
std::shared_ptr<WorkingOrdersRowItem>
WorkingOrdersTableAdapter::makeRow(const std::shared_ptr<const Order>& order) {
    return RowItem::make<WorkingOrdersRowItem>(&columnsDictionary, order);
}

namespace {

// By order id: the dictionary keeps no order, the ids follow the orders' arrival.
bool orderPlacedBefore(const RowItem& a, const RowItem& b) {
    const Order* first = orderOf(a);
    const Order* second = orderOf(b);
    if (first == nullptr || second == nullptr) {
        return false;
    }
    // Strictly less, as a sort needs: two rows of the same id come before each other in neither
    // direction.
    return first->orderID < second->orderID;
}

// Whether the row's constant cells (account, instrument, ids, leverage)
// still show the order as it is now.
bool orderKeepsConstantCells(const Order* before, const Order& after) {
    // Account and symbol are compared as objects, so a replaced account counts as a change even if
    // its name is the same. The fields tested here have to cover what the columns marked constant
    // show; a new constant column that reads another field needs that field here too, or its cell
    // would go stale. A shown row without an order never keeps its cells.
    return before != nullptr && before->account == after.account && before->symbol() == after.symbol() &&
           before->extOrderID() == after.extOrderID() && before->leverageShort == after.leverageShort;
}

} // namespace

std::vector<std::pair<std::int64_t, KeyedRowsTableAdapter::Operation>>
WorkingOrdersTableAdapter::storedOperations() const {
    // Without a cache the list is empty, and entries that hold no order are left out, so the rows
    // made from it have an order behind them.
    std::vector<std::pair<std::int64_t, Operation>> shown;
    if (const auto cache = context_->cache()) {
        const auto orders = cache->ordersDictionary.elements();
        shown.reserve(orders.size());
        for (const auto& [id, order] : orders) {
            if (order) {
                shown.emplace_back(id, order);
            }
        }
    }
    return shown;
}

KeyedRowsTableAdapter::Operation WorkingOrdersTableAdapter::storedOperation(std::int64_t orderID) const {
    const auto cache = context_->cache();
    // A missing cache, an unknown id and an entry without an order all come out as null, so the
    // caller has one case to test.
    return cache ? cache->ordersDictionary.valueForKey(orderID).value_or(nullptr) : nullptr;
}

RowItemPtr WorkingOrdersTableAdapter::makeKeyedRow(const Operation& operation) {
    // The cast is unchecked. It holds because the operations this adapter hands out come from the
    // orders dictionary; an operation of another kind must not be passed in.
    return makeRow(std::static_pointer_cast<const Order>(operation));
}

bool WorkingOrdersTableAdapter::keepsConstantCells(const RowItem& shown, const MarketOperation& next) const {
    // Relies on the same rule as makeKeyedRow: next must be an order.
    return orderKeepsConstantCells(orderOf(shown), static_cast<const Order&>(next));
}

bool WorkingOrdersTableAdapter::placedBefore(const RowItem& a, const RowItem& b) const {
    return orderPlacedBefore(a, b);
}

// Needs a sample row because the totals order is a copy of a real one: with the sample's account
// and symbol it counts as complete, and the column rules show its cells. A null sample, or one
// without an order, gives no totals row.
RowItemPtr WorkingOrdersTableAdapter::makeTotalRow(const RowItemPtr& sample) {
    const auto* sampleRow = dynamic_cast<const WorkingOrdersRowItem*>(sample.get());
    const Order* sampleOrder = sampleRow ? sampleRow->order() : nullptr;
    if (sampleOrder == nullptr) {
        return nullptr;
    }
    // A copy, because writeTotals overwrites amounts and prices, which must not reach the cached
    // order.
    auto order = std::make_shared<Order>(Order::initCopy(*sampleOrder));
    // The row shows the very order that totalOrder points to. Cells read it as const through the
    // row, writeTotals changes it through totalOrder, and no copying between the two is needed.
    auto row = std::make_shared<WorkingOrdersRowItem>(order, true);
    row->totalOrder = order;
    // calculateTotals and addToTotals return at once for a row without this state, so it has to be
    // in place before the first count.
    row->totals = std::make_shared<OrderTotalsState>();
    // The cells come last, since the quantity column's text rule looks at totalOrder.
    row->makeCells(columnsDictionary);
    return row;
}

namespace {

// Null when the column was not added, by setting or by kind of table, and also when it is not a
// totalling column. Callers have to allow for both.
TotalDecimalColumnItem* orderTotalColumn(ColumnsDictionary& columns, OrderInfoData data) {
    return dynamic_cast<TotalDecimalColumnItem*>(columns.column(caption(data)).get());
}

Decimal roundedDecimal(std::optional<double> value) {
    // Ten decimals cut off the tail that binary sums leave: 0.30000000000000004 becomes 0.3. No
    // value becomes zero.
    return value ? Decimal::fromDouble(*value).rounded(10, Decimal::RoundingMode::plain) : Decimal::zero();
}

} // namespace

// The figures of an order as the totals count them: its quantities, and
// the filled, bought and sold values its cells show.
struct OrderFigures {
    // An empty figure is not a zero: it is left out of the count as well as the sum, which matters
    // to an average.
    std::optional<double> amount, disclosed, filled, bought, sold;
    // Kept with the figures so that a row taken out later has the same sign it had when it was
    // counted.
    bool sell = false;
    // How the quantity reads: its decimals, and its unit: the units in a
    // lot for a symbol counted in lots (100,000 for a lot of a pair, 1 for
    // shares), -1 for contracts.
    int quantityDecimals = 0;
    double quantityUnit = -1;
};

// The totals of one orders totals row: the rows counted with their figures
// and the sums of those figures as the columns' methods count them, kept
// row by row.
struct OrderTotalsState {
    using Method = TotalDecimalColumnItem::CalculationMethod;
    struct Methods {
        // Empty for a column the table does not have; nothing is then counted for it.
        std::optional<Method> quantity, disclosed, filled, bought, sold;
        bool operator==(const Methods&) const = default;
    };
    struct Counts {
        // Counted per figure and not per row, since a row may have a quantity and yet no disclosed
        // one.
        int quantity = 0, disclosed = 0, filled = 0, bought = 0, sold = 0;
    };

    // Holds the figures as they were when counted. Removing a row takes out exactly those, even if
    // its order has changed since.
    CountedRows<OrderFigures> rows;
    FixedSum quantity, disclosed, filled, bought, sold;
    Counts counts;
    Methods methods;
    QuantityUnits quantityUnits;

    // A whole pass starts: the sums from nothing.
    void restart(const Methods& now) {
        // The counted rows are left in place: follow replays them right after this call to build
        // the sums anew.
        methods = now;
        quantity = disclosed = filled = bought = sold = FixedSum();
        counts = {};
        quantityUnits.clear();
    }

    // The decimals of the quantity total; none where the rows mix units. A
    // count of rows is a whole number of any rows.
    std::optional<int> quantityTotalDecimals() const {
        // Three orders in three different units still make a count of 3, so mixed units do not
        // blank the total here.
        if (methods.quantity == Method::count) {
            return 0;
        }
        return quantityUnits.totalDecimals();
    }

    // What one value adds to its sum. A count adds 1 for each value, so the sum itself is the
    // count; an absolute sum drops the sign; any other method, an average among them, adds the
    // value as it is.
    static double shapedOrderFigure(Method method, double value) {
        switch (method) {
        case Method::count: return 1;
        case Method::absoluteSum: return std::fabs(value);
        default: return value;
        }
    }
    // A side's quantity: sold quantities count negative in a plain sum.
    static double sided(Method method, const OrderFigures& figures, double value) {
        // A sell of 3 goes in as -3 under a plain sum, so with a buy of 5 the total is 2. Under
        // the other methods the side plays no part.
        return method == Method::sum && figures.sell ? -value : value;
    }

    // Adds a row's figures with sign 1 and takes them out with -1 along the same path, so the two
    // cancel. That holds while the methods are the same both times, which is why addToTotals calls
    // follow first.
    void apply(const OrderFigures& figures, int sign) {
        auto one = [sign](const std::optional<Method>& method, std::optional<double> value, FixedSum& sum,
                          int& count) {
            // Without a method or without a value neither the count nor the sum moves, which keeps
            // the two in step.
            if (method && value) {
                count += sign;
                sum.add(shapedOrderFigure(*method, *value), sign);
            }
        };
        if (methods.quantity && figures.amount) {
            one(methods.quantity, sided(*methods.quantity, figures, *figures.amount), quantity,
                counts.quantity);
            // The unit is counted along with the amount and taken out with it, so a row without an
            // amount cannot make the units look mixed.
            quantityUnits.count(figures.quantityDecimals, figures.quantityUnit, sign);
        }
        if (methods.disclosed && figures.disclosed) {
            one(methods.disclosed, sided(*methods.disclosed, figures, *figures.disclosed), disclosed,
                counts.disclosed);
        }
        // These three go in without the sign of the side, even under a plain sum.
        one(methods.filled, figures.filled, filled, counts.filled);
        one(methods.bought, figures.bought, bought, counts.bought);
        one(methods.sold, figures.sold, sold, counts.sold);
    }

    void remove(const RowItem& row) {
        // A row that was never counted, or is already out, gives no figures, and the sums stay as
        // they are.
        if (const auto figures = rows.remove(row)) {
            apply(*figures, -1);
        }
    }

    void add(const RowItem& row, std::optional<OrderFigures> figures, unsigned tag) {
        // Takes out the old figures first, so adding a row again replaces them: in a total of 10,
        // a row going from 3 to 5 leads through 7 to 12. A row that no longer has figures is
        // simply left out.
        remove(row);
        if (figures) {
            apply(*figures, 1);
            rows.add(row, *figures, tag);
        }
    }

    // Brings the sums over to the methods the columns have now. When those are unchanged it costs
    // one comparison.
    void follow(const Methods& now) {
        if (now == methods) {
            return;
        }
        restart(now);
        // Replays the stored figures instead of reading the rows again. A buy of 5 and a sell of 3
        // that stood at 8 as an absolute sum come to 2 once the method is a plain sum.
        rows.forEachCounted([this](const OrderFigures& figures) { apply(figures, 1); });
    }
};

namespace {

OrderTotalsState::Methods orderTotalMethods(ColumnsDictionary& columns) {
    // Reads the method from the column itself at each call, so a change of method on the column is
    // noticed at the next count.
    auto method = [&columns](OrderInfoData data) -> std::optional<TotalDecimalColumnItem::CalculationMethod> {
        const auto* column = orderTotalColumn(columns, data);
        return column ? std::optional(column->calculationMethod) : std::nullopt;
    };
    OrderTotalsState::Methods methods;
    methods.quantity = method(OrderInfoData::quantity);
    methods.disclosed = method(OrderInfoData::disclosedQty);
    methods.filled = method(OrderInfoData::filledQty);
    methods.bought = method(OrderInfoData::bought);
    methods.sold = method(OrderInfoData::sold);
    return methods;
}

// The columns whose cells give figures, found once for a pass.
struct OrderFigureColumns {
    explicit OrderFigureColumns(ColumnsDictionary& columns)
        : filled(orderTotalColumn(columns, OrderInfoData::filledQty)),
          bought(orderTotalColumn(columns, OrderInfoData::bought)),
          sold(orderTotalColumn(columns, OrderInfoData::sold)) {}
    // Borrowed from the columns dictionary, null for a column that is not there. The object is
    // made on the stack for one count and must not outlive a change of the columns. Quantity and
    // disclosed are missing because figuresOfOrder reads them from the order.
    TotalDecimalColumnItem* filled;
    TotalDecimalColumnItem* bought;
    TotalDecimalColumnItem* sold;
};

// The figures a row counts with; none for a row over no order, or an order
// whose account or instrument is not known.
std::optional<OrderFigures> figuresOfOrder(const RowItem& row, const OrderFigureColumns& columns) {
    // The exact type first: the general cast is most of a whole pass otherwise.
    const MarketOperation* operation = row.marketOperation().get();
    // typeid matches an Order exactly, which makes the static cast right. A missing operation or a
    // class derived from Order takes the slower way through the row.
    const Order* order = operation != nullptr && typeid(*operation) == typeid(Order)
                             ? static_cast<const Order*>(operation)
                             : orderOf(row);
    if (order == nullptr || !orderComplete(*order)) {
        return std::nullopt;
    }
    // The row's value in the column as its cell holds it (a hidden column's
    // cell may not have been made).
    auto cellValue = [&row](TotalDecimalColumnItem* column) -> std::optional<double> {
        if (column == nullptr || !row.hasCell(*column) || !column->realValue) {
            return std::nullopt;
        }
        // The order has been found complete by now, so the -1.0 that stands for a row over no
        // order in setOrderRules does not get into the filled total.
        return column->realValue(row);
    };
    OrderFigures figures;
    figures.sell = order->isSell();
    // The plain amount, without the multiplier the quantity column's value has: 2 and 3 lots total
    // 5 lots.
    figures.amount = order->amountDouble();
    figures.disclosed = order->disclosedAmountDouble();
    figures.quantityDecimals = order->symbol()->lotStepPrecision();
    figures.quantityUnit = order->symbol()->isLotBased() ? order->symbol()->lotSizeDoubleValue() : -1;
    figures.filled = cellValue(columns.filled);
    figures.bought = cellValue(columns.bought);
    figures.sold = cellValue(columns.sold);
    return figures;
}

// Which of the filled, bought and sold cells the row has: its figures read
// only the values of cells it has.
unsigned figureCellsOf(const RowItem& row, const OrderFigureColumns& columns) {
    // Has to ask the same question as cellValue does about the cell, or the bits would not match
    // the figures read.
    auto hasCell = [&row](const TotalDecimalColumnItem* column) {
        return column != nullptr && row.hasCell(*column);
    };
    // One bit for each cell: filled is 1, bought 2 and sold 4, so a row with the filled and sold
    // cells gives 5. The result is stored with the row's figures as their tag.
    return (hasCell(columns.filled) ? 1u : 0u) | (hasCell(columns.bought) ? 2u : 0u) |
           (hasCell(columns.sold) ? 4u : 0u);
}

} // namespace

// Counts all the given rows afresh, dropping the earlier sums. Rows without figures are passed
// over.
void WorkingOrdersTableAdapter::calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) {
    auto* total = dynamic_cast<WorkingOrdersRowItem*>(&totalRow);
    if (total == nullptr || !total->totals) {
        return;
    }
    OrderTotalsState& state = *total->totals;
    // Comes before the pass, which adds its figures to whatever the sums hold, and fixes the
    // methods that apply uses.
    state.restart(orderTotalMethods(columnsDictionary));
    const OrderFigureColumns columns(columnsDictionary);
    // The callbacks in turn read a row's figures, tell which cells those come from, and add the
    // figures to the sums.
    state.rows.pass(
        rows, [&columns](const RowItem& row) { return figuresOfOrder(row, columns); },
        [&columns](const RowItem& row) { return figureCellsOf(row, columns); },
        [&state](const OrderFigures& figures) { state.apply(figures, 1); });
    writeTotals(*total);
}

// Changes the totals by one row without going through the others. A negative sign takes the row
// out, anything else counts it or, if it is already counted, replaces its figures.
void WorkingOrdersTableAdapter::addToTotals(const RowItem& row, RowItem& totalRow, int sign) {
    auto* total = dynamic_cast<WorkingOrdersRowItem*>(&totalRow);
    if (total == nullptr || !total->totals) {
        return;
    }
    OrderTotalsState& state = *total->totals;
    // Has to come before the change. If a sell of 3 had been counted as -3 in a plain sum and were
    // taken out as an absolute 3, the total would end up 6 too low.
    state.follow(orderTotalMethods(columnsDictionary));
    if (sign < 0) {
        // Needs no look at the order or the columns: the figures stored when the row was counted
        // are enough, even if the order has changed by now.
        state.remove(row);
    } else {
        const OrderFigureColumns columns(columnsDictionary);
        state.add(row, figuresOfOrder(row, columns), figureCellsOf(row, columns));
    }
    writeTotals(*total);
}

void WorkingOrdersTableAdapter::followInTotals(const RowItemPtr& row, bool counted) {
    // With no totals row there is nothing to keep up.
    if (!totalRowItem || !row) {
        return;
    }
    addToTotals(*row, *totalRowItem, counted ? 1 : -1);
}

// Carries the sums into the totals order and the columns, then refreshes the cells. The callers
// have checked that total.totals is set; a missing totals order is checked here.
void WorkingOrdersTableAdapter::writeTotals(WorkingOrdersRowItem& total) {
    if (!total.totalOrder) {
        return;
    }
    const OrderTotalsState& state = *total.totals;
    Order& sum = *total.totalOrder;
    TotalDecimalColumnItem* quantityColumn = orderTotalColumn(columnsDictionary, OrderInfoData::quantity);
    TotalDecimalColumnItem* disclosedColumn =
        orderTotalColumn(columnsDictionary, OrderInfoData::disclosedQty);
    TotalDecimalColumnItem* filledColumn = orderTotalColumn(columnsDictionary, OrderInfoData::filledQty);
    TotalDecimalColumnItem* boughtColumn = orderTotalColumn(columnsDictionary, OrderInfoData::bought);
    TotalDecimalColumnItem* soldColumn = orderTotalColumn(columnsDictionary, OrderInfoData::sold);

    // The totals order began as a copy of a sample row's order, so that order's prices and amounts
    // would show in the totals row if they were not cleared. The zeros also stand for any column
    // the table does not have.
    sum.setFilledAmount(Decimal::zero());
    sum.setAmount(Decimal::zero());
    sum.setDisclosedAmount(Decimal::zero());
    sum.setPrice(Decimal::zero());
    sum.stopLossPrice = Decimal::zero();
    sum.takeProfitPrice = Decimal::zero();
    sum.trailingOffset = Decimal::zero();
    sum.boughtRealValue = 0;
    sum.soldRealValue = 0;

    // Quantities start at zero; an average divides by the values counted.
    std::optional<double> quantity = state.quantity.value();
    // Worked on as local copies, because finishing changes a value in place while the running sums
    // must stay raw for the next row added or removed. For an average of 10 and 20 the state keeps
    // 30 and the copy becomes 15.
    std::optional<double> disclosed = state.disclosed.value();
    double filled = state.filled.value();
    double bought = state.bought.value();
    double sold = state.sold.value();
    if (disclosedColumn != nullptr) {
        // The count goes in before the finish call, since an average divides by it. The same order
        // holds for the four columns below.
        disclosedColumn->count = state.counts.disclosed;
        disclosedColumn->finishOptionalTotal(disclosed);
        sum.setDisclosedAmount(roundedDecimal(disclosed));
    }
    if (filledColumn != nullptr) {
        filledColumn->count = state.counts.filled;
        filledColumn->finishTotal(filled);
        sum.setFilledAmount(roundedDecimal(filled));
    }
    if (soldColumn != nullptr) {
        soldColumn->count = state.counts.sold;
        soldColumn->finishTotal(sold);
    }
    if (boughtColumn != nullptr) {
        boughtColumn->count = state.counts.bought;
        boughtColumn->finishTotal(bought);
    }
    // Outside the column checks on purpose of order: both values are final here, and a column that
    // is not there had no method, so its sum is still zero.
    sum.boughtRealValue = bought;
    sum.soldRealValue = sold;
    if (quantityColumn != nullptr) {
        quantityColumn->count = state.counts.quantity;
        quantityColumn->finishOptionalTotal(quantity);
        // Finishing may leave the optional empty; the amount is then written as zero.
        sum.setAmount(roundedDecimal(quantity));
    }
    // Set before the cells are refreshed, because the quantity column's text rule reads it from
    // the row.
    total.totalQuantityDecimals = state.quantityTotalDecimals();
    // Comes last: the cells read the totals order, so anything written after this would not show
    // until the next refresh.
    total.updateCells();
}

} // namespace quantelo
