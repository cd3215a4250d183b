// The account store's conversion of account-operation reports into records.
#include "stores/AccountBox.h"

#include "foundation/dates/DateUtils.h"

#include <charconv>
#include <string_view>

namespace quantelo {

namespace {

// A column the row lacks reads as an empty text, so callers treat a missing column and an empty
// cell alike. The view points into the row's own string and is valid only while that row lives
// unchanged.
std::string_view cell(const AccountBox::Row& row, const std::string& column) {
    const auto found = row.find(column);
    return found == row.end() ? std::string_view{} : std::string_view(found->second);
}

// A decimal integer: an optional sign and digits only, nothing around them, no overflow.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    // std::from_chars takes a leading minus but no plus, so the plus is removed by hand. "+5"
    // gives 5; "+-5" has to be refused here, because the remaining "-5" would otherwise parse as a
    // valid number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops without an error at the first foreign character, so the end is compared too:
    // "12a" yields 12 with the end at "a" and is refused. A value beyond 64 bits sets the error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A number in the C locale, with nothing before or after it.
std::optional<double> parseDouble(std::string_view text) {
    // Same sign handling as in parseInteger, for the same reason. The decimal separator is the
    // point whatever the process locale is: "1.5" parses, while "1,5" stops at the comma and gives
    // no number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Absent only when the text is no integer. Zero and negative numbers still become dates.
std::optional<Date> parseDate(std::string_view text) {
    const auto milliseconds = parseInteger(text);
    return milliseconds ? std::optional<Date>(dateFromMilliseconds(*milliseconds)) : std::nullopt;
}

// An unrecognised type name becomes Unknown, so the row stays in the result instead of being
// dropped.
EAccountOperationType parseOperationType(std::string_view text) {
    return accountOperationTypeFromRaw(text).value_or(EAccountOperationType::Unknown);
}

// A text and its number; the number stays absent when the text is none.
void priceColumn(std::string_view text, std::string& textField, std::optional<double>& number) {
    textField = std::string(text);
    // The text is kept as received even when it is no number: "n/a" stays readable in the text
    // field while the number is absent.
    number = parseDouble(text);
}

// A text and its number; 0 when the text is none.
void amountColumn(std::string_view text, std::string& textField, std::optional<double>& number) {
    textField = std::string(text);
    // Unlike a price, an amount has a number in every case: an empty cell leaves an empty text and
    // 0.0.
    number = parseDouble(text).value_or(0.0);
}

} // namespace

// Builds a reversed copy; the rows passed in keep their order.
std::vector<AccountBox::Row> AccountBox::reportRowsReversed(const std::vector<Row>& rows) {
    return std::vector<Row>(rows.rbegin(), rows.rend());
}

// Walks the rows backwards, so the operations come out in the order reportRowsReversed gives. A
// report without a row table gives an empty list, and a cell that cannot be read costs only its
// field, never the row.
std::vector<AccountOperation> AccountBox::operationsFromReport(const ReportTableMessage& report) {
    std::vector<AccountOperation> operations;
    if (!report.mutableRows) {
        return operations;
    }
    operations.reserve(report.mutableRows->size());
    for (auto row = report.mutableRows->rbegin(); row != report.mutableRows->rend(); ++row) {
        AccountOperation operation;
        operation.accountName = std::string(cell(*row, "account"));
        operation.instrumentName = std::string(cell(*row, "instrumentname"));
        operation.tradableID = parseInteger(cell(*row, "tradableinstrumentid")).value_or(0);
        operation.createdDate = parseDate(cell(*row, "createdat"));
        operation.operationType = parseOperationType(cell(*row, "operationtype"));
        operation.accountOperationID = parseInteger(cell(*row, "accountoperationid")).value_or(0);
        priceColumn(cell(*row, "openprice"), operation.strOpenPrice, operation.openPrice);
        priceColumn(cell(*row, "closeprice"), operation.strClosePrice, operation.closePrice);
        operation.openTime = parseDate(cell(*row, "opentime"));
        amountColumn(cell(*row, "amount"), operation.strAmount, operation.amount);
        amountColumn(cell(*row, "quantity"), operation.strQuantity, operation.quantity);
        operation.currencyName = std::string(cell(*row, "currency"));
        priceColumn(cell(*row, "crossprice"), operation.strCrossPrice, operation.crossPrice);
        operation.currencyID = parseInteger(cell(*row, "currencyid"));
        // Here only a positive number counts as a date. A "0" leaves valueDate unset, whereas "0"
        // in "createdat" becomes the date of millisecond 0.
        if (const auto valueDate = parseInteger(cell(*row, "valuedate")); valueDate && *valueDate > 0) {
            operation.valueDate = dateFromMilliseconds(*valueDate);
        }
        operations.push_back(std::move(operation));
    }
    return operations;
}

// Same backward walk over the other column layout. This layout fills the account and operation
// type ids and the side, but reads no open time, cross price or value date, so those fields keep
// the defaults of AccountOperation.
std::vector<AccountOperation> AccountBox::operationsFromReportWithIDs(const ReportTableMessage& report) {
    std::vector<AccountOperation> operations;
    if (!report.mutableRows) {
        return operations;
    }
    operations.reserve(report.mutableRows->size());
    for (auto row = report.mutableRows->rbegin(); row != report.mutableRows->rend(); ++row) {
        AccountOperation operation;
        // A missing account id becomes -1, as does a missing operation type id below, while
        // missing instrument and operation ids become 0.
        operation.accountID = parseInteger(cell(*row, "accountid")).value_or(-1);
        operation.accountName = std::string(cell(*row, "account_name"));
        operation.instrumentName = std::string(cell(*row, "tradableinstrument_name"));
        operation.tradableID = parseInteger(cell(*row, "tradableinstrumentid")).value_or(0);
        operation.createdDate = parseDate(cell(*row, "date"));
        operation.operationType = parseOperationType(cell(*row, "operationtype_name"));
        operation.operationTypeID = parseInteger(cell(*row, "operationtypeid")).value_or(-1);
        operation.accountOperationID = parseInteger(cell(*row, "accountoperationid")).value_or(0);
        priceColumn(cell(*row, "open_price"), operation.strOpenPrice, operation.openPrice);
        priceColumn(cell(*row, "close_price"), operation.strClosePrice, operation.closePrice);
        amountColumn(cell(*row, "amount"), operation.strAmount, operation.amount);
        amountColumn(cell(*row, "quantity"), operation.strQuantity, operation.quantity);
        operation.currencyName = std::string(cell(*row, "currency_name"));
        operation.currencyID = parseInteger(cell(*row, "currency_id"));
        // The comparison is exact and case-sensitive: "Sell", "buy" and a missing column all give
        // false.
        operation.isBuy = cell(*row, "side") == "Buy";
        operations.push_back(std::move(operation));
    }
    return operations;
}

} // namespace quantelo
