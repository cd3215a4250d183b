#include "messages/CommissionGroups.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<CustodialMeasureType> kCustodialMeasureTypeCases[] = {
    {CustodialMeasureType::none, "none"},
    {CustodialMeasureType::basicPoint, "basicPoint"},
};

constexpr auto kCustodialMeasureTypeCasesIndex_ = enum_table::makeIndex<kCustodialMeasureTypeCases>();

} // namespace

// Total: a unit the client does not know is shown without a suffix.
std::optional<CustodialMeasureType> EnumTraits<CustodialMeasureType>::fromRaw(std::int64_t raw) noexcept {
    return raw == 0 ? CustodialMeasureType::basicPoint : CustodialMeasureType::none;
}

QUANTELO_DEFINE_ENUM_CASES_(CustodialMeasureType, kCustodialMeasureTypeCases)

std::string_view unitSuffix(CustodialMeasureType type) noexcept {
    return type == CustodialMeasureType::basicPoint ? "bp" : "";
}

} // namespace quantelo
