/*
 * Turns a symbol's raw ask, bid and trade prices into the prices an account sees. The owning
 * symbol gives the spread level for the account, the level adjusts the ask or bid, and the
 * instrument's bar type picks which price counts. The symbol can be absent, so each calculation
 * fetches it first and otherwise falls back to the raw price, NaN, zero or none. NaN marks a
 * missing price throughout.
 */
#include "instruments/Quote.h"

#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolInfo.h"

#include <chrono>
#include <cmath>

namespace quantelo {

Quote::Quote()
    : date(std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now())) {}

// Delegates to the default constructor so that date starts at the current time here too.
Quote::Quote(std::weak_ptr<const SymbolInfo> symbol) : Quote() { symbol_ = std::move(symbol); }

// Compares the new value with the one it replaces, so the old value must still be in the field on
// entry. Starting from NaN, the values 1.10, 1.12, 1.12 and 1.11 leave the direction untouched,
// set 1, keep 1 and set -1. A NaN clears it.
void Quote::assignWithDirection(double& field, std::optional<int>& direction, double value) {
    const double previous = field;
    field = value;
    if (std::isnan(value)) {
        direction.reset();
    } else if (std::isnan(previous)) {
        // The first number after none keeps the direction as it is.
    } else if (value > previous) {
        direction = 1;
    } else if (value < previous) {
        direction = -1;
    }
}

