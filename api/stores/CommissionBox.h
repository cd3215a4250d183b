#pragma once

#include "messages/CommissionGroups.h"
#include "platform/QueueChecker.h"
#include "session/stores/SessionStores.h"
#include "trading/CommissionModule.h"
#include "trading/CommissionPlan.h"
#include "trading/MarkupEntry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

// The fee-plan store: turns the server's commission, custodial, cross-rate
// and funding-rate markup plans into records published whole in the data
// cache it was made with (a later plan of the same id replaces the whole
// plan), and answers the fee look-ups of the symbol information panel and the
// valuation. It posts nothing: readers ask when they draw.
//
// Look-ups by instrument group try the group, then each parent group through
// its superID (in the cache the group source answers, the session's current
// one), then the plan default -1; the first hit wins and maps are never
// merged. A parent chain that comes back to a group already met ends at the
// default, as an unknown group does.
//
// The apply operations run on "trade_queue"; the look-ups read published
// plans and are safe from any thread.
class CommissionBox final : public ICommissionBox {
public:
    using CacheSource = std::function<std::shared_ptr<const DataCache>()>;

    // Groups are read from `groupCache`'s answer; without one, from `cache`.
    explicit CommissionBox(std::shared_ptr<DataCache> cache, CacheSource groupCache = {});

    const std::shared_ptr<DataCache>& dataCache() const { return cache_; }

    // --- ICommissionBox
    void applyCommissionPlanMessage(const std::shared_ptr<const CommissionPlanMessage>& message) override;
    void applyCustodialPlanMessage(const std::shared_ptr<const CustodialPlanMessage>& message) override;
    void applyCrossRatePlanMessage(const std::shared_ptr<const CrossRatePlanMessage>& message) override;
    void applyFundingRateMarkupPlanMessage(
        const std::shared_ptr<const FundingRateMarkupPlanMessage>& message) override;

    // The entries of the instrument: its own map when the plan has one (even
    // with nothing but rebates in it), else that of its group chain or the
    // plan default; none for an unknown plan or nothing found.
    std::optional<CommissionEntryMap> commissionEntries(std::int64_t planID, std::int32_t instrumentID,
                                                        std::int64_t instrumentGroupID) const;
    // The map of the nearest group of the chain, else the plan default; the
    // answer points into `plan`.
    const CommissionEntryMap* groupCommissionEntries(std::int64_t instrumentGroupID,
                                                     const CommissionPlan& plan) const;
    // The liquidity rebates of the instrument: the add-liquidity entry (31)
    // first, then the remove-liquidity one (32).
    std::vector<CommissionEntry> rebateEntries(std::int64_t planID, std::int32_t instrumentID,
                                               std::int64_t instrumentGroupID) const;
    // The fee table of the instrument: one module per commission type, sorted
    // by type, rebates left out. Entries are visited in ascending operation
    // type, so the first commission of a type in that order sets the
    // module's payment type, asset and description.
    std::vector<CommissionModule> commissionModules(std::int64_t planID, std::int32_t instrumentID,
                                                    std::int64_t instrumentGroupID) const;

    // The custody fee: the instrument's group, else its instrument type's,
    // else the plan default (no walk up the group chain).
    std::optional<CustodialGroup> custodialGroup(std::int64_t planID, std::int32_t instrumentID,
                                                 std::int32_t instrumentTypeID) const;
    // The cross-rate markups of the group: -2 answers only the plan's
    // non-trading entry; any other group walks the chain to the default.
    std::optional<MarkupEntry> crossRateMarkupEntry(std::int64_t planID,
                                                    std::int64_t instrumentGroupID) const;

private:
    // The parent of a known group; none for a group the cache does not know.
    std::optional<std::int64_t> parentGroup(std::int64_t groupID) const;

    const std::shared_ptr<DataCache> cache_;
    const CacheSource groupCache_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
