#pragma once

#include "foundation/collections/FlatHashMap.h"
#include "instruments/QuoteLeve2Group.h"
#include "market/level2/MDBookResult.h"
#include "market/level2/MDLevelOrder.h"
#include "market/level2/MDObject.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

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

// The raw Level 2 book of one panel: the levels of each side by quote id and
// in arrival order, the user's own working orders as levels of their own,
// and the refresh that turns them into priced, sorted and aggregated lists.
// The levels of a side lie side by side in one array of slots (a merge of a
// known quote id writes its slot; a new one takes a free slot), the side's
// order and its dictionary refer to slots by index, and a refresh publishes
// plain copies in one immutable result. The quotes of a result's levels are
// not counted one by one: the book keeps every quote a result still held
// by a reader may refer to (and hands them to the last result alive when it
// goes itself). A plain class without a thread of its own: its owner calls
// it from one serial queue only; its results go to any thread.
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
    std::shared_ptr<const MDBookResult> refreshBook(double now, PricingSource&& pricing) {
        if (!beginRefresh(now)) {
            return nullptr;
        }
        std::optional<MDBookPricing> given = pricing();
        std::shared_ptr<const MDBookResult> result;
        if (given) {
            result = computeBook(*given);
        }
        lastUpdate = now;
        return result;
    }
    // The pricing, sorting and aggregation of both sides, whatever the time.
    std::shared_ptr<const MDBookResult> computeBook(const MDBookPricing& pricing);

    // ---- State (read by tests and benchmarks)
    // The levels in a side's list: in the last refresh's order, then those
    // added since; a closed level stays until the next refresh. A level as
    // its quote (not owned) and flags.
    std::size_t arraySize(bool bid) const { return (bid ? bids_ : asks_).array.size(); }
    MDObject arrayLevel(bool bid, std::size_t index) const;
    // Whether the side's dictionary holds the quote id.
    bool inDictionary(bool bid, const std::string& quoteID) const;
    std::size_t ownOrderCount() const { return ownOrders_.size(); }

    bool needUpdate = false;
    double lastUpdate = 0;
    double timeout = 0.1;

private:
    // What a refresh reads of a level, made whenever the level gets a
    // quote: one cache line a level, so that the walk over a side's levels
    // and the merges between two refreshes stay within the core's cache
    // (the refresh visits every level, a merge one at random). What only
    // the merges and the rare levels need lies in `Holding` beside it.
    struct alignas(64) Slot {
        // The level's quote (owned by its holding); null without one.
        const QuoteLevel2* quote = nullptr;
        // The quote's values as of its merge.
        double price = 0;
        double size = 0;
        std::int64_t date = -1;
        std::int64_t mdOrderId = -1;
        // The grid price of `gridOf` (the level's price at the last
        // refresh): most merges change sizes, not prices, and the grid is
        // the dearest part of a level's sort key.
        double gridOf = std::numeric_limits<double>::quiet_NaN();
        std::int64_t grid = 0;
        MDQuoteType type = MDQuoteType::none;
        bool isDeleted = false;
        bool createdFromOrder = false;
    };
    // The owning side of a slot.
    struct Holding {
        QuoteLevel2Ptr owner;
        // The results made before the quote came: later ones may refer to it.
        std::uint64_t ownerFrom = 0;
        // An own-order level's order type.
        OrderType orderType = OrderType::null;
    };
    struct Side {
        std::vector<Slot> slots;
        // Beside `slots`, index for index.
        std::vector<Holding> holdings;
        // The levels closed since the last refresh.
        std::size_t closed = 0;
        // Slots no level uses, taken before the array grows.
        std::vector<std::uint32_t> freeSlots;
        // The side's list, as slot indices.
        std::vector<std::uint32_t> array;
        FlatHashMap<std::string, std::uint32_t> dictionary;
    };
    // Where an own-order level lies.
    struct OwnLevel {
        bool bid = false;
        std::uint32_t slot = 0;
    };
    // A level's sort key and its place in the side's list before the sort.
    struct SortKey {
        MDLevelOrder::Key key;
        std::uint32_t at = 0;
    };

    class Published;

    static MDLevelOrder::QuoteValues valuesOf(const Slot& slot) {
        return {slot.price, slot.size, slot.date, slot.mdOrderId, slot.type};
    }
    // The slot's quote from now; the one before retired.
    void setQuote(Side& side, std::uint32_t at, QuoteLevel2Ptr quote);
    // A quote no level holds any more (held since `from` results were
    // made), kept while a result made since may refer to it.
    void retire(QuoteLevel2Ptr quote, std::uint64_t from);
    // The level in the slot closed: it leaves the list at the next refresh.
    void close(Side& side, std::uint32_t at);
    // The closed levels out of the side's list, their slots free.
    void dropClosed(Side& side);
    // Every quote of the side retired, the side emptied.
    void clearSide(Side& side);
    // Whether the slot of an own-order level still holds that level.
    bool holdsOwnLevel(const std::string& key, const OwnLevel& where) const;
    bool beginRefresh(double now);
    // A level of the quote in a slot of its side, in its dictionary and at
    // the end of its list; the slot's index. `orderType` for an own-order
    // level.
    std::uint32_t addLevel(QuoteLevel2Ptr quote, bool bid, bool createdFromOrder = false,
                           OrderType orderType = OrderType::null);
    // Prices, sorts, aggregates and totals one side and makes its copies.
    void refreshSide(Side& side, const MDBookPricing& pricing, bool bid, std::vector<MDObject>& out,
                     double& maxSize, std::int64_t& minTime, std::int64_t& maxTime);
    // Puts the side's list in the order of the keys the pricing walk made.
    void sortSide(Side& side);

    Side bids_;
    Side asks_;
    std::unordered_map<std::string, OwnLevel> ownOrders_;
    // What the book shares with the results it published.
    std::shared_ptr<Published> published_;
    // The results made so far; each result is numbered by this count.
    std::uint64_t generation_ = 0;
    // Retired quotes, oldest first, each with the number of the last result
    // made before it was retired: results up to that one may refer to it.
    std::deque<std::pair<std::uint64_t, QuoteLevel2Ptr>> retired_;
    // Buffers of the sort, kept between refreshes.
    std::vector<SortKey> sortKeys_;
    std::vector<std::uint32_t> sortScratch_;
};

} // namespace quantelo
