/*
 * Maps the data-source hosts' subscription calls onto a QuoteBox that is fetched through a
 * function at each call. Level 1 goes to the box's quotes and level 3 to its trades, the same way
 * for subscribing and unsubscribing.
 */
#include "controls/datasource/DataSourceQuoteStore.h"

#include "cache/QuoteBox.h"

#include <utility>

namespace quantelo {

namespace {

class QuoteBoxDataSourceStore final : public DataSourceQuoteStore {
public:
    // Keeps the function rather than a box, so the box may appear, change or go away after this
    // object is made.
    explicit QuoteBoxDataSourceStore(std::function<QuoteBox*()> box) : box_(std::move(box)) {}

    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID, const SymbolID& dataSourceID,
                   const std::shared_ptr<IQuoteListener>& listener) override {
        QuoteBox* box = box_ ? box_() : nullptr;
        if (box == nullptr) {
            return;
        }
        // A kind other than these two is ignored.
        if (kind == KXSubscriptionType::quoteLevel1) {
            box->subscribeQuotes(symbolID, dataSourceID, listener);
        } else if (kind == KXSubscriptionType::quoteLevel3) {
            box->subscribeTrades(symbolID, dataSourceID, listener);
        }
    }

    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID, const SymbolID& dataSourceID,
                     const std::shared_ptr<IQuoteListener>& listener) override {
        QuoteBox* box = box_ ? box_() : nullptr;
        if (box == nullptr) {
            return;
        }
        // Must mirror the mapping in subscribe, or a request would be given up on the wrong
        // channel.
        if (kind == KXSubscriptionType::quoteLevel1) {
            box->unsubscribeQuotes(symbolID, dataSourceID, listener);
        } else if (kind == KXSubscriptionType::quoteLevel3) {
            box->unsubscribeTrades(symbolID, dataSourceID, listener);
        }
    }

    std::int64_t quoteDelay(const SymbolID& symbolID,
                            const std::vector<KXSubscriptionType>& kinds) const override {
        QuoteBox* box = box_ ? box_() : nullptr;
        // Without a box the delay is 0, which callers read as not delayed.
        return box ? box->quoteDelay(symbolID, kinds) : 0;
    }

private:
    std::function<QuoteBox*()> box_;
};

} // namespace

// An empty function is accepted too: each call then acts as if there were no box.
std::shared_ptr<DataSourceQuoteStore> DataSourceQuoteStore::overQuoteBox(std::function<QuoteBox*()> box) {
    return std::make_shared<QuoteBoxDataSourceStore>(std::move(box));
}

} // namespace quantelo
