/*
 * Checks how session, status, instrument and switch messages applied to the box change the records
 * in a shared data cache, and which notifications follow. Each message is applied through
 * runOnTradeQueue, and the tests then read the cache directly. Notifications travel separately:
 * they are posted to a manual main queue and reach a recorder only when the test drains it. An
 * assertion on the cache can therefore come before the drain, while one that expects a
 * notification must come after it.
 */
#include "cache/TradeSessionBox.h"

#include "cache/DataCacheDirectory.h"
#include "instruments/Instrument.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/Decimal.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionStatus.h"
#include "messages/InstrumentMessages.h"
#include "messages/RouteMessages.h"
#include "messages/TradeSessionGroups.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <memory>

namespace quantelo {
namespace {

using test::runOnTradeQueue;

using Box = TradeSessionBox;

// The day type is what the tests vary to place a period before, in or after the main session. The
// finer type defaults to a continuous main one, so a caller that needs a clearing or an auction
// has to pass it.
TradeSessionPeriodGroup period(std::int64_t id, TradeSessionDayPeriodType day,
                               TradeSessionPeriodType type = TradeSessionPeriodType::mainContinuous1) {
    TradeSessionPeriodGroup group;
    group.tradeSessionPeriodID = id;
    group.dayPeriodType = day;
    group.sessionPeriodType = type;
    return group;
}

// Leaves the group's own period list unset; a shortened day has to add its periods itself.
HolidaysGroup holiday(int year, int month, int day, HolidaysDayType type = HolidaysDayType::notWorking) {
    HolidaysGroup group;
    group.expYear = year;
    group.expMonth = month;
    group.expDay = day;
    group.dayType = type;
    return group;
}

// Noon UTC of the date: the date itself in the fixture's device zone (UTC);
// the machine's may be a day ahead (Pacific/Chatham is 13:45 ahead in
// December).
std::int64_t noonUTC(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    // The calendar date converts to midnight UTC, and twelve hours, 43,200,000 ms, are then added.
    // For 1 January 1970 the result is exactly 43,200,000.
    const sys_days date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    return duration_cast<milliseconds>(date.time_since_epoch()).count() + 12 * 3'600'000;
}

class TradeSessionBoxTest : public ::testing::Test {
protected:
    // The box receives the same cache object that the tests read, so what it stores is visible
    // through cache_ without any copying back.
    TradeSessionBoxTest()
        : cache_(std::make_shared<DataCache>()), box_(cache_, NotificationCenter::defaultCenter()) {}

    // A session's day picks its holiday in the device's zone; the test's end
    // gives the machine's back.
    void SetUp() override { ASSERT_TRUE(setSystemTimeZone("UTC")); }

    // Builds session 5 with four periods in day order: pre-open 1, main 2, main clearing 3,
    // post-close 4. The argument has three distinct uses: an id from the list selects that period,
    // an id outside it such as -1 selects none, and nullopt leaves the field out of the message.
    TradeSessionMessage sessionMessage(std::optional<std::int32_t> currentPeriod) const {
        TradeSessionMessage message;
        message.tradeSessionID = 5;
        message.tradeSessionPeriods = std::vector<TradeSessionPeriodGroup>{
            period(1, TradeSessionDayPeriodType::preOpen, TradeSessionPeriodType::auctionPreOpen),
            period(2, TradeSessionDayPeriodType::main, TradeSessionPeriodType::mainContinuous1),
            period(3, TradeSessionDayPeriodType::main, TradeSessionPeriodType::mainClearing),
            period(4, TradeSessionDayPeriodType::postClose, TradeSessionPeriodType::afterMarketContinuous1)};
        message.currentTradeSessionPeriodID = currentPeriod;
        return message;
    }

    // Looks the session up afresh on each call, so a test sees the latest record; an unknown id
    // gives a null pointer. Assert on the pointer before reading through it.
    std::shared_ptr<const TradeSession> session(std::int64_t id = 5) const {
        return cache_->tradeSessionsDictionary.valueForKey(id).value_or(nullptr);
    }

    // Two symbols of tradable 77 in trading session 9.
    void addSymbols() {
        // The same two pointers go into the symbol dictionary and both indexes, because the box
        // finds symbols by tradable id for instrument messages and by session id for switches. A
        // symbol missing from an index would not be found by that route.
        std::vector<std::shared_ptr<const SymbolInfo>> symbols;
        for (const std::int32_t route : {1, 2}) {
            std::shared_ptr<const SymbolInfo> symbol =
                test::SymbolBuilder().id(SymbolID(route, 77)).name("SYM" + std::to_string(route)).shared();
            cache_->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
            symbols.push_back(symbol);
        }
        cache_->symbolsByTradableID.modify([&](auto& index) { index[77] = symbols; });
        cache_->symbolsByTradeSessionID.modify([&](auto& index) { index[9] = symbols; });
    }

