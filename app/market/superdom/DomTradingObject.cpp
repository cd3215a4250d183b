#include "market/superdom/DomTradingObject.h"

namespace quantelo {

void DomTradingObject::acceptMove() {
    startMovingPriceInTicks = priceInTicks;
    for (const auto& linked : {linkedSL, linkedTP}) {
        if (linked) {
            linked->startMovingPriceInTicks = linked->priceInTicks;
        }
    }
}

} // namespace quantelo
