#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// What converting commissions between currencies needs: the currency name of
// an asset and the cross rate between two currency names. Each session makes
// one over its data cache and quote store (Session::commissionConversion) and
// its owner hands it to what converts; tests make their own.
class CommissionConversion {
public:
    virtual ~CommissionConversion() = default;

    // The currency name of the asset; the empty text for an unknown asset.
    virtual std::string assetName(std::int64_t assetID) const = 0;
    // The price of one unit of `from` in `to`; NaN when unknown.
    virtual double crossRate(const std::optional<std::string>& from,
                             const std::optional<std::string>& to) const = 0;

    // The conversion that knows no asset and no rate (every rate NaN).
    static std::shared_ptr<const CommissionConversion> none();
};

} // namespace quantelo
