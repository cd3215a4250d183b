#pragma once

#include "properties/model/DynProperty.h"
#include "properties/model/SessionLookups.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// Several trading accounts (a report's accounts), picked in an account
// selector. The ids given or restored are what the selector shows; the
// user's picks go only to the callback, so the owner keeps the current
// choice. Stored as "value", an array of account ids.
class MultiSelectAccountDynProperty : public DynProperty {
public:
    // Absent ids give an empty list; the callback is not called here.
    MultiSelectAccountDynProperty(std::optional<std::vector<std::int64_t>> ids, std::string key,
                                  const std::string& descriptionKey, std::optional<std::string> tooltip,
                                  EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
                                  std::function<void(const std::vector<std::int64_t>&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(MultiSelectAccountDynProperty)

    const std::vector<std::int64_t>& value() const { return value_; }

    // The user chose accounts in the editor: the callback hears them (the
    // value stays). None chosen does nothing.
    void accountsSelected(const std::optional<std::vector<std::int64_t>>& ids);

    // Takes the other's ids and tells the callback; the editor is not updated.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (an array of integers) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const std::vector<std::int64_t>&)> closure;
    // Where the editor finds the accounts it shows; set by the holder.
    SessionLookups lookups;

private:
    std::vector<std::int64_t> value_;
};

} // namespace quantelo
