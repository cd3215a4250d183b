/*
 * Builds the columns of the filled orders table and works out its totals row. Each data column
 * gets closures that read the trade behind a row, so a cell's value and text are made from the
 * trade itself. The totals row is an ordinary row over a trade of its own: makeTotalRow prepares
 * that trade from a sample row, and calculateTotals later writes the summed figures into it, so
 * the same column closures format it. The two halves meet in the columns dictionary, where
 * calculateTotals finds a column by its caption and reads which calculation it asks for. Money is
 * summed per asset and converted at the end, while quantities are added without conversion.
 */
#include "trading/orders/FilledOrdersTableAdapter.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColorForColumnItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"
#include "trading/SideTotalColumnItem.h"
#include "trading/Trade.h"
#include "trading/orders/FilledOrdersRowItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

using Value = std::optional<double>;
using Text = std::optional<std::string>;
using Method = TotalDecimalColumnItem::CalculationMethod;

// Null both for a row without an operation and for one over another kind of operation, as the cast
// passes a null pointer through.
const Trade* tradeOf(const RowItem& row) { return dynamic_cast<const Trade*>(row.marketOperation().get()); }

// A trade's figures show once its account and instrument are known; other
// trades show the empty-row texts, as rows over something else do.
bool tradeComplete(const Trade& trade) { return trade.account && trade.symbol(); }

// Wraps a column's value and text functions in the completeness test, so the functions handed in
// may dereference the trade's account and symbol without a check. They must still test the
// symbol's instrument, which the completeness test leaves out. With a null value function the
// column's realValue is left as it was.
void setTradeRules(ColumnItem& column, std::string noTradeText, std::function<Value(const Trade&)> value,
                   std::function<Text(const Trade&)> text) {
    if (value) {
        column.realValue = [value](const RowItem& row) -> Value {
            const Trade* trade = tradeOf(row);
            // A row without a complete trade yields -1 and not an empty optional, the same number
            // the quantity and leverage rules give for a missing figure.
            return trade != nullptr && tradeComplete(*trade) ? value(*trade) : Value(-1.0);
        };
    }
    // The closure keeps its own copies of the text and the function, because it lives on in the
    // column after createColumns has returned.
    column.stringValue = [noTradeText = std::move(noTradeText), text](const RowItem& row) -> Text {
        const Trade* trade = tradeOf(row);
        return trade != nullptr && tradeComplete(*trade) ? text(*trade) : Text(noTradeText);
    };
}

KXInstrumentType instrumentTypeOf(const Trade& trade) {
    // A complete trade has a symbol, but that symbol may have no instrument; such a trade counts
    // as general.
    const auto& instrument = trade.symbol()->instrument();
    return instrument ? instrument->type : KXInstrumentType::general;
}

// A money figure as an amount of the asset it is charged or booked in. On a
// multi-asset account a trade's commission, profit, exposure and rebates are
// in the instrument's quote currency, for a buy as for a sell (a EUR/USD
// buy's fee is in USD, not in the euro), as the totals count them.
Text moneyText(const Trade& trade, std::optional<double> value, bool toPrecision,
               const std::string& noAsset) {
    const auto asset = trade.operationAsset(true);
    if (!asset) {
        // The caller picks the text for a trade without an asset: commission, gross and net pass
        // an empty string, exposure and rebates the adapter's "nothing" text.
        return noAsset;
    }
    return asset->formattedText(value, CurrencySymbolFormat::short_, toPrecision);
}

TotalDecimalColumnItem* totalColumn(ColumnsDictionary& columns, FilledOrdersInfoData data) {
    // Null when the column found is not a totals column. Callers must allow for that;
    // finishedTotal turns a null column into a total of 0.
    return dynamic_cast<TotalDecimalColumnItem*>(columns.column(caption(data)).get());
}

} // namespace

// The context is moved into a shared constant object so that the column closures can hold a share
// of it and do not depend on the adapter's own member.
FilledOrdersTableAdapter::FilledOrdersTableAdapter(TradingTableContext context, bool isSecondary)
    : QuickTableAdapter(isSecondary), nothing(localized("nothing")),
      context_(std::make_shared<const TradingTableContext>(std::move(context))) {}

