/*
 * Ties a converter to its pane by raw pointers both ways, so whichever goes first must clear the
 * other's.
 */
#include "chart/core/IPointConverter.h"

#include <algorithm>

namespace quantelo {

IPointConverter::IPointConverter(const std::weak_ptr<const ChartWindow>& scalesPane) : ownScales_(true) {
    // If the pane is already gone, ownScales_ is still true, so conversions answer 0 rather than
    // call the virtual ones.
    if (const std::shared_ptr<const ChartWindow> pane = scalesPane.lock()) {
        scalesPane_ = pane.get();
        pane->scalesConverters_.push_back(this);
    }
}

IPointConverter::~IPointConverter() {
    if (scalesPane_ != nullptr) {
        std::vector<IPointConverter*>& named = scalesPane_->scalesConverters_;
        named.erase(std::remove(named.begin(), named.end(), this), named.end());
    }
}

double IPointConverter::convertYFromValue(double) const { return 0; }

double IPointConverter::convertXFromIndex(std::int64_t) const { return 0; }

} // namespace quantelo
