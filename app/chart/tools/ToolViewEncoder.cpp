#include "chart/tools/ToolViewEncoder.h"

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

std::map<std::string, ToolViewEncoder::Factory>& ToolViewEncoder::registry() {
    static std::map<std::string, Factory> classes;
    return classes;
}

nlohmann::ordered_json ToolViewEncoder::toJson() const {
    if (unknown) {
        return *unknown;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (!tool) {
        return json;
    }
    const std::string type = tool->typeName();
    if (registry().count(type) == 0) {
        return json;
    }
    json["type"] = type;
    json["tool"] = tool->encode();
    return json;
}

ToolViewEncoder ToolViewEncoder::fromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "a drawing record is not an object", &json);
    }
    ToolViewEncoder record;
    const auto type = json.find("type");
    if (type == json.end() || type->is_null()) {
        if (!json.empty()) {
            record.unknown = json;
        }
        return record;
    }
    const std::string name = type->get<std::string>();
    const auto factory = registry().find(name);
    if (factory == registry().end()) {
        record.unknown = json;
        return record;
    }
    const auto form = json.find("tool");
    record.tool = factory->second(form == json.end() ? nlohmann::ordered_json::object() : *form);
    return record;
}

} // namespace quantelo
