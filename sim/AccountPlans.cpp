/*
 * Indexes the plans found in the transfer, then answers from those indexes what a fill costs and
 * what margin rates a position takes. The constructor fills the maps in one pass and stores bare
 * ids as links between accounts, plans, instruments and groups, so a message may come before the
 * ones it refers to. The lookups follow these links on each call: account to plan, tradable id to
 * scope, scope to levels or risk entries. Nothing is written after construction, and a link that
 * leads nowhere ends in a wider scope, a zero charge or no answer.
 */
#include "sim/AccountPlans.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/MessageID.h"

#include <algorithm>
#include <set>

namespace quantelo::sim {

namespace {

// Account-operation types of the commission levels a fill pays.
constexpr int64_t kBrokerage = 4;
constexpr int64_t kAddLiquidity = 31;
constexpr int64_t kRemoveLiquidity = 32;
// The plan-wide commission levels.
constexpr int64_t kPlanWide = -1;

// Commission types charged.
constexpr int8_t kPerLot = 0;
constexpr int8_t kPerFill = 1;

// The sides a commission value applies to.
constexpr int8_t kAllSides = 0, kBuySide = 1, kShortSide = 2, kSellSide = 3, kOpenSide = 4, kCloseSide = 5;

// An integer field whatever width its coder gives it.
std::optional<int64_t> planInteger(const WireTemplate& record, FieldID id) {
    // The widths are tried from widest to narrowest and the first hit is widened to 64 bits, so
    // callers can use one key type for their maps. A field that none of the four finds counts as
    // absent.
    if (const auto value = record.value<int64_t>(id))
        return value;
    if (const auto value = record.value<int32_t>(id))
        return *value;
    if (const auto value = record.value<int16_t>(id))
        return *value;
    if (const auto value = record.value<int8_t>(id))
        return *value;
    return std::nullopt;
}

bool planRecordIs(const WireTemplate& record, MessageID type) { return record.type == rawValue(type); }
bool planRecordIs(const WireTemplate& record, GroupType type) { return record.type == rawValue(type); }

// The sides overlap, and levelAmount adds every band that matches. A sell that opens a position
// matches sides 0, 2, 3 and 4, while a sell that closes one matches 0, 3 and 5. A side outside the
// list matches no fill, so its band charges nothing.
bool appliesTo(int8_t side, const AccountPlans::Fill& fill) {
    switch (side) {
    case kAllSides: return true;
    case kBuySide: return fill.buy;
    case kShortSide: return !fill.buy && fill.opens;
    case kSellSide: return !fill.buy;
    case kOpenSide: return fill.opens;
    case kCloseSide: return !fill.opens;
    default: return false;
    }
}

} // namespace

AccountPlans::AccountPlans(const std::vector<WireTemplate>& transfer) {
    for (const WireTemplate& message : transfer) {
        if (planRecordIs(message, MessageID::accountStatus)) {
            const auto id = planInteger(message, FieldID::accountId);
            if (!id)
                continue;
            // An account may turn up in several status messages. A later one replaces just the
            // plan ids it carries, so a status without them does not wipe what an earlier one
            // gave. The entry exists even when no plan was named, which is why the lookups test
            // the plan id as well as the account.
            AccountNames& names = accounts_[static_cast<int32_t>(*id)];
            if (const auto plan = planInteger(message, FieldID::commissionPlanId))
                names.commissionPlan = plan;
            if (const auto plan = planInteger(message, FieldID::riskPlanID))
                names.riskPlan = plan;
        } else if (planRecordIs(message, MessageID::instrumentGroup)) {
            const auto id = planInteger(message, FieldID::instrumentTypeId);
            const auto parent = planInteger(message, FieldID::superId);
            // A group without a parent is left out of the map, and levelsFor takes that as the top
            // of the chain.
            if (id && parent)
                parentGroups_[*id] = *parent;
        } else if (planRecordIs(message, MessageID::instrument)) {
            // Ids the instrument lacks become -1. A group of -1 equals kPlanWide, so levelsFor
            // skips the climb through the groups for such an instrument.
            Scope scope;
            scope.instrument = planInteger(message, FieldID::instrumentId).value_or(-1);
            scope.group = planInteger(message, FieldID::instrumentTypeId).value_or(-1);
            if (const auto tradable = planInteger(message, FieldID::tradableInstrumentId))
                scopes_[*tradable] = scope;
            // Each expiration has a tradable id of its own but takes the scope of its instrument,
            // so a fill in one contract finds the levels and risk entries filed under the
            // instrument or its group.
            for (const WireTemplate& group : message.groups) {
                if (!planRecordIs(group, GroupType::expiration))
                    continue;
                if (const auto tradable = planInteger(group, FieldID::tradableInstrumentId))
                    scopes_[*tradable] = scope;
            }
        } else if (planRecordIs(message, MessageID::commisionPlan)) {
            const auto id = planInteger(message, FieldID::commissionPlanId);
            if (!id)
                continue;
            // The plan is entered even if no level follows. charge then answers with a zero charge
            // for its accounts, not with none.
            CommissionPlan& plan = commissionPlans_[*id];
            for (const WireTemplate& levelGroup : message.groups) {
                if (!planRecordIs(levelGroup, GroupType::commissionLevel))
                    continue;
                Level level;
                level.assetId = planInteger(levelGroup, FieldID::assetId).value_or(0);
                for (const WireTemplate& commissionGroup : levelGroup.groups) {
                    if (!planRecordIs(commissionGroup, GroupType::commission))
                        continue;
                    Commission commission;
                    commission.type = static_cast<int8_t>(
                        planInteger(commissionGroup, FieldID::commissionType).value_or(kPerLot));
                    for (const WireTemplate& valueGroup : commissionGroup.groups) {
                        if (!planRecordIs(valueGroup, GroupType::commissionValue))
                            continue;
                        Band band;
                        band.side = static_cast<int8_t>(
                            planInteger(valueGroup, FieldID::operationType).value_or(kAllSides));
                        // Without limits a band runs from 0 with no upper end, so it takes in any
                        // quantity from 0 up.
                        band.from = planInteger(valueGroup, FieldID::fromAmount).value_or(0);
                        band.to = planInteger(valueGroup, FieldID::toAmount).value_or(-1);
                        band.value = valueGroup.value<double>(FieldID::commissionValue).value_or(0);
                        // The bounds stay optional because 0 is a bound in its own right: a
                        // minimum of 0 turns a credit of -2 into 0, while no minimum leaves it at
                        // -2.
                        band.minimum = valueGroup.value<double>(FieldID::commissionMinValue);
                        band.maximum = valueGroup.value<double>(FieldID::commissionMaxValue);
                        commission.bands.push_back(band);
                    }
                    level.commissions.push_back(std::move(commission));
                }
                // The type is the key that charge looks up, and it asks for 4, 31 and 32 alone. A
                // level without a type is filed under -1 and so is not charged. A second level
                // with the same scope and type replaces the first.
                const int64_t type = planInteger(levelGroup, FieldID::type).value_or(-1);
                // A level without an instrument type is filed under 0, as the
                // client files it.
                if (const auto instrument = planInteger(levelGroup, FieldID::instrumentId))
                    plan.byInstrument[*instrument][type] = std::move(level);
                else
                    plan.byGroup[planInteger(levelGroup, FieldID::instrumentTypeId).value_or(0)][type] =
                        std::move(level);
            }
        } else if (planRecordIs(message, MessageID::riskPlan)) {
            const auto id = planInteger(message, FieldID::riskPlanID);
            if (!id)
                continue;
            // Entries keep the order of the transfer, which marginRates relies on to settle ties.
            std::vector<RiskEntry>& entries = riskPlans_[*id];
            for (const WireTemplate& entryGroup : message.groups) {
                if (!planRecordIs(entryGroup, GroupType::riskPlanEntryGroup))
                    continue;
                RiskEntry entry;
                // -1 names no scope, as absence does.
                const auto scopeField = [&](FieldID field) -> std::optional<int64_t> {
                    const auto value = planInteger(entryGroup, field);
                    return value && *value != -1 ? value : std::nullopt;
                };
                entry.route = scopeField(FieldID::routeId);
                entry.tradable = scopeField(FieldID::tradableInstrumentId);
                entry.instrument = scopeField(FieldID::instrumentId);
                entry.group = scopeField(FieldID::instrumentTypeId);
                entry.productType = planInteger(entryGroup, FieldID::productType).value_or(0);
                entry.longShort = entryGroup.value<bool>(FieldID::useLongShortMargin).value_or(false);
                for (const WireTemplate& coefficient : entryGroup.groups) {
                    // The first coefficient that has an initial margin sets the entry's rates, and
                    // those after it are passed over. One without an initial margin does not
                    // count, so the search goes on to the next.
                    if (!planRecordIs(coefficient, GroupType::marginCoefficient) || entry.rates)
                        continue;
                    const auto initial = coefficient.value<double>(FieldID::initMarginSize);
                    if (!initial)
                        continue;
                    MarginRates rates;
                    rates.initial = *initial;
                    // A missing warning or maintenance rate takes the initial one: an initial rate
                    // of 0.05 on its own gives 0.05 for all three.
                    rates.warning = coefficient.value<double>(FieldID::warnMarginSize).value_or(*initial);
                    rates.maintenance = coefficient.value<double>(FieldID::holdMarginSize).value_or(*initial);
                    entry.rates = rates;
                    // Short rates exist only where a short initial rate is given, and their gaps
                    // are filled from that rate, not from the long side.
                    if (const auto shortInitial = coefficient.value<double>(FieldID::initMarginSizeShort)) {
                        MarginRates shortRates;
                        shortRates.initial = *shortInitial;
                        shortRates.warning =
                            coefficient.value<double>(FieldID::warnMarginSizeShort).value_or(*shortInitial);
                        shortRates.maintenance =
                            coefficient.value<double>(FieldID::holdMarginSizeShort).value_or(*shortInitial);
                        entry.shortRates = shortRates;
                    }
                }
                entries.push_back(entry);
            }
        }
    }
}

// The first scope that has any levels answers alone; levels are not merged across scopes. If the
// instrument has a brokerage level and its group a liquidity level, a fill in that instrument pays
// the brokerage only. Returns null when not even plan-wide levels exist. The pointer leads into
// the plan's own maps.
const AccountPlans::Levels* AccountPlans::levelsFor(const CommissionPlan& plan, const Scope& scope) const {
    if (const auto own = plan.byInstrument.find(scope.instrument); own != plan.byInstrument.end())
        return &own->second;
    // The group, then its parents; a chain that comes back on itself, or a
    // group nobody knows, ends at the plan-wide levels.
    std::set<int64_t> met;
    // The insert fails on a group already visited, so a chain such as 5, 7, 5 stops at the second
    // 5 instead of looping forever.
    for (int64_t group = scope.group; group != kPlanWide && met.insert(group).second;) {
        if (const auto found = plan.byGroup.find(group); found != plan.byGroup.end())
            return &found->second;
        const auto parent = parentGroups_.find(group);
        if (parent == parentGroups_.end())
            break;
        group = parent->second;
    }
    const auto planWide = plan.byGroup.find(kPlanWide);
    return planWide == plan.byGroup.end() ? nullptr : &planWide->second;
}

double AccountPlans::levelAmount(const Level& level, const Fill& fill) {
    double amount = 0;
    for (const Commission& commission : level.commissions) {
        if (commission.type != kPerLot && commission.type != kPerFill)
            continue;
        for (const Band& band : commission.bands) {
            // The lower limit is inside the band and the upper one outside, so with bands 0 to 10
            // and 10 to -1 a fill of 10 lots lies in the second alone.
            const bool inBand = fill.quantity >= static_cast<double>(band.from) &&
                                (band.to < 0 || fill.quantity < static_cast<double>(band.to));
            if (!inBand || !appliesTo(band.side, fill))
                continue;
            // The whole quantity is charged at the band's value, not split across the bands: 12
            // lots in a band from 10 with value 4 cost 48 per lot-type commission, or 4 per fill.
            double charged = commission.type == kPerLot ? band.value * fill.quantity : band.value;
            // The minimum comes first and the maximum last, so the maximum wins if the two cross.
            // Both bound the signed amount of this band, before it joins the sum.
            if (band.minimum)
                charged = std::max(charged, *band.minimum);
            if (band.maximum)
                charged = std::min(charged, *band.maximum);
            amount += charged;
        }
    }
    return amount;
}

// None means that the account has no plan to go by. A plan without levels for the instrument is a
// different answer: a charge of zero in asset 0.
std::optional<AccountPlans::Charge> AccountPlans::charge(const Fill& fill) const {
    const auto account = accounts_.find(fill.accountId);
    if (account == accounts_.end() || !account->second.commissionPlan)
        return std::nullopt;
    const auto plan = commissionPlans_.find(*account->second.commissionPlan);
    if (plan == commissionPlans_.end())
        return std::nullopt;
    Charge charge;
    const auto scope = scopes_.find(fill.tradable);
    // A tradable id the transfer does not list goes on with the empty scope, whose group of -1
    // leads to the plan-wide levels.
    const Levels* levels = levelsFor(plan->second, scope == scopes_.end() ? Scope{} : scope->second);
    if (!levels)
        return charge;
    const auto brokerage = levels->find(kBrokerage);
    const auto liquidity = levels->find(fill.addsLiquidity ? kAddLiquidity : kRemoveLiquidity);
    // The fee is in the brokerage's asset, else the liquidity level's.
    if (brokerage != levels->end()) {
        charge.assetId = brokerage->second.assetId;
        charge.fee = levelAmount(brokerage->second, fill);
    } else if (liquidity != levels->end()) {
        charge.assetId = liquidity->second.assetId;
    }
    // The liquidity amount enters the fee with its own sign and the rebates with the opposite one.
    // With brokerage 5 and add-liquidity -1 per lot, 2 lots give 10 - 2 = 8 as the fee and 2 as
    // the rebates. The fee is thus already net, and taking the rebates off again would count them
    // twice.
    if (liquidity != levels->end()) {
        const double amount = levelAmount(liquidity->second, fill);
        charge.fee += amount;
        // Negating a floating-point 0 would give -0, so zero is handled apart.
        charge.rebates = amount == 0 ? 0 : -amount;
    }
    return charge;
}

std::optional<AccountPlans::MarginRates> AccountPlans::marginRates(int32_t accountId, int32_t route,
                                                                   int64_t tradable, int8_t productType,
                                                                   bool shortPosition) const {
    const auto account = accounts_.find(accountId);
    if (account == accounts_.end() || !account->second.riskPlan)
        return std::nullopt;
    const auto plan = riskPlans_.find(*account->second.riskPlan);
    if (plan == riskPlans_.end())
        return std::nullopt;
    const auto found = scopes_.find(tradable);
    const Scope scope = found == scopes_.end() ? Scope{} : found->second;
    // How closely the entry names the position's instrument: 3 by its
    // tradable id, 2 by instrument, 1 by group, 0 plan-wide; none when it
    // names another.
    const auto specificity = [&](const RiskEntry& entry) -> std::optional<int> {
        // The route only rules entries out. It adds nothing to the rank, so an entry that names
        // the route does not beat an equal one without it.
        if (entry.route && *entry.route != route)
            return std::nullopt;
        // The narrowest id an entry names decides alone: one with another tradable id is out even
        // if its instrument or group would fit.
        if (entry.tradable)
            return *entry.tradable == tradable ? std::optional<int>(3) : std::nullopt;
        if (entry.instrument)
            return *entry.instrument == scope.instrument ? std::optional<int>(2) : std::nullopt;
        if (entry.group)
            return *entry.group == scope.group ? std::optional<int>(1) : std::nullopt;
        return 0;
    };
    const RiskEntry* best = nullptr;
    int bestRank = -1;
    for (const RiskEntry& entry : plan->second) {
        const auto level = specificity(entry);
        // Entries without rates are dropped before the ranking, so a close match that has no
        // coefficient does not hide a wider one that has.
        if (!entry.rates || !level || (entry.productType != productType && entry.productType != 0))
            continue;
        // Doubling the level makes scope outweigh product type. A general entry for the tradable
        // id ranks 3 × 2 = 6 and beats an instrument entry of the exact product type, 2 × 2 + 1 =
        // 5. The type only decides between entries of equal scope.
        const int rank = *level * 2 + (entry.productType == productType ? 1 : 0);
        // The strict comparison keeps the earlier of two entries with equal rank.
        if (rank > bestRank) {
            best = &entry;
            bestRank = rank;
        }
    }
    if (!best)
        return std::nullopt;
    // A short position takes the ordinary rates unless the entry both asks for separate ones and
    // carries them.
    return shortPosition && best->longShort && best->shortRates ? best->shortRates : best->rates;
}

} // namespace quantelo::sim
