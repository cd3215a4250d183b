/*
 * Picks the text for a locked user by the code in the server's JSON, falling back to the server's
 * own message for other codes. Input that is no JSON object gives the general blocked text.
 */
#include "session/connection/LogoutUserLockedParser.h"

#include "foundation/locale/LanguageSwitch.h"
#include "protocol/LocalizationUtilsFormat.h"

#include <nlohmann/json.hpp>

namespace quantelo {

namespace {

// A key that is missing or not a string leaves the field empty.
std::string textField(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

std::string LogoutUserLockedParser::reason(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value instead of throwing.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return localized("alert_user_blocked");
    // Codes are compared as strings: a numeric 215 reads as empty and ends at the message.
    const std::string code = textField(object, "code");
    if (code == "215")
        return localizedFormat("alert_user_blocked_after_brutforce", {textField(object, "minutes")});
    if (code == "214")
        return localized("alert_user_blocked");
    if (code == "195")
        return localized("alert_user_blocked_after_brutforce_without_unlocking");
    return textField(object, "message");
}

} // namespace quantelo
