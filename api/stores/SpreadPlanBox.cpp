/*
 * Turns spread plan messages into plans in the shared cache and picks the spread level that
 * applies to an instrument. handleSpreadPlan builds each plan from its message alone and replaces
 * the stored one, so nothing carries over from an earlier message. Look-ups go from account to
 * plan in spreadLevelForAccount, then in spreadLevel from the instrument's own level over its
 * groups to the plan's default.
 */
#include "stores/SpreadPlanBox.h"

#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "messages/CommissionGroups.h"
#include "messages/InstrumentMessages.h"
#include "messages/PlanMessages.h"
#include "trading/SpreadPlan.h"

#include <unordered_set>

namespace quantelo {

namespace {

// Forwards to a store held weakly.
class WeakSpreadLevelSource final : public SpreadLevelSource {
public:
    explicit WeakSpreadLevelSource(std::weak_ptr<const SpreadPlanBox> box) : box_(std::move(box)) {}
    std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument& instrument,
                                                    std::int64_t accountID) const override {
        // The lock keeps the store alive during the call; after the store has gone the answer is
        // null, the same as for no level.
        const auto box = box_.lock();
        return box ? box->spreadLevelForAccount(instrument, accountID) : nullptr;
    }

private:
    const std::weak_ptr<const SpreadPlanBox> box_;
};

} // namespace

SpreadPlanBox::SpreadPlanBox(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}

void SpreadPlanBox::handleSpreadPlan(const SpreadPlanMessage& message) {
    queueChecker_.check();
    // An unset list leaves the stored plan as it is. A list that is set but empty goes on and
    // publishes a plan without levels.
    if (!message.spreadLevels) {
        return;
    }
    auto plan = std::make_shared<SpreadPlan>();
    plan->planID = message.planID;
    plan->descriptions = message.info;
    plan->counterAccountID = message.counterAccountId;
    for (const auto& group : *message.spreadLevels) {
        auto level = std::make_shared<SpreadLevel>();
        level->instrTypeID = group.instrumentTypeId;
        level->instrumentiD = group.instrumentId;
        level->spread = group.spread;
        level->bidShiftValue = group.bidShift;
        level->askShiftValue = group.askShift;
        level->mode = group.spreadMode;
        level->measure = group.spreadMeasure;
        // The instrument ID decides first, whatever the type ID says. Without one, a type ID of 0
        // or -1 makes the level the plan's default and 12 files it under type 12. When two groups
        // fall on the same place, the later one wins.
        if (group.instrumentId) {
            plan->spreadLevelByInstrumentIdDictionary.insert_or_assign(*group.instrumentId, std::move(level));
        } else if (group.instrumentTypeId < 1) {
            plan->defaultSpreadLevel = std::move(level);
        } else {
            plan->spreadLevelByInstrumentTypeIdDictionary.insert_or_assign(group.instrumentTypeId,
                                                                           std::move(level));
        }
    }
    std::shared_ptr<const SpreadPlan> published = std::move(plan);
    cache_->spreadPlanDictionary.modify(
        [&](auto& plans) { plans.insert_or_assign(message.planID, std::move(published)); });
}

std::shared_ptr<const SpreadLevel> SpreadPlanBox::spreadLevel(const Instrument& instrument,
                                                              std::int64_t planID) const {
    const auto plan =
        cache_->spreadPlanDictionary.read([&](const auto& plans) -> std::shared_ptr<const SpreadPlan> {
            const auto found = plans.find(planID);
            return found == plans.end() ? nullptr : found->second;
        });
    if (!plan) {
        return nullptr;
    }
    const auto own = plan->spreadLevelByInstrumentIdDictionary.find(instrument.instrumentID);
    if (own != plan->spreadLevelByInstrumentIdDictionary.end()) {
        return own->second;
    }
    auto level =
        cache_->instrumentGroupDicitonary.read([&](const auto& groups) -> std::shared_ptr<const SpreadLevel> {
            std::unordered_set<std::int64_t> visited;
            // Climbs from the instrument's group to its ancestors, nearest level first, within one
            // read of the groups. The insert fails on a group met before, so 4 under 9 and 9 under
            // 4 ends after both were tried. An unknown group ends the walk too.
            for (std::int64_t groupID = instrument.instrumentGroupID; visited.insert(groupID).second;) {
                const auto found = plan->spreadLevelByInstrumentTypeIdDictionary.find(groupID);
                if (found != plan->spreadLevelByInstrumentTypeIdDictionary.end()) {
                    return found->second;
                }
                const auto group = groups.find(groupID);
                if (group == groups.end() || !group->second) {
                    break;
                }
                groupID = group->second->superID;
            }
            return nullptr;
        });
    if (level) {
        return level;
    }
    // Null when the plan has no default level, so callers must expect a plan without an answer.
    return plan->defaultSpreadLevel;
}

std::shared_ptr<const SpreadLevel> SpreadPlanBox::spreadLevelForAccount(const Instrument& instrument,
                                                                        std::int64_t accountID) const {
    // An ID of -1 skips the account look-up. Null also results from an unknown account or a plan
    // that is not in the cache, and the caller cannot tell these cases apart.
    if (accountID == -1) {
        return nullptr;
    }
    const auto account = cache_->accountWithID(accountID);
    if (!account) {
        return nullptr;
    }
    return spreadLevel(instrument, account->spreadPlanID);
}

std::shared_ptr<const SpreadLevelSource>
SpreadPlanBox::sourceOver(const std::shared_ptr<const SpreadPlanBox>& box) {
    return std::make_shared<WeakSpreadLevelSource>(box);
}

} // namespace quantelo
