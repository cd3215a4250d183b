#pragma once

// Which ServerDelegate requirement each ApiDelegate requirement of a Server's
// connections reaches. The two protocols are numbered from 0 in declaration
// order and differ in a few places: the closed position and the MAM group
// change places, the margin check moves to the back of its block, and the
// requirements between them close up. The requirements the Server handles
// itself (failures, logon, transfer end, routes, accounts, the log question)
// have no row; the password-change notice, which carries nothing, has one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quantelo {

inline constexpr std::size_t kApiDelegateRequirementCount = 100;
inline constexpr std::int8_t kHandledByServer = -1;

std::span<const std::int8_t, kApiDelegateRequirementCount> apiToServerDelegateTable() noexcept;

} // namespace quantelo
