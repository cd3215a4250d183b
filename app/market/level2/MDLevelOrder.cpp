#include "market/level2/MDLevelOrder.h"

#include "instruments/QuoteLevel2.h"
#include "market/level2/MDObject.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Auction first, then priced levels, then levels without a price, then
// forbidden ones.
int rankOf(const MDObject& level) {
    if (level.isIndicativeAuctionPrice()) {
        return 0;
    }
    if (level.isForbiddenPrice()) {
        return 3;
    }
    return std::isnan(level.price) ? 2 : 1;
}

const QuoteLevel2& quoteOf(const MDObject& level) {
    static const QuoteLevel2 none;
    return level.quote ? *level.quote : none;
}

// A size that is not a number counts as the smallest, so sizes stay totally
// ordered.
double sizeKey(double size) { return std::isnan(size) ? -std::numeric_limits<double>::infinity() : size; }

} // namespace

MDLevelOrder::MDLevelOrder(Side side, bool isSortedMd, std::int32_t clientShowMode, Position position)
    : side_(side), isSortedMd_(isSortedMd), clientShowMode_(clientShowMode), position_(std::move(position)) {}

std::int64_t MDLevelOrder::gridPrice(double price) {
    constexpr double limit = 9.0e18;
    const double scaled = price * 1e9;
    if (scaled >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (scaled <= -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // The nearest grid step to the exact product: the rounding error of the
    // multiplication decides a product that lands on a half.
    const double error = std::fma(price, 1e9, -scaled);
    const double whole = std::floor(scaled);
    const double rest = (scaled - whole) + error;
    return static_cast<std::int64_t>(whole) + (rest >= 0.5 ? 1 : 0);
}

bool MDLevelOrder::operator()(const std::shared_ptr<MDObject>& a, const std::shared_ptr<MDObject>& b) const {
    return (*this)(*a, *b);
}

bool MDLevelOrder::operator()(const MDObject& a, const MDObject& b) const {
    const int rankA = rankOf(a);
    const int rankB = rankOf(b);
    if (rankA != rankB) {
        return rankA < rankB;
    }
    // Within a rank, a level with a price comes before one without.
    const bool pricedA = !std::isnan(a.price);
    const bool pricedB = !std::isnan(b.price);
    if (pricedA != pricedB) {
        return pricedA;
    }
    if (pricedA) {
        const std::int64_t gridA = gridPrice(a.price);
        const std::int64_t gridB = gridPrice(b.price);
        if (gridA != gridB) {
            return side_ == Side::bid ? gridA > gridB : gridA < gridB;
        }
    }
    if (a.createdFromOrder != b.createdFromOrder) {
        return !a.createdFromOrder;
    }
    const QuoteLevel2& quoteA = quoteOf(a);
    const QuoteLevel2& quoteB = quoteOf(b);
    const auto byDateThenSize = [&] {
        if (quoteA.date != quoteB.date) {
            return quoteA.date > quoteB.date;
        }
        const double sizeA = sizeKey(quoteA.size);
        const double sizeB = sizeKey(quoteB.size);
        if (sizeA != sizeB) {
            return side_ == Side::bid ? sizeA > sizeB : sizeA < sizeB;
        }
        return false;
    };
    if (a.createdFromOrder) {
        return byDateThenSize();
    }
    if (isSortedMd_) {
        if (position_) {
            return position_(quoteA) < position_(quoteB);
        }
        return quoteA.mdOrderId < quoteB.mdOrderId;
    }
    if (clientShowMode_ == 1) {
        return quoteA.quoteID < quoteB.quoteID;
    }
    return byDateThenSize();
}

} // namespace quantelo
