// The order store's conversion of report tables into trade and order records.
#include "stores/OrderBox.h"

#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/ReportMessages.h"
#include "protocol/InstrumentEnums.h"
#include "trading/Order.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>

namespace quantelo {

namespace {

using ReportRow = ReportTableMessage::Row;

// The columns the conversions read.
enum class ReportColumn : int {
    account,
    amount,
    crossprice,
    description,
    exchange,
    executionfee,
    execvenue,
    expday,
    expmonth,
    expyear,
    external_order_id,
    externalid,
    instrumentname,
    leverage,
    operation,
    order_book_account,
    order_book_bought,
    order_book_datetime,
    order_book_disclosed_qty,
    order_book_event,
    order_book_modified_by,
    order_book_orderid,
    order_book_price,
    order_book_quantity,
    order_book_route,
    order_book_side,
    order_book_sold,
    order_book_stop_price,
    order_book_symbol,
    order_book_symbol_type,
    order_book_tif,
    order_book_type,
    orderid,
    price,
    profit,
    purchaseprice,
    rebates,
    routename,
    strikeprice,
    symbol_type,
    time,
    tradableinstrumentid,
    tradeid,
    trades_bought,
    trades_sold,
    tradevolume,
    tradingmode,
    type,
    // Must stay last: its value is the number of columns above it and sizes the cell array of
    // ReportCells. A new column goes before it and also needs its name in reportColumnsByName(),
    // or its cell stays null for every row.
    count,
};

// Maps the server's column names to ReportColumn. Names are matched exactly, so a different case
// or an added blank makes the column count as absent.
const std::unordered_map<std::string_view, ReportColumn>& reportColumnsByName() {
    // Built once, on the first call, and only read afterwards, so conversions on several threads
    // can share it. The keys are views of string literals, which live as long as the program.
    static const std::unordered_map<std::string_view, ReportColumn> columns = {
        {"account", ReportColumn::account},
        {"amount", ReportColumn::amount},
        {"crossprice", ReportColumn::crossprice},
        {"description", ReportColumn::description},
        {"exchange", ReportColumn::exchange},
        {"executionfee", ReportColumn::executionfee},
        {"execvenue", ReportColumn::execvenue},
        {"expday", ReportColumn::expday},
        {"expmonth", ReportColumn::expmonth},
        {"expyear", ReportColumn::expyear},
        {"external_order_id", ReportColumn::external_order_id},
        {"externalid", ReportColumn::externalid},
        {"instrumentname", ReportColumn::instrumentname},
        {"leverage", ReportColumn::leverage},
        {"operation", ReportColumn::operation},
        {"order_book_account", ReportColumn::order_book_account},
        {"order_book_bought", ReportColumn::order_book_bought},
        {"order_book_datetime", ReportColumn::order_book_datetime},
        {"order_book_disclosed_qty", ReportColumn::order_book_disclosed_qty},
        {"order_book_event", ReportColumn::order_book_event},
        {"order_book_modified_by", ReportColumn::order_book_modified_by},
        {"order_book_orderid", ReportColumn::order_book_orderid},
        {"order_book_price", ReportColumn::order_book_price},
        {"order_book_quantity", ReportColumn::order_book_quantity},
        {"order_book_route", ReportColumn::order_book_route},
        {"order_book_side", ReportColumn::order_book_side},
        {"order_book_sold", ReportColumn::order_book_sold},
        {"order_book_stop_price", ReportColumn::order_book_stop_price},
        {"order_book_symbol", ReportColumn::order_book_symbol},
        {"order_book_symbol_type", ReportColumn::order_book_symbol_type},
        {"order_book_tif", ReportColumn::order_book_tif},
        {"order_book_type", ReportColumn::order_book_type},
        {"orderid", ReportColumn::orderid},
        {"price", ReportColumn::price},
        {"profit", ReportColumn::profit},
        {"purchaseprice", ReportColumn::purchaseprice},
        {"rebates", ReportColumn::rebates},
        {"routename", ReportColumn::routename},
        {"strikeprice", ReportColumn::strikeprice},
        {"symbol_type", ReportColumn::symbol_type},
        {"time", ReportColumn::time},
        {"tradableinstrumentid", ReportColumn::tradableinstrumentid},
        {"tradeid", ReportColumn::tradeid},
        {"trades_bought", ReportColumn::trades_bought},
        {"trades_sold", ReportColumn::trades_sold},
        {"tradevolume", ReportColumn::tradevolume},
        {"tradingmode", ReportColumn::tradingmode},
        {"type", ReportColumn::type},
    };
    return columns;
}

// The cells of one row by column, found in one pass over the row.
class ReportCells {
public:
    // Keeps pointers to the row's texts instead of copies, so the row must outlive this object and
    // must not change meanwhile. Columns without a ReportColumn are ignored; when a name occurs
    // twice in a row, the later cell wins.
    explicit ReportCells(const ReportRow& row) {
        const auto& columns = reportColumnsByName();
        for (const auto& [name, text] : row) {
            if (const auto found = columns.find(name); found != columns.end()) {
                cells_[static_cast<std::size_t>(found->second)] = &text;
            }
        }
    }
    const std::string* operator[](ReportColumn column) const {
        return cells_[static_cast<std::size_t>(column)];
    }

private:
    // The braces set every pointer to null, which is how an absent column is told from one that is
    // present but empty.
    std::array<const std::string*, static_cast<std::size_t>(ReportColumn::count)> cells_{};
};

// Null when the row has no such column. Callers that treat an absent cell differently from an
// empty one use this instead of reportText().
const std::string* reportCell(const ReportCells& row, ReportColumn column) { return row[column]; }

// The cell's text, or the column's default.
std::string_view reportText(const ReportCells& row, ReportColumn column, std::string_view fallback = {}) {
    // The fallback stands in for an absent column only. A cell that is present but empty gives
    // empty text, so an amount with the fallback "0" can still reach Decimal::fromString as "".
    const auto* text = row[column];
    return text ? std::string_view(*text) : fallback;
}

// A decimal integer with nothing around it.
template <typename Integer>
std::optional<Integer> reportInteger(std::string_view text) {
    // std::from_chars accepts a leading minus but no plus, so one plus is taken off first: "+15"
    // reads as 15.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    Integer value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12a" stops at the "a" and gives none, as does " 12",
    // because from_chars skips no blanks. A number too large for Integer is an error too, so
    // nothing wraps around.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Reads a cell as a double, independent of the locale. An absent, empty or partly readable cell
// gives 0, so the caller cannot tell it from a real zero; use it only where that makes no
// difference.
double reportDouble(const ReportCells& row, ReportColumn column) {
    const auto* text = reportCell(row, column);
    if (!text) {
        return 0;
    }
    std::string_view view(*text);
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return view.empty() || error != std::errc() || end != view.data() + view.size() ? 0.0 : value;
}

// The cell holds whole milliseconds. None for an absent or unreadable one, which lets the callers
// leave the record's own default date in place.
std::optional<Date> reportTime(const ReportCells& row, ReportColumn column) {
    const auto* text = reportCell(row, column);
    const auto milliseconds = text ? reportInteger<std::int64_t>(*text) : std::nullopt;
    return milliseconds ? std::optional<Date>(dateFromMilliseconds(*milliseconds)) : std::nullopt;
}

// The number of characters after the "." of a text split into two non-empty pieces.
std::optional<std::size_t> reportDecimals(const std::string& text) {
    // Gives none, not 0, when there is no usable fraction: "15", ".5", "5." and "1.2.3" all give
    // none. Trailing zeros count, so "1.250" gives 3, which is what makes the result fit for a
    // tick size or a display precision.
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size() ||
        text.find('.', dot + 1) != std::string::npos) {
        return std::nullopt;
    }
    return text.size() - dot - 1;
}

// None for an absent cell and also for text that is no number or does not fit 16 bits, such as
// "40000". The callers check for the column first, because the two cases are treated differently
// there.
std::optional<std::int16_t> reportLeverage(const ReportCells& row) {
    const auto* text = reportCell(row, ReportColumn::leverage);
    return text ? reportInteger<std::int16_t>(*text) : std::nullopt;
}

// "GTD 31.12.2024" and "31-12-2024": day, month and year in that order.
std::optional<Date> reportExpiry(const std::string& validityText) {
    // Drops letters and blanks, so "GTD 31.12.2024" becomes "31.12.2024". Text without a date,
    // such as "Day", becomes empty and fails at the first part below.
    const std::string digits = OrderBox::keepCharacters(validityText, ".-1234567890");
    int parts[3] = {0, 0, 0};
    std::size_t part = 0;
    std::size_t start = 0;
    // The index runs one past the last character so that the end of the text closes the final part
    // just as a separator does. In "31.12.2024" the parts close at indexes 2, 5 and 10.
    for (std::size_t i = 0; i <= digits.size() && part < 3; ++i) {
        if (i == digits.size() || digits[i] == '.' || digits[i] == '-') {
            // Two separators in a row leave an empty part, which is not a number, so the whole
            // date is refused.
            const auto value = reportInteger<int>(std::string_view(digits).substr(start, i - start));
            if (!value) {
                return std::nullopt;
            }
            parts[part++] = *value;
            start = i + 1;
        }
    }
    // After a third part that reached the end of the text, start is one past its size: 11 for the
    // ten characters of "31.12.2024". A smaller start means text was left over, as in
    // "31.12.2024.5". The range checks also refuse year-first dates: "2024-12-31" fails with 2024
    // as the day.
    if (part != 3 || start <= digits.size() || parts[0] < 1 || parts[0] > 31 || parts[1] < 1 ||
        parts[1] > 12 || parts[2] < 1) {
        return std::nullopt;
    }
    return FormatType::dateFromComponents(parts[2], parts[1], parts[0]);
}

// What a row resolves to before its record is made.
struct ReportRowSymbol {
    // Never null in a resolved row, so the callers read the account's id without a check.
    std::shared_ptr<const Account> account;
    // Null means that the callers leave the row out without counting it, unlike an empty optional,
    // which adds to the skipped rows in the error report.
    std::shared_ptr<const SymbolInfo> symbol;
};

// The account, symbol id and symbol of a row; none when the row is skipped.
std::optional<ReportRowSymbol> resolveReportRow(const DataCache& cache, const ReportCells& cells,
                                                std::string_view accountNameText, ReportColumn routeColumn,
                                                ReportColumn symbolColumn, ReportColumn priceColumn,
                                                ReportColumn amountColumn, ReportColumn typeColumn) {
    const std::string accountName(accountNameText);
    // The lookup hands out a shared pointer of its own, so the record made from the row keeps the
    // account alive whatever happens to the dictionary later.
    const auto account = cache.accountsByNameDictionary.read([&](const auto& map) {
        const auto found = map.find(accountName);
        return found == map.end() ? nullptr : found->second;
    });
    if (!account) {
        return std::nullopt;
    }
    const auto* tradableText = reportCell(cells, ReportColumn::tradableinstrumentid);
    const auto tradableID = tradableText ? reportInteger<std::int64_t>(*tradableText) : std::nullopt;
    // Without a tradable id no symbol id can be formed, so the row is given up even when its
    // instrument name is known.
    if (!tradableID) {
        return std::nullopt;
    }
    const std::string routeName(reportText(cells, routeColumn));
    // An unknown route does not drop the row. It becomes route id -1, and the row still has the
    // lookup by name and the placeholder ahead of it.
    const std::int32_t routeID = cache.routeByNameDictionary.read([&](const auto& map) {
        const auto found = map.find(routeName);
        return found == map.end() || !found->second ? -1 : found->second->routeID;
    });
    const SymbolID symbolID(routeID, *tradableID);
    const std::string instrumentName(reportText(cells, symbolColumn));
    // The symbol is sought in three steps: by route and tradable id, then by instrument name, and
    // only when both fail is one made up from the row. The order matters, because the id is the
    // more exact key and a placeholder knows only what the row's texts reveal.
    auto symbol = cache.symbolWithID(symbolID);
    if (!symbol) {
        symbol = cache.symbolByName.read([&](const auto& map) -> std::shared_ptr<const SymbolInfo> {
            const auto found = map.find(instrumentName);
            return found == map.end() ? nullptr : found->second;
        });
    }
    if (!symbol) {
        // The placeholder carries the symbol id built from this row, which may have -1 as its
        // route. Absent columns arrive as empty text, which reportSymbolInfo() reads as not given;
        // only the amount defaults to "0", which has no decimals and so sets no lot step.
        symbol = OrderBox::reportSymbolInfo(instrumentName, std::string(reportText(cells, priceColumn)),
                                            std::string(reportText(cells, amountColumn, "0")), symbolID,
                                            std::string(reportText(cells, typeColumn)),
                                            std::string(reportText(cells, ReportColumn::exchange)),
                                            std::string(reportText(cells, ReportColumn::strikeprice)),
                                            std::string(reportText(cells, ReportColumn::description)),
                                            std::string(reportText(cells, ReportColumn::expday)),
                                            std::string(reportText(cells, ReportColumn::expmonth)),
                                            std::string(reportText(cells, ReportColumn::expyear)));
    } else if (!cache.symbolWithID(symbol->symbolID())) {
        // A symbol found by name only but not among the known symbols is dropped.
        return ReportRowSymbol{account, nullptr};
    }
    return ReportRowSymbol{account, std::move(symbol)};
}

// Writes a single line for the whole report, such as "Trades report: 3 rows skipped", and nothing
// when no row was skipped or no error report was given.
void reportSkipped(const std::function<void(const std::string&)>& reportError, const char* report,
                   std::size_t skipped) {
    if (skipped > 0 && reportError) {
        reportError(std::string(report) + ": " + std::to_string(skipped) + " rows skipped");
    }
}

} // namespace

std::vector<Trade> OrderBox::tradesFromReport(const ReportTableMessage& report) const {
    std::vector<Trade> trades;
    // A report without rows and a box without a setup cache both give an empty list, with nothing
    // written to the error report.
    if (!report.mutableRows || !deps_.setupCache) {
        return trades;
    }
    const DataCache& cache = *deps_.setupCache;
    const auto& rows = *report.mutableRows;
    trades.reserve(rows.size());
    std::size_t skipped = 0;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const ReportCells cells(*row);
        const auto resolved =
            resolveReportRow(cache, cells, reportText(cells, ReportColumn::account), ReportColumn::routename,
                             ReportColumn::instrumentname, ReportColumn::price, ReportColumn::amount,
                             ReportColumn::symbol_type);
        if (!resolved) {
            ++skipped;
            continue;
        }
        // The account was found but the symbol was dropped by resolveReportRow(); the row is left
        // out without raising the count.
        if (!resolved->symbol) {
            continue;
        }
        Trade trade;
        trade.account = resolved->account;
        trade.accountID = resolved->account->accountID;
        trade.setSymbol(resolved->symbol);
        trade.setPrice(Decimal::fromString(reportText(cells, ReportColumn::price)));
        trade.setAmount(Decimal::fromString(reportText(cells, ReportColumn::amount, "0")));
        // With an unreadable time the trade keeps the date it was constructed with, and that date
        // is what it is sorted by at the end.
        if (const auto time = reportTime(cells, ReportColumn::time)) {
            trade.createdDate = *time;
        }
        trade.productType = productTypeFromReport(reportText(cells, ReportColumn::tradingmode));
        trade.exposure = reportDouble(cells, ReportColumn::purchaseprice);
        // An absent cell and an unreadable one both end as 0, so several trades of one report can
        // share this id; it is no unique key here.
        trade.tradeID =
            reportInteger<std::int64_t>(reportText(cells, ReportColumn::tradeid, "0")).value_or(0);
        if (const auto* venue = reportCell(cells, ReportColumn::execvenue)) {
            trade.execVenue = *venue;
        }
        // An absent type column counts as a market order, while a present but unknown text becomes
        // OrderType::manual. Only the type is taken; whether the order opens a position is not
        // kept in the trade.
        trade.orderType = orderTypeFromReport(reportText(cells, ReportColumn::type, "Market")).first;
        trade.commission = reportDouble(cells, ReportColumn::executionfee);
        trade.grossPnL = reportDouble(cells, ReportColumn::profit);
        // The fee is added with the sign it has in the report: a profit of 120.5 and a fee of -2.5
        // give 118. Both values must be set before this line, and the gross result is dereferenced
        // because it is optional.
        trade.netPnL = *trade.grossPnL + trade.commission;
        trade.orderID =
            reportInteger<std::int64_t>(reportText(cells, ReportColumn::orderid, "0")).value_or(0);
        trade.crossPrice = reportDouble(cells, ReportColumn::crossprice);
        trade.tradeVolume = Decimal::fromString(reportText(cells, ReportColumn::tradevolume, "0"));
        trade.rebates = reportDouble(cells, ReportColumn::rebates);
        // Only the exact text "Buy" is a buy. An absent column counts as a buy as well, but an
        // empty or differently written cell makes the trade a sell.
        trade.operationType = reportText(cells, ReportColumn::operation, "Buy") == "Buy"
                                  ? MarketOperationType::buy
                                  : MarketOperationType::sell;
        // An empty cell is treated like an absent one, so the id stays unset instead of becoming
        // an empty text.
        if (const auto* text = reportCell(cells, ReportColumn::external_order_id); text && !text->empty()) {
            trade.setExtOrderID(*text);
        }
        if (const auto* text = reportCell(cells, ReportColumn::externalid); text && !text->empty()) {
            trade.extID = *text;
        }
        // Without the column the trade's default leverage stays. With it the value is replaced in
        // any case, by none when the text is unreadable.
        if (reportCell(cells, ReportColumn::leverage)) {
            trade.leverageShort = reportLeverage(cells);
        }
        const auto* bought = reportCell(cells, ReportColumn::trades_bought);
        const auto* sold = reportCell(cells, ReportColumn::trades_sold);
        // The report's texts are used only as a pair. If either column is missing, both sides are
        // filled by fillBoughtSold() instead, after the amount and the operation type have been
        // set above.
        if (bought && sold) {
            trade.setBoughtSoldTexts(reportQuantityText(*bought), reportQuantityText(*sold));
        } else {
            trade.fillBoughtSold();
        }
        trades.push_back(std::move(trade));
    }
    reportSkipped(deps_.reportError, "Trades report", skipped);
    // Sorting comes last because the rows were collected from the end of the report. The sort is
    // stable, so trades of the same millisecond keep that reversed row order.
    sortTradesByCreatedDate(trades);
    return trades;
}

