/*
 * Builds the columns of a watchlist table and fills it with a row for each presented symbol it can
 * look up. createColumns() equips the columns with callbacks that take a row, find its instrument
 * with WatchListRowItem::symbolOf() and read the data at that moment, giving a text and for many
 * columns a number as well. The callbacks reach the adapter by a weak pointer, and through it the
 * formatter and the toolbar's or main user's account. loadRows() makes its rows against the same
 * columnsDictionary and then applies the filter.
 */
#include "market/watchlist/WatchListTableAdapter.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "market/watchlist/WatchListRowItem.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OrderEnums.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/DecimalColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/SimpleDecimalColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

using Text = std::optional<std::string>;
using Value = std::optional<double>;
using Weak = std::weak_ptr<const WatchListTableAdapter>;

// The width a column starts with; the instrument's column starts wider.
constexpr double kColumnWidth = 90;
constexpr double kInstrumentColumnWidth = 160;

enum class Kind { plain, simpleDecimal, decimal, informative };

// What a price column is asked for: the real price or the toolbar account's.
enum class Plan { none, toolbar };

// NaN stands for an absent price or size. Turning it into none keeps it out of the column's
// numbers, where it could not be ordered against others.
Value number(double value) { return std::isnan(value) ? std::nullopt : Value(value); }
// Integer fields mark absence by a value of their own: with `absent` -1, -1 becomes none, 250
// becomes 250.0 and 0 stays 0.0.
Value number(std::int64_t value, std::int64_t absent) {
    return value == absent ? std::nullopt : Value(static_cast<double>(value));
}

std::optional<std::int64_t> accountIDOf(const std::shared_ptr<const Account>& account) {
    return account ? std::optional<std::int64_t>(account->accountID) : std::nullopt;
}

// The numeric value of a column from the row's quote.
using QuoteNumber = std::function<ValueWithDirection(const Quote&, std::optional<std::int64_t>)>;

ValueWithDirection plainNumber(Value value) { return {value, std::nullopt}; }

} // namespace

WatchListTableAdapter::WatchListTableAdapter(Sources sources, bool isSecondary)
    : QuickTableAdapter(isSecondary), nothing(localized("nothing")), sources_(std::move(sources)) {
    // The lookups are copied into the callback, so it refers neither to this adapter nor to
    // sources_. It asks for the cache at each use instead of keeping the one present at
    // construction.
    quoteInfoMaker.dataCache = [lookups = sources_.lookups]() -> std::shared_ptr<const DataCache> {
        return lookups.dataCache();
    };
    quoteInfoMaker.wording = sources_.lookups.localization;
}

// With nothing listed as forbidden every field passes.
bool WatchListTableAdapter::allowed(QuoteInfoData field) const {
    const auto& forbidden = sources_.forbiddenColumns;
    return std::find(forbidden.begin(), forbidden.end(), field) == forbidden.end();
}

// The source may be left unset or may answer null; both mean that there is no toolbar account, so
// callers have to check.
std::shared_ptr<const Account> WatchListTableAdapter::toolbarAccount() const {
    return sources_.toolbarAccount ? sources_.toolbarAccount() : nullptr;
}

// Asked of the cache at each call, so nothing here keeps an outdated account; null while there is
// no cache.
std::shared_ptr<const Account> WatchListTableAdapter::mainUsersAccount() const {
    const std::shared_ptr<DataCache> cache = sources_.lookups.dataCache();
    return cache ? cache->mainUsersAccount() : nullptr;
}

