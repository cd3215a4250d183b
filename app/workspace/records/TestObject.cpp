/*
 * Makes the JSON text of a snapshot and decides whether snapshots are wanted at all. The text is
 * made from whatever the derived toJson returns, and an empty string stands for failure.
 */
#include "workspace/records/TestObject.h"

#include "theme/branding/KXBrandingSettings.h"

#include <cmath>

// Set by the build: 1 in development and test builds.
#ifndef QUANTELO_TEST_SNAPSHOTS
#define QUANTELO_TEST_SNAPSHOTS 0
#endif

namespace quantelo {

namespace {

// Searches lists and objects to the bottom. The check is needed because the library's dump writes
// NaN and infinity as null instead of failing, which would hide a bad coordinate.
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
    try {
        const nlohmann::json json = toJson();
        if (!testObjectAllFinite(json)) {
            return {};
        }
        return json.dump();
    } catch (const nlohmann::json::exception&) {
        // A text that is not UTF-8 makes no JSON text.
        return {};
    }
}

bool TestObject::snapshotsEnabled() {
    // With the macro at 0 the branding is not asked.
    return QUANTELO_TEST_SNAPSHOTS != 0 && KXBrandingSettings::shared().testMode;
}

} // namespace quantelo

#undef QUANTELO_TEST_SNAPSHOTS
