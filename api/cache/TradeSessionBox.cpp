/*
 * Applies server messages about trade sessions, their statuses and tradable instruments to the
 * shared cache and posts the matching notifications. Stored records aren't edited in place: a
 * handler copies the published one, changes the copy and stores it. Symbols take the same path
 * through one helper, which swaps the copies into the cache's indexes. Order matters for
 * instruments, whose new status reaches the symbols only if that status is already stored. The
 * handlers check their queue first, because reading, copying and storing are separate steps.
 */
#include "cache/TradeSessionBox.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/numbers/Decimal.h"
#include "instruments/SessionTimeZone.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionStatus.h"
#include "messages/InstrumentMessages.h"
#include "messages/RouteMessages.h"
#include "messages/TradeSessionGroups.h"
#include "platform/NotificationPosting.h"

#include <limits>
#include <unordered_map>

namespace quantelo {

namespace {

using PeriodPtr = std::shared_ptr<const TradeSessionPeriod>;
using SymbolPtr = std::shared_ptr<const SymbolInfo>;

constexpr std::int64_t kMillisecondsPerMinute = 60'000;

// Minutes to milliseconds, held at the ends of the range instead of wrapping.
std::int64_t minutesToMilliseconds(std::int64_t minutes) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // Comparing with the quotient avoids the very overflow being tested for. The largest count
    // that fits is 153,722,867,280,912 minutes; one more returns the maximum. An ordinary 90 gives
    // 5,400,000.
    if (minutes > max / kMillisecondsPerMinute) {
        return max;
    }
    if (minutes < min / kMillisecondsPerMinute) {
        return min;
    }
    return minutes * kMillisecondsPerMinute;
}

bool isTradingDayPeriod(TradeSessionPeriodType type) {
    // Only these three types lie outside the trading day. Any other type, null included, counts as
    // part of it.
    return type != TradeSessionPeriodType::beforeMarketContinuous &&
           type != TradeSessionPeriodType::afterMarketContinuous1 &&
           type != TradeSessionPeriodType::afterMarketContinuous2;
}

bool endsMainWithoutClearing(TradeSessionPeriodType type) {
    // Names the types that may close the main session when clearing is left aside. A type not
    // listed here returns false, so a newly added one must be entered to count.
    switch (type) {
    case TradeSessionPeriodType::null:
    case TradeSessionPeriodType::openAuction:
    case TradeSessionPeriodType::mainContinuous1:
    case TradeSessionPeriodType::inBetweenClearing:
    case TradeSessionPeriodType::mainContinuous2:
    case TradeSessionPeriodType::mainCloseAuction: return true;
    default: return false;
    }
}

// One body serves sessions and holidays, which share these member names. Periods are taken in list
// order and no times are compared, so the list must already be in the order of the day.
template <typename Owner>
void updateMarkers(Owner& owner) {
    bool firstTradingDay = true;
    bool firstMain = true;
    for (const auto& period : owner.tradeSessionPeriods) {
        if (!period) {
            continue;
        }
        if (isTradingDayPeriod(period->sessionPeriodType)) {
            if (firstTradingDay) {
                owner.startTradingDaySessionPeriod = period;
                firstTradingDay = false;
            }
            // Overwritten at each match, so the last trading-day period remains. For
            // before-market, open auction, first main and after-market periods, the day runs from
            // the auction to the first main period.
            owner.endTradingDaySessionPeriod = period;
        }
        if (period->sessionDayPeriod == TradeSessionDayPeriodType::main) {
            if (firstMain) {
                owner.startMainSessionPeriod = period;
                firstMain = false;
            }
            if (endsMainWithoutClearing(period->sessionPeriodType)) {
                owner.endMainSessionWithoutClearingPeriod = period;
            }
        }
    }
}

bool isMain(const PeriodPtr& period) {
    // A missing period counts as not main, which lets callers compare old and new periods without
    // a null check.
    return period && period->sessionDayPeriod == TradeSessionDayPeriodType::main;
}

// Publishes changed copies of the symbols in the cache's symbol indexes. A
// copy shares the live-quote slot of the record it replaces, which then
// points its live quotes at the copy.
void republish(DataCache& cache, const std::vector<SymbolPtr>& symbols,
               const std::function<void(SymbolInfo::Fields&)>& change) {
    // Maps the address of each old record to its copy. The caller's list keeps the old records
    // alive meanwhile, so an address can't be taken over by another object.
    std::unordered_map<const SymbolInfo*, SymbolPtr> replaced;
    for (const auto& symbol : symbols) {
        // Null entries are passed over, and a symbol listed twice gets a single copy, so all
        // indexes end up sharing the same new record.
        if (!symbol || replaced.count(symbol.get()) != 0) {
            continue;
        }
        auto copy = std::make_shared<SymbolInfo>(*symbol);
        change(copy->editFields());
        replaced[symbol.get()] = std::move(copy);
    }
    if (replaced.empty()) {
        return;
    }
    const auto swap = [&](SymbolPtr& symbol) {
        // Entries are matched by address and not by symbol id, so a record that isn't one of those
        // being replaced stays where it is.
        if (const auto found = replaced.find(symbol.get()); found != replaced.end()) {
            symbol = found->second;
        }
    };
    const auto swapLists = [&](auto& index) {
        for (auto& [key, list] : index) {
            for (auto& symbol : list) {
                swap(symbol);
            }
        }
    };
    cache.symbolsByTradableID.modify(swapLists);
    cache.symbolsByTradeSessionID.modify(swapLists);
    cache.symbolByName.modify([&](auto& index) {
        for (auto& [name, symbol] : index) {
            swap(symbol);
        }
    });
    const auto dictionary = cache.symbolsDictionary.get();
    for (const auto& [old, fresh] : replaced) {
        // The dictionary entry is replaced only while it still holds the old record; a different
        // record under the same symbol id is kept.
        if (dictionary->valueForKey(fresh->symbolID()).value_or(nullptr).get() == old) {
            dictionary->setValue(fresh, fresh->symbolID());
        }
        fresh->liveQuote()->bind(fresh);
    }
}

} // namespace

