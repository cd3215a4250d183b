#include "trading/positions/PositionsBarTest.h"

#include <utility>

namespace quantelo {

namespace {

// The keys in their order, with the field each names.
struct PositionsBarTestKey {
    const char* key;
    std::string PositionsBarTest::*field;
};

constexpr PositionsBarTestKey kPositionsBarTestKeys[] = {
    {"breakEven", &PositionsBarTest::breakEven},   {"avgOpenPrice", &PositionsBarTest::avgOpenPrice},
    {"buyQty", &PositionsBarTest::buyQty},         {"sellQty", &PositionsBarTest::sellQty},
    {"buySellQty", &PositionsBarTest::buySellQty}, {"pl", &PositionsBarTest::pl},
};

} // namespace

nlohmann::json PositionsBarTest::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, field] : kPositionsBarTestKeys) {
        out[key] = this->*field;
    }
    return out;
}

std::optional<PositionsBarTest> PositionsBarTest::fromJson(const nlohmann::json& object) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    PositionsBarTest record;
    for (const auto& [key, field] : kPositionsBarTestKeys) {
        const auto found = object.find(key);
        if (found == object.end() || !found->is_string()) {
            return std::nullopt;
        }
        record.*field = found->get<std::string>();
    }
    return record;
}

} // namespace quantelo
