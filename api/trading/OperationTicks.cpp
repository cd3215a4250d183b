#include "trading/OperationTicks.h"

#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

#include <cmath>
#include <limits>

namespace quantelo::OperationTicks {

namespace {

const VariableTickGroup* defaultGroup(const SymbolInfo& symbol) {
    const auto& group = symbol.defaultTickGroup();
    return group ? &*group : nullptr;
}

} // namespace

Decimal decimalFromMessage(double value) {
    return Decimal::fromDouble(value).rounded(10, Decimal::RoundingMode::plain);
}

Decimal ticksOfPrice(const SymbolInfo& symbol, const Decimal& price) {
    if (price.isNaN()) {
        return price;
    }
    const auto& bands = symbol.variableTickSizes();
    if (bands.empty()) {
        const VariableTickGroup* group = defaultGroup(symbol);
        if (!group) {
            return Decimal::notANumber();
        }
        return price.dividing(group->tickSizeDN()).rounded(0, Decimal::RoundingMode::plain);
    }
    // From the band that holds the price down to the first band.
    std::size_t index = 0;
    while (index + 1 < bands.size() && !(price < bands[index + 1].lowLimitDN())) {
        ++index;
    }
    Decimal ticks = Decimal::zero();
    Decimal current = price;
    for (std::size_t j = index + 1; j-- > 0;) {
        ticks = ticks.adding(current.subtracting(bands[j].lowLimitDN()).dividing(bands[j].tickSizeDN()));
        current = bands[j].lowLimitDN();
    }
    return ticks.rounded(0, Decimal::RoundingMode::plain);
}

Decimal priceOfTicks(const SymbolInfo& symbol, const Decimal& ticks) {
    if (ticks.isNaN()) {
        return ticks;
    }
    const auto& bands = symbol.variableTickSizes();
    if (bands.empty()) {
        const VariableTickGroup* group = defaultGroup(symbol);
        if (!group) {
            return Decimal::notANumber();
        }
        return ticks.multiplying(group->tickSizeDN());
    }
    // Walk up the bands, spending the ticks each band holds.
    Decimal left = ticks;
    for (std::size_t j = 0; j < bands.size(); ++j) {
        const Decimal& low = bands[j].lowLimitDN();
        const Decimal& size = bands[j].tickSizeDN();
        if (j + 1 < bands.size()) {
            const Decimal span = bands[j + 1].lowLimitDN().subtracting(low).dividing(size);
            if (span < left) {
                left = left.subtracting(span);
                continue;
            }
        }
        return low.adding(left.multiplying(size));
    }
    return Decimal::notANumber();
}

Decimal shiftPriceByTicks(const SymbolInfo& symbol, const Decimal& price, const Decimal& ticks) {
    return priceOfTicks(symbol, ticksOfPrice(symbol, price).adding(ticks));
}

double askForAccount(const SymbolInfo& symbol, std::optional<std::int64_t> accountID) {
    (void)accountID;
    return symbol.quote().askPrice();
}

double bidForAccount(const SymbolInfo& symbol, std::optional<std::int64_t> accountID) {
    (void)accountID;
    return symbol.quote().bidPrice();
}

double lastPrice(const SymbolInfo& symbol) {
    return symbol.quote().last.value_or(std::numeric_limits<double>::quiet_NaN());
}

std::optional<std::int64_t> bidDirection(const SymbolInfo& symbol) {
    (void)symbol;
    return std::nullopt;
}

std::optional<std::int64_t> askDirection(const SymbolInfo& symbol) {
    (void)symbol;
    return std::nullopt;
}

std::optional<std::int64_t> lastDirection(const SymbolInfo& symbol) {
    (void)symbol;
    return std::nullopt;
}

Decimal contractMultiplier(const SymbolInfo& symbol) {
    const auto& lotSize = symbol.fields().lotSize;
    if (lotSize && !lotSize->isZero()) {
        return *lotSize;
    }
    const VariableTickGroup* group = defaultGroup(symbol);
    if (!group || group->tickSizeDN().isZero()) {
        return Decimal::zero();
    }
    return group->tickCostDN().dividing(group->tickSizeDN());
}

std::optional<std::string> formatQuantity(const SymbolInfo& symbol, std::optional<double> quantity,
                                          MarketOperationType side, bool unsignedText,
                                          const std::optional<std::string>& locale) {
    if (!quantity) {
        return std::nullopt;
    }
    const int decimals = symbol.lotStepPrecision();
    std::string text = locale ? NumberFormatting::formatDouble(quantity, decimals, decimals, *locale)
                              : symbol.formatQuantity(quantity);
    if (!unsignedText && side == MarketOperationType::sell && *quantity > 0) {
        text.insert(0, "-");
    }
    return text;
}

} // namespace quantelo::OperationTicks
