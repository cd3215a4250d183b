/*
 * Answers requests for price history with listed records, computed ticks or computed bars.
 * answer() checks the request, narrows its time range, chooses the source and gives parts() a
 * filler, which the returned stream calls to build each message when its index is asked for.
 * Fillers run after answer() has returned, so they hold copies or shared pointers of what they
 * use. Ticks and bars are numbered from 1970 in steps of fixed length, so their index does not
 * depend on the range asked for. changedRange() works apart from this, on the change numbers the
 * constructor loads and setChangeSequence() replaces.
 */
#include "sim/HistoryNode.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "sim/TickWalk.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace quantelo::sim {

namespace {

// Malformed history requests are refused with no particular code.
constexpr int16_t kHistoryRejectCode = 0;

std::shared_ptr<Message> makeHistoryMessage(MessageID type) {
    const auto raw = static_cast<int16_t>(rawValue(type));
    auto message = std::make_shared<Message>(raw);
    addMessageType(*message, raw);
    return message;
}

// Rounds down where C++ rounds toward zero: -1 by 250 gives -1, not 0, so a time before 1970 falls
// to the tick before it. The divisor must be positive.
int64_t floorDivide(int64_t value, int64_t divisor) {
    return value / divisor - ((value % divisor != 0 && value < 0) ? 1 : 0);
}

// Rounds up: 1001 by 250 gives 5, the first tick at or after that time, while 1000 gives exactly
// 4.
int64_t ceilDivide(int64_t value, int64_t divisor) {
    return value / divisor + ((value % divisor != 0 && value > 0) ? 1 : 0);
}

// The id no source list names, for the ticks whose seller is unknown.
constexpr int16_t kUnknownSourceId = 999;

// The step through uint16_t stops sign extension: -1 becomes 0x0000FFFF, which leaves the buyer's
// half untouched when the two are joined.
uint32_t sourceHalf(int16_t id) { return static_cast<uint32_t>(static_cast<uint16_t>(id)); }

// A trade tick's buyer (high half) and seller (low half) among the route's
// venues, by the tick's index: every twentieth one venue on both sides,
// every other tenth a seller no list names; none without venues.
std::optional<int32_t> counterparties(const std::vector<QuoteSource>& sources, int64_t tickIndex) {
    if (sources.empty())
        return std::nullopt;
    const auto count = static_cast<int64_t>(sources.size());
    const auto at = [&](int64_t index) {
        // The second remainder keeps negative indexes in range: with 3 venues, -1 gives (-1 + 3) %
        // 3 = 2.
        return sources[static_cast<size_t>(((index % count) + count) % count)].id;
    };
    const int16_t buyer = at(tickIndex);
    // The seller stands 1 to count - 1 places after the buyer, so it is another entry of the list,
    // and the distance shifts after each round of venues. With 3 venues, tick 4 has its buyer at
    // position 1; the distance is 1 + (4 / 3) % 2 = 2, so the seller is at 6 % 3 = 0.
    int16_t seller =
        count > 1 ? at(tickIndex + 1 + (((tickIndex / count) % (count - 1)) + (count - 1)) % (count - 1))
                  : buyer;
    // Multiples of twenty are multiples of ten too, so they must be tested first: tick 20 gets one
    // venue on both sides, ticks 10 and 30 the unknown seller.
    if (tickIndex % 20 == 0)
        seller = buyer;
    else if (tickIndex % 10 == 0)
        seller = kUnknownSourceId;
    // Buyer 5 and seller 7 give 5 * 65536 + 7 = 327687.
    return static_cast<int32_t>((sourceHalf(buyer) << 16) | sourceHalf(seller));
}

// The first of the indexes first … last that keeps at most `cap` of them, the newest.
int64_t newestFirst(int64_t first, int64_t last, int64_t cap) {
    int64_t lowest = 0;
    // For indexes 0 to 9 and a cap of 4 the lowest is 9 - 3 = 6, which leaves 6 to 9. If the
    // subtraction overflows, the smallest int64 takes its place and `first` decides alone.
    if (__builtin_sub_overflow(last, cap - 1, &lowest))
        lowest = std::numeric_limits<int64_t>::min();
    return std::max(first, lowest);
}

// Fills the quoteBar groups of records [first, first + count) of an answer.
using RecordFiller = std::function<void(Message& part, int64_t first, int64_t count)>;

ScriptOutput reject(std::optional<int32_t> requestId, const std::string& comment) {
    auto message = makeHistoryMessage(MessageID::businessReject);
    setInt16(*message, FieldID::errorCode, kHistoryRejectCode);
    setString(*message, FieldID::comment, comment);
    if (requestId)
        setInt32(*message, FieldID::requestId, *requestId);
    ScriptOutput out;
    out.replies.push_back(std::move(message));
    return out;
}

// The answer's parts, made one at a time as they are sent.
ScriptOutput parts(std::optional<int32_t> requestId, bool depthLimited, int64_t count, int32_t partSize,
                   RecordFiller fill) {
    ScriptOutput out;
    const int64_t size = std::max<int32_t>(partSize, 1);
    // Rounds up: 1001 records in parts of 500 make 3 parts. No records still make one part, so
    // that a message with responceEnd goes out.
    out.streamCount = static_cast<std::size_t>(std::max<int64_t>(1, (count + size - 1) / size));
    const std::size_t last = out.streamCount - 1;
    // The index alone decides what a part holds, so no state passes from one part to the next.
    out.stream = [requestId, depthLimited, count, size, last, fill = std::move(fill)](std::size_t index) {
        auto part = makeHistoryMessage(MessageID::historyFilesResponse);
        if (requestId)
            setInt32(*part, FieldID::requestId, *requestId);
        if (depthLimited)
            setBool(*part, FieldID::quoteHistoryDepthLimitReached, true);
        const int64_t first = static_cast<int64_t>(index) * size;
        // With no records the filler is not called. That is why answer() may pass an empty one,
        // which would throw if called.
        if (first < count)
            fill(*part, first, std::min(size, count - first));
        if (index == last)
            setBool(*part, FieldID::responceEnd, true);
        return part;
    };
    return out;
}

Group& addBar(Message& part) { return *part.addGroup(static_cast<int32_t>(rawValue(GroupType::quoteBar))); }

void markNewest(Group& bar, int64_t tickIndex, int64_t tickTime) {
    // Only the low 16 bits of the index fit, so subID repeats after 65,536 ticks: index 65537
    // gives 1. subIDDate carries the full time.
    setUInt16(bar, FieldID::subID, static_cast<uint16_t>(tickIndex & 0xFFFF));
    setInt64(bar, FieldID::subIDDate, tickTime);
}

} // namespace

