/*
 * Builds the columns and rows of the positions table and keeps its totals row current. Each column
 * gets callbacks that read the position out of the row they are handed, so the same callbacks
 * serve position rows, sub-position rows and the totals row. Rows are keyed by position id and
 * filled from the positions in the context's cache. The totals row shows a private position copy:
 * the figures of the counted rows are kept in PositionTotalsState and summed per asset, then
 * writeTotals converts the sums to one asset and writes them into that copy. The columns must
 * exist before rows or totals are made, because both work from columnsDictionary.
 */
#include "trading/positions/PositionsTableAdapter.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "foundation/locale/CurrencySymbolFormat.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/PositionEnums.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/ColorForColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"
#include "trading/CountedRows.h"
#include "trading/FixedSum.h"
#include "trading/Position.h"
#include "trading/QuantityUnits.h"
#include "trading/SideTotalColumnItem.h"
#include "trading/positions/PositionsRowItem.h"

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

const Position* positionOf(const RowItem& row) { return row.position(); }

// A position whose account and instrument are cached; its cells show. Any
// other position shows empty cells and sorts last.
bool positionComplete(const Position& position) { return position.account && position.symbol(); }

// The column's rules: a row over no position gives the fallback value and
// text; a position that is not complete gives no value and the empty text.
void setPositionRules(ColumnItem& column, Value noPositionValue, std::string noPositionText,
                      std::function<Value(const Position&)> value,
                      std::function<Text(const Position&)> text) {
    // Columns that pass nullptr for the value keep the realValue they already had and get a text
    // rule alone. In both rules positionComplete is tested before the column's own callback runs,
    // which is why the callbacks in createColumns may dereference p.account and p.symbol() without
    // checking them. A callback installed by any other route has to make those checks itself.
    if (value) {
        column.realValue = [noPositionValue, value](const RowItem& row) -> Value {
            const Position* position = positionOf(row);
            if (position == nullptr) {
                return noPositionValue;
            }
            return positionComplete(*position) ? value(*position) : std::nullopt;
        };
    }
    column.stringValue = [noPositionText = std::move(noPositionText), text](const RowItem& row) -> Text {
        const Position* position = positionOf(row);
        if (position == nullptr) {
            return noPositionText;
        }
        return positionComplete(*position) ? text(*position) : std::string();
    };
}

// Rounds to ten decimals to drop binary noise: 0.1 + 0.2 is held as 0.30000000000000004, becomes
// 3000000000 after scaling and rounding, and comes back as 0.3. The multiplication limits this to
// values of ordinary size, where ten decimals still fit in a double.
double roundedTo10(double value) { return std::round(value * 1e10) / 1e10; }

// The amount text in the asset the position's money figures are in. On a
// multi-asset account a position is valued on the asset account of the
// instrument's quote currency, for a buy as for a sell: its profit, fees and
// exposure are in that currency (a long GBP/USD's in USD, not in the pound).
Text amountText(const Position& position, std::optional<double> value, bool toPrecision,
                const std::string& nothing, const std::string& noAsset) {
    // The asset is tested before the value, so a position without an asset gives noAsset even when
    // it has a figure. The two fallback texts differ by column: fee, P/L and swaps pass an empty
    // noAsset, while exposure and position value pass the same text for both cases.
    const auto asset = position.operationAsset(true);
    if (!asset) {
        return noAsset;
    }
    if (!value || std::isnan(*value)) {
        return nothing;
    }
    return asset->formattedText(value, CurrencySymbolFormat::short_, toPrecision);
}

bool corporateActionShown(const Position& position) {
    // Either field is enough. The symbol name and the description both ask this function, so the
    // two cells switch to the corporate action wording together. That is also why productType and
    // caType are compared in positionKeepsConstantCells.
    return position.productType == ProductType::corporateAction ||
           position.caType == CorporateActionType::rightIssue;
}

std::string withCorporateAction(const std::string& text, const Position& position) {
    return nameWithCorporateAction(text, position.caType);
}

} // namespace

const char* caption(PositionInfoData column) {
    // The returned string is more than a caption: positionTotalColumn looks columns up by it, so
    // two columns must not share one. A changed string stays consistent as long as both sides go
    // through this function. The switch has no default, and a value without a case ends at the
    // empty string below it.
    switch (column) {
    case PositionInfoData::openPrice: return "panel.positions.Basis";
    case PositionInfoData::currentPrice: return "panel.positions.cur_price";
    case PositionInfoData::stopLoss: return "panel.positions.SL";
    case PositionInfoData::slLimitPrice: return "panel.positions.SLLimit";
    case PositionInfoData::takeProfit: return "panel.positions.TP";
    case PositionInfoData::fee: return "panel.positions.commissions";
    case PositionInfoData::date: return "panel.positions.date_time";
    case PositionInfoData::accountName: return "panel.positions.Account";
    case PositionInfoData::positionID: return "panel.positions.pos_number";
    case PositionInfoData::fullSymbolName: return "panel.positions.Symbol";
    case PositionInfoData::quantity: return "panel.positions.Qunatity";
    case PositionInfoData::netPL: return "panel.positions.Net_PL";
    case PositionInfoData::grossPL: return "panel.positions.profit_usd";
    case PositionInfoData::productType: return "panel.positions.productType";
    case PositionInfoData::tradingExchange: return "common.trading.exchange";
    case PositionInfoData::exposure: return "panel.positions.exposition_usd";
    case PositionInfoData::swaps: return "panel.positions.swaps";
    case PositionInfoData::mamGroupID: return "panel.positions.GroupId";
    case PositionInfoData::expirationDate: return "panel.positions.ExpirationDate";
    case PositionInfoData::strikePrice: return "panel.positions.strike";
    case PositionInfoData::symbolDescription: return "panel.positions.SymbolDescription";
    case PositionInfoData::asset: return "panel.positions.Asset";
    case PositionInfoData::side: return "panel.positions.Operation";
    case PositionInfoData::login: return "panel.positions.Login";
    case PositionInfoData::symbolType: return "panel.positions.type";
    case PositionInfoData::positionValue: return "panel.positions.PositionValue";
    case PositionInfoData::slValue: return "panel.positions.SL_Value";
    case PositionInfoData::plTicks: return "panel.positions.PL_ticks";
    case PositionInfoData::close: return "panel.positions.close";
    case PositionInfoData::orderType: return "panel.positions.orderType";
    case PositionInfoData::leverage: return "panel.positions.leverage";
    }
    return "";
}

