#include "instruments/QuoteLeve2Group.h"

#include "messages/QuoteMessages.h"

#include <utility>

namespace quantelo {

QuoteLeve2Group::QuoteLeve2Group(bool isFromQuote1, const SymbolID& symbolId, bool isSorted,
                                 std::shared_ptr<const InstrumentDirectory> directory)
    : symbolId_(symbolId), isSorted_(isSorted),
      directory_(directory ? std::move(directory) : InstrumentDirectory::empty()),
      isFromQuote1_(isFromQuote1) {
    publish();
}

QuoteLeve2Group::QuoteLeve2Group(const Level2QuotePackageMessage& package, const SymbolID& symbolId,
                                 bool isSorted, std::shared_ptr<const InstrumentDirectory> directory)
    : symbolId_(symbolId), isSorted_(isSorted),
      directory_(directory ? std::move(directory) : InstrumentDirectory::empty()), isFromQuote1_(false) {
    applyPackage(package);
}

std::shared_ptr<const QuoteLevel2Book> QuoteLeve2Group::snapshot() const {
    MutexLock lock(mutex_);
    return published_;
}

void QuoteLeve2Group::setIsFromQuote1(bool value) {
    if (isFromQuote1_ != value) {
        isFromQuote1_ = value;
        publish();
    }
}

std::vector<QuoteLevel2Ptr> QuoteLeve2Group::Side::records(bool isSorted) const {
    if (isSorted) {
        return sorted;
    }
    std::vector<QuoteLevel2Ptr> values;
    values.reserve(byQuoteID.size());
    for (const auto& entry : byQuoteID) {
        values.push_back(entry.second);
    }
    return values;
}

void QuoteLeve2Group::publish() {
    auto book = std::make_shared<QuoteLevel2Book>();
    book->isFromQuote1 = isFromQuote1_;
    book->symbolId = symbolId_;
    book->isSorted = isSorted_;
    book->bids = bids_.records(isSorted_);
    book->asks = asks_.records(isSorted_);
    MutexLock lock(mutex_);
    published_ = std::move(book);
}

QuoteLeve2Group::Side& QuoteLeve2Group::sideOf(const Level2QuoteMessage& message) {
    // The side of the record the message makes: ask without a side.
    return message.side.value_or(Level2QuoteSide::ask) == Level2QuoteSide::ask ? asks_ : bids_;
}

QuoteLevel2Ptr QuoteLeve2Group::applyLevel(const Level2QuoteMessage& message, const SymbolID& symbolId) {
    Side& side = sideOf(message);
    QuoteLevel2Ptr result;
    if (!isSorted_) {
        auto& slot = side.byQuoteID[message.quoteId];
        if (slot) {
            auto updated = std::make_shared<QuoteLevel2>(*slot);
            updated->updateFromMessage(message, symbolId, *directory_);
            slot = updated;
        } else {
            slot = std::make_shared<QuoteLevel2>(message, symbolId, *directory_);
        }
        result = slot;
    } else {
        auto& records = side.sorted;
        const auto count = static_cast<std::int64_t>(records.size());
        const std::int64_t to = message.mdOrderId;
        if (message.prevMDOrderID < 0) {
            if (to < 0 || to > count) {
                return nullptr;
            }
            result = std::make_shared<QuoteLevel2>(message, symbolId, *directory_);
            records.insert(records.begin() + to, result);
        } else {
            const std::int64_t from = message.prevMDOrderID;
            // After the removal the side has one record less.
            if (from >= count || to < 0 || to > count - 1) {
                return nullptr;
            }
            auto moved = std::make_shared<QuoteLevel2>(*records[static_cast<std::size_t>(from)]);
            moved->updateFromMessage(message, symbolId, *directory_);
            records.erase(records.begin() + from);
            records.insert(records.begin() + to, moved);
            result = moved;
        }
    }
    publish();
    return result;
}

QuoteLevel2Ptr QuoteLeve2Group::removeLevel(const Level2QuoteMessage& message) {
    Side& side = sideOf(message);
    QuoteLevel2Ptr removed;
    if (!isSorted_) {
        // A message that names a side removes from that side only; one that
        // names none looks on its own side first, then on the other.
        const bool namesSide = message.side && *message.side != Level2QuoteSide::null;
        Side& other = &side == &asks_ ? bids_ : asks_;
        Side* holder = &side;
        auto found = side.byQuoteID.find(message.quoteId);
        if (found == side.byQuoteID.end() && !namesSide) {
            holder = &other;
            found = other.byQuoteID.find(message.quoteId);
        }
        if (found == holder->byQuoteID.end()) {
            return nullptr;
        }
        removed = found->second;
        holder->byQuoteID.erase(found);
    } else {
        const std::int64_t at = message.mdOrderId;
        if (at < 0 || at >= static_cast<std::int64_t>(side.sorted.size())) {
            return nullptr;
        }
        removed = side.sorted[static_cast<std::size_t>(at)];
        side.sorted.erase(side.sorted.begin() + at);
    }
    publish();
    return removed;
}

void QuoteLeve2Group::addFromPackage(const Level2QuoteMessage& message, Level2QuoteSide listSide) {
    auto made = std::make_shared<QuoteLevel2>(message, symbolId_, *directory_);
    // A package entry without a side belongs to the list it came in.
    if (!message.side) {
        made->side = listSide;
    }
    QuoteLevel2Ptr record = std::move(made);
    Side& side = record->side == Level2QuoteSide::ask ? asks_ : bids_;
    if (isSorted_) {
        side.sorted.push_back(std::move(record));
    } else {
        side.byQuoteID[record->quoteID] = std::move(record);
    }
}

void QuoteLeve2Group::applyPackage(const Level2QuotePackageMessage& package) {
    for (const auto& message : package.bids) {
        addFromPackage(message, Level2QuoteSide::bid);
    }
    for (const auto& message : package.asks) {
        addFromPackage(message, Level2QuoteSide::ask);
    }
    publish();
}

void QuoteLeve2Group::renumberLevels() {
    if (!isSorted_) {
        return;
    }
    for (Side* side : {&bids_, &asks_}) {
        for (std::size_t index = 0; index < side->sorted.size(); ++index) {
            auto& record = side->sorted[index];
            if (record->mdOrderId != static_cast<std::int64_t>(index)) {
                auto renumbered = std::make_shared<QuoteLevel2>(*record);
                renumbered->mdOrderId = static_cast<std::int64_t>(index);
                record = std::move(renumbered);
            }
        }
    }
    publish();
}

} // namespace quantelo
