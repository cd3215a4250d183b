#pragma once

#include "sim/PlatformScript.h"
#include "sim/Scenario.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace quantelo {
class Message;
}

namespace quantelo::sim {

// The platform's history, without any networking: the answer of the history
// node to a historyFilesRequest (403) and of the quote node to a
// historyChangedRange request (437), as functions of the scenario's history
// and quotes and of the time of the request. Runs on the simulator's thread.
//
// A history request names its instrument (routeId, tradableInstrumentId), its
// range (startTime and endTime, milliseconds since 1970, both ends included),
// its side (barsType: bid 0, trade 1, ask 2, askBid 3) and its period
// (historyPeriodType 8: ticks; any other: minute bars). It is answered with
// one historyFilesResponse (404) or more, each with the request's requestId
// and up to partSize quoteBar groups in time order, the last one with
// responceEnd true:
//   - a bid, ask or askBid tick: timestamp, bid, ask, bidVolume, askVolume;
//   - a trade tick: timestamp, price, volume, type (0 buy, 1 sell);
//   - a minute bar: timestamp (the minute's start), open, high, low,
//     previousClosePrice (the close), ticks, and for trades volume; bid and
//     askBid bars are of the bids, ask bars of the asks.
// The last record of a walk's answer carries subID (the index of its last tick
// modulo 65536) and subIDDate (that tick's time); a walk has nothing after the
// time of the request. Listed records answer their side and period as listed,
// those in the range in time order. A request that starts before the instrument's depth limit is
// answered from the limit on, every part with quoteHistoryDepthLimitReached.
// An instrument without history gets one empty part; a request without its
// range or side a business reject.
class HistoryNode {
public:
    HistoryNode(const HistorySettings& history, const QuoteSettings& quotes);

    ScriptOutput answer(const Message& request, int64_t nowMilliseconds) const;

    // The answer to a historyChangedRange request: the instrument's change
    // sequence number in lastHistoryChangeSequenceNum, or no number when it
    // has none.
    std::shared_ptr<Message> changedRange(const Message& request) const;
    // Replaces the scenario's change sequence number of an instrument (none: answers without one).
    void setChangeSequence(int32_t route, int64_t tradableId, std::optional<int64_t> number);

    static constexpr int16_t kTickPeriodType = 8;
    static constexpr int64_t kMinute = 60000;

private:
    const HistorySettings& history_;
    const QuoteSettings& quotes_;
    std::map<std::pair<int32_t, int64_t>, std::optional<int64_t>> changeSequences_;
};

} // namespace quantelo::sim
