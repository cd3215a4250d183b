#pragma once

#include "properties/model/ChangesLoggingDynPropertyProtocol.h"
#include "properties/model/DynFocusProtocol.h"
#include "properties/model/DynProperty.h"
#include "properties/model/PropertyType.h"
#include "properties/model/PropertyTypeOwner.h"
#include "properties/model/SessionLookups.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// The instrument of a trading form or of the trading defaults (instrument and
// route), none when nothing is chosen. A pick tells the change callback. A
// stored value is taken only for an instrument the session's cache knows,
// unless the holder takes stored values itself (copyValueClosure).
class SelectSymbolDynProperty : public DynProperty,
                                public ChangesLoggingDynPropertyProtocol,
                                public PropertyTypeOwner,
                                public DynFocusProtocol {
public:
    // The label is the localized key, the description the localized
    // description key; the tooltip key is kept as given.
    SelectSymbolDynProperty(std::optional<SymbolID> value, const std::string& key,
                            const std::string& descriptionKey, const std::string& tooltipKey,
                            EPropertyGroupID group, EPropertySubGroupID subGroup, PropertyType row,
                            std::function<void(const std::optional<SymbolID>&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(SelectSymbolDynProperty)

    const std::optional<SymbolID>& value() const { return value_; }

    // The user picked an instrument (or none): it becomes the value, the change
    // callback and then the logging callback hear of it.
    void symbolSelected(std::optional<SymbolID> symbol);
    // The owner's instrument shown as the value (and in a built editor)
    // without telling closure: no user choice was made.
    void showSymbol(std::optional<SymbolID> symbol);

    void copyValue(const DynProperty& other) override;
    // "value" (the instrument's coded form) when one is chosen, and the base
    // keys.
    void encode(nlohmann::json& out) const override;
    // The full name of the instrument in the session's cache; empty when none
    // is chosen or the cache does not hold it.
    ChangeRecord changeRecord() const override;

    // The base keys (required) and "value" when present; a "value" that is no
    // instrument fails.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const std::optional<SymbolID>&)> closure;
    // Where stored values and change records find their instrument or
    // account; set by the holder that makes the property.
    SessionLookups lookups;
    // When set, a stored value copied in (none included) goes here.
    std::function<void(const std::optional<SymbolID>&)> copyValueClosure;
    // The account the editor's instrument information opens under, read
    // when it opens; set by the holder (a trading form: its order's account).
    std::function<std::optional<std::int64_t>()> accountIDSource;

private:
    SelectSymbolDynProperty();
    std::optional<SymbolID> value_;
};

} // namespace quantelo