TradeSessionBox::TradeSessionBox(std::shared_ptr<DataCache> cache,
                                 std::shared_ptr<NotificationCenter> notifications)
    : cache_(std::move(cache)), notifications_(std::move(notifications)) {}

void TradeSessionBox::republishSessionStatus(DataCache& cache, const std::vector<SymbolPtr>& symbols,
                                             std::int64_t tradeSessionStatusID) {
    // Only the status id changes here; the exchange session name stays as it was, unlike in the
    // two handlers that take it from a message.
    republish(cache, symbols, [tradeSessionStatusID](SymbolInfo::Fields& fields) {
        fields.tradeSessionStatusID = tradeSessionStatusID;
    });
}

void TradeSessionBox::updateMarkerPeriods(TradeSession& session) { updateMarkers(session); }

void TradeSessionBox::updateMarkerPeriods(TradeSessionHoliday& holiday) { updateMarkers(holiday); }

std::shared_ptr<const TradeSessionPeriod>
TradeSessionBox::makeTradeSessionPeriod(const TradeSessionPeriodGroup& group) {
    auto period = std::make_shared<TradeSessionPeriod>();
    period->id = group.tradeSessionPeriodID;
    period->name = group.name;
    period->sessionDayPeriod = group.dayPeriodType;
    period->sessionPeriodType = group.sessionPeriodType;
    period->subPeriodType = group.subPeriodTyp;
    period->intraday = group.isIntraday;
    period->decreasePositionCountOnly = group.isDecreaseOnlyPositionCount;
    period->tradeSessionStatusID = group.tradeSessionStatusID;
    // Times are filed by day index, so if a group lists the same day twice, the later entry
    // replaces the earlier.
    for (const auto& timeGroup : group.periodTimes) {
        TradeSessionPeriodTime time;
        time.beginInterval = timeGroup.beginInterval;
        time.endInterval = timeGroup.endInterval;
        time.dayIndex = static_cast<int>(timeGroup.dayIndex);
        period->sessionPeriodTimes[time.dayIndex] = time;
    }
    return period;
}

std::shared_ptr<TradeSessionHoliday> TradeSessionBox::makeTradeSessionHoliday(const HolidaysGroup& group) {
    auto holiday = std::make_shared<TradeSessionHoliday>();
    holiday->name = group.name;
    holiday->expDay = static_cast<int>(group.expDay);
    holiday->expMonth = static_cast<int>(group.expMonth);
    holiday->expYear = static_cast<int>(group.expYear);
    holiday->dayType = group.dayType;
    // The periods are optional: a holiday sent without them is still created, with an empty list.
    if (group.tradeSessionPeriods) {
        for (const auto& period : *group.tradeSessionPeriods) {
            holiday->tradeSessionPeriods.push_back(makeTradeSessionPeriod(period));
        }
    }
    updateMarkers(*holiday);
    return holiday;
}

