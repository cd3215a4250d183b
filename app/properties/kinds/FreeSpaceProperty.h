#pragma once

#include "properties/model/DynProperty.h"

namespace quantelo {

// An empty gap between groups of rows in a form: no title, no value, nothing
// stored, and 3 points lower than a row. Main thread only.
class FreeSpaceProperty : public DynProperty {
public:
    FreeSpaceProperty();
    QUANTELO_DYN_PROPERTY_CLASS(FreeSpaceProperty)

    static constexpr double kHeightReduction = 3.0;
};

} // namespace quantelo
