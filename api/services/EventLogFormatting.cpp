#include "services/EventLogFormatting.h"

#include "foundation/numbers/NumberFormatting.h"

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

} // namespace quantelo
