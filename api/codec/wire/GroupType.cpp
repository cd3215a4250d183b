/*
 * Converts between raw group numbers and gapless table positions, so that names and the list of
 * cases can live in plain arrays. Both conversions must change together with the name table, whose
 * order they assume.
 */
#include "codec/wire/GroupType.h"

#include "codec/wire/GroupTypeTableData.h"

#include <array>

namespace quantelo {

namespace {

// Position 0 is `none` (-1); positions 1 ... 51 hold 1 ... 51; 52 ... 122 hold 53 ... 123.
constexpr int groupPositionOfRaw(int32_t raw) noexcept {
    // The gaps at 0 and 52 shift later numbers: raw 53 gives position 52, raw 123 gives 122.
    if (raw == -1)
        return 0;
    if (raw >= 1 && raw <= 51)
        return raw;
    if (raw >= 53 && raw <= 123)
        return raw - 1;
    return -1;
}

constexpr int32_t groupRawOfPosition(int position) noexcept {
    return position == 0 ? -1 : (position <= 51 ? position : position + 1);
}

} // namespace

static_assert(grouptable::kCaseCount == kGroupTypeCaseCount);
static_assert(rawValue(GroupType::supportedAggregations) == 122);

// Raw -1 is a case of its own and is returned, not treated as unknown.
std::optional<GroupType> groupTypeFromRaw(int32_t raw) noexcept {
    if (groupPositionOfRaw(raw) < 0)
        return std::nullopt;
    return static_cast<GroupType>(raw);
}

std::string_view toString(GroupType type) noexcept { return groupTypeNameOrNone(rawValue(type)); }

std::string_view groupTypeNameOrNone(int32_t raw) noexcept {
    const int position = groupPositionOfRaw(raw);
    // Unknown numbers share position 0 with -1.
    return grouptable::kCaseNames[position < 0 ? 0 : position];
}

std::span<const GroupType> allGroupTypes() noexcept {
    // Built on the first call and kept, so the returned span stays valid.
    static const std::array<GroupType, kGroupTypeCaseCount> cases = [] {
        std::array<GroupType, kGroupTypeCaseCount> list{};
        for (int k = 0; k < kGroupTypeCaseCount; ++k)
            list[static_cast<size_t>(k)] = static_cast<GroupType>(groupRawOfPosition(k));
        return list;
    }();
    return cases;
}

} // namespace quantelo
