/*
 * Pairs the account choices with their text names in one table and hands that table to the macro,
 * so a new case needs a row there.
 */
#include "properties/model/AccountLookupSubType.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<AccountLookupSubType> kAccountLookupSubTypeCases[] = {
    {AccountLookupSubType::noMam, "noMam"}, {AccountLookupSubType::all, "all"},
    {AccountLookupSubType::mam, "mam"},     {AccountLookupSubType::withdrawal, "withdrawal"},
    {AccountLookupSubType::own, "own"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(AccountLookupSubType, kAccountLookupSubTypeCases)

} // namespace quantelo
