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
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace quantelo {

namespace {

using ReportRow = ReportTableMessage::Row;

const std::string* reportCell(const ReportRow& row, const char* column) {
    const auto found = row.find(column);
    return found == row.end() ? nullptr : &found->second;
}

std::string reportText(const ReportRow& row, const char* column, const char* fallback = "") {
    const auto* text = reportCell(row, column);
    return text ? *text : std::string(fallback);
}

// A decimal integer with nothing around it.
template <typename Integer>
std::optional<Integer> reportInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    Integer value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

double reportDouble(const ReportRow& row, const char* column) {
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

std::optional<Date> reportTime(const ReportRow& row, const char* column) {
    const auto* text = reportCell(row, column);
    const auto milliseconds = text ? reportInteger<std::int64_t>(*text) : std::nullopt;
    return milliseconds ? std::optional<Date>(dateFromMilliseconds(*milliseconds)) : std::nullopt;
}

// The number of characters after the "." of a text split into two non-empty pieces.
std::optional<std::size_t> reportDecimals(const std::string& text) {
    const auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size() ||
        text.find('.', dot + 1) != std::string::npos) {
        return std::nullopt;
    }
    return text.size() - dot - 1;
}

std::optional<std::int16_t> reportLeverage(const ReportRow& row) {
    const auto* text = reportCell(row, "leverage");
    return text ? reportInteger<std::int16_t>(*text) : std::nullopt;
}

// "GTD 31.12.2024" and "31-12-2024": day, month and year in that order.
std::optional<Date> reportExpiry(const std::string& validityText) {
    const std::string digits = OrderBox::keepCharacters(validityText, ".-1234567890");
    int parts[3] = {0, 0, 0};
    std::size_t part = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= digits.size() && part < 3; ++i) {
        if (i == digits.size() || digits[i] == '.' || digits[i] == '-') {
            const auto value = reportInteger<int>(std::string_view(digits).substr(start, i - start));
            if (!value) {
                return std::nullopt;
            }
            parts[part++] = *value;
            start = i + 1;
        }
    }
    if (part != 3 || start <= digits.size() || parts[0] < 1 || parts[0] > 31 || parts[1] < 1 ||
        parts[1] > 12 || parts[2] < 1) {
        return std::nullopt;
    }
    return FormatType::dateFromComponents(parts[2], parts[1], parts[0]);
}

// What a row resolves to before its record is made.
struct ReportRowSymbol {
    std::shared_ptr<const Account> account;
    std::shared_ptr<const SymbolInfo> symbol;
};

// The account, symbol id and symbol of a row; none when the row is skipped.
std::optional<ReportRowSymbol> resolveReportRow(const DataCache& cache, const ReportRow& row,
                                                const std::string& accountName, const char* routeColumn,
                                                const char* symbolColumn, const char* priceColumn,
                                                const char* amountColumn, const char* typeColumn) {
    const auto account = cache.accountsByNameDictionary.read([&](const auto& map) {
        const auto found = map.find(accountName);
        return found == map.end() ? nullptr : found->second;
    });
    if (!account) {
        return std::nullopt;
    }
    const auto* tradableText = reportCell(row, "tradableinstrumentid");
    const auto tradableID = tradableText ? reportInteger<std::int64_t>(*tradableText) : std::nullopt;
    if (!tradableID) {
        return std::nullopt;
    }
    const std::string routeName = reportText(row, routeColumn);
    const std::int32_t routeID = cache.routeByNameDictionary.read([&](const auto& map) {
        const auto found = map.find(routeName);
        return found == map.end() || !found->second ? -1 : found->second->routeID;
    });
    const SymbolID symbolID(routeID, *tradableID);
    const std::string instrumentName = reportText(row, symbolColumn);
    auto symbol = cache.symbolWithID(symbolID);
    if (!symbol) {
        symbol = cache.symbolByName.read([&](const auto& map) -> std::shared_ptr<const SymbolInfo> {
            const auto found = map.find(instrumentName);
            return found == map.end() ? nullptr : found->second;
        });
    }
    if (!symbol) {
        symbol = OrderBox::reportSymbolInfo(
            instrumentName, reportText(row, priceColumn), reportText(row, amountColumn, "0"), symbolID,
            reportText(row, typeColumn), reportText(row, "exchange"), reportText(row, "strikeprice"),
            reportText(row, "description"), reportText(row, "expday"), reportText(row, "expmonth"),
            reportText(row, "expyear"));
    } else if (!cache.symbolWithID(symbol->symbolID())) {
        // A symbol found by name only but not among the known symbols is dropped.
        return ReportRowSymbol{account, nullptr};
    }
    return ReportRowSymbol{account, std::move(symbol)};
}

void reportSkipped(const std::function<void(const std::string&)>& reportError, const char* report,
                   std::size_t skipped) {
    if (skipped > 0 && reportError) {
        reportError(std::string(report) + ": " + std::to_string(skipped) + " rows skipped");
    }
}

} // namespace

