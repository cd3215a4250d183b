#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One row of a market depth snapshot as plain texts, left to right:
// {"cells": [text, ...]}.
class MarketDepthTestRow {
public:
    std::vector<std::string> cells;

    nlohmann::json toJson() const;
    // None when "cells" is missing or not a list of texts.
    static std::optional<MarketDepthTestRow> decode(const nlohmann::json& in);
};

} // namespace quantelo
