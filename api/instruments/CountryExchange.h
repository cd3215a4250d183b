#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quantelo {

// One row of the built-in country table that instruments point into by id
// (a row number, not the ISO numeric code). Equal when all four fields are.
struct CountryExchange {
    std::int32_t id = 0;
    std::string alpha2;
    std::string alpha3;
    std::string name;

    bool operator==(const CountryExchange& other) const = default;

    // The 255 rows, ids strictly increasing from 1 to 257 (115 and 198 absent).
    static const std::vector<CountryExchange>& countries();
    // The row with the id, or nullptr.
    static const CountryExchange* find(std::int32_t id);
};

// Hashes by id alone.
struct CountryExchangeHash {
    std::size_t operator()(const CountryExchange& country) const {
        return static_cast<std::size_t>(country.id);
    }
};

} // namespace quantelo
