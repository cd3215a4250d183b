#pragma once

#include "instruments/QuoteLevel2.h"
#include "market/level2/MDObject.h"
#include "protocol/MarketDataEnums.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace quantelo {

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

    // What the order reads of a level's quote, copied beside the level so
    // a walk over many levels need not visit each quote.
    struct QuoteValues {
        double price = 0;
        double size = 0;
        std::int64_t date = -1;
        std::int64_t mdOrderId = -1;
        MDQuoteType type = MDQuoteType::none;
    };

    MDLevelOrder(Side side, bool isSortedMd, std::int32_t clientShowMode, Position position = {});

    // The key of a level; `values` (when given) in place of its quote's,
    // `grid` (when given) the gridPrice of its price, worked out before.
    // Inline: a refresh makes one for every level.
    Key keyOf(const MDObject& level, const QuoteValues* values = nullptr,
              const std::int64_t* grid = nullptr) const {
        return keyOf(level.price, level.createdFromOrder, level.quote.get(), values, grid);
    }
    // The same from the parts of a level the order reads: its price, whether
    // it is an own-order level and its quote (null: none).
    Key keyOf(double price, bool own, const QuoteLevel2* levelQuote, const QuoteValues* values = nullptr,
              const std::int64_t* grid = nullptr) const {
        Key key;
        const bool priced = !std::isnan(price);
        key.group = static_cast<std::uint8_t>(rankOf(price, levelQuote, values) * 2 + (priced ? 0 : 1));
        if (priced) {
            const std::int64_t onGrid = grid ? *grid : gridPrice(price);
            // The complement reverses the order without overflow at the ends.
            key.price = side_ == Side::bid ? ~onGrid : onGrid;
        }
        key.own = own;
        // The copy of the quote's values where there is one: the quote
        // itself is read only for what the copy lacks.
        const QuoteLevel2& quote = levelQuote ? *levelQuote : noQuote();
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

    bool operator()(const std::shared_ptr<MDObject>& a, const std::shared_ptr<MDObject>& b) const;
    bool operator()(const MDObject& a, const MDObject& b) const;

    // A price on the order's grid (nanounits, saturated far out).
    static std::int64_t gridPrice(double price);

private:
    // Auction first, then priced levels, then levels without a price, then
    // forbidden ones.
    static int rankOf(double price, const QuoteLevel2* quote, const QuoteValues* values) {
        const MDQuoteType type = values ? values->type : (quote ? quote->quoteType : MDQuoteType::none);
        if (type == MDQuoteType::indicativeAuctionPrice) {
            return 0;
        }
        if (type == MDQuoteType::forbiddenPrice) {
            return 3;
        }
        return std::isnan(price) ? 2 : 1;
    }
    // A size that is not a number counts as the smallest, so sizes stay
    // totally ordered.
    static double sizeKey(double size) {
        return std::isnan(size) ? -std::numeric_limits<double>::infinity() : size;
    }
    static const QuoteLevel2& noQuote();

    Side side_;
    bool isSortedMd_;
    std::int32_t clientShowMode_;
    Position position_;
};

} // namespace quantelo
