#pragma once

// Prices and amounts that the model holds as exact decimals arrive as doubles:
// the decimal of the double, rounded to 10 places with halves away from zero.

#include "codec/wire/FieldOwner.h"
#include "foundation/numbers/Decimal.h"

#include <optional>

namespace quantelo::decoding {

inline Decimal decimalOf(double value) {
    return Decimal::fromDouble(value).rounded(10, Decimal::RoundingMode::plain);
}

// The decimal of the Double field `id`; nothing when it is absent.
inline std::optional<Decimal> readDecimal(const FieldOwner& owner, FieldID id) {
    if (const double* value = owner.getIf<double>(id))
        return decimalOf(*value);
    return std::nullopt;
}

} // namespace quantelo::decoding