HistoryNode::HistoryNode(const HistorySettings& history, const QuoteSettings& quotes)
    : history_(history), quotes_(quotes) {
    // If two instruments share route and tradable id, the later one's number stays.
    for (const HistoryInstrument& instrument : history_.instruments)
        changeSequences_[{instrument.route, instrument.tradableId}] = instrument.changeSequence;
}

ScriptOutput HistoryNode::answer(const Message& request, int64_t now) const {
    const auto requestId = getInt32(request, FieldID::requestId);
    const auto from = getInt64(request, FieldID::startTime);
    const auto to = getInt64(request, FieldID::endTime);
    const auto barsType = getInt8(request, FieldID::barsType);
    // These test whether the fields are present, so a startTime of 0 is accepted.
    if (!from || !to || !barsType)
        return reject(requestId, "A history request needs its startTime, endTime and barsType");
    if (*from > *to)
        return reject(requestId, "The history request ends before it starts");
    // A request without historyPeriodType compares unequal here and is served bars.
    const bool ticks = getInt16(request, FieldID::historyPeriodType) == kTickPeriodType;
    const auto tradableId = getInt64(request, FieldID::tradableInstrumentId);
    const HistoryInstrument* instrument =
        tradableId ? history_.instrument(getInt32(request, FieldID::routeId).value_or(0), *tradableId)
                   : nullptr;
    // An unknown instrument is no error: it gets one empty part that ends the answer. A missing
    // routeId is looked up as route 0.
    if (!instrument)
        return parts(requestId, false, 0, history_.partSize, {});

    int64_t low = *from;
    bool limited = false;
    // A range wholly before the limit now has its start after its end. It gives an empty answer
    // that still carries the limit flag.
    if (instrument->depthLimit && low < *instrument->depthLimit) {
        low = *instrument->depthLimit;
        limited = true;
    }
    const int64_t high = *to;

    // Listed records of the side and period answer as they stand.
    auto listed = std::make_shared<std::vector<HistoryRecord>>();
    bool anyListed = false;
    for (const HistoryRecord& record : instrument->records) {
        if (record.barsType != *barsType || record.tick != ticks)
            continue;
        // Set before the time check, so an instrument with listed records of this side and kind
        // never falls through to computed prices, even when none of them lies in the range.
        anyListed = true;
        if (record.timestamp >= low && record.timestamp <= high)
            listed->push_back(record);
    }
    if (anyListed) {
        // A stable sort keeps records of the same timestamp in their listed order.
        std::stable_sort(listed->begin(), listed->end(), [](const HistoryRecord& a, const HistoryRecord& b) {
            return a.timestamp < b.timestamp;
        });
        const auto size = static_cast<int64_t>(listed->size());
        // Skips the oldest beyond the maximum: 12 records with a maximum of 10 give first = 2. The
        // filler's indexes count from there.
        const int64_t first = size - std::min(size, history_.maxRecords);
        return parts(requestId, limited, size - first, history_.partSize,
                     [listed, first](Message& part, int64_t index, int64_t count) {
                         for (int64_t i = index; i < index + count; ++i) {
                             Group& bar = addBar(part);
                             for (const IField& field : (*listed)[static_cast<size_t>(first + i)].fields)
                                 bar.addField(field);
                         }
                     });
    }

    const auto quoted =
        std::find_if(quotes_.instruments.begin(), quotes_.instruments.end(), [&](const QuoteInstrument& q) {
            return q.route == instrument->route && q.tradableId == instrument->tradableId;
        });
    // Computed prices stop at the current time, while the listed records above are bounded by the
    // request alone.
    const int64_t last = std::min(high, now);
    if (quoted == quotes_.instruments.end() || last < low)
        return parts(requestId, limited, 0, history_.partSize, {});

    const std::shared_ptr<const TickWalk> walk =
        TickWalk::of(*instrument, *quoted, history_.anchorMilliseconds.value_or(0));
    const int64_t spacing = instrument->tickMilliseconds;
    const int64_t lastTick = floorDivide(last, spacing);
    const int8_t side = *barsType;

    if (ticks) {
        // Tick i stands at i * spacing. With a spacing of 250, the range 1001 to 2000 takes ticks
        // 5 to 8. A range between two ticks, such as 1001 to 1100, gives first 5 and last 4, hence
        // a count of 0.
        const int64_t firstTick = newestFirst(ceilDivide(low, spacing), lastTick, history_.maxRecords);
        const int64_t count = std::max<int64_t>(0, lastTick - firstTick + 1);
        return parts(requestId, limited, count, history_.partSize,
                     [walk, spacing, side, firstTick, count,
                      sources = instrument->sources](Message& part, int64_t index, int64_t size) {
                         const auto walked = walk->range(firstTick + index, size);
                         for (int64_t i = 0; i < size; ++i) {
                             const TickWalk::Tick& tick = walked[static_cast<size_t>(i)];
                             const int64_t tickIndex = firstTick + index + i;
                             Group& bar = addBar(part);
                             setInt64(bar, FieldID::timestamp, tickIndex * spacing);
                             if (side == 1) {
                                 setDouble(bar, FieldID::price, tick.tradePrice);
                                 setDouble(bar, FieldID::volume, tick.tradeSize);
                                 setInt8(bar, FieldID::type, tick.tradeSide);
                                 if (const std::optional<int32_t> ids = counterparties(sources, tickIndex))
                                     setInt32(bar, FieldID::sourceBuyerSellerId, *ids);
                             } else {
                                 setDouble(bar, FieldID::bid, tick.bid);
                                 setDouble(bar, FieldID::ask, tick.ask);
                                 setDouble(bar, FieldID::bidVolume, tick.bidSize);
                                 setDouble(bar, FieldID::askVolume, tick.askSize);
                             }
                             // `index` counts through the whole answer, not the part, so this
                             // marks only the last record of the last part.
                             if (index + i == count - 1)
                                 markNewest(bar, tickIndex, tickIndex * spacing);
                         }
                     });
    }

    // Bars (of a minute, or of a period the node builds itself) of all the
    // ticks of each bar up to the time of the request (the range picks bars by
    // their start).
    const auto period = history_.barPeriods.find(getInt16(request, FieldID::historyPeriodType).value_or(0));
    // A period not found in barPeriods is answered with minute bars.
    const int64_t length = period == history_.barPeriods.end() ? kMinute : period->second;
    const int64_t nowTick = floorDivide(now, spacing);
    const int64_t lastBar = floorDivide(last, length);
    // With a length of 60,000 the range 90,000 to 200,000 takes bars 2 and 3, which start at
    // 120,000 and 180,000.
    const int64_t firstBar = newestFirst(ceilDivide(low, length), lastBar, history_.maxRecords);
    const int64_t count = std::max<int64_t>(0, lastBar - firstBar + 1);
    // The length must be a multiple of the spacing, or the ticks drift away from the bar's
    // timestamp. 60,000 by 250 gives 240 ticks a bar.
    const int64_t perBar = length / spacing;
    return parts(requestId, limited, count, history_.partSize,
                 [walk, side, firstBar, count, perBar, length, spacing, nowTick](Message& part, int64_t index,
                                                                                 int64_t size) {
                     for (int64_t i = 0; i < size; ++i) {
                         const int64_t barIndex = firstBar + index + i;
                         const int64_t firstTick = barIndex * perBar;
                         // The last bar may still be running: with 240 ticks a bar, bar 2 spans
                         // ticks 480 to 719 but ends at 500 when that is the current tick. The cut
                         // is at nowTick, not at the range's end, so an endTime inside a bar does
                         // not shorten it.
                         const int64_t endTick = std::min(firstTick + perBar - 1, nowTick);
                         const TickWalk::Bar made = walk->bar(firstTick, endTick, side);
                         Group& bar = addBar(part);
                         setInt64(bar, FieldID::timestamp, barIndex * length);
                         setDouble(bar, FieldID::open, made.open);
                         setDouble(bar, FieldID::high, made.high);
                         setDouble(bar, FieldID::low, made.low);
                         // The bar's own close travels in this field.
                         setDouble(bar, FieldID::previousClosePrice, made.close);
                         setInt64(bar, FieldID::ticks, made.ticks);
                         if (side == 1)
                             setDouble(bar, FieldID::volume, made.volume);
                         // The mark names the last tick counted in the bar, not the bar's start.
                         if (index + i == count - 1)
                             markNewest(bar, endTick, endTick * spacing);
                     }
                 });
}

