#pragma once

#include <cstdint>

namespace quantelo {

// The largest frame or pending tail the codec accepts (50,000,000 bytes), and
// the most bytes the compressed containers of one received frame may inflate
// to, all nesting levels together. A compressed field that states or inflates
// to more fails with incorrectDecompression instead of allocating it.
inline constexpr int64_t kMaxFrameBytes = 50'000'000;

// The most memory (an estimate, charged as the fields are read) that the
// messages carried in the containers of one received frame may take, all
// nesting levels together; past it the frame fails with incorrectDecompression.
// A few hundred bytes of nested compressed tiny frames otherwise stand for
// millions of messages and gigabytes. The same figure as the frame limit: room
// for about 170,000 of the smallest messages, or some 25,000 of fifteen fields.
inline constexpr int64_t kMaxFrameMemoryBytes = 50'000'000;

// How deep groups may nest inside one received message. Deeper nesting is
// refused (incorrectParsingLenght) before it can exhaust the stack.
inline constexpr int kMaxGroupDepth = 32;

// How deep compressed containers may nest inside each other's content.
inline constexpr int kMaxContainerDepth = 4;

// The budget of one received frame (see DecodeBudget).
struct DecodeLimits {
    int64_t inflatedBytes = kMaxFrameBytes;
    int64_t messageMemoryBytes = kMaxFrameMemoryBytes;
};

} // namespace quantelo