namespace {

// A column's width before the user sizes it: room for its usual texts (the
// table shares its width among the shown columns in these proportions).
double defaultWidth(PositionInfoData column) {
    // The numbers matter relative to each other, since the table shares out its width in
    // proportion. With just the side and quantity columns shown, 56 and 80 would give them about
    // 41% and 59% of the width. Columns without a case of their own take the common columnWidth.
    switch (column) {
    case PositionInfoData::close: return 30;
    case PositionInfoData::side: return 56;
    case PositionInfoData::leverage: return 60;
    case PositionInfoData::symbolType:
    case PositionInfoData::tradingExchange: return 72;
    case PositionInfoData::quantity: return 80;
    case PositionInfoData::accountName: return 104;
    case PositionInfoData::fullSymbolName: return 95;
    case PositionInfoData::openPrice: return 100;
    case PositionInfoData::currentPrice: return 106;
    case PositionInfoData::date:
    case PositionInfoData::expirationDate: return 150;
    default: return columnWidth;
    }
}

} // namespace

PositionsTableAdapter::PositionsTableAdapter(TradingTableContext context, bool isSecondary)
    : KeyedRowsTableAdapter(std::move(context), isSecondary) {}

bool PositionsTableAdapter::allowed(PositionInfoData column) const {
    // The list is searched from start to end for each column, which is cheap enough because it is
    // asked while the columns are being made and not for each row.
    const auto& forbidden = context_->forbiddenPositionColumns;
    return std::find(forbidden.begin(), forbidden.end(), column) == forbidden.end();
}