// Works like tradesFromReport() on the order_book columns but does not sort: the result stays in
// reversed row order.
std::vector<Order> OrderBox::ordersFromReport(const ReportTableMessage& report) const {
    std::vector<Order> orders;
    if (!report.mutableRows || !deps_.setupCache) {
        return orders;
    }
    const DataCache& cache = *deps_.setupCache;
    const auto& rows = *report.mutableRows;
    orders.reserve(rows.size());
    std::size_t skipped = 0;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const ReportCells cells(*row);
        // A row without the account column counts as skipped at once, with no account lookup. A
        // present but empty name does go through the lookup.
        const auto* accountName = reportCell(cells, ReportColumn::order_book_account);
        const auto resolved =
            accountName
                ? resolveReportRow(cache, cells, *accountName, ReportColumn::order_book_route,
                                   ReportColumn::order_book_symbol, ReportColumn::order_book_price,
                                   ReportColumn::order_book_quantity, ReportColumn::order_book_symbol_type)
                : std::nullopt;
        if (!resolved) {
            ++skipped;
            continue;
        }
        if (!resolved->symbol) {
            continue;
        }
        Order order;
        order.account = resolved->account;
        order.accountID = resolved->account->accountID;
        order.setSymbol(resolved->symbol);
        order.productType = productTypeFromReport(reportText(cells, ReportColumn::tradingmode));
        order.setPrice(Decimal::fromString(reportText(cells, ReportColumn::order_book_price)));
        order.setAmount(Decimal::fromString(reportText(cells, ReportColumn::order_book_quantity, "0")));
        if (const auto* text = reportCell(cells, ReportColumn::order_book_modified_by)) {
            order.setModifiedBy(*text);
        }
        const auto* side = reportCell(cells, ReportColumn::order_book_side);
        // The same rule as for trades: absent means buy, and anything but the exact "Buy" means
        // sell.
        order.operationType = !side || *side == "Buy" ? MarketOperationType::buy : MarketOperationType::sell;
        order.status = orderStatusFromReport(reportText(cells, ReportColumn::order_book_event));
        // The report has one event column for both fields, so the status mapped from it serves as
        // execution type too.
        order.executionType = order.status;
        // An absent id gives 0, but one that is empty or unreadable gives -1, unlike a trade,
        // where both end as 0.
        order.orderID = reportInteger<std::int64_t>(reportText(cells, ReportColumn::order_book_orderid, "0"))
                            .value_or(-1);
        if (const auto time = reportTime(cells, ReportColumn::order_book_datetime)) {
            // Creation date and timestamp come from the same cell, the only time these rows are
            // read for; both keep their defaults when it is unreadable.
            order.createdDate = *time;
            order.timestamp = *time;
        }
        // Protective types arrive with opens as false: "Stop loss" gives a stop order that does
        // not open a position, "Stop" one that does.
        const auto [type, opens] = orderTypeFromReport(reportText(cells, ReportColumn::order_book_type));
        order.orderType = type;
        order.isOpen = opens;
        order.setPrice2(Decimal::fromString(reportText(cells, ReportColumn::order_book_stop_price, "0")));
        // Here an empty cell means a disclosed quantity of zero, set explicitly instead of being
        // parsed; an absent column leaves the order's default.
        if (const auto* text = reportCell(cells, ReportColumn::order_book_disclosed_qty)) {
            order.setDisclosedAmount(text->empty() ? Decimal::zero() : Decimal::fromString(*text));
        }
        if (const auto* text = reportCell(cells, ReportColumn::external_order_id); text && !text->empty()) {
            order.setExtOrderID(*text);
        }
        // One cell feeds both fields. "GTD 31.12.2024" gives gtd and that date, "Day" gives day
        // and no date, and a bare "31-12-2024" gives OrderValidity::null but still sets the expiry
        // date.
        const std::string validity(reportText(cells, ReportColumn::order_book_tif));
        order.validity = validityFromReport(validity);
        order.expireAtDate = reportExpiry(validity);
        if (reportCell(cells, ReportColumn::leverage)) {
            order.leverageShort = reportLeverage(cells);
        }
        const auto* bought = reportCell(cells, ReportColumn::order_book_bought);
        const auto* sold = reportCell(cells, ReportColumn::order_book_sold);
        if (bought && sold) {
            order.setBoughtSoldTexts(reportQuantityText(*bought), reportQuantityText(*sold));
        } else {
            order.fillBoughtSold();
        }
        orders.push_back(std::move(order));
    }
    reportSkipped(deps_.reportError, "Orders history report", skipped);
    return orders;
}

