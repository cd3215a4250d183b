#pragma once

namespace quantelo {

// The outcome of checking a number against a minimum, a maximum and a step.
enum class NumberErrorCode {
    noError,
    moreThanMax,
    lessThanMin,
    empty,
    noMultipleStep,
    warnMoreThanMax,
};

} // namespace quantelo