void PositionsTableAdapter::createColumns() {
    // The column callbacks capture this shared pointer and not the adapter, so the context lives
    // at least as long as any column that uses it, and no callback depends on the adapter still
    // existing.
    const ContextPtr context = context_;
    const std::string none = nothing;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;

    auto add = [this](PositionInfoData data, const std::shared_ptr<ColumnItem>& column) {
        column->width = defaultWidth(data);
        // A forbidden column is built and then dropped here. Since it never enters
        // columnsDictionary, positionTotalColumn returns null for it, totalMethods gives it no
        // method, and the totals do no work for it. The order of the add calls below is the order
        // in which the columns are appended.
        if (allowed(data)) {
            columnsDictionary.append(column);
        }
    };
    auto separator = [this] { columnsDictionary.append(std::make_shared<ColumnItemSeparator>()); };
    auto plain = [](PositionInfoData data, bool shown, Qt::Alignment alignment, ColumnFilterType filter,
                    bool isConstant) {
        // The second constructor argument means hidden, hence the negation of shown. Columns that
        // are constructed directly further down pass a plain false there and are therefore shown.
        return std::make_shared<ColumnItem>(caption(data), !shown, true, alignment, filter, isConstant);
    };
    auto decimal = [](PositionInfoData data, bool shown, ColoringMode coloring) {
        // Makes a column with no total of its own, such as a price, where adding up the rows would
        // mean nothing. Because it is not a TotalDecimalColumnItem, positionTotalColumn would
        // return null for it.
        auto column = std::make_shared<DecimalColumnItem>(
            caption(data), !shown, true, Qt::AlignRight | Qt::AlignVCenter, ColumnFilterType::value, false);
        column->coloringMode = coloring;
        return column;
    };
    auto total = [](PositionInfoData data, bool shown, ColoringMode coloring) {
        // Makes a column that takes part in the totals. Making the column is not enough to have it
        // summed: totalMethods, PositionTotalsState::apply and writeTotals each name the total
        // columns one by one, so a new one has to be added in all three.
        auto column = std::make_shared<TotalDecimalColumnItem>(
            caption(data), !shown, true, Qt::AlignRight | Qt::AlignVCenter, ColumnFilterType::value, false);
        column->coloringMode = coloring;
        column->showTotal = true;
        return column;
    };
    auto priceText = [context](const Position& position, Value price) -> Text {
        // Dereferences the symbol, so it may be called just from callbacks that setPositionRules
        // guards. A missing price gives an empty text, unlike a missing money figure, which gives
        // the text held in none.
        return price ? context->priceText(*position.symbol(), *price) : std::string();
    };

    // Account and login.
    auto account = plain(PositionInfoData::accountName, true, right, ColumnFilterType::simple, true);
    setPositionRules(*account, std::nullopt, none, nullptr,
                     [](const Position& p) -> Text { return p.account->name; });
    add(PositionInfoData::accountName, account);
    auto login = plain(PositionInfoData::login, false, right, ColumnFilterType::simple, true);
    setPositionRules(*login, std::nullopt, none, nullptr,
                     [](const Position& p) -> Text { return p.account->userLogin; });
    add(PositionInfoData::login, login);
    separator();

    // The instrument.
    auto symbol = std::make_shared<ColorForColumnItem>(caption(PositionInfoData::fullSymbolName), false, true,
                                                       right, ColumnFilterType::simple, true);
    setPositionRules(*symbol, std::nullopt, none, nullptr, [](const Position& p) -> Text {
        // For a corporate action the short symbol is extended with the action's name; other
        // positions show the full symbol name. With a product type of corporateAction the wording
        // still comes from caType, not from the product type.
        return corporateActionShown(p) ? withCorporateAction(p.symbol()->symbol(), p)
                                       : p.symbol()->fullSymbolName();
    });
    add(PositionInfoData::fullSymbolName, symbol);
    auto description =
        plain(PositionInfoData::symbolDescription, false, right, ColumnFilterType::simple, true);
    setPositionRules(*description, std::nullopt, std::string(), nullptr, [](const Position& p) -> Text {
        // A missing overview and an empty one are treated alike and give an empty cell. The test
        // comes first so that a corporate action's name is not attached to an empty description.
        const auto overview = p.symbol()->overview();
        if (!overview || overview->empty()) {
            return std::string();
        }
        return corporateActionShown(p) ? withCorporateAction(*overview, p) : *overview;
    });
    add(PositionInfoData::symbolDescription, description);
    auto type = plain(PositionInfoData::symbolType, true, right, ColumnFilterType::simple, true);
    setPositionRules(
        *type, std::nullopt, none, nullptr, [wording = context->wording](const Position& p) -> Text {
            const auto& instrument = p.symbol()->instrument();
            return instrument ? localizedName(instrument->type, wordingOrDefaults(wording)) : std::string();
        });
    add(PositionInfoData::symbolType, type);
    auto asset = plain(PositionInfoData::asset, false, right, ColumnFilterType::simple, true);
    setPositionRules(*asset, std::nullopt, std::string(), nullptr, [](const Position& p) -> Text {
        return p.symbol()->fields().assetName.value_or(std::string());
    });
    add(PositionInfoData::asset, asset);
    separator();

    // The position itself.
    auto number = plain(PositionInfoData::positionID, false, right, ColumnFilterType::quick, true);
    setPositionRules(*number, std::nullopt, std::string(), nullptr, [](const Position& p) -> Text {
        // A sub-position's row leaves the number blank, so the id appears once, on the row of the
        // position that the sub-positions belong to. The text depends on isSuperPosition(), which
        // is why positionKeepsConstantCells compares it.
        return p.isSuperPosition() ? std::to_string(p.positionID) : std::string();
    });
    add(PositionInfoData::positionID, number);
    auto date = plain(PositionInfoData::date, true, right, ColumnFilterType::date, true);
    setPositionRules(*date, std::nullopt, none, nullptr, [](const Position& p) -> Text {
        return TradingTableContext::dateText(millisecondsSince1970(p.createdDate));
    });
    add(PositionInfoData::date, date);

    auto current = decimal(PositionInfoData::currentPrice, true, ColoringMode::difference);
    // This column hands over its value together with the direction of the price, and therefore
    // passes nullptr for the plain value below. The callback does not go through setPositionRules,
    // so it repeats the checks for no position and for an incomplete one. A price without a known
    // direction still gives its value, with the direction left empty.
    current->realValueWithDirection = [](const RowItem& row) -> ValueWithDirection {
        const Position* p = positionOf(row);
        if (p == nullptr || !positionComplete(*p)) {
            return {};
        }
        return {numberOrNone(p->currentPrice),
                p->currentPriceDirection ? std::optional<int>(static_cast<int>(*p->currentPriceDirection))
                                         : std::nullopt};
    };
    setPositionRules(*current, std::nullopt, none, nullptr,
                     [priceText](const Position& p) { return priceText(p, numberOrNone(p.currentPrice)); });
    add(PositionInfoData::currentPrice, current);
    auto open = decimal(PositionInfoData::openPrice, true, ColoringMode::none);
    setPositionRules(
        *open, -1.0, none, [](const Position& p) { return numberOrNone(p.openPrice); },
        [priceText](const Position& p) { return priceText(p, numberOrNone(p.openPrice)); });
    add(PositionInfoData::openPrice, open);

    auto fee = total(PositionInfoData::fee, true, ColoringMode::sign);
    // The sign is turned because a commission is stored as a positive cost: 2.5 shows as -2.5. The
    // totals follow the same convention. They sum the negated figures, and writeTotals negates the
    // result again when it stores it as a commission, so that this callback shows the totals row
    // correctly.
    setPositionRules(
        *fee, 0.0, none, [](const Position& p) { return numberOrNone(-p.commission); },
        [none](const Position& p) { return amountText(p, -p.commission, true, none, std::string()); });
    add(PositionInfoData::fee, fee);
    auto gross = total(PositionInfoData::grossPL, true, ColoringMode::sign);
    setPositionRules(
        *gross, -1.0, none, [](const Position& p) { return numberOrNone(p.grossPnL); },
        [none](const Position& p) { return amountText(p, p.grossPnL, true, none, std::string()); });
    add(PositionInfoData::grossPL, gross);
    auto net = total(PositionInfoData::netPL, true, ColoringMode::sign);
    setPositionRules(
        *net, -1.0, none, [](const Position& p) { return p.netPnL ? numberOrNone(*p.netPnL) : std::nullopt; },
        [none](const Position& p) { return amountText(p, p.netPnL, true, none, std::string()); });
    add(PositionInfoData::netPL, net);
    auto ticks = total(PositionInfoData::plTicks, false, ColoringMode::sign);
    setPositionRules(
        *ticks, -1.0, none, [](const Position& p) { return p.PnLTicks; },
        [context, none](const Position& p) -> Text {
            if (!p.PnLTicks || std::isnan(*p.PnLTicks)) {
                return none;
            }
            // Tick counts come from floating-point arithmetic and, on the totals row, from a sum
            // of such values. They are rounded to ten decimals before formatting so that the noise
            // does not reach the text.
            return NumberFormatting::formatPipsOrPointsFromDouble(roundedTo10(*p.PnLTicks), *p.symbol(),
                                                                  context->offsetType,
                                                                  OffsetSuffixFormatType::full, false);
        });
    add(PositionInfoData::plTicks, ticks);

    auto quantity = std::make_shared<ColorForColumnItem>(caption(PositionInfoData::quantity), false, true,
                                                         right, ColumnFilterType::value, false);
    quantity->coloringMode = ColoringMode::sign;
    quantity->showTotal = true;
    // The quantity starts out as a sum of absolute amounts, so buys and sells add up instead of
    // cancelling. The method is read from the column each time the totals are updated, and a
    // different method set later takes effect through PositionTotalsState::follow.
    quantity->calculationMethod = TotalDecimalColumnItem::CalculationMethod::absoluteSum;
    quantity->qtyNetTotal = true;
    quantity->changeTextColor = themedColor(ColorEntry::qtyTextColor);
    setPositionRules(
        *quantity, -1.0, none,
        [](const Position& p) {
            const auto amount = p.amountDouble();
            return amount ? numberOrNone(*amount * p.symbol()->quantityMultiplier()) : std::nullopt;
        },
        [context](const Position& p) -> Text { return p.amountText(true, context->numberLocale(), true); });
    // The total is written with the rows' own decimals, not its sample
    // row's, and reads nothing over rows of different units.
    quantity->stringValue = [rowText = quantity->stringValue, context](const RowItem& row) -> Text {
        // isTotal is tested first, so ordinary rows skip the dynamic cast, which matters in a
        // callback that runs for each quantity cell.
        const auto* total = row.isTotal ? dynamic_cast<const PositionsRowItem*>(&row) : nullptr;
        if (total == nullptr || !total->totalPosition) {
            return rowText(row);
        }
        return context->quantityTotalText(total->totalPosition->amountDouble(), total->totalQuantityDecimals);
    };
    add(PositionInfoData::quantity, quantity);

    auto side = std::make_shared<SideTotalColumnItem>(caption(PositionInfoData::side), false, true, right,
                                                      ColumnFilterType::simple, false);
    side->increaseTextColor = themedColor(ColorEntry::buyTextColor);
    side->decreaseTextColor = themedColor(ColorEntry::sellTextColor);
    setPositionRules(
        *side, -1.0, none, [](const Position& p) -> Value { return sideCode(p); },
        [](const Position& p) -> Text { return LocalizationUtils::positionSideText(p.operationType); });
    add(PositionInfoData::side, side);

    // This setting, and allowProtectiveOrders further down, is read once while the columns are
    // made. Changing it later has no effect on the columns that already exist.
    if (context->allowProductTypeControl) {
        auto product = plain(PositionInfoData::productType, false, right, ColumnFilterType::simple, false);
        setPositionRules(
            *product, -1.0, none,
            [](const Position& p) -> Value {
                return static_cast<double>(static_cast<std::int64_t>(p.productType));
            },
            [](const Position& p) -> Text {
                const auto& instrument = p.symbol()->instrument();
                return LocalizationUtils::productTypeText(static_cast<std::int64_t>(p.productType),
                                                          instrument ? instrument->type
                                                                     : KXInstrumentType::general);
            });
        add(PositionInfoData::productType, product);
    }
    auto exchange = plain(PositionInfoData::tradingExchange, true, left, ColumnFilterType::simple, true);
    setPositionRules(*exchange, std::nullopt, none, nullptr, [](const Position& p) -> Text {
        const auto& instrument = p.symbol()->instrument();
        return instrument ? instrument->tradingEx : std::string();
    });
    add(PositionInfoData::tradingExchange, exchange);
    separator();

    // The contract.
    auto expiration = plain(PositionInfoData::expirationDate, false, right, ColumnFilterType::simple, true);
    setPositionRules(*expiration, std::nullopt, std::string(), nullptr, [](const Position& p) -> Text {
        const SymbolInfo& info = *p.symbol();
        const auto& instrument = info.instrument();
        // A forward with a known instrument takes its date from the instrument; everything else,
        // including a forward without one, takes it from the symbol's fields. Values below 1 stand
        // for no date and give an empty cell, so a 0 is not printed as the start of 1970.
        const std::int64_t when =
            info.isForward() && instrument ? instrument->maturityDateValue : info.fields().maturityDate;
        return when < 1 ? std::string() : TradingTableContext::dateText(when);
    });
    add(PositionInfoData::expirationDate, expiration);
    auto strike = plain(PositionInfoData::strikePrice, false, right, ColumnFilterType::value, true);
    setPositionRules(*strike, std::nullopt, std::string(), nullptr, [context](const Position& p) -> Text {
        // The strike price field is read for options alone; for any other symbol the cell stays
        // empty, whatever the field holds.
        return p.symbol()->isOption() ? context->priceText(*p.symbol(), p.symbol()->fields().strikePrice)
                                      : std::string();
    });
    add(PositionInfoData::strikePrice, strike);

    auto exposure = total(PositionInfoData::exposure, false, ColoringMode::none);
    setPositionRules(
        *exposure, -1.0, none, [](const Position& p) { return numberOrNone(p.exposure); },
        [none](const Position& p) { return amountText(p, p.exposure, false, none, none); });
    add(PositionInfoData::exposure, exposure);
    auto value = total(PositionInfoData::positionValue, false, ColoringMode::none);
    setPositionRules(
        *value, -1.0, none, [](const Position& p) { return numberOrNone(p.positionValueAccCurr); },
        [none](const Position& p) { return amountText(p, p.positionValueAccCurr, true, none, none); });
    add(PositionInfoData::positionValue, value);

    // These four columns exist just while allowProtectiveOrders is off. With it on, the stop-loss
    // value has no column, so totalMethods returns no method for it and the sums pass it over.
    if (!context->allowProtectiveOrders) {
        auto stopLoss = decimal(PositionInfoData::stopLoss, true, ColoringMode::none);
        setPositionRules(
            *stopLoss, -1.0, std::string(), [](const Position& p) { return decimalValue(p.stopLossPrice); },
            [priceText](const Position& p) { return priceText(p, decimalValue(p.stopLossPrice)); });
        add(PositionInfoData::stopLoss, stopLoss);
        auto limit = decimal(PositionInfoData::slLimitPrice, false, ColoringMode::none);
        setPositionRules(
            *limit, -1.0, std::string(), [](const Position& p) { return decimalValue(p.slLimitPrice); },
            [priceText](const Position& p) { return priceText(p, decimalValue(p.slLimitPrice)); });
        add(PositionInfoData::slLimitPrice, limit);
        auto takeProfit = decimal(PositionInfoData::takeProfit, true, ColoringMode::none);
        setPositionRules(
            *takeProfit, -1.0, std::string(),
            [](const Position& p) { return decimalValue(p.takeProfitPrice); },
            [priceText](const Position& p) { return priceText(p, decimalValue(p.takeProfitPrice)); });
        add(PositionInfoData::takeProfit, takeProfit);
        auto slValue = total(PositionInfoData::slValue, false, ColoringMode::none);
        setPositionRules(
            *slValue, -1.0, std::string(), [](const Position& p) { return p.SLValue; },
            [none](const Position& p) -> Text {
                // The outer test separates two cases that amountText would join: a position
                // without a stop-loss value gives an empty cell, while a value that is not a
                // number, or a missing asset, gives the text held in none.
                return p.SLValue ? amountText(p, p.SLValue, true, none, none) : std::string();
            });
        add(PositionInfoData::slValue, slValue);
    }

    auto swaps = total(PositionInfoData::swaps, false, ColoringMode::sign);
    setPositionRules(
        *swaps, -1.0, none, [](const Position& p) { return numberOrNone(p.swap); },
        [none](const Position& p) { return amountText(p, p.swap, true, none, std::string()); });
    add(PositionInfoData::swaps, swaps);

    auto close = std::make_shared<InformativeColumnItem>(caption(PositionInfoData::close), false, true, right,
                                                         ColumnFilterType::none, false);
    close->allowSorting = false;
    // The kind is worked out on each call, so the cell follows a change in what canOperatePosition
    // answers without the column being made again. That callback is optional: when none is set, a
    // row over a position shows details. A row over no position gets close before the callback is
    // considered.
    close->type = [context](const RowItem& row) {
        const Position* p = positionOf(row);
        if (p == nullptr) {
            return InformativeColumnType::close;
        }
        return positionComplete(*p) && context->canOperatePosition && context->canOperatePosition(*p)
                   ? InformativeColumnType::close
                   : InformativeColumnType::details;
    };
    add(PositionInfoData::close, close);

    auto leverage = plain(PositionInfoData::leverage, true, left, ColumnFilterType::simple, true);
    setPositionRules(
        *leverage, -1.0, none,
        [](const Position& p) -> Value { return p.leverageShort ? double(*p.leverageShort) : -1.0; },
        [none](const Position& p) -> Text {
            return p.leverageShort ? std::to_string(*p.leverageShort) : none;
        });
    add(PositionInfoData::leverage, leverage);
}

