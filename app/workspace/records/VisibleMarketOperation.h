#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace quantelo {

// An order or a position as a chart snapshot lists it.
struct VisibleMarketOperation {
    std::string id;
    std::string price;
    std::string description;

    nlohmann::json toJson() const;
};

} // namespace quantelo
