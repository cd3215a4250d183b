/*
 * Turns a snapshot into compact JSON text, first walking nested arrays and objects for NaN or
 * infinity.
 */
#include "workspace/TestObject.h"

#include <cmath>

namespace quantelo {

namespace {

bool testObjectAllFinite(const nlohmann::json& value) {
    if (value.is_number_float()) {
        return std::isfinite(value.get<double>());
    }
    if (value.is_structured()) {
        for (const auto& item : value) {
            if (!testObjectAllFinite(item)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TestObject::~TestObject() = default;

nlohmann::json TestObject::toJson() const { return nlohmann::json::object(); }

std::string TestObject::toJsonString() const {
    const nlohmann::json json = toJson();
    if (!testObjectAllFinite(json)) {
        return {};
    }
    // Invalid UTF-8 is replaced rather than thrown on, so a bad string does not lose the snapshot.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quantelo
