#pragma once

#include "properties/model/DynProperty.h"

#include <memory>

namespace quantelo {

// The property an editor reports to, held weakly. A property not owned by a
// shared pointer (one made on the stack) gets an editor that reports nowhere.
template <typename Kind>
std::weak_ptr<Kind> weakKind(DynProperty& property) {
    return std::static_pointer_cast<Kind>(property.weak_from_this().lock());
}

} // namespace quantelo
