#include "properties/kinds/NumericTradingRow.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

std::string NumericTradingRow::notANumberMessage() { return localized("UserControl.Numeric.ValueIsEmpty"); }

bool NumericTradingRow::refuseNotANumber(const Decimal& number) {
    if (!number.isNaN()) {
        return false;
    }
    errorChanged(notANumberMessage());
    return true;
}

} // namespace quantelo
