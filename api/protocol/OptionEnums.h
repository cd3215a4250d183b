#pragma once

// The enumerations of option contracts.

#include "protocol/EnumForm.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quantelo {

// The kind of a contract: call or put, vanilla or binary, or a futures or option
// series; 4 is no case.
enum class SymbolOptionType : std::int64_t {
    undefined = -1,
    callVanilla = 0,
    putVanilla = 1,
    callBinary = 2,
    putBinary = 3,
    futures = 5,
    option = 6,
};
QUANTELO_PROTOCOL_ENUM(SymbolOptionType)

// True for the vanilla and binary calls.
bool isCall(SymbolOptionType type);
// True for the vanilla and binary puts.
bool isPut(SymbolOptionType type);

// The premium style of an option instrument.
enum class OptionTradingStyle : std::int64_t {
    premium = 0,
    future = 1,
    markToMarket = 2,
};
QUANTELO_PROTOCOL_ENUM(OptionTradingStyle)

enum class ExerciseStyle : std::int8_t {
    european = 0,
    american = 1,
};
QUANTELO_PROTOCOL_ENUM(ExerciseStyle)

// "general.exercisestyle.european" / "general.exercisestyle.american".
std::string_view localizationKey(ExerciseStyle style);
// The display text of the key, also the description.
std::string localizedName(ExerciseStyle style);
std::string description(ExerciseStyle style);

// The exercise state of an option position.
enum class OptionExerciseStatus : std::int8_t {
    empty = -1,
    pendingExercise = 0,
    exercised = 1,
    cancelled = 2,
};
QUANTELO_PROTOCOL_ENUM(OptionExerciseStatus)

} // namespace quantelo
