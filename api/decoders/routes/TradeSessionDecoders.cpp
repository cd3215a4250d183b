/*
 * Decodes trading-session schedules, their holidays and periods, session statuses and session
 * switches. A schedule message is the root of a small tree: its decoder runs the holiday decoder
 * for the holiday groups and the period decoder for its own periods, and a holiday may carry
 * periods of its own, which go through the same helper. Status and switch messages are flat and
 * decoded on their own. Nothing is kept between calls, so whoever receives the results must link
 * them by their ids.
 */
#include "decoders/routes/TradeSessionDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/OptionalGroupLists.h"
#include "foundation/dates/DateIcu.h"

namespace quantelo {

using namespace decoding;

namespace {

// The periods of a schedule or a holiday: sent only when the group's first
// element carries at least one field.
std::optional<std::vector<TradeSessionPeriodGroup>> periodList(const FieldOwner& owner) {
    const auto elements = groupElements(owner, GroupType::session);
    // The empty test has to come first, since front() on an empty vector is undefined. A first
    // element without fields makes the whole list absent, even when later elements carry data.
    if (elements.empty() || elements.front()->fields().empty())
        return std::nullopt;
    return decodeGroups(owner, GroupType::session, TradeSessionPeriodGroupDecoder::decode);
}

// The id the system knows the zone by; nothing for an unknown identifier.
std::optional<std::string> knownZone(const std::string& identifier) {
    // The result comes from zoneID, not from the sent text, so don't assume the two are spelled
    // alike.
    if (auto zone = dateicu::makeZone(identifier))
        return dateicu::zoneID(*zone);
    return std::nullopt;
}

// The positions of the entries that are exactly "1", ascending.
std::vector<std::int64_t> flagPositions(const FieldOwner& owner, FieldID id) {
    std::vector<std::int64_t> positions;
    // A missing field gives the same empty list as one without a "1" entry.
    if (const auto* flags = owner.getIf<std::vector<std::string>>(id)) {
        for (std::size_t i = 0; i < flags->size(); ++i) {
            // The comparison is on the whole string, so "01" or "true" does not count. The flags
            // "1", "0", "1" give positions 0 and 2.
            if ((*flags)[i] == "1")
                positions.push_back(static_cast<std::int64_t>(i));
        }
    }
    return positions;
}

// A kind read as Int8: raw 0 when missing, `unknown` when it names no case.
template <class E>
E periodKind(const FieldOwner& owner, FieldID id, E unknown) {
    // The default 0 passes through fromRaw like a sent 0, so the two can't be told apart
    // afterwards. The fallback applies when the number matches no case.
    return fromRaw<E>(readOr<std::int8_t>(owner, id, 0)).value_or(unknown);
}

} // namespace

std::shared_ptr<TradeSessionMessage> TradeSessionMessageDecoder::decode(const Message& message) {
    auto session = std::make_shared<TradeSessionMessage>();
    // Widening to 64 bits before the addition keeps the largest Int32 index from overflowing. A
    // day index of 6 gives 7.
    if (const auto* day = message.getIf<std::int32_t>(FieldID::dayIndex))
        session->startOfWeek = std::int64_t{*day} + 1;
    session->tradeSessionID = readOr<std::int64_t>(message, FieldID::id, 0);
    session->currentTradeSessionPeriodID = read<std::int32_t>(message, FieldID::tradeSessionCurrentPeriodId);
    session->isIntraday = read<bool>(message, FieldID::sessionIsIntaday);
    session->name = read<std::string>(message, FieldID::name);
    session->beginDayTime = read<std::int64_t>(message, FieldID::beginDayDate);
    session->isBlockTrading = read<bool>(message, FieldID::blockTrading);
    session->dayStartOffset = read<std::int32_t>(message, FieldID::timeOffset);
    // An absent zone in the result can mean that none was sent or that the identifier was unknown.
    if (const auto* zone = message.getIf<std::string>(FieldID::timeZoneId))
        session->currentTimeZone = knownZone(*zone);
    session->holidays = decodeGroupsIfPresent(message, GroupType::holiday, HolidaysGroupDecoder::decode);
    session->tradeSessionPeriods = periodList(message);
    return session;
}

HolidaysGroup HolidaysGroupDecoder::decode(const FieldOwner& element) {
    HolidaysGroup holiday;
    // Day, month and year are taken as sent, with no check that they form a date; a part that was
    // not sent reads as 0.
    holiday.expDay = readOr<std::int8_t>(element, FieldID::expDay, 0);
    holiday.expMonth = readOr<std::int8_t>(element, FieldID::expMonth, 0);
    holiday.expYear = readOr<std::int16_t>(element, FieldID::expYear, 0);
    holiday.name = readOr<std::string>(element, FieldID::name, {});
    // A missing day type ends as notWorking too, because readEnum gives nothing in that case.
    holiday.dayType = readEnum<HolidaysDayType, std::int8_t>(element, FieldID::dayType)
                          .value_or(HolidaysDayType::notWorking);
    holiday.tradeSessionPeriods = periodList(element);
    return holiday;
}

TradeSessionPeriodGroup TradeSessionPeriodGroupDecoder::decode(const FieldOwner& element) {
    TradeSessionPeriodGroup period;
    period.tradeSessionStatusID = readOr<std::int32_t>(element, FieldID::tradeSessionStatusId, 0);
    period.tradeSessionPeriodID = readOr<std::int64_t>(element, FieldID::id, 0);
    // A period turns a missing intraday flag into false, whereas the schedule above keeps it
    // absent.
    period.isIntraday = readOr<bool>(element, FieldID::sessionIsIntaday, false);
    period.name = readOr<std::string>(element, FieldID::name, {});
    period.isDecreaseOnlyPositionCount = readOr<bool>(element, FieldID::isDecreaceOnlyPositionCount, false);
    period.subPeriodTyp = periodKind(element, FieldID::sessionSubPeriodType, TradeSessionSubPeriodType::null);
    period.dayPeriodType = periodKind(element, FieldID::sessionDayPeriod, TradeSessionDayPeriodType::null);
    period.sessionPeriodType = periodKind(element, FieldID::sessionPeriodType, TradeSessionPeriodType::null);
    // Intervals are copied without comparing begin with end, and one without either bound reads as
    // 0 to 0.
    period.periodTimes = decodeGroups(element, GroupType::tradeSessionPeriodTime, [](const FieldOwner& time) {
        TradeSessionPeriodTimeGroup interval;
        interval.dayIndex = readOr<std::int32_t>(time, FieldID::dayIndex, 0);
        interval.beginInterval = readOr<std::int64_t>(time, FieldID::sessionBegin, 0);
        interval.endInterval = readOr<std::int64_t>(time, FieldID::sessionEnd, 0);
        return interval;
    });
    return period;
}

std::shared_ptr<TradeSessionStatusMessage> TradeSessionStatusMessageDecoder::decode(const Message& message) {
    auto status = std::make_shared<TradeSessionStatusMessage>();
    status->id = readOr<std::int64_t>(message, FieldID::id, 0);
    status->name = readOr<std::string>(message, FieldID::name, {});
    // The results are plain list positions, not enum values, so code using them has to map them to
    // order types and operations itself.
    status->allowedOrderTypes = flagPositions(message, FieldID::sessionAllowedOrderTypes);
    status->allowedOperations = flagPositions(message, FieldID::sessionAllowedOperations);
    status->isDecreaseOnlyPositionCount = readOr<bool>(message, FieldID::isDecreaceOnlyPositionCount, false);
    return status;
}

std::shared_ptr<TradeSessionSwitchMessage> TradeSessionSwitchMessageDecoder::decode(const Message& message) {
    auto change = std::make_shared<TradeSessionSwitchMessage>();
    // The session id is read as Int32 here but as Int64 in the schedule. Reading with the other
    // type would not match the field, so widen the id when comparing the two.
    change->tradeSessionID = read<std::int32_t>(message, FieldID::tradeSessionId);
    change->tradeSessionStatusID = read<std::int32_t>(message, FieldID::tradeSessionStatusId);
    change->currentSessionName = read<std::string>(message, FieldID::exchangeSessionName);
    return change;
}

} // namespace quantelo
