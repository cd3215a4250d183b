#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class DataCacheTool;

// The stored record of one drawing: {"type": class name, "tool": its own
// form}. A record whose "type" names no class of this program keeps its JSON
// and writes it back unchanged.
struct ToolViewEncoder {
    std::shared_ptr<DataCacheTool> tool;
    std::optional<nlohmann::ordered_json> unknown;

    // Makes a drawing of a class from its stored form; throws on a bad form.
    using Factory = std::function<std::shared_ptr<DataCacheTool>(const nlohmann::ordered_json&)>;
    // The classes a record can name, by class name; empty until drawing
    // classes register (main thread, at start-up).
    static std::map<std::string, Factory>& registry();

    nlohmann::ordered_json toJson() const;
    // Throws nlohmann::ordered_json::exception when the value is not an object or
    // "type" is not text.
    static ToolViewEncoder fromJson(const nlohmann::ordered_json& json);
};

} // namespace quantelo