std::shared_ptr<const SymbolInfo> OrderBox::reportSymbolInfo(
    const std::string& instrumentName, const std::string& priceText, const std::string& quantityText,
    const std::optional<SymbolID>& symbolID, const std::string& instrumentTypeText,
    const std::string& exchange, const std::string& strikeText, const std::string& description,
    const std::string& dayText, const std::string& monthText, const std::string& yearText) {
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = -1;
    instrument->type = fromTypeName(instrumentTypeText);
    instrument->tradingEx = exchange;
    instrument->marketDataEx = exchange;

    SymbolInfo::Fields fields;
    // Used when the caller has no id. resolveReportRow() passes one in every case, so this applies
    // to other callers.
    fields.symbolID = symbolID.value_or(SymbolID(-1, -1));
    fields.name = instrumentName;
    fields.defaultFullSymbolName = instrumentName;
    // The lot size is held twice, as Decimal and as double; a change to one needs the same change
    // to the other.
    fields.lotSize = Decimal::one();
    fields.lotSizeDoubleValue = 1;
    VariableTickGroup tick;
    tick.setPrecision(2);
    // A price of "1.2345" has 4 decimals and gives a tick of 0.0001. A price without a fraction,
    // such as "150", leaves the tick size the group was constructed with.
    if (const auto decimals = reportDecimals(priceText)) {
        tick.setTickSize(std::pow(10.0, -static_cast<double>(*decimals)));
        // The same tick as an exact decimal, 1 times 10 to the minus 4 in the example, since the
        // double above is only close to it. The count is unsigned, so it is cast before the minus
        // sign; negating it first would wrap around.
        tick.setTickSizeDN(Decimal(DecimalMantissa{1}, -static_cast<int>(*decimals), false));
    }
    fields.defaultTickGroup = tick;
    fields.defaultOverview = description;
    // A quantity of "0.25" gives a lot step of 0.01. A whole quantity leaves the default step.
    if (const auto decimals = reportDecimals(quantityText)) {
        fields.lotStep = Decimal(DecimalMantissa{1}, -static_cast<int>(*decimals), false)
                             .rounded(10, Decimal::RoundingMode::plain);
    }
    // An empty text leaves the strike price unset, while a text that is not entirely a number sets
    // it to -1. The check of the end is needed because from_chars would read "5x" as 5.
    if (!strikeText.empty()) {
        double strike = -1.0;
        const auto [end, error] =
            std::from_chars(strikeText.data(), strikeText.data() + strikeText.size(), strike);
        fields.strikePrice =
            error == std::errc() && end == strikeText.data() + strikeText.size() ? strike : -1.0;
    }
    const auto day = reportInteger<int>(dayText);
    const auto month = reportInteger<int>(monthText);
    const auto year = reportInteger<int>(yearText);
    // A maturity date needs all three parts; one that is absent or unreadable leaves both the
    // symbol and the instrument without it.
    if (day && month && year) {
        // Integer division cuts the time to whole seconds: 1735603200123 becomes 1735603200000.
        const std::int64_t milliseconds =
            millisecondsSince1970(FormatType::dateFromComponents(*year, *month, *day)) / 1000 * 1000;
        fields.maturityDate = milliseconds;
        instrument->maturityDateValue = milliseconds;
    }
    // Moved in only now, because the maturity date above is still written through this pointer,
    // which is null after the move.
    fields.instrument = std::move(instrument);
    return std::make_shared<const SymbolInfo>(std::move(fields));
}

