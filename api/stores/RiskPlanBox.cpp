/*
 * Merges risk plan messages into plans published in the shared cache, and finds the entries of an
 * account's plan that apply to a symbol. applyRiskPlanMessage copies the stored plan, lays the
 * message's entries over the copy, publishes it, then advances the revision and posts a
 * notification. Look-ups start at entriesForSymbol, which goes from account to plan to
 * riskPlanEntries; that tries the tradable, then contractEntries, then instrumentEntries, each
 * wider than the one before. The keys are exact, with -1 for a scope the level does not use.
 */
#include "stores/RiskPlanBox.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "instruments/SymbolInfo.h"
#include "messages/InstrumentMessages.h"
#include "messages/PlanMessages.h"
#include "platform/NotificationPosting.h"

#include <array>
#include <set>
#include <unordered_set>

namespace quantelo {

namespace {

constexpr std::array<std::int64_t, 3> kRiskLookupProductTypes{0, 1, 2};

// Every store takes its revisions from here, so that no two stores of the
// process ever answer the same revision.
std::atomic<std::int64_t>& riskPlanRevisionCounter() {
    // Initialised once, on the first call, even when several threads make it. Stores increment
    // before they read, so the first revision is 1 and no live store answers 0 or the -1 that
    // stands for a store that has gone.
    static std::atomic<std::int64_t> counter{0};
    return counter;
}

// The look-ups pass -1 for the scopes their level does not use. Route 5, instrument 42 and product
// type 1 give (5, 42, -1, -1, -1, 1), the key of the instrument level.
RiskPlanKey riskKeyOf(std::int32_t routeID, std::int32_t instrumentID, std::int64_t instrumentTypeID,
                      std::int64_t contractID, std::int64_t tradableID, std::int64_t productType) {
    RiskPlanKey key;
    key.routeID = routeID;
    key.instrumentID = instrumentID;
    key.instrumentTypeID = instrumentTypeID;
    key.contractID = contractID;
    key.tradableID = tradableID;
    key.productType = productType;
    return key;
}

std::shared_ptr<const RiskPlanEntry> riskEntryAt(const RiskPlan& plan, const RiskPlanKey& key) {
    if (plan.arrangedRiskPlans.empty()) {
        return nullptr;
    }
    const auto found = plan.arrangedRiskPlans.find(key);
    return found == plan.arrangedRiskPlans.end() ? nullptr : found->second;
}

// The entries of one key shape, for product types 0, 1 and 2.
template <typename MakeKey>
RiskPlanBox::Entries riskLevelEntries(const RiskPlan& plan, MakeKey makeKey) {
    RiskPlanBox::Entries entries;
    for (const std::int64_t productType : kRiskLookupProductTypes) {
        // Types without an entry are left out instead of stored as null. An empty result therefore
        // means that the level holds nothing, which is the test the callers use to move on to a
        // wider level.
        if (auto entry = riskEntryAt(plan, makeKey(productType))) {
            entries.emplace(productType, std::move(entry));
        }
    }
    return entries;
}

// A copy of the entry that falls back to `parent`.
std::shared_ptr<const RiskPlanEntry> riskEntryWithParent(const RiskPlanEntry& entry,
                                                         std::shared_ptr<const RiskPlanEntry> parent) {
    // Only the link differs from the source: the parent's values are not merged in, and a null
    // parent clears any link the copy brought along.
    auto linked = std::make_shared<RiskPlanEntry>(entry);
    linked->parentRiskPlanEntry = std::move(parent);
    return linked;
}

RiskPlanEntry riskEntryFromGroup(const RiskPlanEntryGroup& group) {
    // Starts from the defaults of RiskPlanEntry; a value the group does not carry keeps its
    // default. The finished entry replaces the one stored for its scope, so a later group without
    // marginCoef goes back to the default and does not inherit the earlier coefficient.
    RiskPlanEntry entry;
    entry.instrumentID = group.instrumentID;
    entry.routeID = group.routeID;
    entry.instrumentTypeID = group.instrumentTypeID;
    entry.tradableID = group.tradableID;
    entry.contractID = group.contractID;
    entry.allowWithdrawalUnrealizedProfit =
        group.allowWithdrawalUnrealizedProfit.value_or(entry.allowWithdrawalUnrealizedProfit);
    if (group.useSettledCashForStocksForOpenedPositionsInMA) {
        entry.setUseSettledCashForStocksForOpenedPositionsInMA(
            *group.useSettledCashForStocksForOpenedPositionsInMA);
    }
    if (group.useSettledCollateralForOpenedPositionsInMA) {
        entry.setUseSettledCollateralForOpenedPositionsInMA(
            *group.useSettledCollateralForOpenedPositionsInMA);
    }
    if (group.useUnsettledCollateralInMA) {
        entry.setUseUnsettledCollateralInMA(*group.useUnsettledCollateralInMA);
    }
    if (group.useUnsettledCollateralInWA) {
        entry.setUseUnsettledCollateralInWA(*group.useUnsettledCollateralInWA);
    }
    if (group.marginCoef) {
        entry.setMarginCoef(*group.marginCoef);
    }
    if (group.isShortable) {
        entry.setIsShortable(*group.isShortable);
    }
    if (group.marginType) {
        entry.setMarginType(*group.marginType);
    }
    if (group.marginCCY) {
        entry.marginCCY = group.marginCCY;
    }
    if (group.hedgedMarginCallCoef) {
        entry.setHedgedMarginCallCoef(*group.hedgedMarginCallCoef);
    }
    if (group.hedgeMargin) {
        entry.setHedgeMargin(*group.hedgeMargin);
    }
    if (group.isOpenPriceInMargin) {
        entry.setIsOpenPriceInMargin(*group.isOpenPriceInMargin);
    }
    if (group.minimalLot) {
        entry.setMinimalLot(*group.minimalLot);
    }
    if (group.maxLot) {
        entry.setMaxLot(*group.maxLot);
    }
    if (group.maxPositionQtyPerSymbol) {
        entry.maxPositionQtyPerSymbol = *group.maxPositionQtyPerSymbol;
    }
    if (group.isUseSameCrossPriceforCloseOpen) {
        entry.setUseSameCrossPriceforCloseOpen(*group.isUseSameCrossPriceforCloseOpen);
    }
    if (group.isUseOvernightMargin) {
        entry.setUseOvernightMargin(*group.isUseOvernightMargin);
    }
    if (group.marginMode) {
        entry.setMarginMode(*group.marginMode);
    }
    if (group.isUseLongShortMargin) {
        entry.setUseLongShortMargin(*group.isUseLongShortMargin);
    }
    for (const auto& coefficients : group.marginCoefficients) {
        MarginCoefficient coefficient;
        coefficient.update(coefficients);
        entry.marginCoeficients.push_back(coefficient);
    }
    for (const auto& leverage : group.marginLeverageGroups) {
        // Groups without a short leverage add nothing, so marginLeverages can be shorter than
        // marginLeverageGroups and positions in the two need not correspond.
        if (leverage.leverageShort) {
            entry.marginLeverages.emplace_back(*leverage.leverageShort);
        }
    }
    if (group.positionCloseOnly) {
        entry.setPositionCloseOnly(*group.positionCloseOnly);
    }
    if (group.productType) {
        entry.productType = *group.productType;
    }
    if (group.allowOvernightTrading) {
        entry.allowOvernightTrading = group.allowOvernightTrading;
    }
    return entry;
}

// An unset product type compares as -1, so a group without one and a group with an explicit -1
// have the same scope.
bool sameRiskScope(const RiskPlanEntryGroup& a, const RiskPlanEntryGroup& b) {
    return a.routeID == b.routeID && a.instrumentID == b.instrumentID &&
           a.instrumentTypeID == b.instrumentTypeID && a.contractID == b.contractID &&
           a.tradableID == b.tradableID && a.productType.value_or(-1) == b.productType.value_or(-1);
}

// The plan's groups so far with the message's over them, scope by scope.
std::shared_ptr<const RiskPlanMessage>
mergedRiskPlanMessage(const std::shared_ptr<const RiskPlanMessage>& old, const RiskPlanMessage& message) {
    auto merged = std::make_shared<RiskPlanMessage>(message);
    if (!old) {
        return merged;
    }
    merged->riskPlanEntries = old->riskPlanEntries;
    // Kept groups hold their place and new scopes go to the end: old scopes A and B with a message
    // of B and C give A, the new B, C.
    for (const auto& group : message.riskPlanEntries) {
        bool replaced = false;
        for (auto& kept : merged->riskPlanEntries) {
            if (sameRiskScope(kept, group)) {
                kept = group;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            merged->riskPlanEntries.push_back(group);
        }
    }
    if (message.name.empty()) {
        merged->name = old->name;
    }
    return merged;
}

// Forwards to a store held weakly.
class WeakRiskPlanSource final : public RiskPlanSource {
public:
    explicit WeakRiskPlanSource(std::weak_ptr<const RiskPlanBox> box) : box_(std::move(box)) {}
    std::int64_t riskPlanUpdate() const override {
        // The lock keeps the store alive for the length of the call. After the store has gone the
        // answer is -1, which matches no revision handed out, so entries cached under an earlier
        // one count as outdated.
        const auto box = box_.lock();
        return box ? box->riskPlanUpdate() : -1;
    }
    RiskPlanEntries entriesForSymbol(const SymbolInfo& symbol, std::int64_t accountID) const override {
        const auto box = box_.lock();
        return box ? box->entriesForSymbol(symbol, accountID) : RiskPlanEntries{};
    }

private:
    const std::weak_ptr<const RiskPlanBox> box_;
};

} // namespace

// Draws a revision at once, so a store that has applied no message yet already differs from the
// one it replaces.
RiskPlanBox::RiskPlanBox(std::shared_ptr<DataCache> cache, std::shared_ptr<NotificationCenter> notifications)
    : cache_(std::move(cache)), notifications_(std::move(notifications)),
      revision_(++riskPlanRevisionCounter()) {}

void RiskPlanBox::applyRiskPlanMessage(const RiskPlanMessage& message) {
    // The old plan is read and the new one written in separate cache accesses. Two messages
    // handled at the same time could copy the same old plan, and the later write would drop the
    // other's entries; hence the single queue.
    queueChecker_.check();
    const auto old =
        cache_->riskPlanDictionary.read([&](const auto& plans) -> std::shared_ptr<const RiskPlan> {
            const auto found = plans.find(message.riskPlanID);
            return found == plans.end() ? nullptr : found->second;
        });
    // Changes go to a private copy, so a reader holding the old plan keeps seeing it whole while
    // the message is applied.
    auto plan = old ? std::make_shared<RiskPlan>(*old) : std::make_shared<RiskPlan>();
    plan->riskPlanID = message.riskPlanID;
    plan->overview = message.overview;
    if (!message.name.empty()) {
        plan->name = message.name;
    }
    plan->allowInterMonthSpread = message.isAllowInterMonthSpread;
    plan->allowInterCommoditySpreadChange = message.isAllowInterCommoditySpreadChange;
    plan->allowDeliveryMonthSpreadChange = message.isAllowDeliveryMonthSpreadChange;

    std::set<ProductType> productTypes;
    for (const auto& group : message.riskPlanEntries) {
        auto entry = std::make_shared<const RiskPlanEntry>(riskEntryFromGroup(group));
        // The range is tested before the cast, so only -1 to 4 reach the set. A group with product
        // type 7 is skipped here but still gets its entry in the plan.
        if (group.productType && *group.productType >= -1 && *group.productType <= 4) {
            productTypes.insert(static_cast<ProductType>(*group.productType));
        }
        const RiskPlanKey key = riskKeyOf(entry->routeID, entry->instrumentID, entry->instrumentTypeID,
                                          entry->contractID, entry->tradableID, entry->productType);
        plan->arrangedRiskPlans.insert_or_assign(key, std::move(entry));
    }
    if (!productTypes.empty()) {
        // Types are only added here, so the set is a union over the applied messages, not the
        // types of one plan.
        cache_->availableProductTypes.modify(
            [&](auto& types) { types.insert(productTypes.begin(), productTypes.end()); });
    }
    std::shared_ptr<const RiskPlan> published = std::move(plan);
    cache_->riskPlanDictionary.modify(
        [&](auto& plans) { plans.insert_or_assign(message.riskPlanID, published); });
    // The message is kept as well, merged by scope. For a plan met for the first time operator[]
    // creates a null pointer, which mergedRiskPlanMessage treats as having no predecessor.
    cache_->riskPlanMessageDictionary.modify([&](auto& plans) {
        auto& kept = plans[message.riskPlanID];
        kept = mergedRiskPlanMessage(kept, message);
    });
    ++applied_;
    // Advanced only after the plan is published. The other way round, a reader could see the new
    // revision, still fetch the old entries and keep them as current.
    revision_.store(++riskPlanRevisionCounter());
    postNotificationWithObject(notifications_, StoreNotification::riskPlanUpdate(), published);
}

RiskPlanEntries RiskPlanBox::entriesForSymbol(const SymbolInfo& symbol, std::int64_t accountID) const {
    const auto account = cache_->accountWithID(accountID);
    if (!account) {
        return {};
    }
    // The shared pointer keeps this plan alive after the read, even when a message replaces it in
    // the cache during the look-up.
    const auto plan =
        cache_->riskPlanDictionary.read([&](const auto& plans) -> std::shared_ptr<const RiskPlan> {
            const auto found = plans.find(account->riskPlanID);
            return found == plans.end() ? nullptr : found->second;
        });
    if (!plan) {
        return {};
    }
    RiskPlanEntries result;
    for (auto& [productType, entry] : riskPlanEntries(symbol, *plan)) {
        result.emplace(productType, std::move(entry));
    }
    return result;
}

// One entry settles a level for every product type. If the tradable has an entry for type 1 only,
// the result holds type 1 only, even when the instrument has entries for types 0 and 2.
RiskPlanBox::Entries RiskPlanBox::riskPlanEntries(const SymbolInfo& symbol, const RiskPlan& plan) const {
    const auto& instrument = symbol.instrument();
    if (!instrument) {
        return {};
    }
    const SymbolID& symbolID = symbol.symbolID();
    const std::int32_t routeID = symbol.route() ? symbol.route()->routeID : symbolID.routeID();
    const std::int64_t contractID = symbol.fields().contractID.value_or(-1);
    const bool isOption = symbol.isOption();

    Entries tradable = riskLevelEntries(plan, [&](std::int64_t productType) {
        // The tradable is looked up under the route of the symbol's ID, while the wider levels
        // prefer the ID of the symbol's route object when it has one.
        return riskKeyOf(symbolID.routeID(), -1, -1, -1, symbolID.tradableID(), productType);
    });
    if (tradable.empty()) {
        return contractEntries(routeID, instrument->instrumentID, instrument->instrumentGroupID, contractID,
                               plan, isOption);
    }
    // Options and futures are linked to the wider entry of the same product type; other
    // instruments return the tradable entry as stored. For an option the wider entry may itself be
    // a linked contract entry, giving a chain of tradable, contract, instrument.
    if (isOption || instrument->type == KXInstrumentType::futures) {
        const Entries wider = contractEntries(routeID, instrument->instrumentID,
                                              instrument->instrumentGroupID, contractID, plan, isOption);
        for (auto& [productType, entry] : tradable) {
            const auto parent = wider.find(productType);
            if (parent != wider.end()) {
                entry = riskEntryWithParent(*entry, parent->second);
            }
        }
    }
    return tradable;
}

RiskPlanBox::Entries RiskPlanBox::contractEntries(std::int32_t routeID, std::int32_t instrumentID,
                                                  std::int64_t instrumentTypeID, std::int64_t contractID,
                                                  const RiskPlan& plan, bool isOption) const {
    if (isOption) {
        Entries contract = riskLevelEntries(plan, [&](std::int64_t productType) {
            return riskKeyOf(routeID, -1, -1, contractID, -1, productType);
        });
        if (!contract.empty()) {
            const Entries wider = instrumentEntries(routeID, instrumentID, instrumentTypeID, plan);
            for (auto& [productType, entry] : contract) {
                const auto parent = wider.find(productType);
                // A contract entry is copied even when no wider entry exists for its type; its
                // parent is then null.
                entry = riskEntryWithParent(*entry, parent == wider.end() ? nullptr : parent->second);
            }
            return contract;
        }
    }
    return instrumentEntries(routeID, instrumentID, instrumentTypeID, plan);
}

RiskPlanBox::Entries RiskPlanBox::instrumentEntries(std::int32_t routeID, std::int32_t instrumentID,
                                                    std::int64_t instrumentTypeID,
                                                    const RiskPlan& plan) const {
    Entries entries = riskLevelEntries(plan, [&](std::int64_t productType) {
        return riskKeyOf(routeID, instrumentID, -1, -1, -1, productType);
    });
    if (!entries.empty()) {
        return entries;
    }
    // The first pass asks only the instrument's own type, for all three product types; ancestors
    // are walked when it finds none. In the second pass each product type climbs on its own, so
    // type 0 may come from the parent group and type 1 from the grandparent.
    for (const bool followGroups : {false, true}) {
        for (const std::int64_t productType : kRiskLookupProductTypes) {
            if (auto entry =
                    instrumentTypeEntry(instrumentTypeID, routeID, plan, productType, followGroups)) {
                entries.emplace(productType, std::move(entry));
            }
        }
        if (!entries.empty()) {
            return entries;
        }
    }
    entries = riskLevelEntries(
        plan, [&](std::int64_t productType) { return riskKeyOf(routeID, -1, -1, -1, -1, productType); });
    if (!entries.empty()) {
        return entries;
    }
    // The last level does not depend on the route. It may be empty too, and then the symbol has no
    // entries.
    return riskLevelEntries(
        plan, [](std::int64_t productType) { return makeDefaultKey(static_cast<int>(productType)); });
}

std::shared_ptr<const RiskPlanEntry>
RiskPlanBox::instrumentTypeEntry(std::int64_t instrumentTypeID, std::int32_t routeID, const RiskPlan& plan,
                                 std::int64_t productType, bool followGroups) const {
    std::unordered_set<std::int64_t> visited;
    while (true) {
        // Looked up before the stop test, so a walk that climbs to -1 still makes one look-up
        // there, with the same key as the route level.
        if (auto entry = riskEntryAt(plan, riskKeyOf(routeID, -1, instrumentTypeID, -1, -1, productType))) {
            return entry;
        }
        // The insert fails for a group met before, which ends a cycle: with 4 under 9 and 9 under
        // 4 the walk tries 4, 9 and 4 again, then answers null.
        if (instrumentTypeID == -1 || !followGroups || !visited.insert(instrumentTypeID).second) {
            return nullptr;
        }
        const auto group = cache_->instrumentGroupDicitonary.read(
            [&](const auto& groups) -> std::shared_ptr<const InstrumentGroupMessage> {
                const auto found = groups.find(instrumentTypeID);
                return found == groups.end() ? nullptr : found->second;
            });
        if (!group) {
            return nullptr;
        }
        instrumentTypeID = group->superID;
    }
}

RiskPlanKey RiskPlanBox::makeDefaultKey(int productTypeIndex) {
    return RiskPlanKey::defaultKey(productTypeIndex == 0 ? 0 : productTypeIndex == 1 ? 1 : 2);
}

std::shared_ptr<const RiskPlanSource> RiskPlanBox::sourceOver(const std::shared_ptr<const RiskPlanBox>& box) {
    return std::make_shared<WeakRiskPlanSource>(box);
}

} // namespace quantelo
