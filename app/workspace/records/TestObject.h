#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace quantelo {

// A snapshot of what a view shows, published as JSON text for automated tests
// of the user interface. Snapshots exist only in test mode (the branding's
// testMode in a development or test build); nothing reads them back.
class TestObject {
public:
    TestObject() = default;
    TestObject(const TestObject&) = default;
    TestObject& operator=(const TestObject&) = default;
    TestObject(TestObject&&) = default;
    TestObject& operator=(TestObject&&) = default;
    virtual ~TestObject();

    // The snapshot as a JSON object; the base is the empty object.
    virtual nlohmann::json toJson() const;
    // Compact JSON text; empty when a number in it is not finite or the text
    // cannot be made.
    std::string toJsonString() const;

    // Whether views make snapshots: the branding's testMode, and only in a
    // development or test build. Views set up after a change follow it.
    static bool snapshotsEnabled();
};

// A new, empty snapshot of the kind for a view being set up; none outside
// test mode.
template <typename Snapshot>
std::shared_ptr<Snapshot> makeTestObject() {
    return TestObject::snapshotsEnabled() ? std::make_shared<Snapshot>() : nullptr;
}

} // namespace quantelo
