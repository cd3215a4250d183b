#include "properties/model/LoggingManager.h"

namespace quantelo {

LoggingManager& LoggingManager::shared() {
    static LoggingManager manager;
    return manager;
}

nlohmann::json LoggingManager::makeSnapshotMessage(const DynPropertyList& properties, bool snapshot) const {
    nlohmann::json body = nlohmann::json::array();
    for (const auto& property : properties) {
        if (!property || !property->key || property->key->empty()) {
            continue;
        }
        nlohmann::json value = nlohmann::json::object();
        property->encode(value);
        body.push_back({{"key", *property->key}, {"value", value.value("value", nlohmann::json())}});
    }
    return {{"header", snapshot ? "General settings - snapshot" : "General settings"}, {"msgBody", body}};
}

void LoggingManager::send(const std::string& text) { sent_.push_back(text); }

} // namespace quantelo
