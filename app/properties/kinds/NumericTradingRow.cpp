#include "properties/kinds/NumericTradingRow.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

std::string NumericTradingRow::notANumberMessage() { return localized("UserControl.Numeric.ValueIsEmpty"); }

} // namespace quantelo
