#include "instruments/TradeSession.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

constexpr std::int64_t kMidJanuary2026 = 1'768'478'400'000; // 2026-01-15 12:00 UTC
constexpr std::int64_t kTwoHours = 7'200'000;
constexpr std::int64_t kReference = TradeSession::kZoneReferenceDate;

TradeSession sessionIn(const char* zone, std::int64_t dayStartOffset) {
    TradeSession session;
    session.dayStartOffset = dayStartOffset;
    session.updateCurrentTimeZone(SessionTimeZone::named(zone), kMidJanuary2026);
    return session;
}

TEST(TradeSessionTimeZoneTest, WithoutDayOffsetTheSessionZoneCounts) {
    const auto session = sessionIn("America/New_York", 0);
    ASSERT_TRUE(session.calculationTimeZone);
    EXPECT_EQ(*session.calculationTimeZone, *session.currentTimeZone);

    TradeSession noZone;
    noZone.dayStartOffset = kTwoHours;
    noZone.updateCalculationTimeZone(kMidJanuary2026);
    EXPECT_FALSE(noZone.calculationTimeZone);
}

// A zone without daylight saving gets a fixed zone two hours west of it.
TEST(TradeSessionTimeZoneTest, TwoHourDayOffsetInAZoneWithoutDaylightSaving) {
    const auto session = sessionIn("Asia/Tokyo", kTwoHours);
    ASSERT_TRUE(session.calculationTimeZone);
    const auto& zone = *session.calculationTimeZone;
    EXPECT_EQ(zone.offsetSeconds(kMidJanuary2026), 7 * 3600);
    EXPECT_EQ(zone.offsetSeconds(kReference), 7 * 3600);
    EXPECT_FALSE(zone.nextTransitionAfter(kMidJanuary2026));
}

// A zone with daylight saving gets a system zone whose offset now is two hours
// less and whose daylight saving and next change at the reference date agree:
// the trading day keeps following the session zone's clock changes.
TEST(TradeSessionTimeZoneTest, TwoHourDayOffsetInADaylightSavingZone) {
    const auto berlin = *SessionTimeZone::named("Europe/Berlin");
    const auto session = sessionIn("Europe/Berlin", kTwoHours);
    ASSERT_TRUE(session.calculationTimeZone);
    const auto& zone = *session.calculationTimeZone;
    EXPECT_EQ(zone.offsetSeconds(kMidJanuary2026), berlin.offsetSeconds(kMidJanuary2026) - 7200);
    EXPECT_EQ(zone.daylightSavingOffsetSeconds(kReference), berlin.daylightSavingOffsetSeconds(kReference));
    ASSERT_TRUE(zone.nextTransitionAfter(kReference));
    EXPECT_EQ(*zone.nextTransitionAfter(kReference), *berlin.nextTransitionAfter(kReference))
        << "an exact transition match: " << zone.identifier();
    // And in summer too it stays two hours behind.
    const std::int64_t july2026 = kMidJanuary2026 + 180LL * 86'400'000;
    EXPECT_EQ(zone.offsetSeconds(july2026), berlin.offsetSeconds(july2026) - 7200);

    // The search answers the same again (from its cache).
    const auto again = TradeSession::matchingTimeZone(berlin, 7200, kMidJanuary2026);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, zone);
}

// An offset no system zone has falls back to a fixed zone.
TEST(TradeSessionTimeZoneTest, NoMatchingZoneGivesAFixedOffset) {
    const auto session = sessionIn("Europe/Berlin", 37 * 60'000);
    ASSERT_TRUE(session.calculationTimeZone);
    EXPECT_EQ(session.calculationTimeZone->offsetSeconds(kMidJanuary2026), 3600 - 37 * 60);
    EXPECT_FALSE(session.calculationTimeZone->nextTransitionAfter(kMidJanuary2026));
    EXPECT_FALSE(TradeSession::matchingTimeZone(*session.currentTimeZone, 37 * 60, kMidJanuary2026));
}

TEST(TradeSessionTimeZoneTest, AnAbsentZoneKeepsTheHeldOne) {
    auto session = sessionIn("Europe/London", 0);
    session.updateCurrentTimeZone(std::nullopt, kMidJanuary2026);
    ASSERT_TRUE(session.currentTimeZone);
    EXPECT_EQ(session.currentTimeZone->identifier(), "Europe/London");
    EXPECT_EQ(session.calculationTimeZone->identifier(), "Europe/London");
}

TEST(TradeSessionTimeZoneTest, FixedOffsetsBeyondEighteenHoursAreRefused) {
    EXPECT_TRUE(SessionTimeZone::fixedOffset(18 * 3600));
    EXPECT_FALSE(SessionTimeZone::fixedOffset(18 * 3600 + 1));
    EXPECT_FALSE(SessionTimeZone::named("Nowhere/Atlantis"));
    // A day offset so large no zone can be made keeps the session's zone.
    auto session = sessionIn("Asia/Tokyo", 40 * 3'600'000LL);
    EXPECT_EQ(*session.calculationTimeZone, *session.currentTimeZone);
}

} // namespace
} // namespace quantelo