// Echoes whichever ids the request has. The change number is added only when both route and
// tradable id are given and a number is stored for them; otherwise the reply goes out without it.
std::shared_ptr<Message> HistoryNode::changedRange(const Message& request) const {
    auto reply = makeHistoryMessage(MessageID::historyChangedRange);
    if (auto id = getInt32(request, FieldID::requestId))
        setInt32(*reply, FieldID::requestId, *id);
    const auto route = getInt32(request, FieldID::routeId);
    const auto tradableId = getInt64(request, FieldID::tradableInstrumentId);
    if (route)
        setInt32(*reply, FieldID::routeId, *route);
    if (tradableId)
        setInt64(*reply, FieldID::tradableInstrumentId, *tradableId);
    if (route && tradableId) {
        auto found = changeSequences_.find({*route, *tradableId});
        if (found != changeSequences_.end() && found->second)
            setInt64(*reply, FieldID::lastHistoryChangeSequenceNum, *found->second);
    }
    return reply;
}

// Adds the instrument if it has no entry yet. Storing none makes changedRange() leave the number
// out; answer() does not use this table.
void HistoryNode::setChangeSequence(int32_t route, int64_t tradableId, std::optional<int64_t> number) {
    changeSequences_[{route, tradableId}] = number;
}

} // namespace quantelo::sim
