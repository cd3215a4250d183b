/*
 * Holds the trading messages of the initial transfer in lists by kind and, once finish() has been
 * called, passes each message on as it comes. applyAccounts() and applyTrading() empty their lists
 * into the stores and belong before finish(), or live messages would overtake those still held.
 * Margin calls and risk warnings wait for finish() itself, which writes them to the event log.
 */
#include "session/TransferBuffer.h"

#include "cache/DataCache.h"
#include "messages/AccountMessages.h"
#include "messages/AlortMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/MarketOperationMessages.h"

#include <utility>

namespace quantelo {

TransferBuffer::TransferBuffer(SessionStores stores, std::shared_ptr<DataCache> cache,
                               EventLogSource eventLog)
    : stores_(std::move(stores)), cache_(std::move(cache)), eventLog_(std::move(eventLog)) {}

// True means that the message is held and the caller is done; false, that the transfer is over and
// the caller must apply it now. The member pointer picks the list, whose element type must match
// the message.
template <class Message>
bool TransferBuffer::hold(std::vector<std::shared_ptr<const Message>> Held::*list,
                          const std::shared_ptr<const Message>& message) {
    queueChecker_.check();
    if (live_) {
        return false;
    }
    (held_.*list).push_back(message);
    return true;
}

// After the transfer a message only updates or removes an account already in the cache; one for an
// unknown number is dropped. Removal has to reach both dictionaries, or a lookup by name would
// still find the account.
void TransferBuffer::applyAccount(const std::shared_ptr<const AccountMessage>& message) {
    if (hold(&Held::accounts, message)) {
        return;
    }
    if (message->state == AccountState::removed) {
        const std::string name = message->name.value_or("");
        cache_->accountsByNameDictionary.modify([&](auto& accounts) { accounts.erase(name); });
        cache_->accountsDictionary.removeValue(message->accountId);
        return;
    }
    if (cache_->accountsDictionary.containsKey(message->accountId)) {
        stores_.accountBox->applyAccountMessage(message);
    }
}

void TransferBuffer::applyPammStatus(const std::shared_ptr<const PammAccountStatusMessage>& message) {
    if (hold(&Held::pammStatuses, message)) {
        return;
    }
    stores_.accountBox->applyPammStatusMessage(message);
    stores_.accountBox->updateFundStartCapital();
}

void TransferBuffer::applyMamGroup(const std::shared_ptr<const MamGroupMessage>& message) {
    if (hold(&Held::mamGroups, message)) {
        return;
    }
    stores_.accountBox->applyMamGroupMessage(message);
}

void TransferBuffer::applyPosition(const std::shared_ptr<const PositionMessage>& message) {
    if (hold(&Held::positions, message)) {
        return;
    }
    stores_.positionBox->applyPositionMessage(message, true);
}

void TransferBuffer::closePosition(std::int64_t positionID) {
    queueChecker_.check();
    if (!live_) {
        // A close wins over position messages held before and after it. Position 5, close 5,
        // position 5 again: the first is erased here, the second is held but skipped by
        // applyTrading() because 5 is in closedPositions.
        std::erase_if(held_.positions,
                      [positionID](const auto& position) { return position->positionID == positionID; });
        held_.closedPositions.insert(positionID);
    }
    // Runs in both states, since the erasing above reaches only held messages and not what the
    // store has.
    stores_.positionBox->removePosition(positionID);
}

void TransferBuffer::applyOrder(const std::shared_ptr<const OrderMessage>& message) {
    if (hold(&Held::orders, message)) {
        return;
    }
    stores_.orderBox->applyOrderMessage(message, true);
    // Only live orders take this second step; applyTrading() replays the held ones through
    // flushBufferedOrders() alone.
    stores_.orderBox->applyOperationUpdate(message);
}

void TransferBuffer::applyTrade(const std::shared_ptr<const TradeMessage>& message) {
    if (hold(&Held::trades, message)) {
        return;
    }
    stores_.orderBox->applyTradeMessage(message);
}

void TransferBuffer::applyAlort(const std::shared_ptr<const AlortMessage>& message) {
    if (hold(&Held::alorts, message)) {
        return;
    }
    stores_.alortBox->applyAlortMessage(message, true);
}

void TransferBuffer::applyMarginCall(const std::shared_ptr<const MarginCallMessage>& message) {
    if (hold(&Held::marginCalls, message)) {
        return;
    }
    eventLog_()->addMarginCallEvent(message);
}

void TransferBuffer::applyRiskWarning(const std::shared_ptr<const RiskWarnMessage>& message) {
    if (hold(&Held::riskWarnings, message)) {
        return;
    }
    eventLog_()->addRiskRuleWarningEvent(*message);
}

void TransferBuffer::applyAccounts() {
    queueChecker_.check();
    Held accounts;
    // Each list is taken out before it is applied, so a second call finds it empty and applies
    // nothing twice.
    accounts.accounts = std::exchange(held_.accounts, {});
    accounts.pammStatuses = std::exchange(held_.pammStatuses, {});
    accounts.mamGroups = std::exchange(held_.mamGroups, {});
    stores_.accountBox->applyAccounts(accounts.accounts);
    // The fund start capital is computed once, by the account store's end of
    // the transfer, not after every status.
    for (const auto& status : accounts.pammStatuses) {
        stores_.accountBox->applyPammStatusMessage(status);
    }
    for (const auto& group : accounts.mamGroups) {
        stores_.accountBox->applyMamGroupMessage(group);
    }
    // Comes last, so that the start capital takes in the statuses applied above.
    stores_.accountBox->finishTransfer();
}

// Replays by kind, not in the order of arrival across kinds. Positions and alorts go in with
// false, where the live path passes true.
void TransferBuffer::applyTrading() {
    queueChecker_.check();
    Held trading;
    trading.positions = std::exchange(held_.positions, {});
    trading.closedPositions = std::exchange(held_.closedPositions, {});
    trading.orders = std::exchange(held_.orders, {});
    trading.trades = std::exchange(held_.trades, {});
    trading.alorts = std::exchange(held_.alorts, {});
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
    queueChecker_.check();
    // From here on hold() refuses messages, as no later step would empty the lists.
    live_ = true;
    const auto marginCalls = std::exchange(held_.marginCalls, {});
    const auto riskWarnings = std::exchange(held_.riskWarnings, {});
    const auto eventLog = eventLog_();
    for (const auto& marginCall : marginCalls) {
        eventLog->addMarginCallEvent(marginCall);
    }
    // The accounts are stored: each warning names its user and account.
    for (const auto& warning : riskWarnings) {
        eventLog->addRiskRuleWarningEvent(*warning);
    }
}

// Drops what is held but leaves live_ as it is, so a buffer still in its transfer goes on holding.
void TransferBuffer::discard() {
    queueChecker_.check();
    held_ = Held{};
}

} // namespace quantelo