std::vector<Trade> OrderBox::tradesFromReport(const ReportTableMessage& report) const {
    std::vector<Trade> trades;
    if (!report.mutableRows || !deps_.setupCache) {
        return trades;
    }
    const DataCache& cache = *deps_.setupCache;
    const auto& rows = *report.mutableRows;
    trades.reserve(rows.size());
    std::size_t skipped = 0;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const auto resolved = resolveReportRow(cache, *row, reportText(*row, "account"), "routename",
                                               "instrumentname", "price", "amount", "symbol_type");
        if (!resolved) {
            ++skipped;
            continue;
        }
        if (!resolved->symbol) {
            continue;
        }
        Trade trade;
        trade.account = resolved->account;
        trade.accountID = resolved->account->accountID;
        trade.setSymbol(resolved->symbol);
        trade.setPrice(Decimal::fromString(reportText(*row, "price")));
        trade.setAmount(Decimal::fromString(reportText(*row, "amount", "0")));
        trade.createdDate = reportTime(*row, "time").value_or(dateNow());
        trade.productType = productTypeFromReport(reportText(*row, "tradingmode"));
        trade.exposure = reportDouble(*row, "purchaseprice");
        trade.tradeID = reportInteger<std::int64_t>(reportText(*row, "tradeid", "0")).value_or(0);
        if (const auto* venue = reportCell(*row, "execvenue")) {
            trade.execVenue = *venue;
        }
        trade.orderType = orderTypeFromReport(reportText(*row, "type", "Market")).first;
        trade.commission = reportDouble(*row, "executionfee");
        trade.grossPnL = reportDouble(*row, "profit");
        trade.netPnL = *trade.grossPnL + trade.commission;
        trade.orderID = reportInteger<std::int64_t>(reportText(*row, "orderid", "0")).value_or(0);
        trade.crossPrice = reportDouble(*row, "crossprice");
        trade.tradeVolume = Decimal::fromString(reportText(*row, "tradevolume", "0"));
        trade.rebates = reportDouble(*row, "rebates");
        trade.operationType = reportText(*row, "operation", "Buy") == "Buy" ? MarketOperationType::buy
                                                                            : MarketOperationType::sell;
        if (const auto* text = reportCell(*row, "external_order_id"); text && !text->empty()) {
            trade.extOrderID = *text;
        }
        if (const auto* text = reportCell(*row, "externalid"); text && !text->empty()) {
            trade.extID = *text;
        }
        if (reportCell(*row, "leverage")) {
            trade.leverageShort = reportLeverage(*row);
        }
        const auto* bought = reportCell(*row, "trades_bought");
        const auto* sold = reportCell(*row, "trades_sold");
        if (bought && sold) {
            trade.bought = reportQuantityText(*bought);
            trade.sold = reportQuantityText(*sold);
        } else {
            trade.fillBoughtSold();
        }
        trades.push_back(std::move(trade));
    }
    reportSkipped(deps_.reportError, "Trades report", skipped);
    sortTradesByCreatedDate(trades);
    return trades;
}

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
        const auto* accountName = reportCell(*row, "order_book_account");
        const auto resolved = accountName ? resolveReportRow(cache, *row, *accountName, "order_book_route",
                                                             "order_book_symbol", "order_book_price",
                                                             "order_book_quantity", "order_book_symbol_type")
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
        order.productType = productTypeFromReport(reportText(*row, "tradingmode"));
        order.setPrice(Decimal::fromString(reportText(*row, "order_book_price")));
        order.setAmount(Decimal::fromString(reportText(*row, "order_book_quantity", "0")));
        if (const auto* text = reportCell(*row, "order_book_modified_by")) {
            order.modifiedBy = *text;
        }
        const auto* side = reportCell(*row, "order_book_side");
        order.operationType = !side || *side == "Buy" ? MarketOperationType::buy : MarketOperationType::sell;
        order.status = orderStatusFromReport(reportText(*row, "order_book_event"));
        order.executionType = order.status;
        order.orderID = reportInteger<std::int64_t>(reportText(*row, "order_book_orderid", "0")).value_or(-1);
        if (const auto time = reportTime(*row, "order_book_datetime")) {
            order.createdDate = *time;
            order.timestamp = *time;
        }
        const auto [type, opens] = orderTypeFromReport(reportText(*row, "order_book_type"));
        order.orderType = type;
        order.isOpen = opens;
        order.setPrice2(Decimal::fromString(reportText(*row, "order_book_stop_price", "0")));
        if (const auto* text = reportCell(*row, "order_book_disclosed_qty")) {
            order.setDisclosedAmount(text->empty() ? Decimal::zero() : Decimal::fromString(*text));
        }
        if (const auto* text = reportCell(*row, "external_order_id"); text && !text->empty()) {
            order.extOrderID = *text;
        }
        const std::string validity = reportText(*row, "order_book_tif");
        order.validity = validityFromReport(validity);
        order.expireAtDate = reportExpiry(validity);
        if (reportCell(*row, "leverage")) {
            order.leverageShort = reportLeverage(*row);
        }
        const auto* bought = reportCell(*row, "order_book_bought");
        const auto* sold = reportCell(*row, "order_book_sold");
        if (bought && sold) {
            order.bought = reportQuantityText(*bought);
            order.sold = reportQuantityText(*sold);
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
    fields.symbolID = symbolID.value_or(SymbolID(-1, -1));
    fields.name = instrumentName;
    fields.defaultFullSymbolName = instrumentName;
    fields.lotSize = Decimal::one();
    fields.lotSizeDoubleValue = 1;
    VariableTickGroup tick;
    tick.setPrecision(2);
    if (const auto decimals = reportDecimals(priceText)) {
        tick.setTickSize(std::pow(10.0, -static_cast<double>(*decimals)));
        tick.setTickSizeDN(Decimal(DecimalMantissa{1}, -static_cast<int>(*decimals), false));
    }
    fields.defaultTickGroup = tick;
    fields.defaultOverview = description;
    if (const auto decimals = reportDecimals(quantityText)) {
        fields.lotStep = Decimal(DecimalMantissa{1}, -static_cast<int>(*decimals), false)
                             .rounded(10, Decimal::RoundingMode::plain);
    }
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
    if (day && month && year) {
        const std::int64_t milliseconds =
            millisecondsSince1970(FormatType::dateFromComponents(*year, *month, *day)) / 1000 * 1000;
        fields.maturityDate = milliseconds;
        instrument->maturityDateValue = milliseconds;
    }
    fields.instrument = std::move(instrument);
    return std::make_shared<const SymbolInfo>(std::move(fields));
}

