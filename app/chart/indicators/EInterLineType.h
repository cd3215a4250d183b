#pragma once

namespace quantelo {

// How a filled area between two output series is filled: two colours split
// where the series cross (cloud) or one colour (simple).
enum class EInterLineType { cloud = 0, simple = 1 };

} // namespace quantelo
