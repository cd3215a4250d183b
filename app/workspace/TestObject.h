#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace quantelo {

// A snapshot of what a view shows, published as JSON text for automated tests
// of the user interface (test mode only). Nothing reads snapshots back.
class TestObject {
public:
    virtual ~TestObject();

    // The snapshot as a JSON object; the base is the empty object.
    virtual nlohmann::json toJson() const;
    // Compact JSON text; empty when a number in it is not finite.
    std::string toJsonString() const;
};

} // namespace quantelo
