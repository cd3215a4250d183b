// The calculation zone of a trading session: the zone in which an ordinary
// calendar day is the session's trading day.
#include "instruments/TradeSession.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/dates/DateUtils.h"

#include <limits>
#include <map>
#include <tuple>

namespace quantelo {

namespace {

// Rounds towards negative infinity, where plain division rounds towards zero. One millisecond
// before 1970 gives day -1: -1 / 86,400,000 is 0 with a remainder, and the signs differ, so the
// quotient drops by one. Without this, the days on both sides of 1970 would share day 0. The
// divisor must not be zero.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) {
        --quotient;
    }
    return quotient;
}

// The search walks several hundred zones; its answer holds for a zone and a
// shift as long as the offsets of "now" do not change, so it is kept per UTC day.
class ZoneMatchCache {
public:
    using Key = std::tuple<std::string, std::int64_t, std::int64_t>;

    // The outer optional tells whether the key was searched before, the inner one what the search
    // found. An engaged outer with an empty inner means that no zone matched, which is also worth
    // keeping because it saves the whole walk.
    std::optional<std::optional<SessionTimeZone>> find(const Key& key) const {
        MutexLock lock(mutex_);
        const auto found = answers_.find(key);
        if (found == answers_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    void store(const Key& key, const std::optional<SessionTimeZone>& answer) {
        MutexLock lock(mutex_);
        answers_.insert_or_assign(key, answer);
    }

private:
    mutable Mutex mutex_;
    std::map<Key, std::optional<SessionTimeZone>> answers_ GUARDED_BY(mutex_);
};

ZoneMatchCache& zoneMatchCache() {
    // Allocated once and never destroyed, so threads that still run while the process exits can
    // use the cache and its mutex.
    static auto* cache = new ZoneMatchCache();
    return *cache;
}

// Only zones with the wanted offset at now and the same daylight-saving amount at the reference
// date compete. A zone at +10,800 s with a shift of -7,200 s looks for +18,000 s.
std::optional<SessionTimeZone> searchMatchingZone(const SessionTimeZone& zone, std::int64_t shiftSeconds,
                                                  std::int64_t now) {
    constexpr std::int64_t reference = TradeSession::kZoneReferenceDate;
    std::int64_t wantedOffset = 0;
    if (__builtin_sub_overflow(zone.offsetSeconds(now), shiftSeconds, &wantedOffset)) {
        return std::nullopt;
    }
    const std::int64_t wantedDaylightSaving = zone.daylightSavingOffsetSeconds(reference);
    const auto wantedTransition = zone.nextTransitionAfter(reference);

    std::optional<SessionTimeZone> best;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const auto& identifier : SessionTimeZone::knownIdentifiers()) {
        const auto candidate = SessionTimeZone::named(identifier);
        if (!candidate || candidate->offsetSeconds(now) != wantedOffset ||
            candidate->daylightSavingOffsetSeconds(reference) != wantedDaylightSaving) {
            continue;
        }
        // The first match is held as a fallback, for when no transition can be compared.
        // bestDistance stays at its maximum here, so a later candidate with a measurable distance
        // still replaces it.
        if (!best) {
            best = candidate;
        }
        const auto transition = candidate->nextTransitionAfter(reference);
        if (!transition || !wantedTransition) {
            continue;
        }
        std::int64_t difference = 0;
        // The lowest 64-bit value is skipped as well, since negating it below would overflow.
        if (__builtin_sub_overflow(*transition, *wantedTransition, &difference) ||
            difference == std::numeric_limits<std::int64_t>::min()) {
            continue;
        }
        const std::int64_t distance = difference < 0 ? -difference : difference;
        if (distance == 0) {
            return candidate;
        }
        // Strictly less, so of two equally near zones the one earlier in the identifier list
        // stays.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

std::optional<SessionTimeZone> TradeSession::matchingTimeZone(const SessionTimeZone& zone,
                                                              std::int64_t shiftSeconds, std::int64_t now) {
    const ZoneMatchCache::Key key{zone.identifier(), shiftSeconds,
                                  floorDivide(now, millisecondsInDay.load())};
    // The lock is not held during the search, so two threads may search the same key at once; the
    // later store just replaces the earlier answer.
    if (auto cached = zoneMatchCache().find(key)) {
        return *cached;
    }
    auto answer = searchMatchingZone(zone, shiftSeconds, now);
    zoneMatchCache().store(key, answer);
    return answer;
}

void TradeSession::updateCalculationTimeZone(std::int64_t now) {
    // Without a current zone, the calculation zone keeps its earlier value.
    if (!currentTimeZone) {
        return;
    }
    if (dayStartOffset == 0) {
        calculationTimeZone = currentTimeZone;
        return;
    }
    // Whole seconds, as zone offsets are; a part below one second is dropped.
    const std::int64_t shift = dayStartOffset / 1000;
    // A zone with a transition ahead is first matched to a system zone, whose offset can go on
    // changing with the seasons. A zone without one, or without a match, gets a fixed offset,
    // which holds only until the next recomputation.
    if (currentTimeZone->nextTransitionAfter(now)) {
        if (auto matching = matchingTimeZone(*currentTimeZone, shift, now)) {
            calculationTimeZone = std::move(matching);
            return;
        }
    }
    std::int64_t offset = 0;
    std::optional<SessionTimeZone> fixed;
    if (!__builtin_sub_overflow(currentTimeZone->offsetSeconds(now), shift, &offset)) {
        fixed = SessionTimeZone::fixedOffset(offset);
    }
    // When the subtraction overflows or no fixed zone can be made, the unshifted current zone is
    // used, so the calculation zone is never left empty here.
    calculationTimeZone = fixed ? std::move(fixed) : currentTimeZone;
}

void TradeSession::updateBeginDayTimeGMTOffset(std::int64_t now) {
    // Reads calculationTimeZone, so after a change of zone or day shift run
    // updateCalculationTimeZone first.
    if (!beginDayTime || !calculationTimeZone) {
        beginDayTimeGMTOffset = 0;
        return;
    }
    const std::int64_t day = millisecondsInDay.load();
    const std::int64_t remainder = *beginDayTime % day;
    std::int64_t zoneMilliseconds = 0;
    std::int64_t x = 0;
    if (__builtin_mul_overflow(calculationTimeZone->offsetSeconds(now), std::int64_t{1000},
                               &zoneMilliseconds) ||
        __builtin_add_overflow(zoneMilliseconds, remainder, &x)) {
        beginDayTimeGMTOffset = 0;
        return;
    }
    beginDayTimeGMTOffset = x >= 1 ? day - remainder : remainder - day;
}

} // namespace quantelo