// On a multi-asset account the asset comes from the asset account named by the instrument's exp2.
// If there is no such account, or it has no asset type, the account's current asset is used, as it
// is for a single-asset account. The result is null when the trade has no account or neither way
// finds an asset.
std::shared_ptr<const AssetType> FilledOrdersTableAdapter::tradeAsset(const Trade& trade) {
    if (!trade.account) {
        return nullptr;
    }
    if (trade.account->isMultiAsset() && trade.symbol() && trade.symbol()->instrument()) {
        const auto named = trade.account->assetAccountByAssetName(trade.symbol()->instrument()->exp2);
        if (named && named->assetType) {
            return named->assetType;
        }
    }
    return trade.account->currentAsset ? trade.account->currentAsset->assetType : nullptr;
}

namespace {

// A column's width before the user sizes it: room for its usual texts (the
// table shares its width among the shown columns in these proportions).
double defaultFilledWidth(FilledOrdersInfoData column) {
    switch (column) {
    case FilledOrdersInfoData::side: return 56;
    case FilledOrdersInfoData::symbol: return 78;
    case FilledOrdersInfoData::account:
    case FilledOrdersInfoData::login: return 96;
    case FilledOrdersInfoData::orderType:
    case FilledOrdersInfoData::execution:
    case FilledOrdersInfoData::grossPL:
    case FilledOrdersInfoData::netPL:
    case FilledOrdersInfoData::exposure:
    case FilledOrdersInfoData::rebates: return 88;
    case FilledOrdersInfoData::overview: return 120;
    case FilledOrdersInfoData::dateTime:
    case FilledOrdersInfoData::expirationDate: return 150;
    // Takes in the columns not named above, such as the ids, price, quantity and leverage. A new
    // column works without a case here but gets this width.
    default: return 72;
    }
}

} // namespace

