#pragma once

#include "foundation/locale/LibraryEnums.h"

#include <cstdint>
#include <string>

namespace quantelo {

// The short texts of durations.

// The chart ruler's short text of a duration: days, hours, minutes and (only
// when neither days nor hours were written) seconds, each as the number, the
// localized unit and one blank.
std::string shortPeriodText(int64_t milliseconds, const TextLocalizer& localize = {});

} // namespace quantelo
