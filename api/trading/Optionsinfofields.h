#pragma once

#include <array>
#include <cstddef>

namespace quantelo {

// What the scenario lines of an option strategy vary.
enum class LinesModel { volatilityChange, timeChange };

// The scenario lines of an option strategy chart: five lines, each with its
// value and its switch, and the common shift of the quantity they do not
// vary.
class Optionsinfofields {
public:
    static constexpr std::size_t lineCount = 5;

    LinesModel linesModel = LinesModel::volatilityChange;
    // Days with volatilityChange, volatility points with timeChange.
    double change = 0.0;
    // Per line: volatility points with volatilityChange, days with timeChange.
    std::array<double, lineCount> changeNamericValue{};
    // Per line: the line is shown.
    std::array<bool, lineCount> changeNamericChecked{};
};

} // namespace quantelo
