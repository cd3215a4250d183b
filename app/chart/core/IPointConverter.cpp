#include "chart/core/IPointConverter.h"

namespace quantelo {

double IPointConverter::convertYFromValue(double) const { return 0; }

double IPointConverter::convertXFromIndex(std::int64_t) const { return 0; }

} // namespace quantelo
