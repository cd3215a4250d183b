/*
 * Passes price, tick and quote questions on to the symbol, and adds what the symbol does not
 * decide itself: the rounding of message numbers, the choice of contract multiplier and the sign
 * of quantity texts. Nothing is stored here; each call reads the symbol as it is at that moment.
 */
#include "trading/OperationTicks.h"

#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

#include <cmath>
#include <limits>

namespace quantelo::OperationTicks {

namespace {

// Null stands for no default group; both multiplier functions turn that into 0.
const VariableTickGroup* defaultGroup(const SymbolInfo& symbol) {
    const auto& group = symbol.defaultTickGroup();
    return group ? &*group : nullptr;
}

} // namespace

Decimal decimalFromMessage(double value) {
    return Decimal::fromDouble(value).rounded(10, Decimal::RoundingMode::plain);
}

MessageNumber numberFromMessage(double value) {
    const Decimal exact = Decimal::fromDouble(value);
    // Zero keeps the decimal's +0, NaN and infinities become NaN, and a
    // value with more than 10 places is rounded: those read the decimal.
    if (exact.isNaN() || exact.isZero() || exact.exponent() < -10) {
        // 1.23456789012 has 11 places and becomes 1.2345678901, so the double must be read again
        // from the rounded decimal. 0.25 skips this branch and keeps the double it came with.
        const Decimal rounded = exact.rounded(10, Decimal::RoundingMode::plain);
        return {rounded, rounded.doubleValue()};
    }
    return {exact, value};
}

Decimal ticksOfPrice(const SymbolInfo& symbol, const Decimal& price) {
    return symbol.ticksForDecimalPrice(price);
}

Decimal priceOfTicks(const SymbolInfo& symbol, const Decimal& ticks) {
    return symbol.decimalPriceForTicks(ticks);
}

Decimal shiftPriceByTicks(const SymbolInfo& symbol, const Decimal& price, const Decimal& ticks) {
    return symbol.shiftDecimalPrice(price, ticks);
}

double askForAccount(const SymbolInfo& symbol, std::optional<std::int64_t> accountID) {
    // The symbol must have a quote: the pointer is used directly here and in the bid, last price
    // and direction readers below.
    return symbol.quote()->askForAccount(accountID);
}

double bidForAccount(const SymbolInfo& symbol, std::optional<std::int64_t> accountID) {
    return symbol.quote()->bidForAccount(accountID);
}

double lastPrice(const SymbolInfo& symbol) { return symbol.quote()->lastPrice(); }

namespace {

std::optional<std::int64_t> widened(std::optional<int> direction) {
    // No direction stays none and is not turned into 0.
    return direction ? std::optional<std::int64_t>(*direction) : std::nullopt;
}

} // namespace

std::optional<std::int64_t> bidDirection(const SymbolInfo& symbol) {
    return widened(symbol.quote()->bidDirection());
}

std::optional<std::int64_t> askDirection(const SymbolInfo& symbol) {
    return widened(symbol.quote()->askDirection());
}

std::optional<std::int64_t> lastDirection(const SymbolInfo& symbol) {
    return widened(symbol.quote()->lastDirection());
}

Decimal contractMultiplier(const SymbolInfo& symbol) {
    const auto& lotSize = symbol.fields().lotSize;
    // A lot size of 0 counts as not set. The same choice is made in contractMultiplierDouble(), so
    // a change to one belongs in both or the decimal and double results drift apart.
    if (lotSize && !lotSize->isZero()) {
        return *lotSize;
    }
    const VariableTickGroup* group = defaultGroup(symbol);
    return group ? group->unitCostDN() : Decimal::zero();
}

double contractMultiplierDouble(const SymbolInfo& symbol) {
    const auto& lotSize = symbol.fields().lotSize;
    if (lotSize && !lotSize->isZero()) {
        return lotSize->doubleValue();
    }
    const VariableTickGroup* group = defaultGroup(symbol);
    // Reads the group's own double instead of converting the decimal unit cost.
    return group ? group->unitCost() : 0.0;
}

std::optional<std::string> formatQuantity(const SymbolInfo& symbol, std::optional<double> quantity,
                                          MarketOperationType side, bool unsignedText,
                                          const std::optional<std::string>& locale) {
    if (!quantity) {
        return std::nullopt;
    }
    const int decimals = symbol.lotStepPrecision();
    const auto shownLocale = locale ? locale : NumberFormatting::numberLocale();
    std::string text = NumberFormatting::formatDouble(
        quantity, decimals, decimals, shownLocale ? NumberFormatting::Locale(*shownLocale) : std::nullopt);
    // Only a quantity above 0 gets the sign: 5 sold reads as "-5", while 0 stays unsigned and a
    // negative quantity does not get a second "-".
    if (!unsignedText && side == MarketOperationType::sell && *quantity > 0) {
        text = "-" + text;
    }
    return text;
}

std::string formatVolumeText(const SymbolInfo& symbol, double volume, bool unsignedText) {
    // The magnitude is formatted without its sign so that the "-" is added in one place: -3 gives
    // "-3", or "3" when unsigned.
    const std::optional<std::string> magnitude = symbol.formatQuantity(std::fabs(volume));
    if (!magnitude) {
        return {};
    }
    return !unsignedText && volume < 0 ? "-" + *magnitude : *magnitude;
}

} // namespace quantelo::OperationTicks
