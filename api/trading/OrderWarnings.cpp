/*
 * Builds the text shown before an order is placed from two independent checks: the order price
 * against the account's bid or ask, and the surveillance flags of the instrument. Each check
 * answers none when the data it needs is missing, so a missing quote or instrument gives no
 * warning. orderPlacingWarningText() collects the texts that are present and puts the question
 * before them. The order itself is only read.
 */
#include "trading/Order.h"

#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "trading/TradingContext.h"

#include <vector>

namespace quantelo {

namespace {

// Rounding to 10 places removes the binary noise of a double, so that the equality cases below
// hold: a quote of 1.1000000000000001 equals an order price of 1.1.
Decimal quoteDecimal(double value) {
    return Decimal::fromDouble(value).rounded(10, Decimal::RoundingMode::plain);
}

} // namespace

std::optional<std::string> Order::aggressivePriceWarning() const {
    const auto& symbolInfo = symbol();
    const auto account = TradingContext::of(symbolInfo.get())->account(accountID);
    if (!account || !symbolInfo) {
        return std::nullopt;
    }
    const auto quote = symbolInfo->quote();
    if (!quote) {
        return std::nullopt;
    }
    const bool sell = operationType == MarketOperationType::sell;
    const Decimal bid = quoteDecimal(quote->bidForAccount(account->accountID));
    const Decimal ask = quoteDecimal(quote->askForAccount(account->accountID));
    const Decimal& limit = price();
    // With bid 1.1000 and ask 1.1002, a sell limit warns at 1.1000 or lower and a buy limit at
    // 1.1002 or higher. Stops go the other way: a sell stop warns at 1.1000 or higher, a buy stop
    // at 1.1002 or lower. A side whose quote is NaN gives no warning.
    if (orderType == OrderType::limit) {
        if (sell) {
            if (!bid.isNaN() && limit <= bid) {
                return localized("warning.limitSell.aggressive.order.less");
            }
        } else if (!ask.isNaN() && ask <= limit) {
            return localized("warning.limitBuy.aggressive.order.more");
        }
    } else if (orderType == OrderType::stop) {
        if (sell) {
            if (!bid.isNaN() && bid <= limit) {
                return localized("warning.stopSell.aggressive.order.more");
            }
        } else if (!ask.isNaN() && limit <= ask) {
            return localized("warning.stopBuy.aggressive.order.less");
        }
    }
    return std::nullopt;
}

std::optional<std::string> Order::surveillanceWarning() const {
    const auto& symbolInfo = symbol();
    if (!symbolInfo || !symbolInfo->instrument()) {
        return std::nullopt;
    }
    const ExtendedFields& fields = symbolInfo->instrument()->extendedFields;
    // An instrument can carry several flags at once; the order of these checks is the order of the
    // names in the text.
    std::vector<std::string> texts;
    if (const auto flag = gsmFlag(fields)) {
        texts.push_back(localizedText(*flag));
    }
    if (const auto flag = esmFlag(fields)) {
        texts.push_back(localizedText(*flag));
    }
    if (const auto flag = longTermASMFlag(fields)) {
        texts.push_back(localizedText(*flag));
    }
    if (const auto flag = shortTermASMFlag(fields)) {
        texts.push_back(localizedText(*flag));
    }
    if (texts.empty()) {
        return std::nullopt;
    }
    // The list has at least one entry here, so front() is valid and the separator goes only before
    // later entries.
    std::string joined = texts.front();
    for (std::size_t i = 1; i < texts.size(); ++i) {
        joined += ", " + texts[i];
    }
    return localizedFormat("warning.BSE.orderPlacing", {joined});
}

std::optional<std::string> Order::orderPlacingWarningText(bool includeAggressive) const {
    std::vector<std::string> parts;
    if (includeAggressive) {
        if (auto text = aggressivePriceWarning()) {
            parts.push_back(std::move(*text));
        }
    }
    if (auto text = surveillanceWarning()) {
        parts.push_back(std::move(*text));
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    // "Place the order anyway? The buy limit price …": the question, a space,
    // then the reasons a blank line apart.
    std::string result = localized("warning.order.place.warning");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        result += (i == 0 ? " " : "\n\n") + parts[i];
    }
    return result;
}

Decimal Order::lastOrFilledAmount() const {
    // The comparison is strict: last 0 and filled 5 give 5, last 2 and filled 5 give 2.
    return Decimal::zero() < lastAmount() ? lastAmount() : filledAmount();
}

} // namespace quantelo
