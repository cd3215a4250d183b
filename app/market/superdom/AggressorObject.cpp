#include "market/superdom/AggressorObject.h"

#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// Whether the instrument's money volume is counted in tick costs.
bool countsInTickCosts(const Instrument& instrument) {
    switch (instrument.type) {
    case KXInstrumentType::spteadbet: return true;
    case KXInstrumentType::futures:
    case KXInstrumentType::cfdEquities:
    case KXInstrumentType::options:
    case KXInstrumentType::forward:
    case KXInstrumentType::crypto: return !instrument.isLotSizeQuoting();
    default: return false;
    }
}

} // namespace

double AggressorObject::volumeMultiplier() const {
    if (!symbol || !symbol->instrument() || !symbol->defaultTickGroup() ||
        !countsInTickCosts(*symbol->instrument())) {
        return 1;
    }
    const VariableTickGroup& group = *symbol->defaultTickGroup();
    if (group.tickSizeDN().isZero()) {
        return 1;
    }
    const double multiplier = group.tickCostDN().dividing(group.tickSizeDN()).doubleValue();
    return std::isfinite(multiplier) ? multiplier : 1;
}

double AggressorObject::balanceMidPrice() const {
    const double m = volumeMultiplier();
    const bool sold = buyerPriceToSizeSum * m < sellerPriceToSizeSum * m;
    const double sum = sold ? sellerPriceToSizeSum : buyerPriceToSizeSum;
    const double quantity = sold ? sellerQty : buyerQty;
    return quantity == 0 ? std::numeric_limits<double>::quiet_NaN() : sum / quantity;
}

double AggressorObject::share(Share which) const {
    switch (which) {
    case Share::buyers: return buyerPercents;
    case Share::sellers: return sellerPercents;
    case Share::total: return totalPercents;
    }
    return 0;
}

void AggressorObject::sortByShare(std::vector<AggressorObject>& objects, Share which) {
    // A share that is no value sorts last.
    const auto key = [which](const AggressorObject& object) {
        const double value = object.share(which);
        return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
    };
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const AggressorObject& a, const AggressorObject& b) { return key(a) > key(b); });
}

void AggressorObject::sortByBalance(std::vector<AggressorObject>& objects) {
    std::stable_sort(objects.begin(), objects.end(), [](const AggressorObject& a, const AggressorObject& b) {
        return a.buyerQty - a.sellerQty > b.buyerQty - b.sellerQty;
    });
}

} // namespace quantelo
