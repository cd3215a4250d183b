#include "instruments/SymbolInfo.h"

#include "foundation/numbers/NumberFormatting.h"

namespace quantelo {

std::string SymbolInfo::formatPrice(const std::optional<Decimal>& price) const {
    const int precision = fields_.defaultTickGroup ? fields_.defaultTickGroup->precision : 0;
    return NumberFormatting::formatNumber(price, precision, precision, NumberFormatting::RoundingMode::down);
}

std::string SymbolInfo::formatPrice(std::optional<double> price) const {
    if (!price) {
        return formatPrice(std::optional<Decimal>());
    }
    return formatPrice(std::optional<Decimal>(Decimal::fromDouble(*price)));
}

std::string SymbolInfo::formatQuantity(std::optional<double> quantity) const {
    auto locale = NumberFormatting::numberLocale();
    return NumberFormatting::formatDouble(quantity, fields_.lotStepPrecision, fields_.lotStepPrecision,
                                          locale ? NumberFormatting::Locale(*locale) : std::nullopt);
}

} // namespace quantelo
