#pragma once

#include "platform/JsonFileStore.h"
#include "properties/model/DynPropertyEncoder.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quantelo {

// The stored values of a property list: one entry per property under its
// storage key, and one nested object per group or check-list property (its
// children's values) under the same key. Embedded in settings files and in the
// records of panels, drawing tools, indicators and the stored login data.
class PropertyObject {
public:
    static constexpr std::string_view jsonTypeText = "PropertyObject";

    std::map<std::string, DynPropertyEncoder> keyValueProperties;
    std::map<std::string, std::shared_ptr<PropertyObject>> keyObjectProperties;

    // Both members always; entries that hold nothing are left out.
    nlohmann::json toJson() const;

    // Both members are required and must be objects, at every level; a bad
    // member throws (the whole object is refused). Entries that give no
    // property are kept (DynPropertyEncoder::fromJson). `depth` is how many
    // levels of JSON the object may still nest; deeper throws as well.
    static PropertyObject fromJson(const nlohmann::json& in, int depth = kMaxJsonDepth);
    // The same, leaving out each entry of "keyValueProperties" (at the top
    // level) that `leaveOut` answers true for, without copying the rest.
    using EntryFilter = bool (*)(const nlohmann::json& entry);
    static PropertyObject fromJson(const nlohmann::json& in, int depth, EntryFilter leaveOut);
};

void to_json(nlohmann::json& out, const PropertyObject& object);
void from_json(const nlohmann::json& in, PropertyObject& object);

} // namespace quantelo
