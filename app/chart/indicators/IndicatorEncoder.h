#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class BaseIndicator;

// The stored record of one indicator: {"type": class name, "indicator": its
// own form}. A record whose "type" names no class of this program keeps its
// JSON and writes it back unchanged.
struct IndicatorEncoder {
    std::shared_ptr<BaseIndicator> indicator;
    // The stored form of a record no class could read.
    std::optional<nlohmann::ordered_json> unknown;

    // Makes an indicator of a class from its stored form; throws
    // nlohmann::ordered_json::exception (or std::invalid_argument) on a bad form.
    using Factory = std::function<std::shared_ptr<BaseIndicator>(const nlohmann::ordered_json&)>;
    // The classes a record can name, by class name. Empty until indicator
    // classes register; filled on the main thread at start-up.
    static std::map<std::string, Factory>& registry();

    // An empty record (no indicator, nothing unknown) writes an empty object.
    nlohmann::ordered_json toJson() const;
    // Throws nlohmann::ordered_json::exception when the value is not an object or
    // "type" is not text.
    static IndicatorEncoder fromJson(const nlohmann::ordered_json& json);
};

} // namespace quantelo