std::string OrderBox::reportQuantityText(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Splits at blanks and ignores empty stretches, so leading, trailing and doubled blanks add no
    // pieces. Without a further blank the end is the text's size, and start then passes it and
    // ends the loop.
    while (start < text.size()) {
        const auto blank = text.find(' ', start);
        const auto end = blank == std::string::npos ? text.size() : blank;
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    if (pieces.size() == 2) {
        // Keeps the precision the server sent: "1500.25" is formatted with two decimals, "1500"
        // with none.
        const auto decimals = static_cast<int>(reportDecimals(pieces[0]).value_or(0));
        const std::string number = NumberFormatting::formatNumberText(pieces[0], decimals, decimals);
        // An empty result means the first piece could not be formatted as a number; the text is
        // then treated like any other below.
        if (!number.empty()) {
            return NumberFormatting::formatWithCurrency(pieces[1], CurrencySymbolFormat::acronym, number);
        }
    }
    // The number locale's decimal separator: what stands between 1 and 5 in 1.5.
    const std::string sample = NumberFormatting::formatNumberText("1.5", 1, 1);
    // Everything between the "1" and the "5" is taken, so a separator of several bytes works too:
    // "1,5" gives ",". If the locale writes other digits or the sample comes back too short, the
    // plain dot is kept.
    const std::string separator = sample.size() >= 3 && sample.front() == '1' && sample.back() == '5'
                                      ? sample.substr(1, sample.size() - 2)
                                      : std::string(".");
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Each dot of the original text is replaced, and all else, blanks included, stays as it
        // was.
        if (c == '.') {
            result += separator;
        } else {
            result += c;
        }
    }
    return result;
}

