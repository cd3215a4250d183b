/*
 * Converts a tree of property values to JSON and back. Writing walks both maps and recurses into
 * nested objects; reading demands both members, hands each value entry to DynPropertyEncoder and
 * recurses for nested sets with less depth. The result is built in a local object, so a throw at
 * any level leaves the caller with nothing half read.
 */
#include "properties/model/PropertyObject.h"

#include <stdexcept>

namespace quantelo {

namespace {

// The returned reference points into `in`, which must outlive its use.
const nlohmann::json& requiredObject(const nlohmann::json& in, const char* name) {
    if (!in.is_object()) {
        throw std::invalid_argument("a stored property set is not an object");
    }
    const auto it = in.find(name);
    if (it == in.end() || !it->is_object()) {
        throw std::invalid_argument(std::string("a stored property set has no object \"") + name + "\"");
    }
    return *it;
}

} // namespace

nlohmann::json PropertyObject::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json& values = out["keyValueProperties"];
    // Set even when no entry follows: a member left null would be refused by requiredObject on the
    // next read.
    values = nlohmann::json::object();
    for (const auto& [storageKey, encoder] : keyValueProperties) {
        if (encoder.holdsSomething()) {
            values[storageKey] = encoder.toJson();
        }
    }
    nlohmann::json& objects = out["keyObjectProperties"];
    objects = nlohmann::json::object();
    for (const auto& [storageKey, nested] : keyObjectProperties) {
        if (nested) {
            objects[storageKey] = nested->toJson();
        }
    }
    return out;
}

PropertyObject PropertyObject::fromJson(const nlohmann::json& in, int depth) {
    return fromJson(in, depth, nullptr);
}

PropertyObject PropertyObject::fromJson(const nlohmann::json& in, int depth, EntryFilter leaveOut) {
    // The object and one of its maps take two levels before an entry or a
    // nested object begins.
    if (depth < 2) {
        throw std::invalid_argument("a stored property set nests too deep");
    }
    const nlohmann::json& values = requiredObject(in, "keyValueProperties");
    const nlohmann::json& objects = requiredObject(in, "keyObjectProperties");
    PropertyObject out;
    for (const auto& [storageKey, entry] : values.items()) {
        if (leaveOut != nullptr && leaveOut(entry)) {
            continue;
        }
        out.keyValueProperties.emplace(storageKey, DynPropertyEncoder::fromJson(entry, depth - 2));
    }
    for (const auto& [storageKey, nested] : objects.items()) {
        // Each nesting spends two levels: a depth of 5 gives the nested object 3 and the one below
        // it 1, which throws. This overload passes no filter, so `leaveOut` never reaches nested
        // sets.
        out.keyObjectProperties.emplace(storageKey,
                                        std::make_shared<PropertyObject>(fromJson(nested, depth - 2)));
    }
    return out;
}

void to_json(nlohmann::json& out, const PropertyObject& object) { out = object.toJson(); }

// Parses before assigning, so a refused input leaves `object` as it was.
void from_json(const nlohmann::json& in, PropertyObject& object) { object = PropertyObject::fromJson(in); }

} // namespace quantelo
