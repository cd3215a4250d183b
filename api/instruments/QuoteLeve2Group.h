#pragma once

#include "foundation/concurrency/Mutex.h"
#include "instruments/QuoteLevel2.h"
#include "protocol/SymbolID.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

class Level2QuoteMessage;
class Level2QuotePackageMessage;

using QuoteLevel2Ptr = std::shared_ptr<const QuoteLevel2>;

// A depth book as readers see it: both sides at one moment, never changed
// after it was published.
struct QuoteLevel2Book {
    bool isFromQuote1 = false;
    SymbolID symbolId;
    bool isSorted = false;
    std::vector<QuoteLevel2Ptr> bids;
    std::vector<QuoteLevel2Ptr> asks;
};

// The depth book of one symbol on one route. Keyed (not sorted): each side maps
// quote ids to records, in no meaningful order. Positional (sorted): each side
// is in book order and messages name the position of their record.
//
// The quote store is the only writer and calls the changing members on the
// trade queue. Every change publishes a new QuoteLevel2Book; readers on any
// thread take snapshot() (or bids() / asks()) and never see a side while it
// is being changed.
//
// A message goes to the side its record has: ask, or bid for bid and null. A
// message without a side makes an ask record and so goes to the ask side.
class QuoteLeve2Group {
public:
    // Records name their sources from the directory (the empty one: none).
    QuoteLeve2Group(bool isFromQuote1, const SymbolID& symbolId, bool isSorted,
                    std::shared_ptr<const InstrumentDirectory> directory = nullptr);
    // A book of a snapshot package (not from level 1 quotes).
    QuoteLeve2Group(const Level2QuotePackageMessage& package, const SymbolID& symbolId, bool isSorted,
                    std::shared_ptr<const InstrumentDirectory> directory = nullptr);
    QuoteLeve2Group(const QuoteLeve2Group&) = delete;
    QuoteLeve2Group& operator=(const QuoteLeve2Group&) = delete;

    const SymbolID& symbolId() const { return symbolId_; }
    bool isSorted() const { return isSorted_; }

    // --- Readers: any thread ---
    std::shared_ptr<const QuoteLevel2Book> snapshot() const;
    std::vector<QuoteLevel2Ptr> bids() const { return snapshot()->bids; }
    std::vector<QuoteLevel2Ptr> asks() const { return snapshot()->asks; }
    bool isFromQuote1() const { return snapshot()->isFromQuote1; }

    // --- Writer: the quote store on the trade queue ---
    void setIsFromQuote1(bool value);
    // The record that now stands for the message. Keyed: the record of the
    // quote id updated, or a new one. Positional: a new record inserted at
    // mdOrderId, or (prevMDOrderID >= 0) the record at prevMDOrderID updated
    // and moved to mdOrderId. A position outside the side leaves the book as
    // it is and gives nullptr.
    QuoteLevel2Ptr applyLevel(const Level2QuoteMessage& message, const SymbolID& symbolId);
    // The removed record, or nullptr when the quote id (position) is unknown.
    // Keyed: a message naming bid or ask removes from that side only; one
    // without a side (or with the null side) looks on both sides. Positional:
    // the position is read on the message's side.
    QuoteLevel2Ptr removeLevel(const Level2QuoteMessage& message);
    // Every bid, then every ask of the package (an entry without a side on the
    // side of its list); keyed replaces a record of the same quote id,
    // positional appends.
    void applyPackage(const Level2QuotePackageMessage& package);
    // Positional: each record's mdOrderId becomes its index in its side.
    void renumberLevels();

private:
    struct Side {
        std::unordered_map<std::string, QuoteLevel2Ptr> byQuoteID;
        std::vector<QuoteLevel2Ptr> sorted;
        std::vector<QuoteLevel2Ptr> records(bool isSorted) const;
    };

    Side& sideOf(const Level2QuoteMessage& message);
    void addFromPackage(const Level2QuoteMessage& message, Level2QuoteSide listSide);
    void publish();

    const SymbolID symbolId_;
    const bool isSorted_;
    const std::shared_ptr<const InstrumentDirectory> directory_;
    bool isFromQuote1_;
    // Written and read on the writer's thread only.
    Side bids_;
    Side asks_;

    mutable Mutex mutex_;
    std::shared_ptr<const QuoteLevel2Book> published_ GUARDED_BY(mutex_);
};

} // namespace quantelo