std::shared_ptr<PositionsRowItem>
PositionsTableAdapter::makeRow(const std::shared_ptr<const Position>& position) {
    // The position must not be null, as its sub-positions are read straight away. Sub-rows are
    // made one level deep: a sub-position's own subPositions are not followed. Null entries in the
    // dictionary are skipped, so a row can have fewer sub-rows than the position has entries.
    auto row = RowItem::make<PositionsRowItem>(&columnsDictionary, position);
    for (const auto& [id, sub] : position->subPositions) {
        if (sub) {
            row->subRows.push_back(RowItem::make<PositionsRowItem>(&columnsDictionary, sub));
        }
    }
    return row;
}

namespace {

// Newest first; the same time by position id (the dictionary keeps no order).
bool positionPlacedBefore(const RowItem& a, const RowItem& b) {
    const Position* first = positionOf(a);
    const Position* second = positionOf(b);
    if (first == nullptr || second == nullptr) {
        return false;
    }
    // A later date places a row first, and equal dates fall back to the lower id: positions 12 and
    // 15 created at the same moment come out as 12, 15. Without the second rule their order would
    // depend on how the dictionary happened to list them.
    if (first->createdDate != second->createdDate) {
        return first->createdDate > second->createdDate;
    }
    return first->positionID < second->positionID;
}

// Whether the row's constant cells (account, instrument, date, leverage)
// still show the position as it is now.
bool positionKeepsConstantCells(const Position* before, const Position& after) {
    // The account is compared by pointer, so a new account object counts as a change even if its
    // name is the same. productType and caType are here because the symbol and description texts
    // depend on them, and isSuperPosition() because the number cell does. A new constant column
    // needs whatever it reads added to this comparison, or its cell can go stale.
    return before != nullptr && before->account == after.account && before->symbol() == after.symbol() &&
           before->createdDate == after.createdDate && before->productType == after.productType &&
           before->caType == after.caType && before->leverageShort == after.leverageShort &&
           before->isSuperPosition() == after.isSuperPosition();
}

} // namespace

