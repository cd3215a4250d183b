#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class BaseIndicator;

// The stored record of one indicator: {"type": class name, "indicator": its
// own form}. A record whose "type" names no class this program builds keeps
// its JSON and writes it back unchanged.
struct IndicatorEncoder {
    std::shared_ptr<BaseIndicator> indicator;
    // The stored form of a record no class could read.
    std::optional<nlohmann::ordered_json> unknown;

    // The class names a record may carry, by type code (row number).
    static const std::array<std::string_view, 27>& classNames();

    // Makes an indicator of a class from its stored form; throws
    // nlohmann::ordered_json::exception (or std::invalid_argument) on a bad form.
    using Factory = std::function<std::shared_ptr<BaseIndicator>(const nlohmann::ordered_json&)>;
    // The classes a record can be read as, by class name: the indicator
    // classes built so far (tests add their own). Main thread.
    static std::map<std::string, Factory>& registry();

    // An empty record (no indicator, nothing unknown) writes an empty object.
    nlohmann::ordered_json toJson() const;
    // Throws nlohmann::ordered_json::exception when the value is not an
    // object, the record has no "type" (the empty record too), "type" is not
    // text or the class fails to read its form.
    static IndicatorEncoder fromJson(const nlohmann::ordered_json& json);
};

} // namespace quantelo
