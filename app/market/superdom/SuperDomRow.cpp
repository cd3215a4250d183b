/*
 * Answers for a row's four marker boxes together, in one fixed order, so that callers need not
 * test each pointer.
 */
#include "market/superdom/SuperDomRow.h"

#include "market/superdom/DomTradingObjectsBox.h"

namespace quantelo {

bool SuperDomRow::hasTradingObjects() const {
    for (const auto* box : {&buyOrderBox, &sellOrderBox, &buyPositionBox, &sellPositionBox}) {
        // A box can be present with no marker in it, so a set pointer alone does not count.
        if (*box && !(*box)->marketOperations.empty()) {
            return true;
        }
    }
    return false;
}

std::vector<std::shared_ptr<DomTradingObjectsBox>> SuperDomRow::tradingBoxes() const {
    std::vector<std::shared_ptr<DomTradingObjectsBox>> boxes;
    for (const auto* box : {&buyOrderBox, &sellOrderBox, &buyPositionBox, &sellPositionBox}) {
        if (*box) {
            boxes.push_back(*box);
        }
    }
    return boxes;
}

} // namespace quantelo