ProductType OrderBox::productTypeFromReport(std::string_view text) {
    if (text == "Intraday") {
        return ProductType::intraday;
    }
    if (text == "Delivery") {
        return ProductType::delivery;
    }
    if (text == "Intraday/Delivery") {
        return ProductType::intradayDelivery;
    }
    // Matching is exact, so an unknown, empty or absent trading mode ends here.
    return ProductType::general;
}

std::pair<OrderType, bool> OrderBox::orderTypeFromReport(std::string_view text) {
    // The transparent std::less<> lets find() take the string_view directly, without building a
    // std::string for each row. "Stop loss" and "Stop", or "Take profit" and "Limit", share a type
    // and differ only in the flag for opening a position.
    static const std::map<std::string, std::pair<OrderType, bool>, std::less<>> kReportOrderTypes = {
        {"Market", {OrderType::market, true}},
        {"Stop loss", {OrderType::stop, false}},
        {"Stop", {OrderType::stop, true}},
        {"Protective stop", {OrderType::stop, false}},
        {"Take profit", {OrderType::limit, false}},
        {"Protective limit", {OrderType::limit, false}},
        {"Limit", {OrderType::limit, true}},
        {"Trailing Stop", {OrderType::trailingStop, true}},
        {"Stop Limit", {OrderType::stopLimit, true}},
        {"Tr. Stop", {OrderType::trailingStop, true}},
        {"Trailing Stop Loss", {OrderType::trailingStop, false}},
    };
    const auto found = kReportOrderTypes.find(text);
    // An unknown or empty text counts as a manual order that opens a position.
    return found == kReportOrderTypes.end() ? std::pair<OrderType, bool>{OrderType::manual, true}
                                            : found->second;
}