std::string OrderBox::reportQuantityText(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto blank = text.find(' ', start);
        const auto end = blank == std::string::npos ? text.size() : blank;
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    if (pieces.size() == 2) {
        const auto decimals = static_cast<int>(reportDecimals(pieces[0]).value_or(0));
        const std::string number = NumberFormatting::formatNumberText(pieces[0], decimals, decimals);
        if (!number.empty()) {
            return NumberFormatting::formatWithCurrency(pieces[1], CurrencySymbolFormat::acronym, number);
        }
    }
    // The number locale's decimal separator: what stands between 1 and 5 in 1.5.
    const std::string sample = NumberFormatting::formatNumberText("1.5", 1, 1);
    const std::string separator = sample.size() >= 3 && sample.front() == '1' && sample.back() == '5'
                                      ? sample.substr(1, sample.size() - 2)
                                      : std::string(".");
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '.') {
            result += separator;
        } else {
            result += c;
        }
    }
    return result;
}

ProductType OrderBox::productTypeFromReport(const std::string& text) {
    if (text == "Intraday") {
        return ProductType::intraday;
    }
    if (text == "Delivery") {
        return ProductType::delivery;
    }
    if (text == "Intraday/Delivery") {
        return ProductType::intradayDelivery;
    }
    return ProductType::general;
}

std::pair<OrderType, bool> OrderBox::orderTypeFromReport(const std::string& text) {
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
    return found == kReportOrderTypes.end() ? std::pair<OrderType, bool>{OrderType::manual, true}
                                            : found->second;
}

OrderStatus OrderBox::orderStatusFromReport(const std::string& text) {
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
    return found == kReportOrderStatuses.end() ? OrderStatus::none : found->second;
}

OrderValidity OrderBox::validityFromReport(const std::string& text) {
    if (text.find("GTD") != std::string::npos) {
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
    std::stable_sort(trades.begin(), trades.end(),
                     [](const Trade& a, const Trade& b) { return a.createdDate < b.createdDate; });
}

} // namespace quantelo
