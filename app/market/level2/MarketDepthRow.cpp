#include "market/level2/MarketDepthRow.h"

namespace quantelo {

MarketDepthRow::MarketDepthRow(std::int64_t priceInTicks) : priceInTicks(priceInTicks) {}

} // namespace quantelo
