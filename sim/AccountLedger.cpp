/*
 * Keeps the running money of each account and asset pair and derives the margins from it on
 * demand. The constructor seeds the entries from the transfer, book and withdraw change them, and
 * figures combines a copy of an entry with the open positions, their closing prices and the margin
 * rates. Nothing derived is stored, so each call reflects the positions and prices it is given.
 * status writes those figures as an account message, largely with the fields the constructor
 * reads.
 */
#include "sim/AccountLedger.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "sim/PositionBook.h"

#include <algorithm>
#include <cmath>

namespace quantelo::sim {

namespace {

// Reads an integer field at whichever width the record holds it, from the widest down; none when
// no width matches.
std::optional<int64_t> ledgerInteger(const WireTemplate& record, FieldID id) {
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

// The two group types whose available margin is carried along and scaled in figures. Other groups
// under an asset account are ignored.
bool isBuyingPower(int32_t type) {
    return type == rawValue(GroupType::buyingPowerAvailableFundsForEquities) ||
           type == rawValue(GroupType::buyingPowerAvailableFundsForOptionsBuy);
}

} // namespace

AccountLedger::AccountLedger(const OrderSettings& settings, const std::vector<WireTemplate>& transfer,
                             const AccountPlans& plans)
    : settings_(settings), plans_(plans) {
    for (const WireTemplate& message : transfer) {
        if (message.type != rawValue(MessageID::accountStatus))
            continue;
        const auto accountId = ledgerInteger(message, FieldID::accountId);
        if (!accountId)
            continue;
        // The groups of the message are its asset accounts, and the buying powers are nested one
        // level deeper, inside each of them.
        for (const WireTemplate& asset : message.groups) {
            const auto assetId = asset.type == rawValue(GroupType::assetAccount)
                                     ? ledgerInteger(asset, FieldID::assetId)
                                     : std::nullopt;
            if (!assetId)
                continue;
            Entry entry;
            // Absent fields get a default: the balance falls back to the configured start balance,
            // the cash balance to the balance just read, and the day's figures to zero.
            entry.balance = asset.value<double>(FieldID::balance).value_or(settings_.startBalance);
            entry.cashBalance = asset.value<double>(FieldID::cashBalance).value_or(entry.balance);
            entry.dayProfit = asset.value<double>(FieldID::pnl).value_or(0);
            entry.dayFees = asset.value<double>(FieldID::todayFees).value_or(0);
            entry.dayRebates = asset.value<double>(FieldID::todayRebates).value_or(0);
            entry.dayTrades = static_cast<int32_t>(ledgerInteger(asset, FieldID::tradeCount).value_or(0));
            entry.dayVolume = asset.value<double>(FieldID::amount).value_or(0);
            // Kept as the base of the buying power scaling in figures. The 0 for an absent field
            // turns that scaling off.
            entry.transferAvailable = asset.value<double>(FieldID::availableMargin).value_or(0);
            for (const WireTemplate& group : asset.groups) {
                if (!isBuyingPower(group.type))
                    continue;
                BuyingPower power;
                power.groupType = group.type;
                power.name = group.value<std::string>(FieldID::name).value_or(std::string());
                power.availableMargin = group.value<double>(FieldID::availableMargin).value_or(0);
                entry.buyingPower.push_back(std::move(power));
            }
            // try_emplace keeps the first entry when the transfer lists the same account and asset
            // twice.
            entries_.try_emplace({static_cast<int32_t>(*accountId), *assetId}, std::move(entry));
        }
    }
}

// Gives a copy and adds nothing, so figures can be asked of a pair the ledger has never seen
// without making knows true for it.
AccountLedger::Entry AccountLedger::startOf(int32_t accountId, int64_t assetId) const {
    if (const auto found = entries_.find({accountId, assetId}); found != entries_.end())
        return found->second;
    Entry entry;
    entry.balance = settings_.startBalance;
    entry.cashBalance = settings_.startBalance;
    return entry;
}

// The first booking on an unknown pair creates its entry from the start balance. A realised 100
// with a fee of 5 moves the balance, the cash balance and the day's profit by 95, and the day's
// fees by 5. Rebates are counted in their own figure and leave the balance as it is.
void AccountLedger::book(const Booking& booking) {
    auto [found, added] = entries_.try_emplace({booking.accountId, booking.assetId},
                                               startOf(booking.accountId, booking.assetId));
    (void)added;
    Entry& entry = found->second;
    const double net = booking.realised - booking.fee;
    entry.balance += net;
    entry.cashBalance += net;
    entry.dayProfit += net;
    entry.dayFees += booking.fee;
    entry.dayRebates += booking.rebates;
    entry.dayTrades += 1;
    entry.dayVolume += booking.quantity;
}

// True for a pair from the transfer and for one that book or withdraw has since created.
bool AccountLedger::knows(int32_t accountId, int64_t assetId) const {
    return entries_.count({accountId, assetId}) != 0;
}

// Moves both balances but none of the day's figures, as a withdrawal is neither a trade nor a
// loss. An unknown pair starts from the start balance, as in book.
void AccountLedger::withdraw(int32_t accountId, int64_t assetId, double amount) {
    auto [found, added] = entries_.try_emplace({accountId, assetId}, startOf(accountId, assetId));
    (void)added;
    found->second.balance -= amount;
    found->second.cashBalance -= amount;
}

AccountLedger::Figures AccountLedger::figures(int32_t accountId, int64_t assetId,
                                              const PositionBook& positions,
                                              const ClosingPrice& closingPrice) const {
    const Entry entry = startOf(accountId, assetId);
    Figures figures;
    figures.balance = entry.balance;
    figures.cashBalance = entry.cashBalance;
    figures.dayProfit = entry.dayProfit;
    figures.dayFees = entry.dayFees;
    figures.dayRebates = entry.dayRebates;
    figures.dayTrades = entry.dayTrades;
    figures.dayVolume = entry.dayVolume;

    const AccountCrossRates& rates = positions.rates();
    double openProfit = 0;
    // Counts the positions of this account whose money is kept in this asset, leaving out those
    // that have a superId. A position for which no money asset is found belongs to the configured
    // balance asset.
    for (const auto& [id, position] : positions.all()) {
        (void)id;
        if (position.accountId != accountId || position.superId ||
            rates.moneyAsset(accountId, position.tradable).value_or(settings_.balanceAssetId) != assetId)
            continue;
        // An empty closingPrice function, or one that gives no price, leaves the position out of
        // the open profit; its margin is still counted.
        if (const auto price = closingPrice ? closingPrice(position) : std::nullopt)
            openProfit += positions.openProfit(position, *price);
        double value = 0;
        // Two lots of 100000 EUR/USD opened at 1.10 are worth 200000 on a euro account, without
        // price or rate. On a dollar account they are worth 2 * 100000 * 1.10 * 1 = 220000.
        if (rates.firstCurrencyIsMoney(accountId, position.tradable)) {
            value = position.amount * rates.pointCost(position.tradable);
        } else {
            // The cross rate kept from the opening goes before today's, so the margin does not
            // drift with the currency. With neither rate the position adds no margin.
            const auto crossRate =
                position.openCrossPrice ? position.openCrossPrice : rates.rate(accountId, position.tradable);
            if (!crossRate)
                continue;
            value = position.amount * rates.pointCost(position.tradable) * position.openPrice * *crossRate;
        }
        AccountPlans::MarginRates margin;
        // The plan's rates for this position go first. Without them the settings' single rate is
        // spread over the three levels: 0.02 gives 0.02 initial, 0.01 maintenance and 0.015
        // warning.
        if (const auto planned = plans_.marginRates(accountId, position.route, position.tradable,
                                                    position.productType, position.side != 0)) {
            margin = *planned;
        } else {
            margin.initial = settings_.marginRate;
            margin.maintenance = settings_.marginRate / 2;
            margin.warning = settings_.marginRate * 0.75;
        }
        figures.initialMargin += value * margin.initial;
        figures.maintenanceMargin += value * margin.maintenance;
        figures.warningMargin += value * margin.warning;
    }
    // The open profit as the account's open gross profit reads: cut toward
    // zero to the cent, so that the balance, the open profit and the initial
    // margin a user reads add up to the available margin told.
    openProfit = rates.cut(assetId, openProfit);
    // Rounded once on the sums rather than per position, so that rounding errors do not add up. It
    // must come before the available margin, which subtracts the rounded initial margin.
    figures.initialMargin = rates.rounded(assetId, figures.initialMargin);
    figures.maintenanceMargin = rates.rounded(assetId, figures.maintenanceMargin);
    figures.warningMargin = rates.rounded(assetId, figures.warningMargin);
    figures.availableMargin = rates.rounded(assetId, figures.balance + openProfit - figures.initialMargin);
    // An open loss lowers what can be withdrawn but an open gain does not raise it. With a balance
    // of 10000 and an initial margin of 2000, an open profit of 500 gives 8500 available and 8000
    // to withdraw, while a loss of 500 gives 7500 for both. It never goes below zero.
    figures.withdrawalAvailable = std::max(
        0.0, rates.rounded(assetId, figures.balance + std::min(openProfit, 0.0) - figures.initialMargin));
    // Each buying power keeps the ratio it had to the available margin in the transfer: 20000
    // against 5000 then becomes 16000 at 4000 now. A transferred margin of 0 cannot be divided by,
    // so the buying power stays as transferred.
    for (BuyingPower power : entry.buyingPower) {
        if (entry.transferAvailable != 0)
            power.availableMargin = rates.rounded(assetId, power.availableMargin * figures.availableMargin /
                                                               entry.transferAvailable);
        figures.buyingPower.push_back(std::move(power));
    }
    return figures;
}

std::shared_ptr<Message> AccountLedger::status(int32_t accountId, int64_t assetId,
                                               const PositionBook& positions,
                                               const ClosingPrice& closingPrice) const {
    // The figures are worked out first, once, so that all fields of the message come from the same
    // positions and prices.
    const Figures figures = this->figures(accountId, assetId, positions, closingPrice);
    const auto type = static_cast<int16_t>(rawValue(MessageID::accountStatus));
    auto message = std::make_shared<Message>(type);
    addMessageType(*message, type);
    setInt32(*message, FieldID::accountId, accountId);
    Group& asset = *message->addGroup(static_cast<int32_t>(rawValue(GroupType::assetAccount)));
    setInt32(asset, FieldID::assetId, static_cast<int32_t>(assetId));
    setDouble(asset, FieldID::balance, figures.balance);
    setDouble(asset, FieldID::cashBalance, figures.cashBalance);
    // The used margin told to the client is the initial margin, the same amount that figures
    // subtracts for the available margin.
    setDouble(asset, FieldID::usedMargin, figures.initialMargin);
    setDouble(asset, FieldID::maintanceMargin, figures.maintenanceMargin);
    setDouble(asset, FieldID::warnMarginReq, figures.warningMargin);
    setDouble(asset, FieldID::availableMargin, figures.availableMargin);
    setDouble(asset, FieldID::withdrawalAvailable, figures.withdrawalAvailable);
    setDouble(asset, FieldID::pnl, figures.dayProfit);
    setDouble(asset, FieldID::todayFees, figures.dayFees);
    setDouble(asset, FieldID::todayRebates, figures.dayRebates);
    setInt32(asset, FieldID::tradeCount, figures.dayTrades);
    setDouble(asset, FieldID::amount, figures.dayVolume);
    for (const BuyingPower& power : figures.buyingPower) {
        // The group type from the transfer is reused, so each buying power goes out under the kind
        // it came in with.
        Group& entry = *asset.addGroup(power.groupType);
        setString(entry, FieldID::name, power.name);
        setDouble(entry, FieldID::availableMargin, power.availableMargin);
    }
    return message;
}

} // namespace quantelo::sim