OrderStatus OrderBox::orderStatusFromReport(std::string_view text) {
    static const std::map<std::string, OrderStatus, std::less<>> kReportOrderStatuses = {
        {"Created", OrderStatus::new_},
        {"Accepted", OrderStatus::accepted},
        {"Partially filled", OrderStatus::partFilled},
        {"Modified", OrderStatus::replaced},
        {"Filled", OrderStatus::filled},
        {"Cancelled", OrderStatus::cancelled},
        {"Rejected", OrderStatus::refused},
        {"Restated", OrderStatus::restated},
        {"Activated", OrderStatus::activated},
        {"Waiting market", OrderStatus::waitingMarket},
        {"Off market", OrderStatus::offMarket},
        {"Unplaced", OrderStatus::unplaced},
    };
    const auto found = kReportOrderStatuses.find(text);
    // An event text missing from the table gives OrderStatus::none; the row itself is still kept
    // as an order.
    return found == kReportOrderStatuses.end() ? OrderStatus::none : found->second;
}

OrderValidity OrderBox::validityFromReport(std::string_view text) {
    // Tested first and as a part of the text, because a GTD validity carries its date, as in "GTD
    // 31.12.2024", and would never equal a key of the table below.
    if (text.find("GTD") != std::string_view::npos) {
        return OrderValidity::gtd;
    }
    static const std::map<std::string, OrderValidity, std::less<>> kReportValidities = {
        {"Day", OrderValidity::day}, {"GTC", OrderValidity::gtc}, {"IOC", OrderValidity::ioc},
        {"FOK", OrderValidity::fok}, {"MOO", OrderValidity::moo}, {"MOC", OrderValidity::moc},
        {"GTS", OrderValidity::gts},
    };
    const auto found = kReportValidities.find(text);
    return found == kReportValidities.end() ? OrderValidity::null : found->second;
}