std::vector<std::pair<std::int64_t, KeyedRowsTableAdapter::Operation>>
PositionsTableAdapter::storedOperations() const {
    std::vector<std::pair<std::int64_t, Operation>> shown;
    if (const auto cache = context_->cache()) {
        const auto positions = cache->positionsDictionary.elements();
        shown.reserve(positions.size());
        for (const auto& [id, position] : positions) {
            // Sub-positions are kept out of the top level here, since they are reached through
            // their parent's subPositions and would otherwise appear a second time as rows of
            // their own. Without a cache the list is empty.
            if (position && position->isSuperPosition()) {
                shown.emplace_back(position->positionID, position);
            }
        }
    }
    return shown;
}

KeyedRowsTableAdapter::Operation PositionsTableAdapter::storedOperation(std::int64_t positionID) const {
    const auto position = storedPosition(positionID);
    // Applies the same filter as storedOperations, so that an update of a single id and a pass
    // over all positions agree on what has a row. A sub-position's id gives null here, although
    // storedPosition would find it.
    return position && position->isSuperPosition() ? position : nullptr;
}

std::shared_ptr<const Position> PositionsTableAdapter::storedPosition(std::int64_t positionID) const {
    const auto cache = context_->cache();
    // Three cases end in the same null: no cache, no entry for the id, and an entry that holds
    // null. Callers have one test to make.
    return cache ? cache->positionsDictionary.valueForKey(positionID).value_or(nullptr) : nullptr;
}

RowItemPtr PositionsTableAdapter::makeKeyedRow(const Operation& operation) {
    // The cast is unchecked. It holds because storedOperations and storedOperation hand out
    // positions and nothing else; an operation of another type must not be passed in.
    return makeRow(std::static_pointer_cast<const Position>(operation));
}

bool PositionsTableAdapter::keepsConstantCells(const RowItem& shown, const MarketOperation& next) const {
    return positionKeepsConstantCells(positionOf(shown), static_cast<const Position&>(next));
}

void PositionsTableAdapter::showInRow(RowItem& row, const Operation& operation) {
    const auto position = std::static_pointer_cast<const Position>(operation);
    if (auto* positions = dynamic_cast<PositionsRowItem*>(&row)) {
        // Goes through setPosition so that the row's typed pointer stays in step with the base's.
        // The other branch has just the base interface to work with.
        positions->setPosition(position);
    } else {
        row.setMarketOperation(position);
    }
    // Sub-rows are thrown away and made again, not matched by id, so a sub-row held from before
    // this call no longer belongs to the table. The parent row object itself stays, and with it
    // its expanded state.
    row.subRows.clear();
    for (const auto& [id, sub] : position->subPositions) {
        if (sub) {
            row.subRows.push_back(RowItem::make<PositionsRowItem>(&columnsDictionary, sub));
        }
    }
    row.updateCells();
}

void PositionsTableAdapter::carryOver(const RowItem& old, RowItem& made) {
    // The expanded flag lives on the row and not on the position, so a row made anew would come up
    // collapsed without this copy. Both casts are unchecked and rely on the rows having been made
    // by makeRow.
    static_cast<PositionsRowItem&>(made).expanded = static_cast<const PositionsRowItem&>(old).expanded;
}

bool PositionsTableAdapter::placedBefore(const RowItem& a, const RowItem& b) const {
    return positionPlacedBefore(a, b);
}

std::vector<std::int64_t> PositionsTableAdapter::revaluedRows() const {
    std::vector<std::int64_t> ids;
    for (const auto& [id, row] : keyedRows()) {
        const auto stored = storedPosition(id);
        // A position counts as revalued when the cache holds a different object from the one the
        // row shows. The comparison is by pointer, so a position altered in place would not be
        // reported. An id that is no longer in the cache is passed over here and has to be handled
        // as a removal.
        if (stored && stored.get() != positionOf(*row)) {
            ids.push_back(id);
        }
    }
    return ids;
}

RowItemPtr PositionsTableAdapter::makeTotalRow(const RowItemPtr& sample) {
    const auto* sampleRow = dynamic_cast<const PositionsRowItem*>(sample.get());
    const Position* samplePosition = sampleRow ? sampleRow->position() : nullptr;
    // Without a position to copy there is no account or symbol for the cells to work from, so no
    // totals row is made and the caller gets null.
    if (samplePosition == nullptr) {
        return nullptr;
    }
    // Copying a real position gives the totals row the sample's symbol and account, which
    // positionComplete requires before any cell shows a value. The copied figures do not matter,
    // because writeTotals resets them before writing its own.
    auto position = std::make_shared<Position>(Position::initCopy(*samplePosition));
    std::shared_ptr<Account> account;
    std::shared_ptr<AssetAccount> asset;
    if (samplePosition->account) {
        // A private account holding the one asset account the totals are in.
        account = std::make_shared<Account>(*samplePosition->account);
        account->accountType = AccountType::singleCCY;
        const auto current = samplePosition->account->currentAsset;
        // An account without a current asset gets an empty asset account, so that writeTotals has
        // an object in which to put the asset of the totals.
        asset = current ? std::make_shared<AssetAccount>(*current) : std::make_shared<AssetAccount>();
        // The copied account still refers to the asset accounts of the real one, so the list is
        // emptied before the private copy goes in. writeTotals changes the type and id of this
        // asset account, and those changes must not reach the user's account.
        account->assetAccounts.clear();
        account->assetAccounts[asset->assetID] = asset;
        account->currentAsset = asset;
        position->account = account;
    }
    position->subPositions.clear();
    auto row = std::make_shared<PositionsRowItem>(position, true);
    // The row shows this object as const and keeps this second, writable pointer to the same
    // object. That is how figures written by writeTotals appear in the cells without a new
    // position being set.
    row->totalPosition = position;
    row->totalAccount = account;
    row->totalAsset = asset;
    // calculateTotals and addToTotals return at once for a row without this state, so it has to be
    // set before the row is handed out.
    row->totals = std::make_shared<PositionTotalsState>();
    row->makeCells(columnsDictionary);
    return row;
}

