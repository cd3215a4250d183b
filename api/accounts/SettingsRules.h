#pragma once

namespace quantelo {

// The rules of the user's settings that the library consults when it writes
// trading requests.
struct SettingsRules {
    // A trailing stop may carry the price at which it starts trailing.
    bool allowTrailingStopByPrice = false;
};

} // namespace quantelo
