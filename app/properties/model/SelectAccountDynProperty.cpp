/*
 * Keeps the chosen account id of a form row and moves it between the user, stored settings and the
 * holder's callbacks. A pick enters through accountSelected and is believed as given, while a
 * stored value enters through copyValue and must be in the session's cache or go to the holder's
 * own closure. The holder therefore has to set the look-ups or copyValueClosure before copying
 * values in.
 */
#include "properties/model/SelectAccountDynProperty.h"

#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/LoggingManager.h"

#include <limits>

namespace quantelo {

namespace {

DynProperty::Init selectAccountInit(const std::string& key, const std::string& descriptionKey,
                                    const std::string& tooltipKey, EPropertyGroupID group,
                                    EPropertySubGroupID subGroup) {
    return DynProperty::localizedInit(key, descriptionKey, tooltipKey, group, subGroup);
}

} // namespace

// A missing value becomes -1, a plain integer that encode writes and decode reads back like any
// other id.
SelectAccountDynProperty::SelectAccountDynProperty(std::optional<std::int64_t> value, const std::string& key,
                                                   const std::string& descriptionKey,
                                                   const std::string& tooltipKey, EPropertyGroupID group,
                                                   EPropertySubGroupID subGroup, PropertyType row,
                                                   AccountLookupSubType subtype,
                                                   std::function<void(std::int64_t)> closure)
    : DynProperty(selectAccountInit(key, descriptionKey, tooltipKey, group, subGroup)),
      PropertyTypeOwner(row), subtype(subtype), closure(std::move(closure)), value_(value.value_or(-1)) {
    title = label();
    allowResizeContentWidth = true;
}

// Starting point for decode: no account, the account row, no callbacks and no look-ups, which the
// holder has to supply afterwards.
SelectAccountDynProperty::SelectAccountDynProperty()
    : DynProperty(Init{}), PropertyTypeOwner(PropertyType::account) {}

void SelectAccountDynProperty::accountSelected(std::optional<std::int64_t> accountID) {
    if (accountID) {
        value_ = *accountID;
        if (closure) {
            closure(value_);
        }
    }
    // Runs after the change callback and also when nothing was picked: with 7 held and no account
    // given, the value stays 7 and the record says "7".
    if (loggingClosure) {
        loggingClosure(changeRecord());
    }
}

void SelectAccountDynProperty::copyValue(const DynProperty& other) {
    const auto* source = dynamic_cast<const SelectAccountDynProperty*>(&other);
    if (!source) {
        return;
    }
    // The holder takes over entirely here: the value is not changed and nothing is announced by
    // this method.
    if (copyValueClosure) {
        copyValueClosure(source->value_);
        return;
    }
    const std::shared_ptr<DataCache> cache = lookups.dataCache();
    // The -1 of "no account" goes through the same check, so it replaces a held id only if the
    // cache has that key.
    if (!cache || !cache->accountsDictionary.containsKey(source->value_)) {
        return;
    }
    // Stored before the callback runs, so a callback that reads value() sees the new id. The
    // logging callback is not told of a copy.
    value_ = source->value_;
    if (closure) {
        closure(value_);
    }
    announceValue();
}

void SelectAccountDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

ChangeRecord SelectAccountDynProperty::changeRecord() const {
    return LoggingManager::shared().makeRecord(*this, std::to_string(value_));
}

std::shared_ptr<DynProperty> SelectAccountDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    // The limits span the whole 64-bit range, so no integer of that width is turned away for its
    // size.
    const std::optional<std::int64_t> account =
        value == in.end() ? std::nullopt
                          : storedInteger(*value, std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::max());
    if (!account) {
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<SelectAccountDynProperty> property(new SelectAccountDynProperty());
    property->value_ = *account;
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
