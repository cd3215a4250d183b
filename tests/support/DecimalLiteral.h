#pragma once

// Decimals written as text in tests: dec("1.2345").

#include "foundation/numbers/Decimal.h"

namespace quantelo::test {

inline Decimal dec(const char* text) { return Decimal::fromString(text); }

} // namespace quantelo::test