namespace {

// The asset a row's money is in: its account's current asset, or for a
// multi-asset account the asset named as the instrument's second currency.
std::shared_ptr<const AssetType> rowAsset(const Position& position) {
    // Dereferences the account, so positionComplete must have been checked first. For a
    // multi-asset account holding GBP/USD the asset named USD is used; if the account has no such
    // asset, or it has no type, the current asset is taken instead. The result can still be null,
    // and figuresOfPosition then leaves the row out.
    const Account& account = *position.account;
    if (account.isMultiAsset() && position.symbol() && position.symbol()->instrument()) {
        const auto named = account.assetAccountByAssetName(position.symbol()->instrument()->exp2);
        if (named && named->assetType) {
            return named->assetType;
        }
    }
    return account.currentAsset ? account.currentAsset->assetType : nullptr;
}

TotalDecimalColumnItem* positionTotalColumn(ColumnsDictionary& columns, PositionInfoData data) {
    const auto column = columns.column(caption(data));
    // Returns null when the column was not added or is not a total column. Both are ordinary
    // cases, so each caller has to test the result before using it.
    return dynamic_cast<TotalDecimalColumnItem*>(column.get());
}

using Method = TotalDecimalColumnItem::CalculationMethod;

// A row's value as the column's method counts it.
double shapedFigure(Method method, double value) {
    // A value of -3 counts as 1 under count, as 3 under absoluteSum and as -3 under the other
    // methods. The same shaping is used when a row is taken out, so a row must leave under the
    // method it was added with; follow() sees to that.
    switch (method) {
    case Method::count: return 1;
    case Method::absoluteSum: return std::fabs(value);
    default: return value;
    }
}

} // namespace

// The figures of a position as the totals count them.
struct PositionFigures {
    // The asset the money figures are in.
    std::shared_ptr<const AssetType> asset;
    // A snapshot taken when the row is counted. The members with Server in their names hold the
    // same figure in the server's currency, which lets writeTotals avoid a conversion when the
    // total is in that currency as well.
    double gross = 0, grossServer = 0, net = 0, fee = 0, swap = 0;
    double exposure = 0, exposureServer = 0, value = 0, valueServer = 0;
    std::optional<double> slValue, ticks, amount;
    bool sell = false;
    // How the quantity reads: its decimals, and its unit: the units in a
    // lot for a symbol counted in lots (100,000 for a lot of a pair, 1 for
    // shares), -1 for contracts.
    int quantityDecimals = 0;
    double quantityUnit = -1;
};

// The totals of one totals row: the rows counted with their figures, and per
// asset the sums of those figures as the columns' methods count them. Rows
// are added and taken out one at a time; converting between the assets
// happens when the totals are written.
struct PositionTotalsState {
    struct Methods {
        // An empty method means that the column is not in the table. Its sums and counts are then
        // left untouched, which saves the work for columns that show no total.
        std::optional<Method> gross, net, fee, swap, exposure, value, slValue, quantity, ticks;
        bool operator==(const Methods&) const = default;
    };
    struct AssetSums {
        std::shared_ptr<const AssetType> asset;
        // Tells when the last row in this asset has left, so that apply() can drop the whole
        // entry.
        int rows = 0;
        FixedSum gross, grossServer, net, fee, swap, exposure, exposureServer, value, valueServer;
        FixedSum slValue, quantity, ticks;
    };
    // How many values each column counted (an average divides by it).
    struct Counts {
        int gross = 0, net = 0, fee = 0, swap = 0, exposure = 0, value = 0, slValue = 0, quantity = 0,
            ticks = 0;
    };

    // Holds the figures each row was counted with. Removing a row subtracts exactly those, even if
    // the row shows a newer position by then; reading the position again at that point would leave
    // a difference behind in the sums.
    CountedRows<PositionFigures> rows;
    // Keyed by the asset's name, so separate AssetType objects with the same name share one entry.
    // The number of entries decides in writeTotals which asset the total is in.
    std::map<std::string, AssetSums> byAsset;
    Counts counts;
    Methods methods;
    QuantityUnits quantityUnits;

    // A whole pass starts: the sums from nothing.
    void restart(const Methods& now) {
        // Clears the sums but leaves the counted rows alone. The caller must feed the figures
        // through apply() afterwards, as calculateTotals and follow() do; otherwise the sums would
        // say nothing while rows still held figures to subtract.
        methods = now;
        byAsset.clear();
        counts = {};
        quantityUnits.clear();
    }

    // The decimals of the quantity total; none where the rows mix units. A
    // count of rows is a whole number of any rows.
    std::optional<int> quantityTotalDecimals() const {
        if (methods.quantity == Method::count) {
            return 0;
        }
        return quantityUnits.totalDecimals();
    }

    void apply(const PositionFigures& figures, int sign) {
        // sign is 1 to add a row and -1 to take it out. The two runs cancel just when they get the
        // same figures and the same methods, so each branch below has to treat both signs alike.
        AssetSums& sums = byAsset[figures.asset->name];
        sums.asset = figures.asset;
        sums.rows += sign;
        // Gross and net P/L: values that are not numbers add nothing.
        if (methods.gross) {
            counts.gross += sign;
            if (std::isfinite(figures.gross)) {
                sums.gross.add(shapedFigure(*methods.gross, figures.gross), sign);
            }
            if (!std::isnan(figures.grossServer)) {
                sums.grossServer.add(shapedFigure(*methods.gross, figures.grossServer), sign);
            }
        }
        if (methods.net) {
            counts.net += sign;
            if (std::isfinite(figures.net)) {
                sums.net.add(shapedFigure(*methods.net, figures.net), sign);
            }
        }
        // A fee or swap that is not a number is left out of the total.
        if (methods.fee) {
            counts.fee += sign;
            if (!std::isnan(figures.fee)) {
                sums.fee.add(shapedFigure(*methods.fee, figures.fee), sign);
            }
        }
        if (methods.swap) {
            counts.swap += sign;
            if (!std::isnan(figures.swap)) {
                sums.swap.add(shapedFigure(*methods.swap, figures.swap), sign);
            }
        }
        // The others show nothing once one of their values is not a number.
        if (methods.exposure) {
            counts.exposure += sign;
            sums.exposure.add(shapedFigure(*methods.exposure, figures.exposure), sign);
            if (!std::isnan(figures.exposureServer)) {
                sums.exposureServer.add(shapedFigure(*methods.exposure, figures.exposureServer), sign);
            }
        }
        if (methods.value) {
            counts.value += sign;
            sums.value.add(shapedFigure(*methods.value, figures.value), sign);
            if (!std::isnan(figures.valueServer)) {
                sums.valueServer.add(shapedFigure(*methods.value, figures.valueServer), sign);
            }
        }
        // A position without a stop-loss value is not counted at all, so it does not pull an
        // average down: values of 10, none and 20 give a sum of 30 and a count of 2, hence 15 and
        // not 10.
        if (methods.slValue && figures.slValue) {
            counts.slValue += sign;
            sums.slValue.add(shapedFigure(*methods.slValue, *figures.slValue), sign);
        }
        if (methods.quantity && figures.amount) {
            counts.quantity += sign;
            const double amount =
                figures.sell && *methods.quantity == Method::sum ? -*figures.amount : *figures.amount;
            sums.quantity.add(shapedFigure(*methods.quantity, amount), sign);
            quantityUnits.count(figures.quantityDecimals, figures.quantityUnit, sign);
        }
        if (methods.ticks && figures.ticks) {
            counts.ticks += sign;
            sums.ticks.add(shapedFigure(*methods.ticks, *figures.ticks), sign);
        }
        // Has to come last, because sums refers to the entry that is erased here. An emptied entry
        // must not stay: if the one EUR row leaves a table of USD rows, the map goes back to one
        // entry and the total returns to USD.
        if (sums.rows <= 0) {
            byAsset.erase(figures.asset->name);
        }
    }