void TradeSessionBox::applyTradeSessionStatus(const TradeSessionStatusMessage& message, bool notify) {
    // Replaces the status stored under the message's id with an updated copy, or stores a first
    // one. With notify false this happens silently.
    queueChecker_.check();
    const auto published = cache_->tradeSessionStatuses.valueForKey(message.id).value_or(nullptr);
    auto status =
        published ? std::make_shared<TradeSessionStatus>(*published) : std::make_shared<TradeSessionStatus>();
    status->id = static_cast<int>(message.id);
    status->name = message.name;
    status->isDecreaseOnlyPositionCount = message.isDecreaseOnlyPositionCount;
    // The copy brings along the old operations, so the list is emptied before it is refilled. The
    // order types below need the same.
    status->allowedOperations.clear();
    for (const auto raw : message.allowedOperations) {
        // A raw value without a matching enumerator becomes null and isn't dropped, so the list
        // keeps the length and order of the message.
        status->allowedOperations.push_back(
            EnumTraits<TradeSessionAllowedOperationType>::fromRaw(raw).value_or(
                TradeSessionAllowedOperationType::null));
    }
    status->allowedOrderTypes.clear();
    for (const auto raw : message.allowedOrderTypes) {
        status->allowedOrderTypes.push_back(EnumTraits<OrderType>::fromRaw(raw).value_or(OrderType::null));
    }
    std::shared_ptr<const TradeSessionStatus> stored = status;
    cache_->tradeSessionStatuses.setValue(stored, message.id);
    if (notify) {
        postNotificationWithObject(notifications_, StoreNotification::sessionStatusUpdate(), stored);
    }
}

void TradeSessionBox::applyTradeInstrument(const TradeInstrumentMessage& message) {
    queueChecker_.check();
    const auto symbols = cache_->symbolsByTradableID.read([&](const auto& index) {
        const auto found = index.find(message.tradableInstrumentID);
        return found == index.end() ? std::vector<SymbolPtr>{} : found->second;
    });
    // Symbols are touched only if the new status is known to the cache, so they aren't pointed at
    // a status that can't be looked up. The notification below is posted in either case.
    if (!symbols.empty() && cache_->tradeSessionStatuses.containsKey(message.tradeSessionStatusId)) {
        republish(*cache_, symbols, [&](SymbolInfo::Fields& fields) {
            fields.tradeSessionStatusID = message.tradeSessionStatusId;
            fields.exchangeSessionName = message.exchangeSessionName;
        });
    }
    postNotificationWithObject(notifications_, StoreNotification::tradeInstrumentUpdate(),
                               Decimal(message.tradableInstrumentID));
}

void TradeSessionBox::applyTradeSessionSwitch(const TradeSessionSwitchMessage& message) {
    queueChecker_.check();
    if (!message.tradeSessionID || !message.tradeSessionStatusID) {
        return;
    }
    const auto sessionID = *message.tradeSessionID;
    // The optional separates two cases: an unknown session ends the method without a notification,
    // while a known one with an empty list changes nothing but is still announced.
    std::optional<std::vector<SymbolPtr>> symbols =
        cache_->symbolsByTradeSessionID.read([&](const auto& index) -> std::optional<std::vector<SymbolPtr>> {
            const auto found = index.find(sessionID);
            if (found == index.end()) {
                return std::nullopt;
            }
            return found->second;
        });
    if (!symbols) {
        return;
    }
    republish(*cache_, *symbols, [&](SymbolInfo::Fields& fields) {
        fields.tradeSessionStatusID = *message.tradeSessionStatusID;
        fields.exchangeSessionName = message.currentSessionName.value_or("");
    });
    postNotificationWithObject(notifications_, StoreNotification::tradeSessionSwitch(), Decimal(sessionID));
}

