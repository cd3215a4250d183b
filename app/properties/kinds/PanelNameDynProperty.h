#pragma once

#include "properties/kinds/NameDynProperty.h"

namespace quantelo {

// The name of a panel: a name row of its own class, stored and read as a
// name row is. The class table has no row for it, so its entries carry no
// class name.
class PanelNameDynProperty : public NameDynProperty {
public:
    using NameDynProperty::NameDynProperty;
    QUANTELO_DYN_PROPERTY_CLASS(PanelNameDynProperty)
};

} // namespace quantelo
