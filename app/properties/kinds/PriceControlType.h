#pragma once

namespace quantelo {

// What the number of a price row means: a price, an offset in ticks, or an
// offset in points (price units).
enum class PriceControlType {
    price,
    offset,
    offsetInPoints,
};

} // namespace quantelo
