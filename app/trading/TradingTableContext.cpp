/*
 * Turns prices, quantities, dates and cross rates into the text and numbers the positions and
 * order tables show, and picks the quote an order is compared with. An unknown value travels as
 * none, NaN or an empty text and not as zero, so callers can tell it from a real amount. The
 * regional formatting switch is read afresh through numberLocale at each call.
 */
#include "trading/TradingTableContext.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/CurrencySymbolFormat.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "trading/Order.h"

#include <cmath>

namespace quantelo {

std::optional<std::string> TradingTableContext::numberLocale() const {
    if (disableRegionalFormattingNumbers) {
        return std::nullopt;
    }
    return std::string(AppLocale::current().code());
}

std::string TradingTableContext::priceText(const SymbolInfo& symbol, double price) const {
    return symbol.formatPrice(price, true, true, numberLocale(), true, CurrencySymbolFormat::full);
}

std::string TradingTableContext::quantityTotalText(const std::optional<double>& amount,
                                                   const std::optional<int>& decimals) const {
    // A sum of zero is still formatted; a missing or NaN one gives an empty cell.
    if (!decimals || !amount || std::isnan(*amount)) {
        return std::string();
    }
    // With regional formatting off, totals fall back to the number formatter's own locale, while
    // priceText passes none on.
    auto locale = numberLocale();
    if (!locale) {
        locale = NumberFormatting::numberLocale();
    }
    return NumberFormatting::formatDouble(std::fabs(*amount), *decimals, *decimals,
                                          locale ? NumberFormatting::Locale(*locale) : std::nullopt);
}

std::string TradingTableContext::dateText(std::int64_t milliseconds) {
    // The terminal's one date-and-time text, as the filled orders show theirs.
    return FormatType::stringFromDateShortDateMediumTime(dateFromMilliseconds(milliseconds));
}

double TradingTableContext::rate(const std::string& from, const std::string& to) const {
    if (from == to) {
        return 1;
    }
    // Without a rate source the answer is NaN, so an amount multiplied by it turns unknown instead
    // of passing as converted.
    return crossRate ? crossRate(from, to) : std::nan("");
}

std::pair<std::optional<double>, std::optional<int>> orderQuotePrice(const Order& order) {
    const auto& symbol = order.symbol();
    const QuoteSnapshot quote = symbol ? symbol->quote() : nullptr;
    if (!quote) {
        return {std::nullopt, std::nullopt};
    }
    const std::optional<std::int64_t> accountID =
        order.account ? std::optional(order.account->accountID) : std::nullopt;
    const bool buy = order.isBuy();
    const double price = buy ? quote->askForAccount(accountID) : quote->bidForAccount(accountID);
    if (std::isnan(price)) {
        return {std::nullopt, std::nullopt};
    }
    // The direction comes from the same side as the price, so both describe one quote.
    return {price, buy ? quote->askDirection() : quote->bidDirection()};
}

namespace TradingTableNumbers {

std::optional<double> numberOrNone(double value) {
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

std::optional<double> decimalValue(const std::optional<Decimal>& value) {
    return value ? numberOrNone(value->doubleValue()) : std::nullopt;
}

double sideCode(const MarketOperation& operation) {
    switch (operation.operationType) {
    case MarketOperationType::buy: return 0;
    case MarketOperationType::sell: return 1;
    default: return -1;
    }
}

} // namespace TradingTableNumbers

} // namespace quantelo
