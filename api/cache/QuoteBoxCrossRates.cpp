// The quote store's cross rates between currencies.

#include "cache/QuoteBoxState.h"

#include "messages/CommissionGroups.h"
#include "messages/PriceMessages.h"

#include <limits>

namespace quantelo {

using namespace quotebox;

// Keys have the form "from/to", and a rate stored for the exact pair wins over the inverse one.
// One read lock covers both lookups, so no store or clear can change the map between them.
double QuoteBox::State::storedCrossRate(const std::string& from, const std::string& to) const {
    ReadGuard guard(ratesLock);
    if (auto direct = crossRates.find(from + "/" + to); direct != crossRates.end()) {
        return direct->second;
    }
    // With only "EUR/USD" stored at 1.25, a request for USD to EUR misses "USD/EUR", finds
    // "EUR/USD" and answers 1 / 1.25 = 0.8.
    if (auto inverse = crossRates.find(to + "/" + from); inverse != crossRates.end()) {
        return 1.0 / inverse->second;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

void QuoteBox::State::storeCrossRate(const std::string& from, const std::string& to, double rate) {
    WriteGuard guard(ratesLock);
    crossRates[from + "/" + to] = rate;
}

void QuoteBox::State::removeCrossRates() {
    WriteGuard guard(ratesLock);
    crossRates.clear();
}

void QuoteBox::applyCrossRates(const CrossRatesMessage& message) {
    state_->queueChecker.check();
    const auto setup = state_->env->setupDataCache();
    for (const auto& group : message.crossRatesArray) {
        // The message names assets by id while rates are keyed by name, so both ids are resolved
        // first. An id the setup cache lacks skips its own group; the later groups still apply.
        const auto first = setup->assetTypeDictionary.valueForKey(group.assetID1);
        const auto second = setup->assetTypeDictionary.valueForKey(group.assetID2);
        if (!first || !second) {
            continue;
        }
        setCrossRate(first->name, second->name, group.price);
    }
}

double QuoteBox::crossRate(const std::optional<std::string>& from,
                           const std::optional<std::string>& to) const {
    if (!from || !to) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Answered before the map is read, so equal names give 1.0 even with no rates stored.
    if (*from == *to) {
        return 1.0;
    }
    return state_->storedCrossRate(*from, *to);
}

void QuoteBox::setCrossRate(const std::string& from, const std::string& to, double rate) {
    state_->storeCrossRate(from, to, rate);
}

void QuoteBox::removeAllCrossRates() { state_->removeCrossRates(); }

} // namespace quantelo