// Columns are appended in the order of the add calls below, with separators between the groups. A
// column's rules are set before it is added, and the closures take what they need by value: a
// share of the context, or a copy of the "nothing" text.
void FilledOrdersTableAdapter::createColumns() {
    const auto context = context_;
    const std::string none = nothing;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto& forbidden = context->forbiddenFilledOrdersColumns;
    // Drops a forbidden column by not appending it; its object is then released when the method
    // returns. The forbidden list is held by reference, which is sound here because the local
    // context share outlives this lambda.
    auto add = [this, &forbidden](FilledOrdersInfoData data, const std::shared_ptr<ColumnItem>& column) {
        column->width = defaultFilledWidth(data);
        if (std::find(forbidden.begin(), forbidden.end(), data) == forbidden.end()) {
            columnsDictionary.append(column);
        }
    };
    auto separator = [this] { columnsDictionary.append(std::make_shared<ColumnItemSeparator>()); };
    auto plain = [](FilledOrdersInfoData data, bool hidden, Qt::Alignment alignment, ColumnFilterType filter,
                    bool isConstant) {
        return std::make_shared<ColumnItem>(caption(data), hidden, true, alignment, filter, isConstant);
    };
    auto decimal = [right](FilledOrdersInfoData data, bool hidden, ColumnFilterType filter) {
        return std::make_shared<DecimalColumnItem>(caption(data), hidden, true, right, filter, true);
    };
    // Starts a money column as a plain sum with its total not shown. The method is a starting
    // value: calculateTotals reads it from the column again on each run, so a later change takes
    // effect at the next calculation.
    auto total = [right](FilledOrdersInfoData data, bool hidden, bool isConstant) {
        auto column = std::make_shared<TotalDecimalColumnItem>(caption(data), hidden, true, right,
                                                               ColumnFilterType::value, isConstant);
        column->calculationMethod = Method::sum;
        column->showTotal = false;
        column->qtyNetTotal = false;
        return column;
    };
    // Needs a trade with a symbol, which the rules guarantee. The number locale is asked of the
    // context at each call, so it is not fixed when the columns are made.
    auto priceText = [context](const Trade& trade, double price) -> Text {
        return trade.symbol()->formatPrice(price, true, true, context->numberLocale(), true,
                                           CurrencySymbolFormat::full);
    };

    auto account = plain(FilledOrdersInfoData::account, false, right, ColumnFilterType::simple, true);
    setTradeRules(*account, none, nullptr, [](const Trade& t) -> Text { return t.account->name; });
    add(FilledOrdersInfoData::account, account);
    auto login = plain(FilledOrdersInfoData::login, true, right, ColumnFilterType::simple, true);
    setTradeRules(*login, none, nullptr, [](const Trade& t) -> Text { return t.account->userLogin; });
    add(FilledOrdersInfoData::login, login);
    separator();

    auto symbol = std::make_shared<ColorForColumnItem>(caption(FilledOrdersInfoData::symbol), false, true,
                                                       right, ColumnFilterType::simple, true);
    symbol->calculationMethod = Method::sum;
    setTradeRules(*symbol, none, nullptr,
                  [](const Trade& t) -> Text { return t.symbol()->fullSymbolName(); });
    add(FilledOrdersInfoData::symbol, symbol);
    auto type = plain(FilledOrdersInfoData::symbolType, false, right, ColumnFilterType::simple, false);
    // The value is the enumeration's number while the text is its localized name, so the order by
    // value need not follow the alphabet.
    setTradeRules(
        *type, none, [](const Trade& t) -> Value { return static_cast<double>(instrumentTypeOf(t)); },
        [wording = context_->wording](const Trade& t) -> Text {
            return localizedName(instrumentTypeOf(t), wordingOrDefaults(wording));
        });
    add(FilledOrdersInfoData::symbolType, type);
    separator();

    auto orderID = decimal(FilledOrdersInfoData::orderID, false, ColumnFilterType::quick);
    setTradeRules(*orderID, none, nullptr, [](const Trade& t) -> Text { return std::to_string(t.orderID); });
    add(FilledOrdersInfoData::orderID, orderID);
    auto tradeID = decimal(FilledOrdersInfoData::tradeID, false, ColumnFilterType::quick);
    setTradeRules(*tradeID, none, nullptr, [](const Trade& t) -> Text { return std::to_string(t.tradeID); });
    add(FilledOrdersInfoData::tradeID, tradeID);
    auto date = plain(FilledOrdersInfoData::dateTime, false, right, ColumnFilterType::date, true);
    // Sorted and filtered by the moment itself.
    setTradeRules(
        *date, none,
        [](const Trade& t) -> Value { return static_cast<double>(millisecondsSince1970(t.createdDate)); },
        [](const Trade& t) -> Text { return FormatType::stringFromDateShortDateMediumTime(t.createdDate); });
    add(FilledOrdersInfoData::dateTime, date);
    // The column captioned by the execution entry carries the trade's commission. calculateTotals
    // looks the commission column up under the same entry, so the two must change together.
    auto commission = total(FilledOrdersInfoData::execution, false, true);
    setTradeRules(
        *commission, none, [](const Trade& t) -> Value { return t.commission; },
        [](const Trade& t) { return moneyText(t, t.commission, true, std::string()); });
    add(FilledOrdersInfoData::execution, commission);
    auto gross = total(FilledOrdersInfoData::grossPL, false, false);
    setTradeRules(
        *gross, none, [](const Trade& t) -> Value { return t.grossPnL; },
        [](const Trade& t) { return moneyText(t, t.grossPnL, true, std::string()); });
    add(FilledOrdersInfoData::grossPL, gross);
    auto net = total(FilledOrdersInfoData::netPL, false, false);
    setTradeRules(
        *net, none, [](const Trade& t) -> Value { return t.netPnL; },
        [](const Trade& t) { return moneyText(t, t.netPnL, false, std::string()); });
    add(FilledOrdersInfoData::netPL, net);
    auto price = decimal(FilledOrdersInfoData::price, false, ColumnFilterType::value);
    // The decimal helper marks its columns constant; price shares the helper but is set back to
    // not constant.
    price->isConstant = false;
    setTradeRules(*price, none, nullptr,
                  [priceText](const Trade& t) { return priceText(t, t.priceDouble().value_or(-1)); });
    add(FilledOrdersInfoData::price, price);
    auto quantity = std::make_shared<ColorForColumnItem>(caption(FilledOrdersInfoData::quantity), false, true,
                                                         right, ColumnFilterType::value, false);
    quantity->calculationMethod = Method::sum;
    quantity->qtyNetTotal = true;
    // The value is the amount times the symbol's quantity multiplier: an amount of 2 with a
    // multiplier of 100 gives 200. The text is made from the amount itself. The totals row passes
    // through this rule too, which is why calculateTotals sums bare amounts: multiplying there as
    // well would count the multiplier twice.
    setTradeRules(
        *quantity, none,
        [](const Trade& t) -> Value {
            return t.amountDouble() ? Value(*t.amountDouble() * t.symbol()->quantityMultiplier())
                                    : Value(-1.0);
        },
        [context](const Trade& t) -> Text { return t.amountText(true, context->numberLocale(), true); });
    add(FilledOrdersInfoData::quantity, quantity);
    auto side = std::make_shared<SideTotalColumnItem>(caption(FilledOrdersInfoData::side), false, true, right,
                                                      ColumnFilterType::quick, true);
    side->increaseTextColor = themedColor(ColorEntry::buyTextColor);
    side->decreaseTextColor = themedColor(ColorEntry::sellTextColor);
    setTradeRules(*side, none, nullptr,
                  [](const Trade& t) -> Text { return LocalizationUtils::operationText(t.operationType); });
    add(FilledOrdersInfoData::side, side);
    auto orderType = plain(FilledOrdersInfoData::orderType, false, right, ColumnFilterType::simple, true);
    setTradeRules(*orderType, none, nullptr, [](const Trade& t) -> Text {
        return LocalizationUtils::orderTypeText(t.orderType, false, -1, false);
    });
    add(FilledOrdersInfoData::orderType, orderType);
    // Read once, while the columns are made: without the setting the column does not exist at all,
    // whatever the forbidden list says.
    if (context->allowProductTypeControl) {
        auto product = plain(FilledOrdersInfoData::productType, true, right, ColumnFilterType::simple, true);
        setTradeRules(*product, none, nullptr, [](const Trade& t) -> Text {
            return LocalizationUtils::productTypeText(static_cast<std::int64_t>(t.productType),
                                                      instrumentTypeOf(t));
        });
        add(FilledOrdersInfoData::productType, product);
    }
    separator();

    auto bought = decimal(FilledOrdersInfoData::bought, true, ColumnFilterType::value);
    setTradeRules(*bought, none, nullptr, [](const Trade& t) -> Text { return t.bought(); });
    add(FilledOrdersInfoData::bought, bought);
    auto sold = decimal(FilledOrdersInfoData::sold, true, ColumnFilterType::value);
    setTradeRules(*sold, none, nullptr, [](const Trade& t) -> Text { return t.sold(); });
    add(FilledOrdersInfoData::sold, sold);
    auto expiration = decimal(FilledOrdersInfoData::expirationDate, false, ColumnFilterType::value);
    setTradeRules(*expiration, std::string(), nullptr, [](const Trade& t) -> Text {
        const SymbolInfo& info = *t.symbol();
        const auto& instrument = info.instrument();
        // A forward takes its maturity from the instrument; other symbols, and a forward without
        // an instrument, take it from the symbol's own fields. A date of -1 means none and leaves
        // the cell blank.
        const std::int64_t when =
            info.isForward() && instrument ? instrument->maturityDateValue : info.fields().maturityDate;
        return when == -1 ? std::string()
                          : FormatType::stringFromDateCurrentLocale(FormatType::globalTimeZone(),
                                                                    dateFromMilliseconds(when));
    });
    add(FilledOrdersInfoData::expirationDate, expiration);
    auto strike = decimal(FilledOrdersInfoData::strikePrice, false, ColumnFilterType::value);
    setTradeRules(*strike, std::string(), nullptr, [priceText](const Trade& t) -> Text {
        // The strike price is formatted for options alone; other symbols get a blank cell and not
        // a price made from an unused field.
        return t.symbol()->isOption() ? priceText(t, t.symbol()->fields().strikePrice) : std::string();
    });
    add(FilledOrdersInfoData::strikePrice, strike);
    auto exposure = total(FilledOrdersInfoData::exposure, true, true);
    setTradeRules(
        *exposure, none, [](const Trade& t) -> Value { return t.exposure; },
        [none](const Trade& t) { return moneyText(t, t.exposure, false, none); });
    add(FilledOrdersInfoData::exposure, exposure);
    auto rebates = total(FilledOrdersInfoData::rebates, true, true);
    setTradeRules(
        *rebates, none, [](const Trade& t) -> Value { return t.rebates; },
        [none](const Trade& t) { return moneyText(t, t.rebates, false, none); });
    add(FilledOrdersInfoData::rebates, rebates);
    auto exchange =
        plain(FilledOrdersInfoData::tradingExchange, false, left, ColumnFilterType::simple, false);
    setTradeRules(*exchange, none, nullptr, [](const Trade& t) -> Text {
        const auto& instrument = t.symbol()->instrument();
        return instrument ? instrument->tradingEx : std::string();
    });
    add(FilledOrdersInfoData::tradingExchange, exchange);
    auto overview = plain(FilledOrdersInfoData::overview, true, right, ColumnFilterType::simple, true);
    setTradeRules(*overview, none, nullptr,
                  [](const Trade& t) -> Text { return t.symbol()->overview().value_or(std::string()); });
    add(FilledOrdersInfoData::overview, overview);
    auto leverage = plain(FilledOrdersInfoData::leverage, false, left, ColumnFilterType::simple, true);
    setTradeRules(
        *leverage, none,
        [](const Trade& t) -> Value { return t.leverageShort ? Value(*t.leverageShort) : Value(-1.0); },
        [none](const Trade& t) -> Text { return t.leverageShort ? std::to_string(*t.leverageShort) : none; });
    add(FilledOrdersInfoData::leverage, leverage);
}

