#include "properties/kinds/FreeSpaceProperty.h"

namespace quantelo {

FreeSpaceProperty::FreeSpaceProperty() : DynProperty(DynProperty::Init{}) { height -= kHeightReduction; }

} // namespace quantelo