    std::shared_ptr<const SymbolInfo> symbol(std::int32_t route) const {
        return cache_->symbolsDictionary.get()->valueForKey(SymbolID(route, 77)).value_or(nullptr);
    }

    // Members are built in this order and destroyed in reverse. The cache has to precede the box,
    // whose constructor takes it, and the queue outlives both.
    test::ScopedManualMainQueue mainQueue_;
    std::shared_ptr<DataCache> cache_;
    TradeSessionBox box_;
};

TEST_F(TradeSessionBoxTest, StatusesConvertRawValuesAndNotifyOnlyAfterTheTransfer) {
    test::NotificationRecorder recorder({StoreNotification::sessionStatusUpdate()});
    TradeSessionStatusMessage message;
    message.id = 3;
    message.name = "Open";
    // Covers both edges of the raw range: 0 and 6 convert, 100 is a valid value apart from the
    // rest, and -1 and 7 have no match. Unmatched values become null entries instead of being
    // dropped, so five raw values still give five results in the same order.
    message.allowedOrderTypes = {-1, 0, 6, 100, 7};
    message.allowedOperations = {2, 5};
    runOnTradeQueue([&] { box_.applyTradeSessionStatus(message, false); });
    mainQueue_->drain();
    EXPECT_TRUE(recorder.received.empty());

    const auto status = cache_->tradeSessionStatuses.valueForKey(3).value_or(nullptr);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->allowedOrderTypes,
              (std::vector<OrderType>{OrderType::null, OrderType::manual, OrderType::OCO,
                                      OrderType::stopLimitInsteadStop, OrderType::null}));
    EXPECT_EQ(status->allowedOperations,
              (std::vector<TradeSessionAllowedOperationType>{TradeSessionAllowedOperationType::cancel,
                                                             TradeSessionAllowedOperationType::null}));

