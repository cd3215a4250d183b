#pragma once

#include <string>

namespace quantelo {

// A holder of a time zone (an IANA zone id). Nothing in the library reads or
// writes it yet.
class SettingsBox {
public:
    std::string timeZone;
};

} // namespace quantelo
