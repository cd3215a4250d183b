#pragma once

#include "instruments/RiskPlanSource.h"
#include "platform/QueueChecker.h"
#include "session/stores/SessionStores.h"
#include "trading/RiskPlan.h"
#include "trading/RiskPlanKey.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

namespace quantelo {

class NotificationCenter;

class DataCache;
class RiskPlanMessage;
class SymbolInfo;

// The store of risk plans. Each plan message of the server becomes a RiskPlan
// published whole in the cache the store was made with (the setup cache of a
// logon, the session's cache once the transfer has ended); each message adds
// its entries to the plan, an entry replacing the one of the same scope.
//
// As its session's RiskPlanSource it answers which entries of an account's plan
// apply to a symbol: per product type (0, 1, 2) the entries of the most
// specific level that holds one (tradable, contract for options, instrument,
// instrument type, its ancestor types, route, global default), a specific
// entry linked to the entry it falls back to. The links are set on copies, so
// the published plan is never changed.
//
// Messages come on "trade_queue"; the look-ups run on any thread.
class RiskPlanBox final : public IRiskPlanBox, public RiskPlanSource {
public:
    // Entries by the raw value of their product type.
    using Entries = std::map<std::int64_t, std::shared_ptr<const RiskPlanEntry>>;

    // Its notifications go to `notifications` (none: it posts nothing).
    explicit RiskPlanBox(std::shared_ptr<DataCache> cache,
                         std::shared_ptr<NotificationCenter> notifications = nullptr);
    RiskPlanBox(const RiskPlanBox&) = delete;
    RiskPlanBox& operator=(const RiskPlanBox&) = delete;

    // --- IRiskPlanBox
    void applyRiskPlanMessage(const RiskPlanMessage& message) override;

    // The number of plan messages applied by this store.
    std::int64_t appliedMessages() const { return applied_.load(); }

    // --- RiskPlanSource: the revision is unique across the stores of the
    // process, so a symbol's cache filled from an earlier store set is dropped.
    std::int64_t riskPlanUpdate() const override { return revision_.load(); }
    RiskPlanEntries entriesForSymbol(const SymbolInfo& symbol, std::int64_t accountID) const override;

    // The look-ups over one plan. A symbol without instrument has no entries.
    Entries riskPlanEntries(const SymbolInfo& symbol, const RiskPlan& plan) const;
    Entries contractEntries(std::int32_t routeID, std::int32_t instrumentID, std::int64_t instrumentTypeID,
                            std::int64_t contractID, const RiskPlan& plan, bool isOption) const;
    Entries instrumentEntries(std::int32_t routeID, std::int32_t instrumentID, std::int64_t instrumentTypeID,
                              const RiskPlan& plan) const;
    // With followGroups the walk goes up the instrument groups' parents; it
    // ends at a missing group, at -1, or at a group met before.
    std::shared_ptr<const RiskPlanEntry> instrumentTypeEntry(std::int64_t instrumentTypeID,
                                                             std::int32_t routeID, const RiskPlan& plan,
                                                             std::int64_t productType,
                                                             bool followGroups) const;
    // The global default key of product type 0, 1, or 2 for any other index.
    static RiskPlanKey makeDefaultKey(int productTypeIndex);

    // A RiskPlanSource over the store, which it holds weakly: once the store
    // has gone the source answers no entries.
    static std::shared_ptr<const RiskPlanSource> sourceOver(const std::shared_ptr<const RiskPlanBox>& box);

private:
    const std::shared_ptr<DataCache> cache_;
    const std::shared_ptr<NotificationCenter> notifications_;
    std::atomic<std::int64_t> applied_{0};
    std::atomic<std::int64_t> revision_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
