#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

    // A level's place in the order as plain values, worked out once: the
    // order of two levels is the lexicographic order of their keys. A key
    // refers to its level's quote id, so it lives no longer than the quote.
    struct Key {
        // Rank (auction, priced, not a number, forbidden) twice, plus one
        // without a price.
        std::uint8_t group = 0;
        // The grid price, complemented on the bid side; 0 without a price.
        std::int64_t price = 0;
        bool own = false;
        // The complemented date, or the place in a positional book.
        std::int64_t first = 0;
        // The size, negated on the bid side.
        double second = 0;
        // The quote id, where the route shows quotes by id.
        const std::string* text = nullptr;

        friend bool operator<(const Key& a, const Key& b) {
            if (a.group != b.group) {
                return a.group < b.group;
            }
            if (a.price != b.price) {
                return a.price < b.price;
            }
            if (a.own != b.own) {
                return b.own;
            }
            if (a.first != b.first) {
                return a.first < b.first;
            }
            if (a.second != b.second) {
                return a.second < b.second;
            }
            return a.text && b.text && *a.text < *b.text;
        }
    };

    MDLevelOrder(Side side, bool isSortedMd, std::int32_t clientShowMode, Position position = {});

    Key keyOf(const MDObject& level) const;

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
