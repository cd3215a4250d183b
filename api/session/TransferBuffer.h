#pragma once

#include "platform/QueueChecker.h"
#include "session/stores/SessionStores.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace quantelo {

class DataCache;

// The stores' entry for the trading data that waits for the end of the
// initial transfer: accounts, PAMM statuses, MAM groups, positions, orders,
// trades, alerts, margin calls and risk warnings (which name their account,
// so they wait until the accounts are stored). The session's message road hands these
// messages here directly. Until the transfer has been applied the buffer
// holds them; the session then flushes it into the stores in its steps
// (applyAccounts, applyTrading, finish), and from there on every message goes
// to its store at once. One buffer is made with every store set.
//
// Threads: every call comes on "trade_queue", the only place the buffer is
// touched, so it takes no lock of its own.
class TransferBuffer {
public:
    using EventLogSource = std::function<std::shared_ptr<IEventLogBox>()>;

    // `cache` is the setup cache of the set, the one the session publishes
    // once the transfer has been applied; the event log is read at every use,
    // so one installed later is used.
    TransferBuffer(SessionStores stores, std::shared_ptr<DataCache> cache, EventLogSource eventLog);

    // --- Entries of the message road ---
    // After the transfer an account is filed only when the cache holds it; a
    // removed one leaves the cache.
    void applyAccount(const std::shared_ptr<const AccountMessage>& message);
    void applyPammStatus(const std::shared_ptr<const PammAccountStatusMessage>& message);
    void applyMamGroup(const std::shared_ptr<const MamGroupMessage>& message);
    void applyPosition(const std::shared_ptr<const PositionMessage>& message);
    // Removes the position at once; one closed while the transfer runs does
    // not come back when the held positions are applied.
    void closePosition(std::int64_t positionID);
    void applyOrder(const std::shared_ptr<const OrderMessage>& message);
    void applyTrade(const std::shared_ptr<const TradeMessage>& message);
    void applyAlort(const std::shared_ptr<const AlortMessage>& message);
    void applyMarginCall(const std::shared_ptr<const MarginCallMessage>& message);
    void applyRiskWarning(const std::shared_ptr<const RiskWarnMessage>& message);

    // --- The end of the transfer, in the session's order ---
    // Files the held accounts, PAMM statuses and MAM groups, then lets the
    // account store finish its transfer (main account, fund start capital).
    void applyAccounts();
    // Files the held positions (less those closed meanwhile), orders, trades
    // and alerts, none of them notified.
    void applyTrading();
    // From here messages go to the stores at once; the held margin calls and
    // risk warnings go to the event log, in their order of arrival each.
    void finish();
    // Drops everything still held: the transfer was not usable. The buffer
    // keeps holding what comes next.
    void discard();

private:
    struct Held {
        std::vector<std::shared_ptr<const PositionMessage>> positions;
        std::set<std::int64_t> closedPositions;
        std::vector<std::shared_ptr<const OrderMessage>> orders;
        std::vector<std::shared_ptr<const TradeMessage>> trades;
        std::vector<std::shared_ptr<const AccountMessage>> accounts;
        std::vector<std::shared_ptr<const PammAccountStatusMessage>> pammStatuses;
        std::vector<std::shared_ptr<const MamGroupMessage>> mamGroups;
        std::vector<std::shared_ptr<const AlortMessage>> alorts;
        std::vector<std::shared_ptr<const MarginCallMessage>> marginCalls;
        std::vector<std::shared_ptr<const RiskWarnMessage>> riskWarnings;
    };

    // Holds the message in its list while the transfer runs; answers false
    // once the buffer is live.
    template <class Message>
    bool hold(std::vector<std::shared_ptr<const Message>> Held::*list,
              const std::shared_ptr<const Message>& message);

    const SessionStores stores_;
    const std::shared_ptr<DataCache> cache_;
    const EventLogSource eventLog_;
    bool live_ = false;
    Held held_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
