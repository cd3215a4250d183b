#include "chart/indicators/IndicatorEncoder.h"

#include "chart/indicators/BaseIndicator.h"

namespace quantelo {

std::map<std::string, IndicatorEncoder::Factory>& IndicatorEncoder::registry() {
    static std::map<std::string, Factory> classes;
    return classes;
}

nlohmann::ordered_json IndicatorEncoder::toJson() const {
    if (unknown) {
        return *unknown;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (!indicator) {
        return json;
    }
    const std::string type = indicator->typeName();
    if (registry().count(type) == 0) {
        return json;
    }
    json["type"] = type;
    json["indicator"] = indicator->encode();
    return json;
}

IndicatorEncoder IndicatorEncoder::fromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "an indicator record is not an object", &json);
    }
    IndicatorEncoder record;
    const auto type = json.find("type");
    if (type == json.end() || type->is_null()) {
        // Nothing to build; kept as it stands unless it is empty.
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
    const auto form = json.find("indicator");
    record.indicator = factory->second(form == json.end() ? nlohmann::ordered_json::object() : *form);
    return record;
}

} // namespace quantelo
