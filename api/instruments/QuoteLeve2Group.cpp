#include "instruments/QuoteLeve2Group.h"

#include "messages/QuoteMessages.h"

#include <algorithm>

namespace quantelo {

namespace {

auto byQuoteId(const std::string& quoteId) {
    return [&quoteId](const QuoteLevel2& entry) { return entry.quoteId == quoteId; };
}

} // namespace

QuoteLeve2Group::QuoteLeve2Group(bool isFromQuote1, const SymbolID& symbolId, bool isSorted)
    : isFromQuote1(isFromQuote1), symbolId(symbolId), isSorted_(isSorted) {}

QuoteLeve2Group::QuoteLeve2Group(const Level2QuotePackageMessage& package, const SymbolID& symbolId,
                                 bool isSorted)
    : symbolId(symbolId), isSorted_(isSorted) {
    for (const auto& bid : package.bids) {
        Level2QuoteMessage entry = bid;
        entry.side = Level2QuoteSide::bid;
        addOrUpdate(entry);
    }
    for (const auto& ask : package.asks) {
        Level2QuoteMessage entry = ask;
        entry.side = Level2QuoteSide::ask;
        addOrUpdate(entry);
    }
}

std::vector<QuoteLevel2>& QuoteLeve2Group::sideOf(const Level2QuoteMessage& message) {
    return message.side == Level2QuoteSide::ask ? asks_ : bids_;
}

void QuoteLeve2Group::sort(std::vector<QuoteLevel2>& entries, bool bids) const {
    if (!isSorted_) {
        return;
    }
    std::stable_sort(entries.begin(), entries.end(), [bids](const QuoteLevel2& a, const QuoteLevel2& b) {
        return bids ? a.price > b.price : a.price < b.price;
    });
}

QuoteLevel2 QuoteLeve2Group::addOrUpdate(const Level2QuoteMessage& message) {
    auto& entries = sideOf(message);
    auto found = std::find_if(entries.begin(), entries.end(), byQuoteId(message.quoteId));
    QuoteLevel2 changed;
    if (found == entries.end()) {
        QuoteLevel2 entry;
        entry.symbolId = symbolId;
        entry.update(message);
        entries.push_back(entry);
        changed = entry;
    } else {
        found->update(message);
        changed = *found;
    }
    sort(entries, &entries == &bids_);
    return changed;
}

std::optional<QuoteLevel2> QuoteLeve2Group::remove(const Level2QuoteMessage& message) {
    // A removal without a side searches both sides.
    const bool anySide = !message.side || *message.side == Level2QuoteSide::null;
    for (auto* entries : {&bids_, &asks_}) {
        if (!anySide && entries != &sideOf(message)) {
            continue;
        }
        auto found = std::find_if(entries->begin(), entries->end(), byQuoteId(message.quoteId));
        if (found != entries->end()) {
            QuoteLevel2 removed = *found;
            entries->erase(found);
            return removed;
        }
    }
    return std::nullopt;
}

} // namespace quantelo
