/*
 * Sorts price labels so that those to be painted on top come last.
 */
#include "chart/core/DrawPointer.h"

#include <algorithm>

namespace quantelo {

void DrawPointer::drawingOrder(std::vector<DrawPointer>& pointers) {
    std::stable_sort(pointers.begin(), pointers.end(), [](const DrawPointer& a, const DrawPointer& b) {
        // Descending by kind: an indicator label (1) precedes a bid/ask label (0) whatever their
        // prices.
        if (a.drawPointerTypeEnum != b.drawPointerTypeEnum) {
            return static_cast<int>(a.drawPointerTypeEnum) > static_cast<int>(b.drawPointerTypeEnum);
        }
        return a.priceValue < b.priceValue;
    });
}

} // namespace quantelo
