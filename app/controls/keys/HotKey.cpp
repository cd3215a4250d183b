/*
 * Builds key combinations, changes them from key-downs, tests key-downs against them, and writes
 * them as display text and JSON. A hot key starts in a factory or in fromJson; assignFromEvent
 * later rewrites its key in place, which each holder of the shared object sees. The key code, key
 * name and unichar describe one key and have to change together: matching goes by code and flags
 * alone, while the name serves display and storage. HotKeyHelper supplies the keyboard layout
 * wherever a name, a character and a code must be related.
 */
#include "controls/keys/HotKey.h"

#include "foundation/numbers/StoredInteger.h"

#include "controls/keys/FunctionKey.h"
#include "controls/keys/HotKeyHelper.h"
#include "controls/keys/KeyPress.h"

#include <QKeySequence>
#include <QString>

#include <algorithm>
#include <limits>

namespace quantelo {

// The fields not set here keep the initialisers of the class; value is then -1, not absent, so a
// newly made hot key is stored with "value": -1.
HotKey::HotKey(std::uint64_t modifierFlags, std::string keyName, std::uint16_t keyCode, std::string unichar)
    : keyCode(keyCode), modifierFlags(modifierFlags), unichar(std::move(unichar)),
      keyName(std::move(keyName)) {}

std::shared_ptr<HotKey> HotKey::makeDefault() { return std::make_shared<HotKey>(0, "F1", f1KeyCode, "F1"); }

std::shared_ptr<HotKey> HotKey::forMenuFunctionKey(const std::string& menuItemKey, std::uint64_t flags,
                                                   const FunctionKey& key,
                                                   const std::string& localizationKey) {
    // The selector stays empty here, so toJson leaves it out until an action is set.
    auto out = std::make_shared<HotKey>(flags, key.string, key.keyCode, key.character());
    out->localizedString = localizationKey;
    out->menuItemEquivalentLocalizedString = menuItemKey;
    return out;
}

// The code is looked up once, in the layout current at this moment, and then kept. The name
// doubles as unichar, where a function key takes its table character instead.
std::shared_ptr<HotKey> HotKey::forMenuKey(const std::string& menuItemKey, std::uint64_t flags,
                                           const std::string& keyName, const std::string& localizationKey) {
    auto out =
        std::make_shared<HotKey>(flags, keyName, HotKeyHelper::shared().keyCodeForKeyName(keyName), keyName);
    out->localizedString = localizationKey;
    out->menuItemEquivalentLocalizedString = menuItemKey;
    return out;
}

std::shared_ptr<HotKey> HotKey::forFunctionKey(std::uint64_t flags, const FunctionKey& key,
                                               const std::string& localizationKey,
                                               std::optional<HotKeyAction> action, bool enabled) {
    auto out = std::make_shared<HotKey>(flags, key.string, key.keyCode, key.character());
    out->localizedString = localizationKey;
    out->selector = action;
    out->enabled = enabled;
    return out;
}

// Differs from forMenuKey in what it stands for: the action and enabled state are set, and the
// menu item's key stays empty.
std::shared_ptr<HotKey> HotKey::forKey(std::uint64_t flags, const std::string& keyName,
                                       const std::string& localizationKey, std::optional<HotKeyAction> action,
                                       bool enabled) {
    auto out =
        std::make_shared<HotKey>(flags, keyName, HotKeyHelper::shared().keyCodeForKeyName(keyName), keyName);
    out->localizedString = localizationKey;
    out->selector = action;
    out->enabled = enabled;
    return out;
}

// Every refusal comes before the first write, so a false result leaves the hot key untouched, and
// no caller sees a new name beside an old code. Only the key and its modifiers change; the action,
// value, enabled state and error fields stay as they were.
bool HotKey::assignFromEvent(const KeyPress& press, HotKeyHelper& helper) {
    const std::uint64_t flags = KeyPress::normalized(press.rawFlags);
    if (press.keyCode == keyCode && flags == modifierFlags) {
        return false;
    }
    // The function flag is tested on the raw flags, not the normalised ones. With it set, code 96
    // gives the name "F5" and character 0xF708, while a code outside the table is refused without
    // trying the layout.
    if ((press.rawFlags & KeyPress::functionFlag) != 0) {
        const auto key = FunctionKey::forKeyCode(press.keyCode);
        if (!key) {
            return false;
        }
        keyName = key->string;
        unichar = key->character();
    } else if (const auto character = helper.characterForKeyCode(press.keyCode)) {
        keyName = *character;
        unichar = *character;
    } else if (press.charactersIgnoringModifiers.empty()) {
        return false;
    } else {
        keyName = press.charactersIgnoringModifiers;
        unichar = press.charactersIgnoringModifiers;
    }
    keyCode = press.keyCode;
    modifierFlags = flags;
    return true;
}

bool HotKey::assignFromEvent(const QKeyEvent& event) {
    return assignFromEvent(KeyPress::fromEvent(event), HotKeyHelper::shared());
}

// Both sets of flags are normalised, since the stored ones may come from a factory or from JSON
// exactly as given. The hot key's own code, not the event's, decides between exact comparison and
// comparison by typed character.
bool HotKey::matches(std::uint64_t rawFlags, std::uint16_t eventKeyCode, bool wantedEnabled,
                     bool allowZeroKeyCode, HotKeyHelper& helper) const {
    if (KeyPress::normalized(rawFlags) != KeyPress::normalized(modifierFlags)) {
        return false;
    }
    if (helper.isFunctionKey(keyCode)) {
        if (eventKeyCode != keyCode) {
            return false;
        }
    } else {
        if (!helper.typeTheSameCharacter(keyCode, eventKeyCode)) {
            return false;
        }
    }
    // Code 0 is also what a named key gets when the layout has none for it, so a match on 0 counts
    // only if the caller asks for it.
    if (eventKeyCode == 0 && !allowZeroKeyCode) {
        return false;
    }
    // The state is compared, not required to be on: passing false finds a disabled hot key with
    // this combination and passes over an enabled one.
    return enabled == wantedEnabled;
}

bool HotKey::matches(std::uint64_t rawFlags, std::uint16_t eventKeyCode, bool wantedEnabled,
                     bool allowZeroKeyCode) const {
    return matches(rawFlags, eventKeyCode, wantedEnabled, allowZeroKeyCode, HotKeyHelper::shared());
}

namespace {

// Goes through QString because the text is UTF-8: upper-casing byte by byte would miss or damage
// letters such as "é". The result can be longer than the input, as "ß" becomes "SS".
std::string upperCased(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

} // namespace

// The upper-casing reaches table names too, so "Backspace" is copied as "BACKSPACE". The copy's
// value is -1 again, whatever this one holds.
std::shared_ptr<HotKey> HotKey::copy() const {
    auto out = std::make_shared<HotKey>(modifierFlags, upperCased(keyName), keyCode, unichar);
    out->enabled = enabled;
    return out;
}

std::string HotKey::displayString() const {
    // Modifiers without a key name show nothing, even when flags are set.
    if (keyName.empty()) {
        return {};
    }
    // The menus show the same combination as Qt writes it on this platform.
    const QKeySequence sequence = HotKeyHelper::keySequence(*this);
    if (!sequence.isEmpty()) {
        return sequence.toString(QKeySequence::NativeText).toStdString();
    }
    // A key Qt has no name for: the modifiers in Qt's order, then the name.
    std::string out;
    // Flags 0x120000 are 0x100000 + 0x20000, so a key named "é" reads "Meta+Shift+É".
    for (const auto& [flag, name] : {std::pair{commandFlag, "Meta+"},
                                     {controlFlag, "Ctrl+"},
                                     {optionFlag, "Alt+"},
                                     {shiftFlag, "Shift+"}}) {
        if ((modifierFlags & flag) != 0) {
            out += name;
        }
    }
    return out + upperCased(keyName);
}

nlohmann::json HotKey::toJson() const {
    // Each inner pair begins with a string, which makes nlohmann build an object here and not an
    // array of arrays.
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
        out["selector"] = std::string(hotKeyActionName(*selector));
    }
    return out;
}

std::shared_ptr<HotKey> HotKey::fromJson(const nlohmann::json& in, std::string* error) {
    // Writes the reason only on failure; on success the caller's string keeps its old text, so the
    // returned pointer is what tells the two apart.
    const auto fail = [error](const std::string& why) -> std::shared_ptr<HotKey> {
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    };
    if (!in.is_object()) {
        return fail("a hot key is not an object");
    }
    // Gives null both for an absent member and for one of the wrong type; otherwise the pointer
    // leads into the input and lasts only as long as that does. The unsigned test refuses -1 and
    // 122.0, and also a number put into the JSON in code from a plain int, which counts as signed.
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
    // Checked in this order, so the message names the first bad member only. Past this loop the
    // pointers can be dereferenced.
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
    // Must precede the narrowing below: 65658 would otherwise wrap to 122 and read as F1.
    if (storedInteger<std::uint64_t>(*keyCode) > std::numeric_limits<std::uint16_t>::max()) {
        return fail("a hot key's \"keyCode\" is out of range");
    }
    const auto code = static_cast<std::uint16_t>(storedInteger<std::uint64_t>(*keyCode));
    // A special key saved under the sign an earlier version showed for it
    // reads under the name it has now.
    std::string name = keyName->get<std::string>();
    if (std::optional<std::string> current = FunctionKey::nameForSymbol(code, name)) {
        name = std::move(*current);
    }
    auto out = std::make_shared<HotKey>(storedInteger<std::uint64_t>(*flags), std::move(name), code,
                                        unichar->get<std::string>());
    out->isHidden = hidden->get<bool>();
    out->hasError = hasError->get<bool>();
    out->errorString = errorString->get<std::string>();
    out->enabled = enabled->get<bool>();
    out->localizedString = localizedString->get<std::string>();
    out->menuItemEquivalentLocalizedString = menuItem->get<std::string>();
    // Clears the constructor's -1, so that a missing "value" reads as none and is left out again
    // on saving.
    out->value = std::nullopt;
    if (const auto it = in.find("value"); it != in.end() && it->is_number_integer()) {
        // A number above the signed maximum, such as 9223372036854775808, reads as none;
        // converted, it would turn negative. Integers below zero are not unsigned and go straight
        // to the other branch.
        if (it->is_number_unsigned() &&
            storedInteger<std::uint64_t>(*it) >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            out->value = std::nullopt;
        } else {
            out->value = storedInteger<std::int64_t>(*it);
        }
    }
    // An unknown action name does not fail the load, but it is not kept either: saving this hot
    // key again writes no "selector".
    if (const auto it = in.find("selector"); it != in.end() && it->is_string()) {
        out->selector = hotKeyActionNamed(it->get<std::string>());
    }
    return out;
}

} // namespace quantelo
