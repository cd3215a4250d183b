#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// One option contract of an expiration (one side, put or call, at one strike),
// as the instrument messages deliver it. Created with these defaults, then
// filled by its group decoder.
class OptionContractGroup {
public:
    std::string name;
    std::optional<std::int64_t> tradableID;
    double strikePrice = 0;
    std::int64_t contractID = 0;
};

} // namespace quantelo
