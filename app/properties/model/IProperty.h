#pragma once

#include "properties/model/DynProperty.h"
#include "properties/model/EPropertyGroupID.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// Weights of a holder's groups for the order of a settings window's tabs.
using GroupPriorities = std::map<EPropertyGroupID, int>;

// Names a concrete settings holder class: its stored settings files are
// "Properties" followed by this name. Every concrete holder states its own.
#define QUANTELO_PROPERTY_HOLDER(Name)                                                                       \
    std::string_view holderClassName() const override {                                                      \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Name>,                            \
                      "the macro names the class it sits in");                                               \
        return #Name;                                                                                        \
    }

// An object with settings: it hands out its settings as properties, which one
// settings window edits and the property manager stores and restores.
class IProperty {
public:
    virtual ~IProperty() = default;

    // The class name that names the holder's settings files.
    virtual std::string_view holderClassName() const = 0;

    // The settings with their current values, in display order.
    virtual DynPropertyList getProperties() = 0;
    // The same settings built with their default values.
    virtual DynPropertyList getDefaultProperties() { return {}; }
    // Greater weight first; a group without an entry weighs 1000.
    virtual std::optional<GroupPriorities> groupPriorities() const { return std::nullopt; }
    // The display name that titles the holder's settings window.
    virtual std::string propertiesKey() const { return {}; }
    // Editing has ended: the holder re-reads its properties.
    virtual void propertiesDidChange() {}
    // Before and after the property manager restores the stored settings.
    virtual void propertiesWillLoad() {}
    virtual void propertiesDidLoad() {}
};

// The tabs of a settings window over `properties`: one per group that has a
// property, except `hidden`, ordered by weight (greater first, 1000 when the
// group has none) and then by raw value.
std::vector<EPropertyGroupID> propertyGroupTabOrder(const DynPropertyList& properties,
                                                    const std::optional<GroupPriorities>& priorities);

} // namespace quantelo
