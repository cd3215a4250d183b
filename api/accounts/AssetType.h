#pragma once

#include <string>

namespace quantelo {

// One asset (a currency) that accounts hold and amounts are counted in.
struct AssetType {
    // The asset's currency name ("USD"); the key of the cross-rate table.
    std::string name;
};

} // namespace quantelo
