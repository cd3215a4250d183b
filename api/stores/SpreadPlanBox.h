#pragma once

#include "instruments/SpreadLevelSource.h"
#include "platform/QueueChecker.h"
#include "session/stores/SessionStores.h"
#include "trading/SpreadLevel.h"

#include <cstdint>
#include <memory>

namespace quantelo {

class DataCache;
class Instrument;
class SpreadPlanMessage;

// The store of the broker's spread plans. Each plan message becomes a
// SpreadPlan published whole in the cache the store was made with, replacing
// the plan of the same id; a message without a level list changes nothing.
// It finds the level a plan applies to an instrument: the instrument's own,
// else that of its nearest instrument group up the group tree, else the plan's
// default.
//
// As its session's SpreadLevelSource it answers an account's level through the
// account's spread plan. Messages come on "trade_queue"; look-ups run on any
// thread and only read.
class SpreadPlanBox final : public ISpreadPlanBox {
public:
    explicit SpreadPlanBox(std::shared_ptr<DataCache> cache);
    SpreadPlanBox(const SpreadPlanBox&) = delete;
    SpreadPlanBox& operator=(const SpreadPlanBox&) = delete;

    // --- ISpreadPlanBox
    void handleSpreadPlan(const SpreadPlanMessage& message) override;

    // The level that the plan applies to the instrument; nullptr when the plan
    // is unknown or gives the instrument no level. The group walk ends at a
    // group missing from the cache or met before.
    std::shared_ptr<const SpreadLevel> spreadLevel(const Instrument& instrument, std::int64_t planID) const;

    // The level of the account's spread plan; nullptr for -1 or an unknown
    // account.
    std::shared_ptr<const SpreadLevel> spreadLevelForAccount(const Instrument& instrument,
                                                             std::int64_t accountID) const;

    // A SpreadLevelSource (levels by account) over the store, which it holds
    // weakly: once the store has gone it answers no level. The levels by plan
    // id a session's bar series read through spreadLevel, from the session's
    // current store.
    static std::shared_ptr<const SpreadLevelSource>
    sourceOver(const std::shared_ptr<const SpreadPlanBox>& box);

private:
    const std::shared_ptr<DataCache> cache_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