// Needs a sample row that holds a trade and returns null otherwise. The total's trade borrows the
// sample's symbol and a copy of its account, because the column rules show figures only for a
// trade that has both.
RowItemPtr FilledOrdersTableAdapter::makeTotalRow(const RowItemPtr& sample) {
    const auto* row = dynamic_cast<const FilledOrdersRowItem*>(sample.get());
    const Trade* trade = row != nullptr ? row->trade() : nullptr;
    if (trade == nullptr) {
        return nullptr;
    }
    auto sum = std::make_shared<Trade>();
    sum->setSymbol(trade->symbol());
    sum->symbolID = trade->symbolID;
    if (trade->account) {
        // A copy of the account and its asset accounts: the totals relabel
        // the copy's current asset, never the real account's.
        auto account = std::make_shared<Account>(*trade->account);
        // Copying the account copies the pointers in this map, so its entries would still be the
        // real account's objects. Each one is replaced by a copy of its own.
        for (auto& [assetID, asset] : account->assetAccounts) {
            if (asset) {
                asset = std::make_shared<AssetAccount>(*asset);
            }
        }
        // The copied pointer still leads to the real account's current asset, so it is cleared and
        // then set to the copy with the same asset id. If the map has no such id it stays null,
        // and calculateTotals then leaves this account as it is.
        account->currentAsset = nullptr;
        if (trade->account->currentAsset) {
            const auto found = account->assetAccounts.find(trade->account->currentAsset->assetID);
            if (found != account->assetAccounts.end()) {
                account->currentAsset = found->second;
            }
        }
        sum->account = std::move(account);
        sum->accountID = trade->accountID;
    }
    // The row's market operation and its totalTrade are the same object, so figures written
    // through totalTrade are the ones the cells read.
    auto total = RowItem::make<FilledOrdersRowItem>(&columnsDictionary, sum, true);
    total->totalTrade = std::move(sum);
    return total;
}

