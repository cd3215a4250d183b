/*
 * Presents a shared HotKey as a settings row and carries edits to everyone concerned. An edit
 * enters at hotkeyEdited, which replaces the pointer, lets applyValue run the callback and
 * announce the value, and then informs the delegate and the change log. By contrast, copyValue
 * writes into the existing HotKey, so its other holders see the copied keys.
 */
#include "properties/kinds/HotkeyDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/LoggingManager.h"

#include <QString>

namespace quantelo {

namespace {

DynProperty::Init hotkeyInit(const std::shared_ptr<HotKey>& hotkey, EPropertyGroupID groupID,
                             EPropertySubGroupID subGroupId) {
    DynProperty::Init init;
    const std::string key = hotkey ? hotkey->localizedString : std::string();
    init.key = key;
    init.label = localized(key);
    init.descrip = localized(key);
    init.descrip2 = std::string();
    init.groupID = groupID;
    init.subGroupId = subGroupId;
    return init;
}

} // namespace

// The base class is initialised before the members, so hotkeyInit still reads the hot key before
// it is moved into value_.
HotkeyDynProperty::HotkeyDynProperty(std::shared_ptr<HotKey> hotkey, EPropertyGroupID groupID,
                                     EPropertySubGroupID subGroupId,
                                     std::function<void(const std::shared_ptr<HotKey>&)> closure)
    : DynProperty(hotkeyInit(hotkey, groupID, subGroupId)), closure(std::move(closure)),
      value_(std::move(hotkey)) {}

std::shared_ptr<HotkeyDynProperty> HotkeyDynProperty::clone(const HotkeyDynProperty& source) {
    std::shared_ptr<HotKey> from = source.value_;
    if (!from) {
        from = HotKey::makeDefault();
        // Cleared so that the clone gets an empty key, as a property built without a hot key does.
        from->localizedString.clear();
    }
    auto out = std::make_shared<HotkeyDynProperty>(from, source.groupID, source.subGroupId, source.closure);
    // The constructor was given the source's own object, to read its localisation key; replacing
    // it with a copy keeps later edits of the clone out of the source.
    out->value_ = from->copy();
    return out;
}

bool HotkeyDynProperty::hidden() const { return value_ ? value_->isHidden : true; }

void HotkeyDynProperty::setHidden(bool hidden) {
    if (!value_) {
        return;
    }
    // Both places are written: hidden() reads the flag in the hot key, while the base class is
    // told through its own setter.
    value_->isHidden = hidden;
    DynProperty::setHidden(hidden);
}

void HotkeyDynProperty::applyValue() {
    if (!value_) {
        return;
    }
    if (closure) {
        closure(value_);
    }
    announceValue();
}

void HotkeyDynProperty::hotkeyEdited(const std::shared_ptr<HotKey>& hotkey) {
    value_ = hotkey;
    applyValue();
    // The delegate is held weakly, so one already destroyed is skipped; locking keeps a live one
    // in existence during the call.
    if (auto told = delegate.lock()) {
        told->hotkeyDidChange(*this);
    }
    if (loggingClosure) {
        loggingClosure(changeRecord());
    }
}

void HotkeyDynProperty::copyValue(const DynProperty& other) {
    const auto* source = dynamic_cast<const HotkeyDynProperty*>(&other);
    if (source == nullptr || !source->value_ || !value_) {
        return;
    }
    const HotKey& from = *source->value_;
    // Fields are assigned one at a time so that the HotKey object stays the same. Its
    // localizedString and isHidden are left out: the row keeps its own name and visibility.
    value_->keyName = QString::fromStdString(from.keyName).toUpper().toStdString();
    value_->unichar = from.unichar;
    value_->keyCode = from.keyCode;
    value_->modifierFlags = from.modifierFlags;
    value_->value = from.value;
    value_->hasError = from.hasError;
    value_->errorString = from.errorString;
    value_->enabled = from.enabled;
}

void HotkeyDynProperty::encode(nlohmann::json& out) const {
    if (value_) {
        out["value"] = value_->toJson();
    }
    DynProperty::encode(out);
}

ChangeRecord HotkeyDynProperty::changeRecord() const {
    // An enabled hot key shown as "F1" is logged as "true F1", a disabled one as "false F1";
    // without a hot key the text is empty.
    const std::string text =
        value_ ? std::string(value_->enabled ? "true" : "false") + " " + value_->displayString()
               : std::string();
    return LoggingManager::shared().makeRecord(*this, text);
}

std::shared_ptr<DynProperty> HotkeyDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    std::shared_ptr<HotKey> hotkey;
    // A missing "value" is accepted and leaves the property without a hot key, but one that is
    // present and unreadable rejects the whole record.
    if (const auto it = in.find("value"); it != in.end()) {
        hotkey = HotKey::fromJson(*it);
        if (!hotkey) {
            return nullptr;
        }
    }
    auto property =
        std::make_shared<HotkeyDynProperty>(nullptr, EPropertyGroupID::general, EPropertySubGroupID::general);
    property->value_ = std::move(hotkey);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
