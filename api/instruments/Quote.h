#pragma once

#include <optional>

namespace quantelo {

// A level 1 quote of a symbol. Prices are absent until the server sent them.
struct Quote {
    std::optional<double> ask;
    std::optional<double> bid;
    std::optional<double> last;
    double volume = 0;
    std::optional<double> dailyChange; // absent when unknown
};

} // namespace quantelo
