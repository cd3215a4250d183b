#include "messages/MarketAnalyticsGroups.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<GainerLoserBehavior> kGainerLoserBehaviorCases[] = {
    {GainerLoserBehavior::none, "none"},
    {GainerLoserBehavior::gainer, "gainer"},
    {GainerLoserBehavior::loser, "loser"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(GainerLoserBehavior, kGainerLoserBehaviorCases)

std::optional<SymbolID> AlgorithmTopLongShortRTDataGroup::symbolID() const {
    if (!tradableId || !tradableRouteId) {
        return std::nullopt;
    }
    return SymbolID(*tradableRouteId, *tradableId, false, -1);
}

} // namespace quantelo
