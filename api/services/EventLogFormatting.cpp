#include "services/EventLogFormatting.h"

#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

std::string formatEventLogDecimal(const std::optional<Decimal>& value, int minFractionDigits,
                                  int maxFractionDigits) {
    if (!value) {
        return "-";
    }
    auto locale = NumberFormatting::numberLocale();
    return NumberFormatting::formatNumber(value, minFractionDigits, maxFractionDigits,
                                          NumberFormatting::RoundingMode::halfEven,
                                          locale ? NumberFormatting::Locale(*locale) : std::nullopt);
}

std::optional<std::string> eventLogIDText(std::int64_t id) {
    return id >= 1 ? std::optional<std::string>(std::to_string(id)) : std::nullopt;
}

int eventLogPricePrecision(const SymbolInfo& symbol, const Decimal& price) {
    const auto* group = symbol.tickGroupForDecimalPrice(price);
    if (!group && symbol.defaultTickGroup()) {
        group = &*symbol.defaultTickGroup();
    }
    return group ? group->precision() : 0;
}

} // namespace quantelo
