#include "session/TransferBuffer.h"

#include "cache/DataCache.h"
#include "foundation/concurrency/GlobalQueues.h"
#include "messages/AccountMessages.h"
#include "messages/AlortMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/MarketOperationMessages.h"
#include "platform/QueueAffinity.h"

#include <algorithm>
#include <utility>

namespace quantelo {

TransferBuffer::TransferBuffer(SessionStores stores, std::shared_ptr<DataCache> cache,
                               EventLogSource eventLog)
    : stores_(std::move(stores)), cache_(std::move(cache)), eventLog_(std::move(eventLog)) {}

void TransferBuffer::applyAccount(const std::shared_ptr<const AccountMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        MutexLock lock(mutex_);
        if (!live_) {
            held_.accounts.push_back(message);
            return;
        }
    }
    if (message->state == AccountState::removed) {
        const std::string name = message->name.value_or("");
        cache_->accountsByNameDictionary.modify([&](auto& accounts) { accounts.erase(name); });
        cache_->accountsDictionary.removeValue(message->accountId);
        return;
    }
    if (cache_->accountsDictionary.containsKey(message->accountId)) {
        stores_.accountBox->updateAccount(message);
    }
}

void TransferBuffer::applyPammStatus(const std::shared_ptr<const PammAccountStatusMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        MutexLock lock(mutex_);
        if (!live_) {
            held_.pammStatuses.push_back(message);
            return;
        }
    }
    stores_.accountBox->applyPammStatus(message);
    stores_.accountBox->updateFundInvestors();
}

void TransferBuffer::applyMamGroup(const std::shared_ptr<const MamGroupMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        MutexLock lock(mutex_);
        if (!live_) {
            held_.mamGroups.push_back(message);
            return;
        }
    }
    stores_.accountBox->applyMamGroup(message);
}

void TransferBuffer::applyPosition(const std::shared_ptr<const PositionMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        MutexLock lock(mutex_);
        if (!live_) {
            held_.positions.push_back(message);
            return;
        }
    }
    stores_.positionBox->applyPositionMessage(message, true);
}

void TransferBuffer::closePosition(std::int64_t positionID) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        MutexLock lock(mutex_);
        if (!live_) {
            auto& positions = held_.positions;
            positions.erase(std::remove_if(positions.begin(), positions.end(),
                                           [positionID](const auto& position) {
                                               return position->positionID == positionID;
                                           }),
                            positions.end());
            held_.closedPositions.insert(positionID);
        }
    }
    stores_.positionBox->removePosition(positionID);
}

void TransferBuffer::applyOrder(const std::shared_ptr<const OrderMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        MutexLock lock(mutex_);
        if (!live_) {
            held_.orders.push_back(message);
            return;
        }
    }
    stores_.orderBox->applyOrderMessage(message, true);
    stores_.orderBox->applyOperationUpdate(message);
}

void TransferBuffer::applyTrade(const std::shared_ptr<const TradeMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        MutexLock lock(mutex_);
        if (!live_) {
            held_.trades.push_back(message);
            return;
        }
    }
    stores_.orderBox->applyTradeMessage(message);
}

void TransferBuffer::applyAlort(const std::shared_ptr<const AlortMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        MutexLock lock(mutex_);
        if (!live_) {
            held_.alorts.push_back(message);
            return;
        }
    }
    stores_.alortBox->applyAlortMessage(message, true);
}

void TransferBuffer::applyMarginCall(const std::shared_ptr<const MarginCallMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    {
        // Kept and delivered once the transfer has been applied.
        MutexLock lock(mutex_);
        if (!live_) {
            held_.marginCalls.push_back(message);
            return;
        }
    }
    eventLog_()->addMarginCallEvent(message);
}

void TransferBuffer::applyAccounts() {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    Held accounts;
    {
        MutexLock lock(mutex_);
        accounts.accounts = std::exchange(held_.accounts, {});
        accounts.pammStatuses = std::exchange(held_.pammStatuses, {});
        accounts.mamGroups = std::exchange(held_.mamGroups, {});
    }
    for (const auto& account : accounts.accounts) {
        stores_.accountBox->applyAccount(account);
    }
    for (const auto& status : accounts.pammStatuses) {
        stores_.accountBox->applyPammStatus(status);
        stores_.accountBox->updateFundInvestors();
    }
    for (const auto& group : accounts.mamGroups) {
        stores_.accountBox->applyMamGroup(group);
    }
}

void TransferBuffer::applyTrading() {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    Held trading;
    {
        MutexLock lock(mutex_);
        trading.positions = std::exchange(held_.positions, {});
        trading.closedPositions = std::exchange(held_.closedPositions, {});
        trading.orders = std::exchange(held_.orders, {});
        trading.trades = std::exchange(held_.trades, {});
        trading.alorts = std::exchange(held_.alorts, {});
    }
    for (const auto& position : trading.positions) {
        if (trading.closedPositions.count(position->positionID) == 0) {
            stores_.positionBox->applyPositionMessage(position, false);
        }
    }
    stores_.orderBox->flushBufferedOrders(trading.orders);
    for (const auto& trade : trading.trades) {
        stores_.orderBox->applyTradeMessage(trade);
    }
    for (const auto& alort : trading.alorts) {
        stores_.alortBox->applyAlortMessage(alort, false);
    }
}

void TransferBuffer::finish() {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    std::vector<std::shared_ptr<const MarginCallMessage>> marginCalls;
    {
        MutexLock lock(mutex_);
        live_ = true;
        marginCalls = std::exchange(held_.marginCalls, {});
    }
    const auto eventLog = eventLog_();
    for (const auto& marginCall : marginCalls) {
        eventLog->addMarginCallEvent(marginCall);
    }
}

void TransferBuffer::discard() {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    MutexLock lock(mutex_);
    held_ = Held{};
}

} // namespace quantelo
