#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace quantelo {

// Puts a list of heatmap items in order, largest market capitalisation first;
// items whose values are equal keep their order (a tile without a market
// capitalisation counts 0). The list is rearranged in place.
template <typename Item>
void orderByMarketCap(std::vector<std::shared_ptr<Item>>& items) {
    if (items.size() < 2)
        return;
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->marketCap() > b->marketCap(); });
}

} // namespace quantelo
