#pragma once

#include "properties/model/AccountLookupSubType.h"
#include "properties/model/ChangesLoggingDynPropertyProtocol.h"
#include "properties/model/DynFocusProtocol.h"
#include "properties/model/DynProperty.h"
#include "properties/model/PropertyType.h"
#include "properties/model/PropertyTypeOwner.h"
#include "properties/model/SessionLookups.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// The account of a trading form or of the trading defaults: an account id, -1
// for none. A pick tells the change callback; a stored value is taken only for
// an account the session's cache knows, unless the holder takes stored values
// itself (copyValueClosure).
class SelectAccountDynProperty : public DynProperty,
                                 public ChangesLoggingDynPropertyProtocol,
                                 public PropertyTypeOwner,
                                 public DynFocusProtocol {
public:
    // The label is the localized key, the description the localized
    // description key; the tooltip key is kept as given.
    SelectAccountDynProperty(std::optional<std::int64_t> value, const std::string& key,
                             const std::string& descriptionKey, const std::string& tooltipKey,
                             EPropertyGroupID group, EPropertySubGroupID subGroup, PropertyType row,
                             AccountLookupSubType subtype, std::function<void(std::int64_t)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(SelectAccountDynProperty)

    std::int64_t value() const { return value_; }

    // The user picked an account (or none): a given account becomes the value
    // and is told to the change callback; the logging callback hears of it
    // either way.
    void accountSelected(std::optional<std::int64_t> accountID);

    void copyValue(const DynProperty& other) override;
    // "value" (an integer, -1 included) and the base keys.
    void encode(nlohmann::json& out) const override;
    // The account number in decimal.
    ChangeRecord changeRecord() const override;

    // "value" (an integer) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    AccountLookupSubType subtype = AccountLookupSubType::all;
    std::function<void(std::int64_t)> closure;
    // Where stored values and change records find their instrument or
    // account; set by the holder that makes the property.
    SessionLookups lookups;
    // When set, a stored value copied in goes here, known account or not.
    std::function<void(std::int64_t)> copyValueClosure;

private:
    SelectAccountDynProperty();
    std::int64_t value_ = -1;
};

} // namespace quantelo
