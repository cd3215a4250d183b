/*
 * Splits a mask into its set bits, lowest first: 10 gives 2 and 8, 0 gives an empty list.
 */
#include "foundation/collections/ArrayExtensions.h"

namespace quantelo {

std::vector<std::uint64_t> optionSetElements(std::uint64_t rawValue) {
    std::vector<std::uint64_t> members;
    for (int bit = 0; bit < 64; ++bit) {
        // A plain int 1 could not be shifted as far as bit 63.
        std::uint64_t member = std::uint64_t{1} << bit;
        if (rawValue & member) {
            members.push_back(member);
        }
    }
    return members;
}

} // namespace quantelo
