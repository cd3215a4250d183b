#pragma once

#include <cstdint>

namespace quantelo {

// The arrow a KXPopUpButton draws in its stripe: none (and no stripe), one
// chevron pointing down, or a chevron up over a chevron down.
enum class KXPopUpButtonArrowType : std::uint8_t { none, pullDown, double_ };

} // namespace quantelo
