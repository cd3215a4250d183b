#pragma once

#include "market/depth/DepthSeries.h"
#include "market/depth/DepthText.h"

#include <QPointer>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quantelo {

class SuperDOMView;
class SuperDomRow;
struct QuoteLevel2Book;

// The model of a SuperDOM price ladder: which prices are on screen (one row
// per tick from `startPriceInTicks` upwards), the rows made for them and
// kept per price, the special rows (best prices, day high and low,
// settlements), the last-price texts, the marker boxes at each row and the
// depth size at each price. It centres the ladder on the market and scrolls
// it. Prices are whole ticks; a missing price is `noPrice`. Main thread only.
class SuperDomSeries : public DepthSeries {
public:
    static constexpr std::int64_t noPrice = std::numeric_limits<std::int64_t>::min();
    // Rows off screen beyond this many screens, holding no marker, are
    // dropped from the cache.
    static constexpr int keptScreens = 3;

    explicit SuperDomSeries(SuperDOMView* view);
    ~SuperDomSeries() override;

    // The ladder's position: the first row's price in ticks; its fraction
    // shifts every row by that part of a row.
    double startPriceInTicks = 0;
    // The largest total size at one price of the last applied book.
    double maxSize = 0;
    // The rows of the layout, bottom (lowest price) first.
    std::vector<std::shared_ptr<SuperDomRow>> superDomRows;
    // The rows made so far by price, so that a price keeps its texts.
    std::unordered_map<std::int64_t, std::shared_ptr<SuperDomRow>> superDomCache;
    std::int64_t bidInTicks = noPrice;
    std::int64_t askInTicks = noPrice;
    std::int64_t lastInTicks = noPrice;
    std::int64_t prevLastInTicks = noPrice;
    std::optional<int> prevLastDirection = 0;
    std::optional<double> prevLastSize;
    std::optional<DepthText> lastAttributedString;
    std::optional<DepthText> lastAttributedStringShort;
    std::optional<DepthText> lastAttributedStringLittle;
    // Centre at the next chance even while the view's gate is closed.
    bool autocenterAction = false;

    // Empties the rows and their cache and drops the last-price texts; with
    // `center`, centres again.
    void clear(bool center);
    // Moves the ladder so that the market sits in the middle of the table,
    // and builds the rows.
    void autocenter(bool force);
    // Moves the ladder by ticks (a fraction too); a compressed spread is
    // jumped over. Builds nothing.
    void scroll(double byTicks);
    // Lays out the visible rows; false (rows untouched) without the view,
    // its instrument or its account.
    bool buildRows(bool skipAutocenter);
    // Takes the instrument's book as last published and applies its sizes
    // (the book is an immutable snapshot: no copy, no lock).
    void updateDepthAsync();
    // Writes the book's sizes into the rows and sets `maxSize`.
    void applyDepthSizes(const QuoteLevel2Book* book);

    // The ticks of a price; `noPrice` for NaN, infinite or out of range.
    std::int64_t ticksOf(double price) const;

private:
    std::shared_ptr<SuperDomRow> makeRow(std::int64_t priceInTicks) const;
    void updateLastTexts(std::int64_t priceInTicks);
    void setRowType(SuperDomRow& row, std::int64_t high, std::int64_t low, std::int64_t settlement,
                    std::int64_t prevSettlement) const;
    void setSizeStyle(SuperDomRow& row) const;
    void trimCache();

    QPointer<SuperDOMView> view_;
    // Reused by each size apply.
    std::vector<std::pair<std::int64_t, double>> levelTicks_;
    // The flat range of ticks of the last size apply, from flatBase_; empty
    // (span 0) when its book was summed by price.
    std::int64_t flatBase_ = 0;
    std::uint64_t flatSpan_ = 0;
    std::vector<double> flatTotals_;
    // Whether a tick of the flat range has a level (its total may be 0).
    std::vector<unsigned char> flatHeld_;
};

} // namespace quantelo