    // The same id is sent again, now with the flag set. The payload carries one operation where
    // the first message had two, which shows that the notification holds the new record.
    message.allowedOperations = {0};
    runOnTradeQueue([&] { box_.applyTradeSessionStatus(message, true); });
    EXPECT_TRUE(recorder.received.empty()); // posted, not yet delivered
    mainQueue_->drain();
    ASSERT_EQ(recorder.received.size(), 1u);
    // The cast succeeds only for this exact type, a shared pointer to a const status, so it also
    // fixes the payload type that listeners must ask for.
    const auto sent = std::any_cast<std::shared_ptr<const TradeSessionStatus>>(recorder.received[0].object);
    EXPECT_EQ(sent->allowedOperations.size(), 1u);
}

TEST_F(TradeSessionBoxTest, TheFirstMessageIsSilentAndTheSoundMarksEnteringAMainPeriod) {
    test::NotificationRecorder recorder(
        {StoreNotification::sessionUpdate(), StoreNotification::soundSessionUpdate()});
    // Clears the recorder first, so each result holds only the names caused by that one message.
    // The steps share one stored session, and each expectation depends on the period left by the
    // step before; reordering them changes the results.
    const auto step = [&](std::optional<std::int32_t> current) {
        recorder.received.clear();
        runOnTradeQueue([&] { box_.applyTradeSession(sessionMessage(current)); });
        mainQueue_->drain();
        return recorder.names();
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(step(2), Names{});                                   // created: silent even in main
    EXPECT_EQ(step(1), Names{StoreNotification::sessionUpdate()}); // main to pre-open
    EXPECT_EQ(step(2), (Names{StoreNotification::sessionUpdate(),
                              StoreNotification::soundSessionUpdate()})); // pre-open to main
    EXPECT_EQ(step(3), Names{StoreNotification::sessionUpdate()});        // main to main
    // No period has id -1, so the current period is cleared. That differs from a message without
    // the field, which keeps the current period.
    EXPECT_EQ(step(-1), Names{StoreNotification::sessionUpdate()});       // none
    EXPECT_FALSE(session()->currentTradeSessionPeriod);
    EXPECT_EQ(step(3), (Names{StoreNotification::sessionUpdate(),
                              StoreNotification::soundSessionUpdate()})); // none to main
}

TEST_F(TradeSessionBoxTest, SessionFieldsAndMarkers) {
    auto message = sessionMessage(2);
    message.dayStartOffset = 60;
    message.name = "CME";
    runOnTradeQueue([&] { box_.applyTradeSession(message); });
    auto stored = session();
    ASSERT_TRUE(stored);
    // The message gives minutes and the record holds milliseconds: 60 * 60,000 = 3,600,000.
    EXPECT_EQ(stored->dayStartOffset, 3'600'000);
    EXPECT_EQ(stored->name, "CME");
    // The pre-open period starts the trading day although it is not a main one, so the trading day
    // runs from 1 to 3 while the main session starts at 2.
    EXPECT_EQ(stored->startTradingDaySessionPeriod->id, 1);
    EXPECT_EQ(stored->endTradingDaySessionPeriod->id, 3); // the after-market period is not of the trading day
    EXPECT_EQ(stored->startMainSessionPeriod->id, 2);
    EXPECT_EQ(stored->endMainSessionWithoutClearingPeriod->id, 2); // the clearing does not end it

    // Absent fields keep their values; an empty period list keeps the periods;
    // an offset out of range does not wrap.
    TradeSessionMessage update;
    update.tradeSessionID = 5;
    update.tradeSessionPeriods = std::vector<TradeSessionPeriodGroup>{};
    // Multiplying this by 60,000 would give about 60 times the 64-bit maximum, so the stored
    // offset is held at that maximum.
    update.dayStartOffset = std::numeric_limits<std::int64_t>::max() / 1000;
    runOnTradeQueue([&] { box_.applyTradeSession(update); });
    stored = session();
    EXPECT_EQ(stored->name, "CME");
    EXPECT_EQ(stored->tradeSessionPeriods.size(), 4u);
    EXPECT_EQ(stored->currentTradeSessionPeriod->id, 2);
    EXPECT_EQ(stored->dayStartOffset, std::numeric_limits<std::int64_t>::max());
}

TEST_F(TradeSessionBoxTest, CurrentAndNextHoliday) {
    auto message = sessionMessage(std::nullopt);
    // The list is deliberately out of date order. With the day at 24 December, the current holiday
    // is found by date, and the next is the 31st, not 1 January 2025, which has already passed.
    message.holidays =
        std::vector<HolidaysGroup>{holiday(2025, 12, 31), holiday(2025, 12, 24), holiday(2025, 1, 1)};
    message.beginDayTime = noonUTC(2025, 12, 24);
    runOnTradeQueue([&] { box_.applyTradeSession(message); });
    ASSERT_TRUE(session()->currentHoliday);
    EXPECT_EQ(session()->currentHoliday->expDay, 24);
    ASSERT_TRUE(session()->nextHoliday);
    EXPECT_EQ(session()->nextHoliday->expDay, 31);
    EXPECT_EQ(session()->holidaysMap.size(), 3u);

    // The list has 1 January 2025, which shares month and day with this date but not the year, so
    // it does not match. Nothing in the list is later either, hence no next holiday.
    message.beginDayTime = noonUTC(2026, 1, 1);
    runOnTradeQueue([&] { box_.applyTradeSession(message); });
    EXPECT_FALSE(session()->nextHoliday);
    ASSERT_TRUE(session()->currentHoliday);
    EXPECT_EQ(session()->currentHoliday->expDay, 24); // no match keeps the holiday
}

TEST_F(TradeSessionBoxTest, AShortenedHolidayHasItsOwnCurrentPeriod) {
    // Id 20 is in none of the session's own four periods, only in the holiday's list below, so the
    // current period can be found only by looking there too.
    auto message = sessionMessage(20);
    auto shortDay = holiday(2025, 12, 24, HolidaysDayType::shorted);
    shortDay.tradeSessionPeriods =
        std::vector<TradeSessionPeriodGroup>{period(20, TradeSessionDayPeriodType::main)};
    message.holidays = std::vector<HolidaysGroup>{shortDay};
    message.beginDayTime = noonUTC(2025, 12, 24);
    runOnTradeQueue([&] { box_.applyTradeSession(message); });
    ASSERT_TRUE(session()->currentTradeSessionPeriod);
    EXPECT_EQ(session()->currentTradeSessionPeriod->id, 20);
    ASSERT_TRUE(session()->currentHoliday);
    EXPECT_EQ(session()->currentHoliday->startMainSessionPeriod->id, 20);
}

TEST_F(TradeSessionBoxTest, TradeInstrumentUpdatesItsSymbolsAndAlwaysNotifies) {
    test::NotificationRecorder recorder({StoreNotification::tradeInstrumentUpdate()});
    addSymbols();
    TradeInstrumentMessage message;
    message.tradableInstrumentID = 77;
    message.tradeSessionStatusId = 3;
    message.exchangeSessionName = "Regular";
    runOnTradeQueue([&] { box_.applyTradeInstrument(message); }); // status 3 unknown: symbols unchanged
    EXPECT_EQ(symbol(1)->fields().tradeSessionStatusID, -1);

    // Storing the status makes id 3 known, so the same instrument message, sent again unchanged,
    // now reaches the symbols.
    TradeSessionStatusMessage status;
    status.id = 3;
    runOnTradeQueue([&] { box_.applyTradeSessionStatus(status, false); });
    // Holds the old record across the update. The box puts a new record in its place instead of
    // changing this one, so readers that already have a pointer keep consistent values.
    const auto before = symbol(1);
    runOnTradeQueue([&] { box_.applyTradeInstrument(message); });
    EXPECT_EQ(symbol(1)->fields().tradeSessionStatusID, 3);
    EXPECT_EQ(symbol(2)->fields().exchangeSessionName, "Regular");
    EXPECT_EQ(before->fields().tradeSessionStatusID, -1); // the published record stays as it was
    // Compares pointers, not contents: the index must be given the new record together with the
    // dictionary, or lookups by tradable id would return stale fields.
    EXPECT_EQ(cache_->symbolsByTradableID.get().at(77)[0], symbol(1));

    message.tradableInstrumentID = 404; // no symbols
    runOnTradeQueue([&] { box_.applyTradeInstrument(message); });
    mainQueue_->drain();
    // One notification per message: unknown status, known status, and no symbols. The last carries
    // tradable id 404 as a Decimal.
    ASSERT_EQ(recorder.received.size(), 3u);
    EXPECT_EQ(std::any_cast<Decimal>(recorder.received[2].object), Decimal(std::int64_t{404}));
}

TEST_F(TradeSessionBoxTest, SessionSwitch) {
    test::NotificationRecorder recorder({StoreNotification::tradeSessionSwitch()});
    addSymbols();
    TradeSessionSwitchMessage message;
    message.tradeSessionID = 9;
    // Without a status id, or with a session that has no symbols, the switch changes nothing and
    // posts nothing, unlike an instrument message, which notifies in both of its similar cases.
    runOnTradeQueue([&] { box_.applyTradeSessionSwitch(message); }); // no status id
    message.tradeSessionStatusID = 4;
    message.tradeSessionID = 8; // no symbols
    runOnTradeQueue([&] { box_.applyTradeSessionSwitch(message); });
    mainQueue_->drain();
    EXPECT_TRUE(recorder.received.empty());
    EXPECT_EQ(symbol(1)->fields().tradeSessionStatusID, -1);

    message.tradeSessionID = 9;
    runOnTradeQueue([&] { box_.applyTradeSessionSwitch(message); });
    mainQueue_->drain();
    // Status 4 was never stored in this test's cache, yet the symbols take it: a switch does not
    // require a known status as an instrument message does.
    EXPECT_EQ(symbol(1)->fields().tradeSessionStatusID, 4);
    EXPECT_EQ(symbol(2)->fields().exchangeSessionName, ""); // absent name: empty text
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(std::any_cast<Decimal>(recorder.received[0].object), Decimal(std::int32_t{9}));
}

TEST_F(TradeSessionBoxTest, InstrumentReadsItsSessionAsTheCacheHoldsIt) {
    Instrument instrument;
    // The directory gets functions that return the cache, and the instrument keeps only a session
    // id. Each call to tradeSession looks the record up, so a replaced session needs no update of
    // the instrument.
    instrument.setDirectory(
        std::make_shared<DataCacheDirectory>([this] { return cache_; }, [this] { return cache_; }));
    instrument.tradeSessionID = 5;
    EXPECT_EQ(instrument.tradeSession(), nullptr) << "not known yet";
    runOnTradeQueue([&] { box_.applyTradeSession(sessionMessage(1)); });
    ASSERT_TRUE(instrument.tradeSession());
    EXPECT_EQ(instrument.tradeSession()->currentTradeSessionPeriod->id, 1);
    runOnTradeQueue([&] { box_.applyTradeSession(sessionMessage(2)); });
    EXPECT_EQ(instrument.tradeSession()->currentTradeSessionPeriod->id, 2) << "the switch is seen at once";
    // Delivery happens only here, after the checks, so the instrument's view of the new period did
    // not depend on a notification.
    mainQueue_->drain();
}

} // namespace
} // namespace quantelo
