#pragma once

#include "workspace/records/MarketDepthTestTable.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The snapshot of the market depth view: the customize control's texts, the
// bid and ask sides, and the positions bar (written as null while absent).
// A new one has no texts, two empty sides and no positions bar.
class MarketDepthTestObject : public TestObject {
public:
    std::vector<std::string> customizeControlStr;
    MarketDepthTestTable bidTable;
    MarketDepthTestTable askTable;
    // The positions bar's own encoding; nothing makes one yet.
    std::optional<nlohmann::json> positionsBarTest;

    void setTables(MarketDepthTestTable bid, MarketDepthTestTable ask);

    nlohmann::json toJson() const override;
};

} // namespace quantelo
