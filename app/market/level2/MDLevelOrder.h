#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace quantelo {

class MDObject;
class QuoteLevel2;

// The display order of the levels of one side of the Level 2 book, as a
// strict weak order (safe for std::sort):
// - an indicative auction price first, a forbidden price last, and between
//   them the priced levels before those whose price is not a number;
// - prices compared on a 1e-9 grid: bids descending, asks ascending;
// - on one price, market levels before own-order levels; two own-order
//   levels newer first, then the larger (bid) or smaller (ask) size; two
//   market levels by their place in the route's positional book when the
//   route has one, else by quote id when the route shows quotes by id
//   (client show mode 1), else newer first, then by size as for own orders.
// Dates and sizes are those of the levels' quotes.
class MDLevelOrder {
public:
    enum class Side { bid, ask };
    // The place of a record in the current positional book of its side;
    // records the book does not hold come after those it does.
    using Position = std::function<std::int64_t(const QuoteLevel2&)>;

    MDLevelOrder(Side side, bool isSortedMd, std::int32_t clientShowMode, Position position = {});

    bool operator()(const std::shared_ptr<MDObject>& a, const std::shared_ptr<MDObject>& b) const;
    bool operator()(const MDObject& a, const MDObject& b) const;

    // A price on the order's grid (nanounits, saturated far out).
    static std::int64_t gridPrice(double price);

private:
    Side side_;
    bool isSortedMd_;
    std::int32_t clientShowMode_;
    Position position_;
};

} // namespace quantelo