namespace {

// The trade of a totals row: this table's rows hold trades, so an exact type
// test spares the cast's walk of the hierarchy for nearly every row.
const Trade* totalsTradeOf(const RowItem& row) {
    const MarketOperation* operation = row.marketOperation().get();
    if (operation == nullptr) {
        return nullptr;
    }
    // The null test has to come first, since typeid on a dereferenced null pointer throws. A type
    // derived from Trade fails this exact test and is still found by the cast below.
    if (typeid(*operation) == typeid(Trade)) {
        return static_cast<const Trade*>(operation);
    }
    return dynamic_cast<const Trade*>(operation);
}

// As tradeAsset, without taking a share of the asset: the trade's account
// keeps it alive while the totals are made.
const AssetType* tradeAssetAddress(const Trade& trade) {
    const Account* account = trade.account.get();
    if (account == nullptr) {
        return nullptr;
    }
    if (account->isMultiAsset()) {
        return FilledOrdersTableAdapter::tradeAsset(trade).get();
    }
    return account->currentAsset ? account->currentAsset->assetType.get() : nullptr;
}

// Where a trade's figures that the totals read lie within it: a trade is
// several cache lines long, and each of them is fetched ahead.
struct TradeFigureLines {
    std::array<std::ptrdiff_t, 6> offsets{};

