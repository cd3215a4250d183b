#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quantelo {

// The key of a cached product definition: the instrument, its instrument
// group and its trading exchange. Equal when all three are; hashed in that
// order.
struct ProductDefinitionKey {
    std::int32_t instrumentID = -1;
    std::int32_t instrumentGroupID = -1;
    std::string tradingExchange;

    friend bool operator==(const ProductDefinitionKey&, const ProductDefinitionKey&) = default;
    std::size_t hash() const {
        std::size_t seed = std::hash<std::int32_t>()(instrumentID);
        const auto mix = [&seed](std::size_t value) {
            seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        };
        mix(std::hash<std::int32_t>()(instrumentGroupID));
        mix(std::hash<std::string>()(tradingExchange));
        return seed;
    }
};

} // namespace quantelo

template <>
struct std::hash<quantelo::ProductDefinitionKey> {
    std::size_t operator()(const quantelo::ProductDefinitionKey& key) const noexcept { return key.hash(); }
};
