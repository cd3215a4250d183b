/*
 * Turns a possibly null settings pointer into a reference; the caller keeps the settings alive.
 */
#include "protocol/LocalizationSettings.h"

namespace quantelo {

const LocalizationSettings& wordingOrDefaults(const std::shared_ptr<const LocalizationSettings>& wording) {
    static const LocalizationDefaults defaults;
    return wording ? *wording : defaults;
}

} // namespace quantelo
