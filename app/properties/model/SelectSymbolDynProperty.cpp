/*
 * Keeps the optional instrument of a form row and carries it between the user, the owner, stored
 * settings and callbacks. The ways in differ in whom they tell: symbolSelected tells the change
 * and logging callbacks, showSymbol only a built editor, and copyValue the change callback and the
 * editor once the session's cache confirms the instrument. Look-ups must be set before a copy can
 * pass that check or a change record can carry a name.
 */
#include "properties/model/SelectSymbolDynProperty.h"

#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "properties/model/LoggingManager.h"

namespace quantelo {

namespace {

DynProperty::Init selectSymbolInit(const std::string& key, const std::string& descriptionKey,
                                   const std::string& tooltipKey, EPropertyGroupID group,
                                   EPropertySubGroupID subGroup) {
    return DynProperty::localizedInit(key, descriptionKey, tooltipKey, group, subGroup);
}

} // namespace

SelectSymbolDynProperty::SelectSymbolDynProperty(std::optional<SymbolID> value, const std::string& key,
                                                 const std::string& descriptionKey,
                                                 const std::string& tooltipKey, EPropertyGroupID group,
                                                 EPropertySubGroupID subGroup, PropertyType row,
                                                 std::function<void(const std::optional<SymbolID>&)> closure)
    : DynProperty(selectSymbolInit(key, descriptionKey, tooltipKey, group, subGroup)), PropertyTypeOwner(row),
      closure(std::move(closure)), value_(std::move(value)) {
    title = label();
    allowResizeContentWidth = true;
}

// Starting point for decode: no instrument, the symbol row, and neither callbacks nor look-ups
// until the holder sets them.
SelectSymbolDynProperty::SelectSymbolDynProperty()
    : DynProperty(Init{}), PropertyTypeOwner(PropertyType::symbol) {}

// Picking none clears the value and is still reported. The callback receives a reference to the
// member itself, so it must copy the value if it needs to keep it.
void SelectSymbolDynProperty::symbolSelected(std::optional<SymbolID> symbol) {
    value_ = std::move(symbol);
    if (closure) {
        closure(value_);
    }
    if (loggingClosure) {
        loggingClosure(changeRecord());
    }
}

void SelectSymbolDynProperty::showSymbol(std::optional<SymbolID> symbol) {
    value_ = std::move(symbol);
    announceValueToBuiltEditor();
}

void SelectSymbolDynProperty::copyValue(const DynProperty& other) {
    const auto* source = dynamic_cast<const SelectSymbolDynProperty*>(&other);
    if (!source) {
        return;
    }
    if (copyValueClosure) {
        // Comes before the test for an empty source, so the holder also hears that the stored
        // value is none.
        copyValueClosure(source->value_);
        return;
    }
    // Without a copyValueClosure, a stored none leaves the current instrument in place.
    if (!source->value_) {
        return;
    }
    // Only an instrument the session knows is taken; it reaches the change
    // callback as a pick would.
    const std::shared_ptr<DataCache> cache = lookups.dataCache();
    // Fetched once, so the null test and the look-up work on the same dictionary.
    const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
    if (!symbols || !symbols->containsKey(*source->value_)) {
        return;
    }
    value_ = source->value_;
    if (closure) {
        closure(value_);
    }
    announceValue();
}

void SelectSymbolDynProperty::encode(nlohmann::json& out) const {
    // No choice is stored as a missing key, which decode reads back as none.
    if (value_) {
        out["value"] = *value_;
    }
    DynProperty::encode(out);
}

ChangeRecord SelectSymbolDynProperty::changeRecord() const {
    std::string name;
    if (value_) {
        if (const std::shared_ptr<DataCache> cache = lookups.dataCache()) {
            if (const auto symbols = cache->symbolsDictionary.get()) {
                // Two tests are needed: the first for an id the dictionary lacks, the second for
                // an entry whose pointer is null. Either way the record goes out with an empty
                // name.
                if (const auto symbol = symbols->valueForKey(*value_); symbol && *symbol) {
                    name = (*symbol)->fullSymbolName();
                }
            }
        }
    }
    return LoggingManager::shared().makeRecord(*this, name);
}

std::shared_ptr<DynProperty> SelectSymbolDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    std::shared_ptr<SelectSymbolDynProperty> property(new SelectSymbolDynProperty());
    if (const auto value = in.find("value"); value != in.end()) {
        // The JSON library reports a mismatched value by throwing; here that becomes nullptr, the
        // answer decode also gives for a non-object or bad base keys.
        try {
            property->value_ = value->get<SymbolID>();
        } catch (const nlohmann::json::exception&) {
            return nullptr;
        }
    }
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
