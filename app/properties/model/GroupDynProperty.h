#pragma once

#include "properties/model/DynProperty.h"

namespace quantelo {

// A heading that owns an ordered list of child properties. It carries no value:
// it is stored with its base keys only, and its children's values go into a
// nested record under its storage key.
class GroupDynProperty : public DynProperty {
public:
    using DynProperty::DynProperty;
    QUANTELO_DYN_PROPERTY_CLASS(GroupDynProperty)

    const DynPropertyList* children() const override { return &properties; }

    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    DynPropertyList properties;
};

} // namespace quantelo
