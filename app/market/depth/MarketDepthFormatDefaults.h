#pragma once

#include <optional>
#include <string>

namespace quantelo {

class ICommonSettings;

// The locale the market depth series formats its prices and sizes in: none
// (a point and no grouping) while regional formatting is off, else the
// user's current locale.
std::optional<std::string> marketDepthFormatLocale(const ICommonSettings& settings,
                                                   const std::string& currentLocale);
// The same, with the system's current locale.
std::optional<std::string> marketDepthFormatLocale(const ICommonSettings& settings);

// The last argument of the depth series' value formatting.
constexpr int marketDepthFormatDigits() { return 3; }

} // namespace quantelo
