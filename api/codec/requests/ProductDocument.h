#pragma once

#include <cstdint>
#include <string>

namespace quantelo {

// A document of an investment product that the user signs before
// subscribing; a subscription request carries the signed ones back.
struct ProductDocument {
    std::int32_t documentID = 0;
    std::string name;
    std::string documentContent;
};

} // namespace quantelo
