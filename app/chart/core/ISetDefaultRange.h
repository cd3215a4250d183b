#pragma once

namespace quantelo {

class ChartWindow;

// A renderer that sets the main pane's range itself once the first bars of
// a new symbol or time frame have loaded.
class ISetDefaultRange {
public:
    virtual ~ISetDefaultRange() = default;
    virtual void setDefaultRange(ChartWindow& window) = 0;
};

} // namespace quantelo
