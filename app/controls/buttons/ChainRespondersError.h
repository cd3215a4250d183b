#pragma once

#include <cstdint>
#include <string>

namespace quantelo {

// Why a walk over a Tab-order list gave no entry.
enum class ChainRespondersError : std::uint8_t {
    iteratorIsEmpty, // the list has no entry
    iteratorFinished // the walk passed the last entry (and starts over)
};

inline std::string describe(ChainRespondersError error) {
    return error == ChainRespondersError::iteratorIsEmpty ? "the Tab-order list is empty"
                                                          : "the Tab-order walk passed the last entry";
}

} // namespace quantelo
