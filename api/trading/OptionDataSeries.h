#pragma once

#include <optional>
#include <vector>

namespace quantelo {

// One point of a strategy line: an underlying price and the line's value there.
struct OptionDataSeriesItem {
    double x = 0;
    double y = 0;
};

// One line of an option strategy chart over a range of underlying prices;
// the expiration line also carries its value at a price of 0.
class OptionDataSeries {
public:
    std::optional<double> zeroPL;
    std::vector<OptionDataSeriesItem> data;
};

} // namespace quantelo