void TradeSessionBox::applyTradeSession(const TradeSessionMessage& message) {
    queueChecker_.check();
    // Merges a partial message into a copy of the session. Most fields are optional, and a missing
    // one leaves the copied value in place.
    const auto published =
        cache_->tradeSessionsDictionary.valueForKey(message.tradeSessionID).value_or(nullptr);
    const bool existed = published != nullptr;
    // The old period is kept so that the end of the method can tell whether the session has just
    // entered its main part.
    const PeriodPtr oldPeriod = published ? published->currentTradeSessionPeriod : nullptr;
    auto session = published ? std::make_shared<TradeSession>(*published) : std::make_shared<TradeSession>();

    // An empty period list is treated like a missing one and leaves the old periods. Holidays
    // differ: an empty list there clears them.
    if (message.tradeSessionPeriods && !message.tradeSessionPeriods->empty()) {
        session->tradeSessionPeriods.clear();
        for (const auto& group : *message.tradeSessionPeriods) {
            session->tradeSessionPeriods.push_back(makeTradeSessionPeriod(group));
        }
    }
    if (message.isBlockTrading) {
        session->isBlockTrading = *message.isBlockTrading;
    }
    if (message.name) {
        session->name = message.name;
    }
    session->tradeSessionID = message.tradeSessionID;
    if (message.isIntraday) {
        session->isIntraday = *message.isIntraday;
    }
    // This call is made for every message, with nullopt when no zone is named, so it isn't skipped
    // like the other optional fields.
    session->updateCurrentTimeZone(message.currentTimeZone ? SessionTimeZone::named(*message.currentTimeZone)
                                                           : std::nullopt);
    if (message.beginDayTime) {
        session->beginDayTime = message.beginDayTime;
    }
    if (message.startOfWeek) {
        session->startOfWeek = static_cast<int>(*message.startOfWeek);
    }
    if (message.dayStartOffset) {
        // The message gives the offset in minutes and the session keeps milliseconds: 90 is stored
        // as 5,400,000. The calculation zone is updated right after the new offset is set.
        session->dayStartOffset = minutesToMilliseconds(*message.dayStartOffset);
        session->updateCalculationTimeZone();
    }
    if (message.holidays) {
        session->holidays.clear();
        session->holidaysMap.clear();
        for (const auto& group : *message.holidays) {
            std::shared_ptr<const TradeSessionHoliday> holiday = makeTradeSessionHoliday(group);
            session->holidays.push_back(holiday);
            // Of two holidays with an equal key, the map keeps the later, while the list above
            // keeps both.
            session->holidaysMap[holiday->key()] = holiday;
        }
        if (!session->holidays.empty() && session->beginDayTime) {
            // The session's day is read from its begin time in the device's time zone. Without a
            // begin time the current and next holiday are not worked out.
            const auto date = SessionTimeZone::deviceZone().calendarDate(*session->beginDayTime);
            if (date) {
                // Only a carrier for the date, so that key() and isLaterThan() can compare it with
                // real holidays.
                TradeSessionHoliday today;
                today.expYear = date->year;
                today.expMonth = date->month;
                today.expDay = date->day;
                std::shared_ptr<const TradeSessionHoliday> next;
                for (const auto& holiday : session->holidays) {
                    if (holiday->key() == today.key()) {
                        session->currentHoliday = holiday;
                    }
                    // Keeps the nearest holiday after today, whatever the list order. On 10 June
                    // with 4 July, 12 June and 25 December, next is first 4 July, then 12 June,
                    // and December doesn't replace it.
                    if (holiday->isLaterThan(today) && (!next || next->isLaterThan(*holiday))) {
                        next = holiday;
                    }
                }
                session->nextHoliday = next;
            }
        }
    }
    if (message.currentTradeSessionPeriodID) {
        session->currentTradeSessionPeriodID = *message.currentTradeSessionPeriodID;
    }
    // An id of -1 means that no period is current, so the pointer carried over by the copy is
    // dropped.
    if (session->currentTradeSessionPeriodID == -1) {
        session->currentTradeSessionPeriod = nullptr;
    }
    // On a holiday of the shorted type, the holiday's own periods are searched and not the regular
    // ones. This has to follow the holiday step above, which may have just set the current
    // holiday.
    const auto& candidates =
        session->currentHoliday && session->currentHoliday->dayType == HolidaysDayType::shorted
            ? session->currentHoliday->tradeSessionPeriods
            : session->tradeSessionPeriods;
    // The search runs for each message, since the periods may have been rebuilt above and the
    // pointer should lead to the new object. If two share the id, the last is taken.
    for (const auto& period : candidates) {
        if (period && period->id == session->currentTradeSessionPeriodID) {
            session->currentTradeSessionPeriod = period;
        }
    }
    // The markers point into the period list, so they are set again once that list is final and
    // before the session is stored.
    updateMarkers(*session);
    session->updateBeginDayTimeGMTOffset();

    std::shared_ptr<const TradeSession> stored = session;
    cache_->tradeSessionsDictionary.setValue(stored, message.tradeSessionID);
    // The first message for a session only stores it; notifications start with the second.
    if (!existed) {
        return;
    }
    postNotificationWithObject(notifications_, StoreNotification::sessionUpdate(), stored);
    // The sound belongs to the step into the main part: from no period or a non-main one to main
    // it is posted, from main to main it isn't.
    if (isMain(stored->currentTradeSessionPeriod) && !isMain(oldPeriod)) {
        postNotification(notifications_, StoreNotification::soundSessionUpdate());
    }
}

} // namespace quantelo
