#include "market/level2/MDLevelOrder.h"

#include "instruments/QuoteLevel2.h"
#include "market/level2/MDObject.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

MDLevelOrder::MDLevelOrder(Side side, bool isSortedMd, std::int32_t clientShowMode, Position position)
    : side_(side), isSortedMd_(isSortedMd), clientShowMode_(clientShowMode), position_(std::move(position)) {}

std::int64_t MDLevelOrder::gridPrice(double price) {
    constexpr double limit = 9.0e18;
    const double scaled = price * 1e9;
    if (std::isnan(scaled)) {
        return 0;
    }
    if (scaled >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (scaled <= -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // The nearest grid step to the exact product: the rounding error of the
    // multiplication decides a product that lands on a half. The floor by
    // truncation (exact within the limits above; std::floor is a library
    // call on the baseline instruction set, and this runs for every level
    // of every refresh).
    auto truncated = static_cast<std::int64_t>(scaled);
    if (static_cast<double>(truncated) > scaled) {
        --truncated;
    }
    const double whole = static_cast<double>(truncated);
    const double fraction = scaled - whole;
    // The error is below half a unit in the last place of the product: a
    // fraction clearly away from a half needs no error (most prices).
    const double errorBound = std::fabs(scaled) * 0x1p-52 + 0x1p-50;
    if (std::fabs(fraction - 0.5) > errorBound) {
        return truncated + (fraction > 0.5 ? 1 : 0);
    }
    const double error = std::fma(price, 1e9, -scaled);
    const double rest = fraction + error;
    return truncated + (rest >= 0.5 ? 1 : 0);
}

bool MDLevelOrder::operator()(const std::shared_ptr<MDObject>& a, const std::shared_ptr<MDObject>& b) const {
    return (*this)(*a, *b);
}

bool MDLevelOrder::operator()(const MDObject& a, const MDObject& b) const { return keyOf(a) < keyOf(b); }

const QuoteLevel2& MDLevelOrder::noQuote() {
    static const QuoteLevel2 none;
    return none;
}

} // namespace quantelo