    // Takes the row's figures out; nothing when it was not counted.
    void remove(const RowItem& row) {
        if (const auto figures = rows.remove(row)) {
            apply(*figures, -1);
        }
    }

    void add(const RowItem& row, std::optional<PositionFigures> figures) {
        // Taking the row out first makes it harmless to add one that is already counted: its old
        // figures are replaced, not doubled. This is how a row whose position was revalued is
        // brought up to date. When there are no new figures the row simply stays out.
        remove(row);
        if (figures) {
            // Applied before the next line moves the figures into the store, since they may no
            // longer be read after the move.
            apply(*figures, 1);
            rows.add(row, std::move(*figures), 0);
        }
    }

    // The columns' methods changed: the sums are made again from the rows' figures.
    void follow(const Methods& now) {
        if (now == methods) {
            return;
        }
        // Every counted row is applied again under the new methods, from its stored figures. The
        // rows are not read again, so this is right even for rows that have changed their position
        // in the meantime.
        restart(now);
        rows.forEachCounted([this](const PositionFigures& figures) { apply(figures, 1); });
    }
};

namespace {

// The figures a row counts with; none for a row over no position, or a
// position whose account, instrument or asset is not known.
std::optional<PositionFigures> figuresOfPosition(const RowItem& row) {
    // The exact type is checked before the general cast, which a whole pass
    // would otherwise spend much of its time in.
    const MarketOperation* operation = row.marketOperation().get();
    // The null test must come before typeid, which throws when given a dereferenced null pointer.
    // The static cast is used for an object that is exactly a Position; any other type goes
    // through positionOf.
    const Position* position = operation != nullptr && typeid(*operation) == typeid(Position)
                                   ? static_cast<const Position*>(operation)
                                   : positionOf(row);
    if (position == nullptr || !positionComplete(*position)) {
        return std::nullopt;
    }
    PositionFigures figures;
    figures.asset = rowAsset(*position);
    if (!figures.asset) {
        return std::nullopt;
    }
    figures.gross = position->grossPnL;
    figures.grossServer = position->grossPnLServCurr;
    // A missing net P/L becomes not-a-number, which the isfinite test in apply() leaves out of the
    // sum. A 0 here would pass for a real result.
    figures.net = position->netPnL.value_or(std::nan(""));
    // The fee column shows minus the commission.
    figures.fee = -position->commission;
    figures.swap = position->swap;
    figures.exposure = position->exposure;
    figures.exposureServer = position->exposureValueServCurr;
    figures.value = position->positionValueAccCurr;
    figures.valueServer = position->positionValueServCurr;
    figures.slValue = position->SLValue;
    figures.ticks = position->PnLTicks;
    figures.amount = position->amountDouble();
    figures.sell = position->isSell();
    figures.quantityDecimals = position->symbol()->lotStepPrecision();
    figures.quantityUnit = position->symbol()->isLotBased() ? position->symbol()->lotSizeDoubleValue() : -1;
    return figures;
}

// The methods of the columns that show totals; none for a column not shown.
PositionTotalsState::Methods totalMethods(ColumnsDictionary& columnsDictionary) {
    auto method = [&columnsDictionary](PositionInfoData data) -> std::optional<Method> {
        // The columns are asked afresh on each call, so a changed calculation method is noticed
        // the next time a row is added or removed.
        const auto* column = positionTotalColumn(columnsDictionary, data);
        return column ? std::optional<Method>(column->calculationMethod) : std::nullopt;
    };
    PositionTotalsState::Methods methods;
    methods.gross = method(PositionInfoData::grossPL);
    methods.net = method(PositionInfoData::netPL);
    methods.fee = method(PositionInfoData::fee);
    methods.swap = method(PositionInfoData::swaps);
    methods.exposure = method(PositionInfoData::exposure);
    methods.value = method(PositionInfoData::positionValue);
    methods.slValue = method(PositionInfoData::slValue);
    methods.quantity = method(PositionInfoData::quantity);
    methods.ticks = method(PositionInfoData::plTicks);
    return methods;
}

} // namespace

void PositionsTableAdapter::calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) {
    auto* total = dynamic_cast<PositionsRowItem*>(&totalRow);
    if (total == nullptr || !total->totals) {
        return;
    }
    PositionTotalsState& state = *total->totals;
    // The restart comes before the pass, because the pass calls apply() for the rows as it counts
    // them and would otherwise add to the previous sums.
    state.restart(totalMethods(columnsDictionary));
    state.rows.pass(
        rows, figuresOfPosition, [](const RowItem&) { return 0u; },
        [&state](const PositionFigures& figures) { state.apply(figures, 1); });
    writeTotals(*total);
}

void PositionsTableAdapter::addToTotals(const RowItem& row, RowItem& totalRow, int sign) {
    auto* total = dynamic_cast<PositionsRowItem*>(&totalRow);
    if (total == nullptr || !total->totals) {
        return;
    }
    PositionTotalsState& state = *total->totals;
    // Must run before the row is touched. If the quantity method had changed from absoluteSum to
    // sum, a sell of 3 that was added as 3 would be taken out as -3, leaving 6 behind. After
    // follow() the sums already use the new method.
    state.follow(totalMethods(columnsDictionary));
    if (sign < 0) {
        state.remove(row);
    } else {
        state.add(row, figuresOfPosition(row));
    }
    writeTotals(*total);
}

void PositionsTableAdapter::followInTotals(const RowItemPtr& row, bool counted) {
    // Without a totals row there is nothing to keep current. A later calculateTotals counts the
    // rows from the start, so an update skipped here is not lost.
    if (!totalRowItem || !row) {
        return;
    }
    addToTotals(*row, *totalRowItem, counted ? 1 : -1);
}

