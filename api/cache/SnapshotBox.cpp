#include "cache/SnapshotBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "cache/StoreNotification.h"
#include "cache/SymbolBox.h"
#include "codec/requests/MessageBuilder.h"
#include "foundation/concurrency/IdGenerator.h"
#include "instruments/SubscribeResponse.h"
#include "messages/PriceMessages.h"
#include "messages/ReplyMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/SerialQueue.h"
#include "protocol/MarketDataEnums.h"
#include "session/connection/Api.h"

#include <charconv>

namespace quantelo {

namespace {

// A whole signed decimal integer: an optional sign, then digits only.
std::optional<std::int64_t> wholeInteger(const std::string& text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto* end = digits.data() + digits.size();
    const auto [ptr, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

SnapshotBox::SnapshotBox(std::shared_ptr<DataCache> cache, std::shared_ptr<const StoreContext> context)
    : SnapshotBox(
          std::move(cache),
          [context](std::int32_t requestID, const SymbolID& symbolID) {
              // Asked on the route that serves the symbol's market data.
              const SymbolID marketData = SymbolBox::marketDataSymbolID(*context, symbolID);
              if (const auto api = context->quoteApi(marketData.routeID())) {
                  api->send(MessageBuilder().snapshotRequest(marketData.routeID(), marketData.tradableID(),
                                                             requestID));
              }
          },
          [context](std::function<void()> work) { context->tradeQueue().async(std::move(work)); },
          [context](const std::string& name, bool value) {
              if (name == "VALIDATE_MAX_LOT_CLOSE_ORDER") {
                  context->setValidateMaxLotCloseOrder(value);
              } else {
                  context->setAllowProtectiveOrders(value);
              }
          },
          context->notifications()) {}

SnapshotBox::SnapshotBox(std::shared_ptr<DataCache> cache, Sender sender, Scheduler scheduler,
                         SettingsProperty settings, std::shared_ptr<NotificationCenter> notifications)
    : cache_(std::move(cache)), sender_(std::move(sender)), scheduler_(std::move(scheduler)),
      settings_(std::move(settings)), notifications_(std::move(notifications)) {}

bool SnapshotBox::isSnapshotMode(const std::optional<SymbolID>& symbolID) const {
    if (!symbolID) {
        return false;
    }
    const auto symbol = cache_->symbolsDictionary.get()->valueForKey(*symbolID).value_or(nullptr);
    if (!symbol) {
        return false;
    }
    SubscriptionKey key;
    key.symbolID = *symbolID;
    key.subscriptionType = static_cast<std::int32_t>(KXSubscriptionType::quoteLevel1);
    const auto response = cache_->subscribeResponceDictionary.valueForKey(key).value_or(nullptr);
    if (!response || !response->isSnapshotEnabled()) {
        return false;
    }
    return response->isDelayed() || response->status() != KXSubscriptionStatus::ok;
}

void SnapshotBox::applyProperty(const std::string& name, const std::string& value) {
    queueChecker_.check();
    if (name == kAvailableNumberProperty) {
        if (const auto number = wholeInteger(value)) {
            availableQuantity_.store(*number);
            postNotification(notifications_, StoreNotification::snapshotAvailableLimitChanged());
        }
        return;
    }
    if (name == "VALIDATE_MAX_LOT_CLOSE_ORDER" || name == "PROTECTIVE_ORDERS") {
        settings_(name, value == "true");
    }
}

void SnapshotBox::requestSnapshot(const SymbolID& symbolID, Completion completion) {
    scheduler_(
        [pending = pending_, sender = sender_, symbolID, completion = std::move(completion)]() mutable {
            const auto requestID = static_cast<std::int32_t>(IdGenerator::nextID());
            {
                MutexLock lock(pending->mutex);
                pending->requestSymbolIDDictionary[requestID] = symbolID;
                if (completion) {
                    pending->snapshotDoneDictionary[requestID] = std::move(completion);
                }
            }
            sender(requestID, symbolID);
        });
}

void SnapshotBox::applySnapshot(const SnapshotMessage& message) {
    queueChecker_.check();
    std::optional<SymbolID> symbolID;
    {
        MutexLock lock(pending_->mutex);
        const auto found = pending_->requestSymbolIDDictionary.find(message.requestID);
        if (found == pending_->requestSymbolIDDictionary.end()) {
            return;
        }
        symbolID = found->second;
    }
    const auto symbol = cache_->symbolsDictionary.get()->valueForKey(*symbolID).value_or(nullptr);
    if (!symbol) {
        return;
    }
    SnapshotQuote quote;
    quote.symbol = symbol;
    quote.realAsk = message.realAsk;
    quote.realBid = message.realBid;
    quote.bidSize = message.bidSize;
    quote.askSize = message.askSize;
    quote.lastSize = message.lastSize;
    quote.lastPrice = message.lastPrice;
    quote.highTrade = message.high;
    quote.lowTrade = message.low;
    quote.volumeTotal = message.volume;
    quote.prevCloseTrade = message.prevClosePrice;
    quote.date = message.date;

    Completion completion;
    {
        MutexLock lock(pending_->mutex);
        const auto found = pending_->snapshotDoneDictionary.find(message.requestID);
        if (found == pending_->snapshotDoneDictionary.end()) {
            return;
        }
        completion = std::move(found->second);
        pending_->snapshotDoneDictionary.erase(found);
        pending_->requestSymbolIDDictionary.erase(message.requestID);
    }
    scheduler_([completion = std::move(completion), quote = std::move(quote)] {
        completion(SnapshotResult{quote, std::nullopt});
    });
}

bool SnapshotBox::applyReject(const RejectMessage& reject) {
    queueChecker_.check();
    Completion completion;
    {
        MutexLock lock(pending_->mutex);
        if (pending_->requestSymbolIDDictionary.erase(reject.requestId) == 0) {
            return false;
        }
        const auto found = pending_->snapshotDoneDictionary.find(reject.requestId);
        if (found != pending_->snapshotDoneDictionary.end()) {
            completion = std::move(found->second);
            pending_->snapshotDoneDictionary.erase(found);
        }
    }
    if (completion) {
        scheduler_([completion = std::move(completion), text = reject.comment] {
            completion(SnapshotResult{std::nullopt, text});
        });
    }
    return true;
}

std::size_t SnapshotBox::pendingCount() const {
    MutexLock lock(pending_->mutex);
    return pending_->requestSymbolIDDictionary.size();
}

} // namespace quantelo
