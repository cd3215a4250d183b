#pragma once

namespace quantelo {

// Told the price of a clicked Level 2 row; the panel puts it into its quick
// order entry.
class MarketDepthViewDelegate {
public:
    virtual ~MarketDepthViewDelegate() = default;
    virtual void didSelectPrice(double price) = 0;
};

} // namespace quantelo