void PositionsTableAdapter::writeTotals(PositionsRowItem& total) {
    if (!total.totalPosition) {
        return;
    }
    // Dereferenced without a test: calculateTotals and addToTotals have both checked it before
    // they call.
    const PositionTotalsState& state = *total.totals;
    Position& sum = *total.totalPosition;
    TotalDecimalColumnItem* grossColumn = positionTotalColumn(columnsDictionary, PositionInfoData::grossPL);
    TotalDecimalColumnItem* netColumn = positionTotalColumn(columnsDictionary, PositionInfoData::netPL);
    TotalDecimalColumnItem* quantityColumn =
        positionTotalColumn(columnsDictionary, PositionInfoData::quantity);
    TotalDecimalColumnItem* swapColumn = positionTotalColumn(columnsDictionary, PositionInfoData::swaps);
    TotalDecimalColumnItem* exposureColumn =
        positionTotalColumn(columnsDictionary, PositionInfoData::exposure);
    TotalDecimalColumnItem* feeColumn = positionTotalColumn(columnsDictionary, PositionInfoData::fee);
    TotalDecimalColumnItem* ticksColumn = positionTotalColumn(columnsDictionary, PositionInfoData::plTicks);
    TotalDecimalColumnItem* slColumn = positionTotalColumn(columnsDictionary, PositionInfoData::slValue);
    TotalDecimalColumnItem* valueColumn =
        positionTotalColumn(columnsDictionary, PositionInfoData::positionValue);

    // All figures are cleared first, so that the early return below leaves zeros and not the
    // previous totals. The stop-loss and take-profit prices are cleared because the copy may have
    // brought them over from the sample position, and they have no total.
    sum.grossPnL = 0;
    sum.netPnL = 0;
    sum.commission = 0;
    sum.swap = 0;
    sum.exposure = 0;
    sum.positionValueAccCurr = 0;
    sum.SLValue = 0;
    sum.PnLTicks = 0;
    sum.stopLossPrice = Decimal::zero();
    sum.takeProfitPrice = Decimal::zero();
    sum.setAmount(Decimal::zero());

    const auto cache = context_->cache();
    const auto main = cache ? cache->mainUsersAccount() : nullptr;
    if (!main) {
        total.updateCells();
        return;
    }

    // The total asset: the one asset every row is in, else the main
    // account's server currency.
    std::shared_ptr<const AssetType> totalAsset;
    // With USD rows alone the total is in USD, whatever the main account's server currency is.
    // With USD and EUR rows it is in the server currency. With no counted rows there is no total
    // asset, its name is empty, and the loop below does not run.
    if (state.byAsset.size() == 1) {
        totalAsset = state.byAsset.begin()->second.asset;
    } else if (state.byAsset.size() > 1) {
        totalAsset = main->rules.serverCurrencyAssetType(*cache);
    }
    if (total.totalAsset) {
        // Changes the private asset account made in makeTotalRow, which is also the current asset
        // of the totals row's account, so the money figures and the asset they are in are updated
        // together.
        total.totalAsset->assetType = totalAsset;
        total.totalAsset->assetID = totalAsset ? totalAsset->assetID : -1;
    }
    const std::string totalName = totalAsset ? totalAsset->name : std::string();
    const bool totalIsServerCurrency = totalAsset && totalName == main->rules.serverCurrency;

    double gross = 0, exposure = 0, value = 0, fee = 0, swap = 0;
    std::optional<double> net, slValue, quantity, ticks;
    for (const auto& [name, sums] : state.byAsset) {
        // Read once for each asset each time the totals are written.
        const double rate = context_->rate(name, totalName);
        // Each asset adds its figures as they are when it is the total's own asset, and otherwise
        // prefers the server currency figures to a conversion. With USD as server currency, a
        // gross of 10 USD beside 20 EUR whose server figure is 22 gives 32, and the rate plays no
        // part in it.
        if (name == totalName) {
            gross += sums.gross.value();
            exposure += sums.exposure.value();
            value += sums.value.value();
        } else if (totalIsServerCurrency) {
            gross += sums.grossServer.value();
            exposure += sums.exposureServer.value();
            value += sums.valueServer.value();
        } else {
            // No total adds two currencies: unconverted figures only when
            // they are in the currency of the total.
            if (!sums.gross.empty() && !std::isnan(rate)) {
                gross += sums.gross.value() * rate;
            }
            exposure += sums.exposure.value() * rate;
            value += sums.value.value() * rate;
        }
        // Net P/L has no server currency figure, so it is converted by the rate: 5 USD and 10 EUR
        // at 1.1 make 16. net stays empty until some asset contributes, which keeps apart a total
        // of nothing and a total that comes to 0.
        if (!sums.net.empty() && !std::isnan(rate)) {
            net = net.value_or(0) + sums.net.value() * rate;
        }
        // A missing rate makes these totals not a number: they show nothing.
        fee += sums.fee.value() * rate;
        swap += sums.swap.value() * rate;
        if (!sums.slValue.empty()) {
            slValue = slValue.value_or(0) + sums.slValue.value() * rate;
        }
        // Quantities and ticks need no conversion.
        if (!sums.quantity.empty()) {
            quantity = quantity.value_or(0) + sums.quantity.value();
        }
        if (!sums.ticks.empty()) {
            ticks = ticks.value_or(0) + sums.ticks.value();
        }
    }

    // An average divides by the values its column counted.
    auto finish = [](TotalDecimalColumnItem* column, int count, double& field) {
        if (column != nullptr) {
            // The count has to be set before finishTotal runs, because an average divides by it.
            // When the column is missing the field keeps its starting value, since apply()
            // gathered nothing for it.
            column->count = count;
            column->finishTotal(field);
        }
    };
    auto finishOptional = [](TotalDecimalColumnItem* column, int count, std::optional<double>& field) {
        if (column != nullptr) {
            column->count = count;
            column->finishOptionalTotal(field);
        }
    };
    finish(grossColumn, state.counts.gross, gross);
    sum.grossPnL = gross;
    finishOptional(netColumn, state.counts.net, net);
    sum.netPnL = net.value_or(0);
    finish(feeColumn, state.counts.fee, fee);
    // Turns the sign back for the fee column's callback. Commissions of 2.5 and 1.5 are summed as
    // -4, stored as a commission of 4, and shown as -4, in line with the rows above.
    sum.commission = -fee;
    finish(swapColumn, state.counts.swap, swap);
    sum.swap = swap;
    finish(exposureColumn, state.counts.exposure, exposure);
    sum.exposure = exposure;
    finish(valueColumn, state.counts.value, value);
    sum.positionValueAccCurr = value;
    finishOptional(slColumn, state.counts.slValue, slValue);
    sum.SLValue = slValue.value_or(0);
    finishOptional(ticksColumn, state.counts.ticks, ticks);
    sum.PnLTicks = ticks.value_or(0);
    if (quantityColumn != nullptr) {
        finishOptional(quantityColumn, state.counts.quantity, quantity);
        // The sum returns from double to Decimal, so it is rounded to ten places:
        // 0.30000000000000004 becomes 0.3. With no quantity counted the amount is zero.
        sum.setAmount(quantity ? Decimal::fromDouble(*quantity).rounded(10, Decimal::RoundingMode::plain)
                               : Decimal::zero());
    }
    // Set before the cells are updated, because the quantity column's text for the totals row
    // reads it. An empty result means that the rows are in different units, for example lots of a
    // pair beside shares.
    total.totalQuantityDecimals = state.quantityTotalDecimals();
    total.updateCells();
}

} // namespace quantelo
