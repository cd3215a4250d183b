#pragma once

#include <string>

namespace quantelo {

// One extra account item that the broker defines (shown by name, looked up by key).
struct CustomAccountItem {
    std::string name;
    std::string value;
    std::string key;
};

} // namespace quantelo
