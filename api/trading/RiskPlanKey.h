#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quantelo {

// The scope of a risk-plan entry. -1 in an id field does not narrow by that
// id; the default entries have -1 in all five ids and product type 0, 1 or 2.
struct RiskPlanKey {
    std::int32_t routeID = -1;
    std::int32_t instrumentID = -1;
    std::int64_t instrumentTypeID = -1;
    std::int64_t contractID = -1;
    std::int64_t tradableID = -1;
    // The raw value of the product type.
    std::int64_t productType = -1;

    // The key of a default entry of the product type.
    static RiskPlanKey defaultKey(std::int64_t productType) {
        RiskPlanKey key;
        key.productType = productType;
        return key;
    }

    friend bool operator==(const RiskPlanKey&, const RiskPlanKey&) = default;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::RiskPlanKey> {
    std::size_t operator()(const quantelo::RiskPlanKey& key) const noexcept {
        std::size_t seed = 0;
        const auto combine = [&seed](std::int64_t value) {
            seed ^= std::hash<std::int64_t>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        };
        combine(key.routeID);
        combine(key.instrumentID);
        combine(key.instrumentTypeID);
        combine(key.contractID);
        combine(key.tradableID);
        combine(key.productType);
        return seed;
    }
};
