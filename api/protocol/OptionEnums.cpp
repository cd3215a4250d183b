#include "protocol/OptionEnums.h"

#include "protocol/EnumTable.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

constexpr EnumCase<SymbolOptionType> kSymbolOptionTypeCases[] = {
    {SymbolOptionType::undefined, "undefined"},   {SymbolOptionType::callVanilla, "callVanilla"},
    {SymbolOptionType::putVanilla, "putVanilla"}, {SymbolOptionType::callBinary, "callBinary"},
    {SymbolOptionType::putBinary, "putBinary"},   {SymbolOptionType::futures, "futures"},
    {SymbolOptionType::option, "option"},
};

constexpr EnumCase<OptionTradingStyle> kOptionTradingStyleCases[] = {
    {OptionTradingStyle::premium, "premium"},
    {OptionTradingStyle::future, "future"},
    {OptionTradingStyle::markToMarket, "markToMarket"},
};

constexpr EnumCase<ExerciseStyle> kExerciseStyleCases[] = {
    {ExerciseStyle::european, "european"},
    {ExerciseStyle::american, "american"},
};

constexpr EnumCase<OptionExerciseStatus> kOptionExerciseStatusCases[] = {
    {OptionExerciseStatus::empty, "empty"},
    {OptionExerciseStatus::pendingExercise, "pendingExercise"},
    {OptionExerciseStatus::exercised, "exercised"},
    {OptionExerciseStatus::cancelled, "cancelled"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(SymbolOptionType, kSymbolOptionTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(OptionTradingStyle, kOptionTradingStyleCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ExerciseStyle, kExerciseStyleCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(OptionExerciseStatus, kOptionExerciseStatusCases)

bool isCall(SymbolOptionType type) {
    return type == SymbolOptionType::callVanilla || type == SymbolOptionType::callBinary;
}

bool isPut(SymbolOptionType type) {
    return type == SymbolOptionType::putVanilla || type == SymbolOptionType::putBinary;
}

std::string_view localizationKey(ExerciseStyle style) {
    switch (style) {
    case ExerciseStyle::european: return "general.exercisestyle.european";
    case ExerciseStyle::american: return "general.exercisestyle.american";
    }
    return {};
}

std::string localizedName(ExerciseStyle style) { return localized(localizationKey(style)); }

std::string description(ExerciseStyle style) { return localizedName(style); }

} // namespace quantelo