    // Measures the distances on a default-made trade, since offsetof is not guaranteed for a
    // polymorphic class. Taking the address of amountDouble() relies on it returning a reference
    // to the stored optional; returning by value would not compile here.
    TradeFigureLines() {
        const Trade sample;
        const auto at = [&sample](const void* field) {
            return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(field) -
                                               reinterpret_cast<std::uintptr_t>(&sample));
        };
        offsets = {at(&sample.account),  at(&sample.operationType), at(&sample.amountDouble()),
                   at(&sample.grossPnL), at(&sample.exposure),      at(&sample.netPnL)};
    }

    // Asks for the lines of the operation, if it is a trade (the address is
    // only read ahead, never through).
    void prefetch(const MarketOperation* operation) const {
        // The address is worked out as an integer, so no pointer arithmetic is done on an object
        // that may not be a trade. A prefetch is a hint and does not fault, so a wrong guess costs
        // time but does not change the result.
        const auto base = reinterpret_cast<std::uintptr_t>(operation);
        __builtin_prefetch(operation);
        for (const std::ptrdiff_t offset : offsets) {
            __builtin_prefetch(reinterpret_cast<const void*>(base + static_cast<std::uintptr_t>(offset)));
        }
    }
};

// One figure's running totals before conversion: the plain and the
// absolute sum and the number of rows that have the figure.
struct FigureSums {
    double sum = 0;
    double absoluteSum = 0;
    double count = 0;

    void add(double value) {
        sum += value;
        absoluteSum += std::fabs(value);
        count += 1;
    }
    // A missing figure leaves the count alone, so an average covers the rows that have one. The
    // figures 10, none and -4 give a sum of 6, an absolute sum of 14 and a count of 2, hence an
    // average of 3.
    void add(const std::optional<double>& value) {
        if (value) {
            add(*value);
        }
    }
    // Adds another asset's sums at its rate.
    void addConverted(const FigureSums& other, double rate) {
        sum += other.sum * rate;
        absoluteSum += other.absoluteSum * std::fabs(rate);
        count += other.count;
    }
};

// The money figures of the rows of one asset, and the quantities.
struct AssetSums {
    const AssetType* asset = nullptr;
    FigureSums commission, gross, net, exposure, rebates;
    // Quantities are not money: never converted; signed for a sum.
    FigureSums quantity;
    double signedQuantity = 0;
};

// Picks the figure the column's method asks for. The signed sum is passed apart because quantity
// alone differs there: a buy of 3 and a sell of 1 give a sum of 2, an average of 4 / 2 = 2, a
// count of 2 and an absolute sum of 4.
double finishedTotal(const TotalDecimalColumnItem* column, const FigureSums& sums, double signedSum) {
    if (column == nullptr) {
        return 0;
    }
    switch (column->calculationMethod) {
    case Method::sum: return signedSum;
    case Method::average: return sums.count > 0 ? sums.sum / sums.count : 0.0;
    case Method::count: return sums.count;
    case Method::absoluteSum: return sums.absoluteSum;
    }
    return 0;
}

} // namespace

