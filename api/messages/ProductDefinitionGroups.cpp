#include "messages/ProductDefinitionGroups.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<FdDateType> kFdDateTypeCases[] = {
    {FdDateType::IPO, "IPO"},
    {FdDateType::dividend, "dividend"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(FdDateType, kFdDateTypeCases)

void ProductDefinitionGroup::mergeFlags(const ProductDefinitionGroup& other) {
    isDataSource = isDataSource || other.isDataSource;
    isDelay = isDelay || other.isDelay;
    isSnapshot = isSnapshot || other.isSnapshot;
    isL1 = isL1 || other.isL1;
    isMD = isMD || other.isMD;
    isL3 = isL3 || other.isL3;
}

} // namespace quantelo
