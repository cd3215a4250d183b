/*
 * Holds the case names of the price alert enumerations and ties each table to its enum's traits.
 * Names are found through these rows, while raw values come from the enumerators in the header.
 * Row order matters, because allCases copies the rows from first to last.
 */
#include "protocol/AlortEnums.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<AlortType> kAlortTypeCases[] = {
    {AlortType::ask, "ask"},       {AlortType::bid, "bid"},       {AlortType::last, "last"},
    {AlortType::change, "change"}, {AlortType::volume, "volume"},
};

constexpr EnumCase<AlortCondition> kAlortConditionCases[] = {
    {AlortCondition::more, "more"},
    {AlortCondition::less, "less"},
    {AlortCondition::equalOrMore, "equalOrMore"},
    {AlortCondition::equalOrLess, "equalOrLess"},
};

// Here the row order runs against the raw values: allCases gives low, medium, high, whose raw
// values are 10, 5, 1.
constexpr EnumCase<AlortImportance> kAlortImportanceCases[] = {
    {AlortImportance::low, "low"},
    {AlortImportance::medium, "medium"},
    {AlortImportance::high, "high"},
};

constexpr EnumCase<AlortAfterEx> kAlortAfterExCases[] = {
    {AlortAfterEx::stop, "stop"},
    {AlortAfterEx::remove, "remove"},
};

constexpr EnumCase<AlortAction> kAlortActionCases[] = {
    {AlortAction::notifyWithPO, "notifyWithPO"},
    {AlortAction::notify, "notify"},
};

// Raw values start at 1, so a raw 0 names no event.
constexpr EnumCase<AlortEvent> kAlortEventCases[] = {
    {AlortEvent::deleted, "deleted"},   {AlortEvent::executed, "executed"},
    {AlortEvent::expired, "expired"},   {AlortEvent::created, "created"},
    {AlortEvent::modified, "modified"}, {AlortEvent::restarted, "restarted"},
};

constexpr EnumCase<AlortStatus> kAlortStatusCases[] = {
    {AlortStatus::activate, "activate"},
    {AlortStatus::deactivate, "deactivate"},
};

} // namespace

// AlortCommand and AlortNotifyType have no line here, since the header declares no traits for
// them.
QUANTELO_DEFINE_PROTOCOL_ENUM(AlortType, kAlortTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AlortCondition, kAlortConditionCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AlortImportance, kAlortImportanceCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AlortAfterEx, kAlortAfterExCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AlortAction, kAlortActionCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AlortEvent, kAlortEventCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AlortStatus, kAlortStatusCases)

} // namespace quantelo
