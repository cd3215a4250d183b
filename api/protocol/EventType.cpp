/*
 * Supplies the case table of EventType, from which the macro below builds the lookup from raw
 * value to case and from case to name.
 */
#include "protocol/EventType.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

// The rows follow raw values 0 to 20 without a gap, so position equals raw value: 19 gives alort,
// 21 gives nullopt.
constexpr EnumCase<EventType> kEventTypeCases[] = {
    {EventType::null, "null"},
    {EventType::businessReject, "businessReject"},
    {EventType::event, "event"},
    {EventType::error, "error"},
    {EventType::warning, "warning"},
    {EventType::request, "request"},
    {EventType::create, "create"},
    {EventType::modify, "modify"},
    {EventType::filled, "filled"},
    {EventType::reject, "reject"},
    {EventType::remove, "remove"},
    {EventType::marginCall, "marginCall"},
    {EventType::accepted, "accepted"},
    {EventType::tradeStop, "tradeStop"},
    {EventType::offMarket, "offMarket"},
    {EventType::unplaced, "unplaced"},
    {EventType::system, "system"},
    {EventType::exercise, "exercise"},
    {EventType::systemUrgent, "systemUrgent"},
    {EventType::alort, "alort"},
    {EventType::closeAccount, "closeAccount"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(EventType, kEventTypeCases)

} // namespace quantelo
