/*
 * Raw numbers become enum cases only through explicit switches, so an unknown value yields no
 * value instead of an invalid enum. Offset types also map to a localization key, which
 * offsetTypeDescription turns into text.
 */
#include "foundation/locale/LibraryEnums.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

std::optional<LogoutType> logoutTypeFromRaw(uint8_t raw) {
    switch (raw) {
    case 0: return LogoutType::disconnect;
    case 1: return LogoutType::reconnect;
    case 100: return LogoutType::sslCheckDisconnect;
    default: return std::nullopt;
    }
}

std::optional<NewsPriority> newsPriorityFromRaw(int32_t raw) {
    switch (raw) {
    case 0: return NewsPriority::all;
    case 1: return NewsPriority::low;
    case 5: return NewsPriority::middle;
    case 10: return NewsPriority::high;
    default: return std::nullopt;
    }
}

std::optional<OffsetType> offsetTypeFromRaw(int raw) {
    switch (raw) {
    case -1: return OffsetType::null;
    case 0: return OffsetType::ticks;
    case 1: return OffsetType::points;
    default: return std::nullopt;
    }
}

// The empty text after the switch answers a value outside the three cases, such as one cast from
// another integer.
const char* offsetTypeLocalizationKey(OffsetType type) {
    switch (type) {
    case OffsetType::null: return "general.settings.trading.null";
    case OffsetType::ticks: return "general.settings.trading.offsetTicks";
    case OffsetType::points: return "general.settings.trading.points";
    }
    return "";
}

std::string offsetTypeDescription(OffsetType type, const TextLocalizer& localize) {
    const char* key = offsetTypeLocalizationKey(type);
    // An empty std::function tests false, so the default argument leads to the run-time language
    // switch.
    return localize ? localize(key) : localized(key);
}

} // namespace quantelo
