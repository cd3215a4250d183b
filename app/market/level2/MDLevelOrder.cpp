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
int rankOf(const MDObject& level, const MDObject::QuoteValues* values) {
    const MDQuoteType type =
        values ? values->type : (level.quote ? level.quote->quoteType : MDQuoteType::none);
    if (type == MDQuoteType::indicativeAuctionPrice) {
        return 0;
    }
    if (type == MDQuoteType::forbiddenPrice) {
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
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The error is below half a unit in the last place of the product: a
    // fraction clearly away from a half needs no error (most prices).
    const double errorBound = std::fabs(scaled) * 0x1p-52 + 0x1p-50;
    if (std::fabs(fraction - 0.5) > errorBound) {
        return static_cast<std::int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    }
    const double error = std::fma(price, 1e9, -scaled);
    const double rest = fraction + error;
    return static_cast<std::int64_t>(whole) + (rest >= 0.5 ? 1 : 0);
}

bool MDLevelOrder::operator()(const std::shared_ptr<MDObject>& a, const std::shared_ptr<MDObject>& b) const {
    return (*this)(*a, *b);
}

bool MDLevelOrder::operator()(const MDObject& a, const MDObject& b) const { return keyOf(a) < keyOf(b); }

MDLevelOrder::Key MDLevelOrder::keyOf(const MDObject& level) const {
    Key key;
    const bool priced = !std::isnan(level.price);
    // The book's copy of the quote's values where it has one: the quote
    // itself is read only for what the copy lacks.
    const MDObject::QuoteValues* values = level.currentQuoteValues();
    key.group = static_cast<std::uint8_t>(rankOf(level, values) * 2 + (priced ? 0 : 1));
    if (priced) {
        const std::int64_t grid = gridPrice(level.price);
        // The complement reverses the order without overflow at the ends.
        key.price = side_ == Side::bid ? ~grid : grid;
    }
    key.own = level.createdFromOrder;
    const QuoteLevel2& quote = quoteOf(level);
    if (!key.own && isSortedMd_) {
        key.first = position_ ? position_(quote) : (values ? values->mdOrderId : quote.mdOrderId);
    } else if (!key.own && clientShowMode_ == 1) {
        key.text = &quote.quoteID;
    } else {
        // The newer date first, then the larger (bid) or smaller (ask) size.
        key.first = ~(values ? values->date : quote.date);
        const double size = sizeKey(values ? values->size : quote.size);
        key.second = side_ == Side::bid ? -size : size;
    }
    return key;
}

} // namespace quantelo