// The second argument is a set of single characters, not a pattern. Kept characters stay in their
// order, and repeated ones are all kept.
std::string OrderBox::keepCharacters(const std::string& text, const std::string& characters) {
    std::string kept;
    for (const char c : text) {
        if (characters.find(c) != std::string::npos) {
            kept += c;
        }
    }
    return kept;
}

void OrderBox::sortTradesByCreatedDate(std::vector<Trade>& trades) {
    const auto earlier = [](const Trade& a, const Trade& b) { return a.createdDate < b.createdDate; };
    // Spares the index work for a list already in order, including an empty one, a single trade
    // and trades that all have the same time.
    if (std::is_sorted(trades.begin(), trades.end(), earlier)) {
        return;
    }
    // Trades are big: the order is found on their indexes, then the trades
    // are moved into place along the permutation's cycles, each about once.
    std::vector<std::size_t> order(trades.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Afterwards order[k] is the old index of the trade that belongs in slot k. The comparison
    // reads the trades themselves, so none may be moved before this sort is done.
    std::stable_sort(order.begin(), order.end(), [&trades](std::size_t a, std::size_t b) {
        return trades[a].createdDate < trades[b].createdDate;
    });
    std::vector<bool> placed(trades.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        // Trades already in their place need no move. A slot filled as part of an earlier cycle
        // must be passed over too, since walking the cycle again would shift its sorted trades
        // once more.
        if (placed[start] || order[start] == start) {
            continue;
        }
        // Lifting out the first trade frees its slot, and each step then fills the free slot from
        // its source. For times 30, 10, 20 the order is 1, 2, 0: 30 is held, 10 moves to slot 0,
        // 20 to slot 1, and 30 goes into slot 2.
        Trade held = std::move(trades[start]);
        std::size_t slot = start;
        for (;;) {
            placed[slot] = true;
            const std::size_t source = order[slot];
            // The cycle is back at its start, whose trade was moved out at the beginning, so the
            // last free slot takes the held one and not the contents of trades[start].
            if (source == start) {
                trades[slot] = std::move(held);
                break;
            }
            trades[slot] = std::move(trades[source]);
            slot = source;
        }
    }
}

} // namespace quantelo
