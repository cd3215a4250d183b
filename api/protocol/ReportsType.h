#pragma once

#include <cstdint>
#include <string>

namespace quantelo {

// A report kind that the server's report service offers.
struct ReportsType {
    std::int64_t id = -1;
    std::string name;
};

} // namespace quantelo