void WatchListTableAdapter::createColumns() {
    // shared_from_this() needs an adapter already owned by a shared_ptr, so this method cannot run
    // from the constructor. The adapter holds the columns and the columns hold the callbacks; a
    // strong pointer in a callback would close a cycle and keep the adapter alive forever.
    const Weak weak = std::static_pointer_cast<const WatchListTableAdapter>(shared_from_this());
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignHCenter | Qt::AlignVCenter;

    // The formatter's text of the field; `fallback` when it gives none.
    const auto formatted = [weak](QuoteInfoData field, Plan plan, std::optional<std::string> fallback) {
        // Everything is captured by value, since the callback outlives createColumns(). The lock
        // keeps the adapter alive for the length of one call; if it is gone, or the row is of
        // another kind, the formatter is not asked.
        return [weak, field, plan, fallback](const RowItem& row) -> Text {
            const auto adapter = weak.lock();
            const SymbolInfo* symbol = WatchListRowItem::symbolOf(row);
            if (!adapter || symbol == nullptr) {
                return std::string();
            }
            // The account is fetched at each call, so a switch of the toolbar account reaches the
            // text the next time the cell is read.
            const std::shared_ptr<const Account> account =
                plan == Plan::toolbar ? adapter->toolbarAccount() : nullptr;
            const std::optional<ValueData> data =
                adapter->quoteInfoMaker.valueData(field, *symbol, account.get());
            if (data) {
                return data->value;
            }
            // A field that gave a fallback of its own, such as the expiration date, shows that;
            // the others show the adapter's `nothing` text.
            return fallback ? *fallback : adapter->nothing;
        };
    };
    const auto fromSymbol =
        [weak](std::function<Text(const SymbolInfo&, const WatchListTableAdapter&)> text) {
            // For texts that need more than valueData(). The checks are made here, so `text` can
            // take plain references and runs only when both the instrument and the adapter exist.
            return [weak, text = std::move(text)](const RowItem& row) -> Text {
                const auto adapter = weak.lock();
                const SymbolInfo* symbol = WatchListRowItem::symbolOf(row);
                return adapter && symbol != nullptr ? text(*symbol, *adapter) : std::string();
            };
        };
    // Columns enter columnsDictionary in the order of these calls, so moving a call moves its
    // column. This helper may capture `this` because it is used only while createColumns() runs;
    // what it stores in a column captures a weak pointer instead.
    auto add = [this](QuoteInfoData field, Kind kind, Qt::Alignment alignment, ColumnFilterType filter,
                      bool isConstant, std::function<Text(const RowItem&)> text, QuoteNumber value = nullptr,
                      bool withDirection = false) -> std::shared_ptr<ColumnItem> {
        const std::string identifier(localizedKey(field));
        const bool hidden =
            field != QuoteInfoData::tradingExchange && field != QuoteInfoData::marketDataExchange;
        std::shared_ptr<ColumnItem> column;
        switch (kind) {
        case Kind::plain:
            column = std::make_shared<ColumnItem>(identifier, hidden, true, alignment, filter, isConstant);
            break;
        case Kind::simpleDecimal:
            column = std::make_shared<SimpleDecimalColumnItem>(identifier, hidden, true, alignment, filter,
                                                               isConstant);
            break;
        case Kind::decimal:
            column =
                std::make_shared<DecimalColumnItem>(identifier, hidden, true, alignment, filter, isConstant);
            break;
        case Kind::informative:
            column = std::make_shared<InformativeColumnItem>(identifier, hidden, true, alignment, filter,
                                                             isConstant);
            break;
        }
        column->width = kColumnWidth;
        column->stringValue = std::move(text);
        // A column added without `value`, such as volume, gets no numeric reader here. The reader
        // takes one quote snapshot and uses it throughout; without an instrument, a quote or the
        // adapter it answers neither number nor direction, and `value` is not called, so `value`
        // may rely on its Quote.
        if (value) {
            const Weak weak = std::static_pointer_cast<const WatchListTableAdapter>(shared_from_this());
            auto read = [weak, value](const RowItem& row) -> ValueWithDirection {
                const auto adapter = weak.lock();
                const SymbolInfo* symbol = WatchListRowItem::symbolOf(row);
                const QuoteSnapshot quote = symbol != nullptr ? symbol->quote() : nullptr;
                if (!adapter || !quote) {
                    return {};
                }
                return value(*quote, accountIDOf(adapter->toolbarAccount()));
            };
            // Ask, bid and last hand over number and direction together, so both come from one
            // snapshot; the other columns with a reader keep the number alone.
            if (withDirection) {
                column->realValueWithDirection = read;
            } else {
                column->realValue = [read](const RowItem& row) { return read(row).value; };
            }
        }
        // The ticks column stays whatever the branding forbids.
        if (field == QuoteInfoData::ticks || allowed(field)) {
            columnsDictionary.append(column);
        }
        // Returned even when it was not appended, so a caller can set a width, colours or a reader
        // without asking whether the field is forbidden.
        return column;
    };
    const auto colour = [](const std::shared_ptr<ColumnItem>& column, ColoringMode mode) {
        // A column of another class is left as it is.
        if (auto* decimal = dynamic_cast<DecimalColumnItem*>(column.get())) {
            decimal->coloringMode = mode;
        }
    };
    const auto separator = [this] { columnsDictionary.append(std::make_shared<ColumnItemSeparator>()); };
    using F = QuoteInfoData;
    using CF = ColumnFilterType;
    const auto qim = [&](F field) { return formatted(field, Plan::none, std::nullopt); };
    const auto qimPlan = [&](F field) { return formatted(field, Plan::toolbar, std::nullopt); };

    // The instrument.
    add(F::expirationDate, Kind::plain, right, CF::simple, true,
        formatted(F::expirationDate, Plan::none, ""));
    // A quote without a date gives -1, below every time since 1970. A row without a quote gives
    // none instead, because the reader in `add` stops before this function.
    add(F::lastDate, Kind::simpleDecimal, right, CF::date, false, qim(F::lastDate), [](const Quote& q, auto) {
        return plainNumber(q.lastDate ? Value(static_cast<double>(millisecondsSince1970(*q.lastDate)))
                                      : -1.0);
    });
    add(F::lotSize, Kind::plain, right, CF::value, true, qim(F::lotSize));
    // The instrument's name is the widest text of a row: its column starts
    // wide enough for a name such as "ES (continuous)" beside four prices.
    add(F::symbol, Kind::informative, right, CF::simple, true,
        fromSymbol([](const SymbolInfo& s, const auto&) -> Text { return s.fullSymbolName(); }))
        ->width = kInstrumentColumnWidth;
    add(F::description, Kind::plain, right, CF::simple, true,
        fromSymbol(
            [](const SymbolInfo& s, const auto&) -> Text { return s.overview().value_or(std::string()); }));
    auto type = add(F::symbolType, Kind::plain, right, CF::simple, true,
                    fromSymbol([](const SymbolInfo& s, const WatchListTableAdapter& a) -> Text {
                        return s.instrument()
                                   ? localizedName(s.instrument()->type, a.sources_.lookups.wording())
                                   : a.nothing;
                    }));
    // Grouping has a text of its own: the cell shows the localized type, while the group comes
    // from symbolTypeWithOptionSide().
    type->groupingValue = fromSymbol([](const SymbolInfo& s, const WatchListTableAdapter& a) -> Text {
        return a.quoteInfoMaker.symbolTypeWithOptionSide(s);
    });
    add(F::tradingExchange, Kind::plain, left, CF::simple, true, qim(F::tradingExchange));
    add(F::marketDataExchange, Kind::plain, left, CF::simple, true, qim(F::marketDataExchange));
    separator();

    // Prices and sizes.
    auto ask = add(
        F::ask, Kind::decimal, right, CF::value, false, qimPlan(F::ask),
        [](const Quote& q, std::optional<std::int64_t> account) -> ValueWithDirection {
            // The number is read for the same toolbar account that qimPlan formats the text for,
            // which keeps a cell's number and text on one account.
            return {number(q.askForAccount(account)), q.askDirection()};
        },
        true);
    colour(ask, ColoringMode::difference);
    add(F::askSize, Kind::decimal, right, CF::value, false, qim(F::askSize),
        [](const Quote& q, auto) { return plainNumber(number(q.askSize)); });
    add(F::askVenue, Kind::plain, right, CF::simple, false, qim(F::askVenue));
    auto bid = add(
        F::bid, Kind::decimal, right, CF::value, false, qimPlan(F::bid),
        [](const Quote& q, std::optional<std::int64_t> account) -> ValueWithDirection {
            return {number(q.bidForAccount(account)), q.bidDirection()};
        },
        true);
    colour(bid, ColoringMode::difference);
    add(F::bidSize, Kind::decimal, right, CF::value, false, qim(F::bidSize),
        [](const Quote& q, auto) { return plainNumber(number(q.bidSize)); });
    add(F::bidVenue, Kind::plain, right, CF::simple, false, qim(F::bidVenue));
    auto last = add(
        F::last, Kind::decimal, right, CF::value, false, qimPlan(F::last),
        [](const Quote& q, auto) -> ValueWithDirection {
            return {number(q.lastPrice()), q.lastDirection()};
        },
        true);
    colour(last, ColoringMode::difference);
    auto lastSize = add(F::lastSize, Kind::decimal, right, CF::value, false, qim(F::lastSize),
                        [](const Quote& q, auto) { return plainNumber(number(q.lastSize)); });
    colour(lastSize, ColoringMode::difference);
    add(F::lastVenue, Kind::plain, right, CF::simple, false, qim(F::lastVenue));
    auto change = add(
        F::change, Kind::decimal, right, CF::value, false, qimPlan(F::change),
        [](const Quote& q, std::optional<std::int64_t> account) { return plainNumber(q.change(account)); });
    // The change column gets its own pair of text colours from the theme instead of a colouring
    // mode. They are members of the decimal class, hence the cast.
    if (auto* decimal = dynamic_cast<DecimalColumnItem*>(change.get())) {
        decimal->increaseTextColor = themedColor(ColorEntry::increaseChangeTextColor);
        decimal->decreaseTextColor = themedColor(ColorEntry::decreaseChangeTextColor);
    }
    auto changePercent = add(F::changePercent, Kind::decimal, right, CF::value, false,
                             fromSymbol([](const SymbolInfo& s, const WatchListTableAdapter& a) -> Text {
                                 // This text comes from formatValue(), which is given the
                                 // account's id rather than the account; the number below is read
                                 // for the same id.
                                 const auto data =
                                     a.quoteInfoMaker.formatValue(s, accountIDOf(a.toolbarAccount()));
                                 return data ? data->value : a.nothing;
                             }),
                             [](const Quote& q, std::optional<std::int64_t> account) {
                                 return plainNumber(q.changePercent(account));
                             });
    colour(changePercent, ColoringMode::sign);
    add(F::low, Kind::decimal, right, CF::value, false, qimPlan(F::low),
        [](const Quote& q, std::optional<std::int64_t> account) {
            return plainNumber(number(q.lowPrice(account)));
        });
    add(F::high, Kind::decimal, right, CF::value, false, qimPlan(F::high),
        [](const Quote& q, std::optional<std::int64_t> account) {
            return plainNumber(number(q.highPrice(account)));
        });
    add(F::open, Kind::decimal, right, CF::value, false, qimPlan(F::open),
        [](const Quote& q, std::optional<std::int64_t> account) {
            return plainNumber(number(q.openPrice(account)));
        });
    add(F::prevClose, Kind::decimal, right, CF::value, false, qimPlan(F::prevClose),
        [](const Quote& q, std::optional<std::int64_t> account) {
            return plainNumber(number(q.prevClosePrice(account)));
        });
    auto spread = add(F::spread, Kind::decimal, right, CF::value, false, qimPlan(F::spread));
    colour(spread, ColoringMode::sign);
    add(F::ticks, Kind::simpleDecimal, right, CF::value, false, qimPlan(F::ticks));
    separator();

    // Session, auction and the rest.
    add(F::currentSession, Kind::plain, right, CF::simple, false, qim(F::currentSession));
    add(F::settlementPrice, Kind::decimal, right, CF::value, false, qim(F::settlementPrice),
        [](const Quote& q, auto) { return plainNumber(number(q.settlementPrice)); });
    add(F::prevSettlementPrice, Kind::decimal, right, CF::value, false, qim(F::prevSettlementPrice),
        [](const Quote& q, auto) { return plainNumber(number(q.prevSettlementPrice)); });
    add(F::symbolStatus, Kind::plain, right, CF::simple, false, qim(F::symbolStatus));
    add(F::volume, Kind::simpleDecimal, right, CF::value, false, qim(F::volume));
    add(F::auctionEndTime, Kind::plain, right, CF::simple, false, qim(F::auctionEndTime));
    add(F::remainingQty, Kind::decimal, right, CF::value, false, qim(F::remainingQty),
        [](const Quote& q, auto) { return plainNumber(number(q.remainingQty)); });
    add(F::remainingQtySide, Kind::simpleDecimal, right, CF::value, false,
        fromSymbol([](const SymbolInfo& s, const WatchListTableAdapter& a) -> Text {
            // A missing quote and a quote without a side show the same `nothing` text. Their
            // numbers differ: none for the first, 0 for the second.
            const QuoteSnapshot quote = s.quote();
            const MarketOperationType side = quote ? quote->remainingQtySide : MarketOperationType::null;
            return side == MarketOperationType::null ? a.nothing : localizedName(side);
        }),
        [](const Quote& q, auto) {
            // The side becomes a rank, so ascending numbers put quotes without a side (0) first,
            // then buys (1), then sells (2).
            switch (q.remainingQtySide) {
            case MarketOperationType::buy: return plainNumber(1.0);
            case MarketOperationType::sell: return plainNumber(2.0);
            case MarketOperationType::null: break;
            }
            return plainNumber(0.0);
        });
    add(F::averagePrice, Kind::plain, right, CF::simple, true, qim(F::averagePrice),
        [](const Quote& q, auto) { return plainNumber(number(q.avgTradedPrice)); });
    add(F::totalBuyQty, Kind::plain, right, CF::simple, true, qim(F::totalBuyQty),
        [](const Quote& q, auto) { return plainNumber(number(q.totalBuyQty)); });
    add(F::code, Kind::plain, right, CF::simple, true, qim(F::code));
    add(F::dailyPriceRange, Kind::plain, right, CF::simple, true, qim(F::dailyPriceRange));
    // Open interest and its day's high and low use -1 for absent, so a real 0 remains a number: -1
    // gives none, 0 gives 0.0.
    add(F::openInterest, Kind::plain, right, CF::simple, true, qim(F::openInterest),
        [](const Quote& q, auto) { return plainNumber(number(q.openInterest, -1)); });
    add(F::dayHightOpenInterest, Kind::plain, right, CF::simple, true, qim(F::dayHightOpenInterest),
        [](const Quote& q, auto) { return plainNumber(number(q.dayHighOpenInterest, -1)); });
    add(F::dayLowOpenInterest, Kind::plain, right, CF::simple, true, qim(F::dayLowOpenInterest),
        [](const Quote& q, auto) { return plainNumber(number(q.dayLowOpenInterest, -1)); });
    add(F::fiftyTwoWeekHighPrice, Kind::plain, right, CF::simple, false, qim(F::fiftyTwoWeekHighPrice),
        [](const Quote& q, auto) { return plainNumber(number(q.fiftyTwoWeekHighPrice)); });
    add(F::fiftyTwoWeekLowPrice, Kind::plain, right, CF::simple, false, qim(F::fiftyTwoWeekLowPrice),
        [](const Quote& q, auto) { return plainNumber(number(q.fiftyTwoWeekLowPrice)); });
    add(F::initiatorPrice, Kind::plain, right, CF::simple, true, qim(F::initiatorPrice),
        [](const Quote& q, auto) { return plainNumber(number(q.initiatorPrice)); });
    add(F::initiatorSize, Kind::plain, right, CF::simple, true, qim(F::initiatorSize),
        [](const Quote& q, auto) { return plainNumber(number(q.initiatorQty, -1)); });
    // The type is shown as its bare number. Only a missing quote leaves the cell without one; a
    // zero is shown like other values.
    add(F::initiatorType, Kind::plain, right, CF::simple, true,
        fromSymbol([](const SymbolInfo& s, const auto&) -> Text {
            const QuoteSnapshot quote = s.quote();
            return quote ? std::to_string(quote->initiatorType) : std::string();
        }),
        [](const Quote& q, auto) { return plainNumber(static_cast<double>(q.initiatorType)); });
    add(F::lastTradedTime, Kind::plain, right, CF::simple, true, qim(F::lastTradedTime));
    add(F::totalSellQty, Kind::plain, right, CF::simple, true, qim(F::totalSellQty),
        [](const Quote& q, auto) { return plainNumber(number(q.totalSellQty)); });
    add(F::value, Kind::plain, right, CF::simple, true, qim(F::value));
    // The auction number and status are taken as the quote holds them, with no value treated as
    // absent, so 0 stays 0.0.
    add(F::auctionNumber, Kind::plain, right, CF::simple, true, qim(F::auctionNumber),
        [](const Quote& q, auto) { return plainNumber(static_cast<double>(q.auctionNumber)); });
    add(F::auctionStatus, Kind::plain, right, CF::simple, true, qim(F::auctionStatus),
        [](const Quote& q, auto) { return plainNumber(static_cast<double>(q.auctionStatus)); });
    add(F::instrumentType, Kind::plain, right, CF::simple, true,
        formatted(F::instrumentType, Plan::none, ""));
    add(F::marketType, Kind::plain, right, CF::simple, true, qim(F::marketType));
    add(F::symbolExtField, Kind::plain, right, CF::simple, true, qim(F::symbolExtField));
    add(F::series, Kind::plain, right, CF::simple, true, qim(F::series));
    add(F::indicativeAuctionPrice, Kind::simpleDecimal, right, CF::value, false,
        qim(F::indicativeAuctionPrice),
        [](const Quote& q, auto) { return plainNumber(number(q.indicativeAuctionPrice)); });
    add(F::LPP, Kind::plain, centre, CF::simple, false, qim(F::LPP));
    // The funding of the main user account (the funding formatter's, not the
    // rate's).
    auto funding = add(F::currentFundingRate, Kind::plain, centre, CF::simple, false,
                       fromSymbol([](const SymbolInfo& s, const WatchListTableAdapter& a) -> Text {
                           // funding() takes the account by reference, so without a main user
                           // account it is not asked and the cell shows `nothing`.
                           const std::shared_ptr<const Account> account = a.mainUsersAccount();
                           const auto data = account ? a.quoteInfoMaker.funding(s, *account) : std::nullopt;
                           return data ? data->value : a.nothing;
                       }));
    // Set by hand because the reader built by `add` passes on only a Quote and an account id,
    // while funding() needs the instrument and the account itself. No number function was given to
    // `add`, so this replaces none of its readers.
    funding->realValue = [weak](const RowItem& row) -> Value {
        const auto adapter = weak.lock();
        const SymbolInfo* symbol = WatchListRowItem::symbolOf(row);
        if (!adapter || symbol == nullptr) {
            return std::nullopt;
        }
        const std::shared_ptr<const Account> account = adapter->mainUsersAccount();
        const auto data = account ? adapter->quoteInfoMaker.funding(*symbol, *account) : std::nullopt;
        // No account, no funding data and data without a number all give -1; none is kept for a
        // row without an instrument or a gone adapter. A real value of 0 stays 0.
        return data && data->realValue ? *data->realValue : -1.0;
    };
    auto settlement =
        add(F::nextFundingSettlement, Kind::plain, centre, CF::simple, false, qim(F::nextFundingSettlement));
    settlement->realValue = [weak](const RowItem& row) -> Value {
        const auto adapter = weak.lock();
        const SymbolInfo* symbol = WatchListRowItem::symbolOf(row);
        const QuoteSnapshot quote = symbol != nullptr ? symbol->quote() : nullptr;
        if (!adapter || !quote) {
            return std::nullopt;
        }
        // A quote that names no funding time gives -1, unlike a missing quote, which gives none.
        if (!quote->nextFundingTime) {
            return -1.0;
        }
        // The milliseconds left: a funding time of 1,000,000 read at 940,000 gives 60,000. now()
        // is read at each call, so the number falls without a new quote, and the cell has to be
        // refreshed by time as well to stay current.
        return static_cast<double>(*quote->nextFundingTime -
                                   millisecondsSince1970(adapter->quoteInfoMaker.now()));
    };
}

// The row is given the address of this adapter's columnsDictionary, not a copy of the columns. An
// unset quoteDelay may be passed on as it is: the row then reports its quotes as not delayed.
RowItemPtr WatchListTableAdapter::makeRow(std::shared_ptr<const SymbolInfo> symbol) {
    return RowItem::make<WatchListRowItem>(&columnsDictionary, std::move(symbol), sources_.quoteDelay);
}

// Rebuilds the array from nothing, in the order of presentedSymbols; without presentedSymbols it
// stays empty.
void WatchListTableAdapter::loadRows() {
    arrayRowItems.clear();
    if (presentedSymbols) {
        for (const SymbolID& symbolID : *presentedSymbols) {
            // A symbol the lookup does not find is skipped: of three symbols with the second not
            // found, two rows remain, so a row's index need not match its symbol's position.
            if (std::shared_ptr<const SymbolInfo> symbol = sources_.lookups.symbol(symbolID)) {
                arrayRowItems.push_back(makeRow(std::move(symbol)));
            }
        }
    }
    // Run once the array is complete, and also when it is empty, so the filter is applied to the
    // new rows and not to the previous ones.
    applyFilter();
}

} // namespace quantelo
