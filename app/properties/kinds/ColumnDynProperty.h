#pragma once

#include "properties/kinds/NameDynProperty.h"

namespace quantelo {

// The title of a table column: a name row of its own class, stored and read
// as a name row is. The class table has no row for it, so its entries carry
// no class name.
class ColumnDynProperty : public NameDynProperty {
public:
    using NameDynProperty::NameDynProperty;
    QUANTELO_DYN_PROPERTY_CLASS(ColumnDynProperty)
};

} // namespace quantelo
