/*
 * Turns setting changes into JSON messages and passes text to a pluggable transport. A property
 * supplies its value as text, makeRecord adds the English name and tab title, and makeMessage
 * wraps one or many records in the same envelope. Building a message does not send it; the caller
 * hands the text to send.
 */
#include "properties/model/LoggingManager.h"

#include "foundation/locale/AppLocale.h"

namespace quantelo {

LoggingManager& LoggingManager::shared() {
    static LoggingManager manager;
    return manager;
}

std::optional<std::string> LoggingManager::englishText(std::string_view key) {
    if (key.empty()) {
        return std::nullopt;
    }
    return AppLocale::localizedString(AppLocale::English, key);
}

ChangeRecord LoggingManager::makeRecord(const std::string& name, const std::string& value,
                                        const std::string& location) const {
    return {{nameKey, name}, {valueKey, value}, {locationKey, location}, {actionKey, "changed"}};
}

ChangeRecord LoggingManager::makeRecord(const DynProperty& property, const std::string& value) const {
    // A property without a key, or whose key has no English text, gets an empty name, while the
    // location falls back to the title key itself, such as "property.group.view".
    const std::string name = property.key ? englishText(*property.key).value_or("") : std::string();
    const std::string titleKey(title(property.groupID));
    return makeRecord(name, value, englishText(titleKey).value_or(titleKey));
}

nlohmann::json LoggingManager::makeMessage(nlohmann::json body, bool snapshot) const {
    nlohmann::json message = nlohmann::json::object();
    // The version is left out of the message when there is no provider or it answers nothing.
    if (appShortVersion) {
        if (std::optional<std::string> version = appShortVersion()) {
            message[versionKey] = *version;
        }
    }
    message[codeKey] = "";
    message[headerKey] = snapshot ? headerValue1 : headerValue2;
    message[msgBodyKey] = std::move(body);
    return message;
}

nlohmann::json LoggingManager::makeChangeMessage(const ChangeRecord& record) const {
    // An array of one, so the body has the same shape as a snapshot's.
    return makeMessage(nlohmann::json::array({nlohmann::json(record)}), false);
}

nlohmann::json LoggingManager::makeSnapshotMessage(const DynPropertyList& properties, bool snapshot) const {
    nlohmann::json body = nlohmann::json::array();
    for (const auto& property : properties) {
        // A null entry also fails this cast, so it is skipped like a property that keeps no change
        // record.
        if (const auto* logging = dynamic_cast<const ChangesLoggingDynPropertyProtocol*>(property.get())) {
            body.push_back(nlohmann::json(logging->changeRecord()));
        }
    }
    return makeMessage(std::move(body), snapshot);
}

void LoggingManager::send(const std::string& text) {
    // Without a transport the text is dropped silently.
    if (transport) {
        transport(text);
    }
}

} // namespace quantelo
