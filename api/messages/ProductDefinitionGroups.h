#pragma once

// What a market-data product covers: the exchanges, instrument groups or
// instruments and the kinds of data it grants, and the calendar data it covers.
// Each record is created with these defaults, then filled by its group decoder.

#include "protocol/EnumForm.h"
#include "protocol/PortfolioEnums.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace quantelo {

// The kinds of calendar data.
enum class FdDateType : std::int8_t {
    IPO = 0,
    dividend = 1,
};
QUANTELO_PROTOCOL_ENUM(FdDateType)

// One market-data definition of a product. The product store also makes its
// own (notFilled) records to collect the granted kinds of data of several.
struct ProductDefinitionGroup {
    bool notFilled = false;
    // What the definition is based on.
    std::optional<ProductBasisType> productBasisType;
    std::optional<std::set<std::int32_t>> instrumentIDs;
    std::optional<std::set<std::int32_t>> instrumentGroupIDs;
    std::optional<std::set<std::string>> tradingExchanges;
    bool isDataSource = false;
    bool isDelay = false;
    bool isSnapshot = false;
    bool isL1 = false;
    bool isMD = false;
    bool isL3 = false;

    // Sets every data flag that `other` grants; never clears one and leaves
    // the other fields alone.
    void mergeFlags(const ProductDefinitionGroup& other);
};

// The calendar data that a product covers, for exchanges or a country.
struct FdProductDefinitionGroup {
    std::optional<FdDateType> dateType;
    std::optional<std::set<std::string>> tradingExchanges;
    std::optional<std::int32_t> countryID;
};

} // namespace quantelo