// Sums the rows per asset, settles the totals asset, relabels the total's account to it, converts
// and then writes the figures. Without a totals trade, a cache or a main account it returns at
// once and the row keeps its earlier figures.
void FilledOrdersTableAdapter::calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) {
    auto* total = dynamic_cast<FilledOrdersRowItem*>(&totalRow);
    const std::shared_ptr<const DataCache> cache = context_->cache();
    const auto main = cache ? cache->mainUsersAccount() : nullptr;
    if (total == nullptr || !total->totalTrade || !main) {
        return;
    }
    Trade& sum = *total->totalTrade;
    TotalDecimalColumnItem* commissionColumn =
        totalColumn(columnsDictionary, FilledOrdersInfoData::execution);
    TotalDecimalColumnItem* grossColumn = totalColumn(columnsDictionary, FilledOrdersInfoData::grossPL);
    TotalDecimalColumnItem* netColumn = totalColumn(columnsDictionary, FilledOrdersInfoData::netPL);
    TotalDecimalColumnItem* quantityColumn = totalColumn(columnsDictionary, FilledOrdersInfoData::quantity);
    TotalDecimalColumnItem* exposureColumn = totalColumn(columnsDictionary, FilledOrdersInfoData::exposure);
    TotalDecimalColumnItem* rebatesColumn = totalColumn(columnsDictionary, FilledOrdersInfoData::rebates);

    // One pass: each asset's figures summed apart (a table holds few
    // assets), converted once the totals asset is known. The totals asset:
    // the rows' own when they agree, else the server currency. Rows without
    // a trade or an account take no part; rows without a current asset or
    // whose asset is unknown choose the asset but add nothing.
    std::vector<AssetSums> byAsset;
    // Remembers the group of the row before, so a run of rows in one asset needs no search.
    // Growing the vector may move the groups, but this pointer is then set at once from the new
    // element, so it is not left pointing at the old storage.
    AssetSums* current = nullptr;
    bool chosen = false;
    const AssetType* first = nullptr;
    bool mixed = false;
    // A long table's rows lie far apart in memory: each row and then its
    // trade is asked for ahead of its turn.
    constexpr std::size_t kRowsAhead = 8;
    constexpr std::size_t kTradesAhead = 4;
    // Static, so the sample trade is built and measured once, at the first calculation that gets
    // this far.
    static const TradeFigureLines figureLines;
    const std::size_t rowCount = rows.size();
    for (std::size_t at = 0; at < rowCount; ++at) {
        // The row is asked for before its trade because the trade's address is stored in the row.
        // Row 8 is requested at step 0, its operation pointer is read and the trade requested at
        // step 4, and it is summed at step 8. The bounds keep the last rows from reaching past the
        // end.
        if (at + kRowsAhead < rowCount && rows[at + kRowsAhead]) {
            __builtin_prefetch(&rows[at + kRowsAhead]->marketOperation());
        }
        if (at + kTradesAhead < rowCount && rows[at + kTradesAhead]) {
            if (const MarketOperation* ahead = rows[at + kTradesAhead]->marketOperation().get()) {
                figureLines.prefetch(ahead);
            }
        }
        const RowItemPtr& row = rows[at];
        const Trade* trade = row ? totalsTradeOf(*row) : nullptr;
        if (trade == nullptr || !trade->account) {
            continue;
        }
        const AssetType* asset = tradeAssetAddress(*trade);
        if (!chosen) {
            chosen = true;
            first = asset;
        } else if (asset == nullptr || first == nullptr || asset->assetID != first->assetID) {
            mixed = true;
        }
        if (asset == nullptr || !trade->account->currentAsset) {
            continue;
        }
        // Groups go by the asset object's address, while the mixed test goes by asset id. Two
        // objects for the same asset therefore make two groups, which are added together at the
        // conversion.
        if (current == nullptr || current->asset != asset) {
            const auto known = std::find_if(byAsset.begin(), byAsset.end(),
                                            [asset](const AssetSums& sums) { return sums.asset == asset; });
            if (known != byAsset.end()) {
                current = &*known;
            } else {
                current = &byAsset.emplace_back();
                current->asset = asset;
            }
        }
        current->commission.add(trade->commission);
        current->gross.add(trade->grossPnL);
        current->net.add(trade->netPnL);
        if (const std::optional<double>& amount = trade->amountDouble()) {
            current->quantity.add(*amount);
            // The side is applied here and not in the figure sums, where the amount enters as it
            // stands; the average and the absolute sum thus ignore whether a row buys or sells.
            current->signedQuantity += trade->isSell() ? -*amount : *amount;
        }
        current->exposure.add(trade->exposure);
        current->rebates.add(trade->rebates);
    }
    std::shared_ptr<const AssetType> totalsAsset;
    if (mixed) {
        totalsAsset = main->rules.serverCurrencyAssetType(*cache);
    } else {
        // The pass above kept bare addresses, so the first row with a trade and an account is
        // found again to obtain a shared pointer. If no row qualifies, the totals asset stays null
        // and there are no groups to convert.
        for (const auto& row : rows) {
            const Trade* trade = row ? totalsTradeOf(*row) : nullptr;
            if (trade != nullptr && trade->account) {
                totalsAsset = tradeAsset(*trade);
                break;
            }
        }
    }
    if (sum.account && sum.account->currentAsset) {
        // Relabels fresh copies and then swaps them in, so the account the total held before is
        // not altered. The next calculation starts from this copy, whose current asset is set
        // again, so the relabelling can be repeated.
        auto account = std::make_shared<Account>(*sum.account);
        auto currentAsset = std::make_shared<AssetAccount>(*sum.account->currentAsset);
        currentAsset->assetType = totalsAsset;
        currentAsset->assetID = totalsAsset ? totalsAsset->assetID : -1;
        // The amounts' texts read the asset account under the current id.
        account->assetAccounts = {{currentAsset->assetID, currentAsset}};
        account->currentAsset = currentAsset;
        sum.account = std::move(account);
    }
    const std::string totalsName = totalsAsset ? totalsAsset->name : std::string();

    AssetSums all;
    for (const AssetSums& sums : byAsset) {
        // Sums already in the totals asset skip the rate lookup. With totals in USD, 10 EUR at a
        // rate of 1.1 and 5 USD give 10 * 1.1 + 5 = 16.
        const double rate = totalsAsset && sums.asset->name == totalsName
                                ? 1.0
                                : context_->rate(sums.asset->name, totalsName);
        all.commission.addConverted(sums.commission, rate);
        all.gross.addConverted(sums.gross, rate);
        all.net.addConverted(sums.net, rate);
        all.exposure.addConverted(sums.exposure, rate);
        // Rebates of another asset are converted like the other money.
        all.rebates.addConverted(sums.rebates, rate);
        // A rate of 1 merges the quantities of different assets unchanged.
        all.quantity.addConverted(sums.quantity, 1.0);
        all.signedQuantity += sums.signedQuantity;
    }
    // The method is applied after the conversion, so an average is in the totals asset: 16 USD
    // over two rows gives 8. Averaging per asset first would lose the weight of the row counts.
    sum.commission = finishedTotal(commissionColumn, all.commission, all.commission.sum);
    sum.grossPnL = finishedTotal(grossColumn, all.gross, all.gross.sum);
    sum.netPnL = finishedTotal(netColumn, all.net, all.net.sum);
    sum.exposure = finishedTotal(exposureColumn, all.exposure, all.exposure.sum);
    sum.rebates = finishedTotal(rebatesColumn, all.rebates, all.rebates.sum);
    const double amount = finishedTotal(quantityColumn, all.quantity, all.signedQuantity);
    // Rounding to ten decimals removes the residue of binary addition before the decimal is made:
    // 0.1 + 0.2 is held as 0.30000000000000004 and becomes 0.3.
    sum.setAmount(Decimal::fromDouble(std::round(amount * 1e10) / 1e10));
    // Comes after all the figures are written, since the cells updated next are to show the
    // finished trade.
    total->setMarketOperation(total->totalTrade);
    total->updateCells();
}

} // namespace quantelo
