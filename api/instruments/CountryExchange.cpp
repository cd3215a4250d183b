#include "instruments/CountryExchange.h"

#include <algorithm>

namespace quantelo {

const CountryExchange* CountryExchange::find(std::int32_t id) {
    const auto& table = countries();
    auto found =
        std::lower_bound(table.begin(), table.end(), id,
                         [](const CountryExchange& row, std::int32_t wanted) { return row.id < wanted; });
    return found != table.end() && found->id == id ? &*found : nullptr;
}

} // namespace quantelo
