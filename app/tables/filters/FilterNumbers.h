#pragma once

#include "foundation/numbers/Decimal.h"

#include <QString>

#include <optional>

namespace quantelo {

// Numbers typed into column filters, in the number locale: its decimal
// separator and its grouping rule ("1,5" is one and a half in a comma
// locale). None when the text is not a number.
std::optional<Decimal> filterNumberFromText(const QString& text);
// A plain decimal text ("-12.5") written with the number locale's decimal
// separator, without grouping, so that it reads back as the same number.
QString filterNumberText(const std::string& plain);

} // namespace quantelo
