#pragma once

#include "controls/inputs/ControlType.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace quantelo {

// One entry of a Tab-order list: which kind of control, and whether it takes
// part in the chain. Coded as {"isEnabled": bool, "type": raw text}.
struct Control {
    bool isEnabled;
    ControlType type;

    bool operator==(const Control&) const = default;

    nlohmann::json encode() const;
    // None when "isEnabled" is missing or not a bool, or "type" is missing or
    // not one of the kinds' raw texts.
    static std::optional<Control> decode(const nlohmann::json& in);
    // The whole list, or none when any entry fails to read (the owner then
    // keeps its own list).
    static std::optional<std::vector<Control>> decodeList(const nlohmann::json& in);
};

} // namespace quantelo
