#include "market/superdom/SuperDomSeries.h"

#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"

namespace quantelo {

SuperDomSeries::SuperDomSeries(SuperDOMView* view) : view_(view) {}

void SuperDomSeries::scrollBy(double rows) { scrolledRows += rows; }

bool SuperDomSeries::rebuildRows(bool /*center*/) { return false; }

void SuperDomSeries::clear(bool /*center*/) {
    superDomRows.clear();
    lastInTicks = noPrice;
}

} // namespace quantelo
