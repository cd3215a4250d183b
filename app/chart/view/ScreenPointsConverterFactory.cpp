/*
 * Hides the choice behind the interface pointer, so a caller runs convert the same way whether or
 * not snapping is on.
 */
#include "chart/view/ScreenPointsConverterFactory.h"

#include "chart/view/ScreenPointsConverterEmpty.h"
#include "chart/view/ScreenPointsConverterSnap.h"

namespace quantelo {

std::shared_ptr<IScreenPointsConverter> ScreenPointsConverterFactory::make(bool snapToCandle) {
    if (snapToCandle) {
        return std::make_shared<ScreenPointsConverterSnap>();
    }
    return std::make_shared<ScreenPointsConverterEmpty>();
}

} // namespace quantelo
