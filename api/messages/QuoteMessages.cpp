#include "messages/QuoteMessages.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<Level2GroupType> kLevel2GroupTypeCases[] = {
    {Level2GroupType::incremental, "incremental"},
    {Level2GroupType::snapshot, "snapshot"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(Level2GroupType, kLevel2GroupTypeCases)

} // namespace quantelo
