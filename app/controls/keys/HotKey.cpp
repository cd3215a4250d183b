#include "controls/keys/HotKey.h"

#include <QString>

#include <limits>

namespace quantelo {

HotKey::HotKey(std::uint64_t modifierFlags, std::string keyName, std::uint16_t keyCode, std::string unichar)
    : keyCode(keyCode), modifierFlags(modifierFlags), unichar(std::move(unichar)),
      keyName(std::move(keyName)) {}

std::shared_ptr<HotKey> HotKey::makeDefault() { return std::make_shared<HotKey>(0, "F1", f1KeyCode, "F1"); }

namespace {

std::string upperCased(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

} // namespace

std::shared_ptr<HotKey> HotKey::copy() const {
    auto out = std::make_shared<HotKey>(modifierFlags, upperCased(keyName), keyCode, unichar);
    out->enabled = enabled;
    return out;
}

std::string HotKey::displayString() const {
    std::string out;
    if ((modifierFlags & shiftFlag) != 0) {
        out += "⇧";
    }
    if ((modifierFlags & controlFlag) != 0) {
        out += "⌃";
    }
    if ((modifierFlags & optionFlag) != 0) {
        out += "⌥";
    }
    if ((modifierFlags & commandFlag) != 0) {
        out += "⌘";
    }
    return out + upperCased(keyName);
}

nlohmann::json HotKey::toJson() const {
    nlohmann::json out = {
        {"keyCode", keyCode},
        {"modifierFlags", modifierFlags},
        {"unichar", unichar},
        {"isHidden", isHidden},
        {"_keyName", keyName},
        {"hasError", hasError},
        {"errorString", errorString},
        {"enabled", enabled},
        {"localizedString", localizedString},
        {"menuItemEquivalentLocalizedString", menuItemEquivalentLocalizedString},
    };
    if (value) {
        out["value"] = *value;
    }
    if (selector) {
        out["selector"] = *selector;
    }
    return out;
}

std::shared_ptr<HotKey> HotKey::fromJson(const nlohmann::json& in, std::string* error) {
    const auto fail = [error](const std::string& why) -> std::shared_ptr<HotKey> {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    };
    if (!in.is_object()) {
        return fail("a hot key is not an object");
    }
    const auto member = [&in](const char* name, nlohmann::json::value_t type) -> const nlohmann::json* {
        const auto it = in.find(name);
        if (it == in.end()) {
            return nullptr;
        }
        if (type == nlohmann::json::value_t::number_unsigned) {
            return it->is_number_unsigned() ? &*it : nullptr;
        }
        return it->type() == type ? &*it : nullptr;
    };
    using Type = nlohmann::json::value_t;
    const auto* keyCode = member("keyCode", Type::number_unsigned);
    const auto* flags = member("modifierFlags", Type::number_unsigned);
    const auto* unichar = member("unichar", Type::string);
    const auto* hidden = member("isHidden", Type::boolean);
    const auto* keyName = member("_keyName", Type::string);
    const auto* hasError = member("hasError", Type::boolean);
    const auto* errorString = member("errorString", Type::string);
    const auto* enabled = member("enabled", Type::boolean);
    const auto* localizedString = member("localizedString", Type::string);
    const auto* menuItem = member("menuItemEquivalentLocalizedString", Type::string);
    for (const auto& [name, found] : {std::pair{"keyCode", keyCode},
                                      {"modifierFlags", flags},
                                      {"unichar", unichar},
                                      {"isHidden", hidden},
                                      {"_keyName", keyName},
                                      {"hasError", hasError},
                                      {"errorString", errorString},
                                      {"enabled", enabled},
                                      {"localizedString", localizedString},
                                      {"menuItemEquivalentLocalizedString", menuItem}}) {
        if (found == nullptr) {
            return fail(std::string("a hot key lacks \"") + name + "\" or holds another type there");
        }
    }
    if (keyCode->get<std::uint64_t>() > std::numeric_limits<std::uint16_t>::max()) {
        return fail("a hot key's \"keyCode\" is out of range");
    }
    auto out = std::make_shared<HotKey>(flags->get<std::uint64_t>(), keyName->get<std::string>(),
                                        static_cast<std::uint16_t>(keyCode->get<std::uint64_t>()),
                                        unichar->get<std::string>());
    out->isHidden = hidden->get<bool>();
    out->hasError = hasError->get<bool>();
    out->errorString = errorString->get<std::string>();
    out->enabled = enabled->get<bool>();
    out->localizedString = localizedString->get<std::string>();
    out->menuItemEquivalentLocalizedString = menuItem->get<std::string>();
    out->value = std::nullopt;
    if (const auto it = in.find("value"); it != in.end() && it->is_number_integer()) {
        if (it->is_number_unsigned() &&
            it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            out->value = std::nullopt;
        } else {
            out->value = it->get<std::int64_t>();
        }
    }
    if (const auto it = in.find("selector"); it != in.end() && it->is_string()) {
        out->selector = it->get<std::string>();
    }
    return out;
}

} // namespace quantelo
