#pragma once

#include "foundation/concurrency/RWLock.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace quantelo {

// The session's store of market data shared by every reader: here the cross
// rates between currencies. Safe to use from any thread.
class QuoteBox {
public:
    QuoteBox() = default;
    QuoteBox(const QuoteBox&) = delete;
    QuoteBox& operator=(const QuoteBox&) = delete;

    // The price of one unit of `from` in `to`: NaN when either name is absent,
    // 1.0 for equal names, else the stored rate "from/to", else the reciprocal
    // of the stored rate "to/from", else NaN.
    double crossRate(const std::optional<std::string>& from, const std::optional<std::string>& to) const;

    // Stores the rate under "from/to", replacing an earlier one.
    void setCrossRate(const std::string& from, const std::string& to, double rate);
    void removeAllCrossRates();

private:
    mutable RWLock lock_;
    std::unordered_map<std::string, double> crossRates_ GUARDED_BY(lock_);
};

} // namespace quantelo
