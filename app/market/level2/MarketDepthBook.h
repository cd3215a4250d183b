#pragma once

#include "instruments/QuoteLeve2Group.h"
#include "market/level2/MDLevelOrder.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

class MDObject;
class MDOrderObject;
class Order;
class SymbolInfo;

// What a refresh of the book needs to know of the instrument, the account
// and the rules, gathered by its owner just before the refresh.
struct MDBookPricing {
    // The selected instrument: lots and its default tick group.
    std::shared_ptr<const SymbolInfo> symbol;
    // The instrument's quote route.
    bool isSortedMd = false;
    std::int32_t clientShowMode = 0;
    // On a positional route, the place of a record in the current book.
    MDLevelOrder::Position position;
    // The account's spread: what the shown bid is below the real one and the
    // shown ask above it.
    double bidShift = 0;
    double askShift = 0;
    double auctionPrice = std::numeric_limits<double>::quiet_NaN();
    // Market levels kept a side; -1 without a limit.
    std::int64_t depthLimit = -1;
    // Consecutive market levels of one price merge into one.
    bool aggregate = false;
};

// The outcome of a refresh: copies of the levels in display order, best
// first, with what the colouring needs. The owner's update queue never
// touches them again, so they may go to the main thread as they are.
struct MDBookResult {
    std::vector<std::shared_ptr<const MDObject>> bids;
    std::vector<std::shared_ptr<const MDObject>> asks;
    double maxSizeBid = 0;
    double maxSizeAsk = 0;
    // Milliseconds; the earliest stays the largest value when a side had no
    // market level.
    std::int64_t minTimeBid = std::numeric_limits<std::int64_t>::max();
    std::int64_t minTimeAsk = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxTimeBid = 0;
    std::int64_t maxTimeAsk = 0;
};

// The raw Level 2 book of one panel: the levels of each side by quote id and
// in arrival order, the user's own working orders as levels of their own,
// and the refresh that turns them into priced, sorted and aggregated lists.
// A plain class without a thread of its own: its owner calls it from one
// serial queue only.
class MarketDepthBook {
public:
    // The prefix of an own-order level's quote id, before the order id.
    static constexpr const char* orderQuoteId = "OrderID_";

    MarketDepthBook();
    ~MarketDepthBook();
    MarketDepthBook(const MarketDepthBook&) = delete;
    MarketDepthBook& operator=(const MarketDepthBook&) = delete;

    // One record that was added, changed or closed: a known quote id gets
    // the new record in its place, a closed one leaves the dictionary now
    // and the list at the next refresh. Records of another tradable
    // instrument, or with no instrument selected, are ignored (false).
    bool mergeLevel2Quote(const QuoteLevel2Ptr& quote, const std::optional<SymbolID>& selected);
    // A whole book in place of the market levels; own-order levels stay.
    // A book of another instrument is ignored (false).
    bool mergeLevel2Group(const QuoteLevel2Book& book, const std::optional<SymbolID>& selected);
    // Everything out, own orders too.
    void clearBook();
    // The own-order levels made anew from the orders of the instrument (same
    // route and tradable id) and account; with `show` off the old ones only
    // go (at the next refresh) and nothing is marked for a refresh.
    void rebuildOwnOrders(const std::vector<std::shared_ptr<const Order>>& orders,
                          const std::shared_ptr<const SymbolInfo>& symbol,
                          std::optional<std::int64_t> accountID, bool show);
    // Something the rows show changed: the next due refresh runs.
    void requestRebuild() { needUpdate = true; }

    // The refresh at `now` (seconds): nothing unless a change is waiting and
    // `timeout` has passed since the last one. `pricing` is asked only then;
    // none (no instrument, unknown route) ends the refresh with no result.
    template <typename PricingSource>
    std::optional<MDBookResult> refreshBook(double now, PricingSource&& pricing) {
        if (!beginRefresh(now)) {
            return std::nullopt;
        }
        std::optional<MDBookPricing> given = pricing();
        std::optional<MDBookResult> result;
        if (given) {
            result = computeBook(*given);
        }
        lastUpdate = now;
        return result;
    }
    // The pricing, sorting and aggregation of both sides, whatever the time.
    MDBookResult computeBook(const MDBookPricing& pricing);

    // ---- State (read by tests and benchmarks)
    std::vector<std::shared_ptr<MDObject>> bidArray;
    std::vector<std::shared_ptr<MDObject>> askArray;
    std::unordered_map<std::string, std::shared_ptr<MDObject>> bidDictionary;
    std::unordered_map<std::string, std::shared_ptr<MDObject>> askDictionary;
    std::unordered_map<std::string, std::shared_ptr<MDOrderObject>> ownOrders;
    bool needUpdate = false;
    double lastUpdate = 0;
    double timeout = 0.1;

private:
    // A level's sort key and its place in the side before the sort.
    struct SortKey {
        MDLevelOrder::Key key;
        std::uint32_t at = 0;
    };

    bool beginRefresh(double now);
    void addLevel(const std::shared_ptr<MDObject>& level, bool bid);
    // Prices, sorts, aggregates and totals one side and makes its copies.
    void refreshSide(std::vector<std::shared_ptr<MDObject>>& side, const MDBookPricing& pricing, bool bid,
                     std::vector<std::shared_ptr<const MDObject>>& out, double& maxSize,
                     std::int64_t& minTime, std::int64_t& maxTime);
    // Puts the side in the order of the keys the pricing walk made.
    void sortSide(std::vector<std::shared_ptr<MDObject>>& side);

    // Buffers of the sort, kept between refreshes.
    std::vector<SortKey> sortKeys_;
    std::vector<std::shared_ptr<MDObject>> sortScratch_;
};

} // namespace quantelo