// The slot is the distance from the raw value of null, so null itself takes slot 0. Types below it
// or past the array get no slot, and their counts live in otherTicks_ instead.
std::optional<std::size_t> Quote::tickSlot(QuoteBarType barType) {
    const auto slot = static_cast<std::int64_t>(barType) - static_cast<std::int64_t>(QuoteBarType::null);
    if (slot < 0 || slot >= static_cast<std::int64_t>(kBarTypeSlots)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(slot);
}

std::int64_t Quote::tickCount(QuoteBarType barType) const {
    if (const auto slot = tickSlot(barType)) {
        // The slot's bit, not its number, tells whether a count is held. The shift binds tighter
        // than the mask, so slot 2 tests the bit worth 4.
        return (ticksPresent_ >> *slot & 1u) ? ticks_[*slot] : -1;
    }
    const auto found = otherTicks_.find(barType);
    return found == otherTicks_.end() ? -1 : found->second;
}

// Separates a missing count from a stored -1, which tickCount reports alike.
bool Quote::hasTickCount(QuoteBarType barType) const {
    if (const auto slot = tickSlot(barType)) {
        return (ticksPresent_ >> *slot & 1u) != 0;
    }
    return otherTicks_.contains(barType);
}

void Quote::setTickCount(std::optional<std::int64_t> count, QuoteBarType barType) {
    if (const auto slot = tickSlot(barType)) {
        const auto bit = static_cast<std::uint8_t>(1u << *slot);
        if (count) {
            ticks_[*slot] = *count;
            ticksPresent_ |= bit;
        } else {
            // Only the bit is cleared. The old number stays in the array but is not read until a
            // new count overwrites it.
            ticksPresent_ &= static_cast<std::uint8_t>(~bit);
        }
    } else if (count) {
        otherTicks_[barType] = *count;
    } else {
        otherTicks_.erase(barType);
    }
}

void Quote::incrementTickCount(QuoteBarType barType) {
    const std::int64_t count = tickCount(barType);
    // A missing count reads as -1, so the first tick must give 1 rather than 0.
    setTickCount(count < 0 ? 1 : count + 1, barType);
}

// Takes the prices as parameters so that open, high, low and previous close pairs get the same
// spread treatment as the current one. The level receives both sides even though only the ask is
// returned.
double Quote::spreadAsk(std::optional<std::int64_t> accountID, double ask, double bid) const {
    const auto owner = symbol();
    if (!owner) {
        return ask;
    }
    const auto level = owner->spreadLevel(accountID);
    return level ? level->askPrice(*owner, true, ask, bid) : ask;
}

double Quote::spreadBid(std::optional<std::int64_t> accountID, double ask, double bid) const {
    const auto owner = symbol();
    if (!owner) {
        return bid;
    }
    const auto level = owner->spreadLevel(accountID);
    return level ? level->bidPrice(*owner, true, ask, bid) : bid;
}

double Quote::askForAccount(std::optional<std::int64_t> accountID) const {
    return spreadAsk(accountID, realAsk_, realBid_);
}

double Quote::bidForAccount(std::optional<std::int64_t> accountID) const {
    return spreadBid(accountID, realAsk_, realBid_);
}

// Looks up the symbol and level once, so both sides come from the same level. The result holds the
// bid first, whereas the level's methods take the ask first.
std::pair<double, double> Quote::bidAndAskForAccount(std::optional<std::int64_t> accountID) const {
    const auto owner = symbol();
    if (!owner) {
        return {realBid_, realAsk_};
    }
    const auto level = owner->spreadLevel(accountID);
    if (!level) {
        return {realBid_, realAsk_};
    }
    return {level->bidPrice(*owner, true, realAsk_, realBid_),
            level->askPrice(*owner, true, realAsk_, realBid_)};
}

// Serves callers that already hold a level and so need no account look-up. A null level means no
// adjustment.
double Quote::levelAsk(const ISpreadLevel* level, double ask, double bid) const {
    const auto owner = symbol();
    return level && owner ? level->askPrice(*owner, true, ask, bid) : ask;
}

double Quote::levelBid(const ISpreadLevel* level, double ask, double bid) const {
    const auto owner = symbol();
    return level && owner ? level->bidPrice(*owner, true, ask, bid) : bid;
}

double Quote::askWithLevel(const ISpreadLevel* level) const { return levelAsk(level, realAsk_, realBid_); }
double Quote::bidWithLevel(const ISpreadLevel* level) const { return levelBid(level, realAsk_, realBid_); }
// Each variant passes the ask and bid of its own point in time, because the level works from the
// pair and not from one side alone.
double Quote::openAskWithLevel(const ISpreadLevel* level) const { return levelAsk(level, openAsk, openBid); }
double Quote::openBidWithLevel(const ISpreadLevel* level) const { return levelBid(level, openAsk, openBid); }
double Quote::highAskWithLevel(const ISpreadLevel* level) const { return levelAsk(level, highAsk, highBid); }
double Quote::highBidWithLevel(const ISpreadLevel* level) const { return levelBid(level, highAsk, highBid); }
double Quote::lowAskWithLevel(const ISpreadLevel* level) const { return levelAsk(level, lowAsk, lowBid); }
double Quote::lowBidWithLevel(const ISpreadLevel* level) const { return levelBid(level, lowAsk, lowBid); }

namespace {

// The caller supplies three prices of the same moment and the bar type selects among them. Trade
// prices bypass the spread level; bid and ask go through it.
double priceOfBarType(const Quote& quote, QuoteBarType barType, std::optional<std::int64_t> accountID,
                      double ask, double bid, double trade) {
    switch (barType) {
    case QuoteBarType::null: return Quote::kNaN;
    case QuoteBarType::trade: return trade;
    case QuoteBarType::bid: return quote.spreadBid(accountID, ask, bid);
    case QuoteBarType::ask: return quote.spreadAsk(accountID, ask, bid);
    case QuoteBarType::askBid: {
        const double shownAsk = quote.spreadAsk(accountID, ask, bid);
        double shownBid = quote.spreadBid(accountID, ask, bid);
        // Only a missing bid is filled in: a shown ask of 1.2 without a bid gives 1.2, while a
        // missing ask makes the midpoint NaN.
        if (std::isnan(shownBid)) {
            shownBid = shownAsk;
        }
        return (shownAsk + shownBid) * 0.5;
    }
    }
    return Quote::kNaN;
}

} // namespace

// Without an instrument the bar type is unknown, so the answer is NaN and not a raw price.
double Quote::barTypePrice(std::optional<std::int64_t> accountID, double ask, double bid,
                           double trade) const {
    const auto owner = symbol();
    if (!owner || !owner->instrument()) {
        return kNaN;
    }
    return priceOfBarType(*this, owner->instrument()->barType, accountID, ask, bid, trade);
}

// The bar type comes from the caller, so this still answers when the symbol or its instrument is
// absent.
double Quote::priceForBarType(QuoteBarType barType, std::optional<std::int64_t> accountID) const {
    return priceOfBarType(*this, barType, accountID, realAsk_, realBid_, lastPrice_);
}

double Quote::currentPrice(std::int64_t accountID) const {
    return barTypePrice(accountID, realAsk_, realBid_, lastPrice_);
}

double Quote::openPrice(std::optional<std::int64_t> accountID) const {
    return barTypePrice(accountID, openAsk, openBid, openTrade);
}

double Quote::highPrice(std::optional<std::int64_t> accountID) const {
    return barTypePrice(accountID, highAsk, highBid, highTrade);
}

double Quote::lowPrice(std::optional<std::int64_t> accountID) const {
    return barTypePrice(accountID, lowAsk, lowBid, lowTrade);
}

double Quote::prevClosePrice(std::optional<std::int64_t> accountID) const {
    return barTypePrice(accountID, prevCloseAsk, prevCloseBid, prevCloseTrade);
}

// A missing close or last price becomes none, which spares callers a NaN test.
std::optional<double> Quote::change(std::optional<std::int64_t> accountID) const {
    const double close = prevClosePrice(accountID);
    if (std::isnan(close) || std::isnan(lastPrice_)) {
        return std::nullopt;
    }
    return lastPrice_ - close;
}

std::optional<double> Quote::changePercent(std::optional<std::int64_t> accountID) const {
    const double close = prevClosePrice(accountID);
    if (std::isnan(close) || std::isnan(lastPrice_)) {
        return std::nullopt;
    }
    // Keeps the division below defined. With a close of 50 and a last price of 51 the result is 2.
    if (close == 0) {
        return 0.0;
    }
    return (lastPrice_ - close) * 100 / close;
}

std::optional<int> Quote::barDirection() const {
    const auto owner = symbol();
    if (!owner || !owner->instrument()) {
        return std::nullopt;
    }
    // The midpoint has no direction of its own, so askBid shares the last price's direction with
    // trade and null.
    switch (owner->instrument()->barType) {
    case QuoteBarType::bid: return bidDirection_;
    case QuoteBarType::ask: return askDirection_;
    default: return lastDirection_;
    }
}

double Quote::spreadInTicks(std::optional<std::int64_t> accountID) const {
    const auto owner = symbol();
    if (!owner) {
        return 0;
    }
    // Each price is converted to ticks before subtracting, since converting the bare difference
    // would give another answer wherever the tick size varies with price.
    return owner->ticksForPrice(askForAccount(accountID)) - owner->ticksForPrice(bidForAccount(accountID));
}

// The result is signed, so swapping the arguments flips it. Zero can also mean that there is no
// symbol.
double Quote::ticksBetween(double fromPrice, double toPrice) const {
    const auto owner = symbol();
    if (!owner) {
        return 0;
    }
    return owner->ticksForPrice(toPrice) - owner->ticksForPrice(fromPrice);
}

} // namespace quantelo
