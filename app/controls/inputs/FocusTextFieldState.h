#pragma once

#include <cstdint>

namespace quantelo {

// The four looks of a FocusTextField's frame.
enum class FocusTextFieldState : std::uint8_t { normal, focused, error, disabled };

} // namespace quantelo
