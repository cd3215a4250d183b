#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// What converting commissions between currencies needs: the currency name of
// an asset and the cross rate between two currency names. The session installs
// one over its data cache and quote store when it starts; tests install their
// own. With nothing installed no asset and no rate is known.
class CommissionConversion {
public:
    virtual ~CommissionConversion() = default;

    // The currency name of the asset; the empty text for an unknown asset.
    virtual std::string assetName(std::int64_t assetID) const = 0;
    // The price of one unit of `from` in `to`; NaN when unknown.
    virtual double crossRate(const std::optional<std::string>& from,
                             const std::optional<std::string>& to) const = 0;

    // The installed conversion; never null.
    static std::shared_ptr<const CommissionConversion> installed();
    // Installs the conversion (nullptr goes back to the defaults) and answers the
    // one installed before, null when that was the default.
    static std::shared_ptr<const CommissionConversion>
    install(std::shared_ptr<const CommissionConversion> conversion);
};

} // namespace quantelo
