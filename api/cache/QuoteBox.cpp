#include "cache/QuoteBox.h"

#include <limits>

namespace quantelo {

double QuoteBox::crossRate(const std::optional<std::string>& from,
                           const std::optional<std::string>& to) const {
    if (!from || !to) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (*from == *to) {
        return 1.0;
    }
    ReadGuard guard(lock_);
    if (auto direct = crossRates_.find(*from + "/" + *to); direct != crossRates_.end()) {
        return direct->second;
    }
    if (auto inverse = crossRates_.find(*to + "/" + *from); inverse != crossRates_.end()) {
        return 1.0 / inverse->second;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

void QuoteBox::setCrossRate(const std::string& from, const std::string& to, double rate) {
    WriteGuard guard(lock_);
    crossRates_[from + "/" + to] = rate;
}

void QuoteBox::removeAllCrossRates() {
    WriteGuard guard(lock_);
    crossRates_.clear();
}

} // namespace quantelo
