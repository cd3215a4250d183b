#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// Turns a localization key into its display text. Where none is given, the
// run-time language switch answers.
using TextLocalizer = std::function<std::string(std::string_view key)>;

// The kind of a logout.
enum class LogoutType : uint8_t {
    disconnect = 0,
    reconnect = 1,
    sslCheckDisconnect = 100,
};

std::optional<LogoutType> logoutTypeFromRaw(uint8_t raw);

// The priority of news.
enum class NewsPriority : int32_t {
    all = 0,
    low = 1,
    middle = 5,
    high = 10,
};

std::optional<NewsPriority> newsPriorityFromRaw(int32_t raw);

// How price offsets (stop-loss, take-profit, limit) are expressed and shown.
enum class OffsetType : int {
    null = -1,
    ticks = 0,
    points = 1,
};

std::optional<OffsetType> offsetTypeFromRaw(int raw);
// The three cases in list order.
inline constexpr OffsetType kAllOffsetTypes[] = {OffsetType::null, OffsetType::ticks, OffsetType::points};
const char* offsetTypeLocalizationKey(OffsetType type);
// The localized text of the case's key.
std::string offsetTypeDescription(OffsetType type, const TextLocalizer& localize = {});

// How an offset's unit follows the number: nothing, a blank and the unit word,
// or one letter.
enum class OffsetSuffixFormatType {
    none,
    full,
    short_,
};

} // namespace quantelo
