#pragma once

// Internal to the codec: the data rows of the field dictionary.

#include <cstdint>

namespace quantelo {

// The value layout (coder class) of a wire id.
enum class CoderKind : uint8_t {
    empty,
    boolean,
    int8,
    int16,
    uint16,
    int32,
    int64,
    date,
    float64,
    float32,
    string,
    password,
    joinedStrings,
    stringArray,
    int32Array,
    int64Array,
    data,
    signature,
    compressed,
    group,
    longGroup,
};

namespace fieldtable {
inline constexpr int kCaseCount = 909;
inline constexpr int kCoderCount = 909;
extern const char* const kCaseNames[kCaseCount];
extern const CoderKind kCoderByWireID[kCoderCount];
} // namespace fieldtable

} // namespace quantelo
