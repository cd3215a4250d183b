#pragma once

#include <cstdint>

namespace quantelo {

// The largest frame, pending tail or inflated container content the codec
// accepts (50,000,000 bytes). A compressed field that states or inflates to more
// fails with incorrectDecompression instead of allocating it.
inline constexpr int64_t kMaxFrameBytes = 50'000'000;

// How deep groups may nest inside one received message. Deeper nesting is
// refused (incorrectParsingLenght) before it can exhaust the stack.
inline constexpr int kMaxGroupDepth = 32;

// How deep compressed containers may nest inside each other's content.
inline constexpr int kMaxContainerDepth = 4;

} // namespace quantelo
