/*
 * Loads one price side of a symbol's bars for a time range, from the disk cache where it can and
 * from the history server for the rest. load() may first ask whether the history changed;
 * loadRange() then splits the range into cached pieces and holes, and requestRange() opens one
 * connection per hole. handleMessage() gathers the answers into requests_, whose positions double
 * as request ids. Every ending goes through complete(), which runs under mutex_ and parks the
 * result in pending_; its caller passes that to deliver() after unlocking, since the delegate may
 * call back or drop the node.
 */
#include "history/loader/HistoryLoaderNode.h"

#include "codec/requests/MessageBuilder.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "decoders/general/ReplyMessageDecoders.h"
#include "decoders/quotes/PriceMessageDecoders.h"
#include "history/TimeFrameInfo.h"
#include "history/cache/DBConnector.h"
#include "history/cache/HistoryRequestedInterval.h"
#include "messages/ReplyMessages.h"
#include "platform/SerialQueue.h"
#include "protocol/EnumForm.h"
#include "session/stores/SessionStores.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>

namespace quantelo {

namespace {

// The sign of the raw value is ignored, so -3 and 3 give the same period.
std::optional<TradeSessionPeriodType> historySessionPeriod(const std::optional<std::int8_t>& raw) {
    if (!raw)
        return std::nullopt;
    return fromRaw<TradeSessionPeriodType>(std::abs(static_cast<int>(*raw)));
}

std::int64_t systemHistoryMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

HistoryLoaderNode::HistoryLoaderNode(std::weak_ptr<HistoryNodeDelegate> delegate, ServerInfo serverInfo,
                                     Setup setup, std::shared_ptr<const HistoryLoaderEnvironment> environment)
    : delegate_(std::move(delegate)), serverInfo_(std::move(serverInfo)), setup_(std::move(setup)),
      environment_(std::move(environment)) {
    // A server aggregation is looked up for the real period where one is given, such as realPeriod
    // 5 over basePeriod 1, and its code then goes into the requests. Without an aggregation the
    // code follows the base period: 8 for 0, 0 for 1 and 4 for anything else.
    const std::int64_t period = setup_.realPeriod.value_or(setup_.basePeriod);
    const TimePeriods unit = TimeFrameInfo::basePeriodType(period);
    if (const auto aggregation =
            serverInfo_.aggregationForPeriod(unit, TimeFrameInfo::periodCount(unit, period))) {
        historyPeriodType_ = aggregation->historyPeriodType;
        aggregatedByServer_ = true;
    } else {
        historyPeriodType_ = setup_.basePeriod == 0 ? 8 : setup_.basePeriod == 1 ? 0 : 4;
    }
}

// A node dropped in mid-load still has open connections, which are closed here. After complete()
// the entries hold none.
HistoryLoaderNode::~HistoryLoaderNode() {
    MutexLock lock(mutex_);
    for (auto& entry : requests_)
        if (entry.connection)
            entry.connection->close();
}

SerialQueue& HistoryLoaderNode::queue() const { return *environment_->queue; }

std::int64_t HistoryLoaderNode::now() const {
    return environment_->now ? environment_->now() : systemHistoryMilliseconds();
}

std::unique_ptr<DBConnector> HistoryLoaderNode::openCache() const {
    const std::string alias = environment_->connectionAlias ? environment_->connectionAlias() : std::string();
    return std::make_unique<DBConnector>(setup_.quoteSymbolID, setup_.basePeriod, setup_.historyType, alias,
                                         aggregatedByServer_, environment_->savingMaster);
}

void HistoryLoaderNode::load(std::int64_t from, std::int64_t to, bool forceReload,
                             bool needCheckSequenceNum) {
    if (!needCheckSequenceNum || forceReload || aggregatedByServer_) {
        loadRange(from, to, forceReload);
        return;
    }
    const std::int64_t stored = openCache()->lastHistoryChangeSequenceNumber();
    if (!environment_->checkHistoryChanged) {
        std::optional<Completion> done;
        {
            MutexLock lock(mutex_);
            complete(true, "no quote connection to check the history with");
            done = std::move(pending_);
            pending_.reset();
        }
        deliver(std::move(done));
        return;
    }
    std::weak_ptr<HistoryLoaderNode> weak = weak_from_this();
    environment_->checkHistoryChanged(
        setup_.quoteSymbolID, setup_.historyType, setup_.accountID, historyPeriodType_, stored,
        [weak, from, to, stored](bool answered, std::optional<std::int64_t> number) {
            // The answer may arrive on another queue and after the node is gone, so the callback
            // holds the node weakly and moves the work to the node's queue.
            auto self = weak.lock();
            if (!self)
                return;
            self->queue().async([weak, from, to, stored, answered, number] {
                auto node = weak.lock();
                if (!node)
                    return;
                if (!answered) {
                    std::optional<Completion> done;
                    {
                        MutexLock lock(node->mutex_);
                        node->complete(true, "the history change check was not answered");
                        done = std::move(node->pending_);
                        node->pending_.reset();
                    }
                    node->deliver(std::move(done));
                    return;
                }
                // With a stored number of 10, an answer of 12 forces a reload and an answer of 10
                // does not. An answer without a number forces one only while the stored value is
                // below -2; -2 is then stored, so the next such answer keeps the cache.
                const bool force = number ? *number > stored : stored < -2;
                // After the load: a forced reload clears the cache's number.
                node->loadRange(from, to, force);
                node->openCache()->setLastHistoryChangeSequenceNumber(number.value_or(-2));
            });
        });
}

// Fills requests_ with the cached pieces first and then one entry per hole. If the cache covers
// the whole range, the node completes before this returns.
void HistoryLoaderNode::loadRange(std::int64_t from, std::int64_t to, bool forceReload) {
    auto cache = openCache();
    std::vector<HistoryRequestedInterval> missing;
    std::vector<RequestEntry> cached;
    if (forceReload) {
        cache->dbWrapper().clearAll();
        missing.emplace_back(from, to);
    } else {
        const auto stored = cache->dbWrapper().cachedIntervals();
        // A hole of zero length lies on the edge of a stored interval, which
        // holds that instant already: nothing to ask for.
        for (const auto& hole : HistoryRequestedInterval::missingIntervals(stored, from, to))
            if (hole.from < hole.to || stored.empty())
                missing.push_back(hole);
        // With 100 to 200 stored, a range of 0 to 300 gives one cached piece and the holes 0 to
        // 100 and 200 to 300. Cached entries start out finished and without fromServer, which
        // keeps them from being saved again.
        for (const auto& piece : HistoryRequestedInterval::cachedPieces(stored, from, to)) {
            RequestEntry entry;
            entry.isFinished = true;
            entry.intervals = cache->dbWrapper().readBars(piece.from, piece.to);
            entry.from = piece.from;
            entry.to = piece.to;
            cached.push_back(std::move(entry));
        }
    }
    std::optional<Completion> done;
    {
        MutexLock lock(mutex_);
        if (completed_)
            return;
        requests_ = std::move(cached);
        if (missing.empty()) {
            complete(false, {});
        } else {
            for (const auto& hole : missing) {
                // A request that cannot be built or opened completes the node, which ends the loop
                // and closes the connections opened for earlier holes.
                requestRange(hole.from, hole.to);
                if (completed_)
                    break;
            }
        }
        done = std::move(pending_);
        pending_.reset();
    }
    deliver(std::move(done));
}

// Called with mutex_ held. The next free position in requests_ becomes the request id, so after
// two cached pieces the first hole is request 2, and its answer must name that number.
void HistoryLoaderNode::requestRange(std::int64_t from, std::int64_t to) {
    const std::size_t index = requests_.size();
    std::shared_ptr<Message> request;
    try {
        request = MessageBuilder().historyFilesRequest(
            setup_.quoteSymbolID, setup_.accountID, setup_.userID, historyPeriodType_,
            dateFromMilliseconds(from), dateFromMilliseconds(to), setup_.historyType,
            static_cast<std::int64_t>(index), -1, -1, setup_.showExtendedSession);
    } catch (const std::exception& error) {
        complete(true, std::string("the history request could not be built: ") + error.what());
        return;
    }
    auto connection = environment_->connections
                          ? environment_->connections(serverInfo_, queue(), weak_from_this(), index)
                          : nullptr;
    if (!connection) {
        complete(true, "the history connection could not be started");
        return;
    }
    RequestEntry entry;
    entry.intervals = emptyRecords();
    entry.connection = connection;
    entry.fromServer = true;
    entry.from = from;
    entry.to = to;
    requests_.push_back(std::move(entry));
    connection->send(request);
    lastProgress_ = std::chrono::steady_clock::now();
    scheduleTimeout();
}

// One timer serves all requests of the node: while it is pending no other is started. A timeout of
// zero or less turns the watch off.
void HistoryLoaderNode::scheduleTimeout() {
    if (timeoutScheduled_ || environment_->answerTimeout.count() <= 0)
        return;
    timeoutScheduled_ = true;
    queue().after(environment_->answerTimeout, [weak = weak_from_this()] {
        if (auto node = weak.lock())
            node->checkTimeout();
    });
}

void HistoryLoaderNode::checkTimeout() {
    std::optional<Completion> done;
    {
        MutexLock lock(mutex_);
        // Cleared before scheduleTimeout() can be called again, which would otherwise return
        // without starting a timer.
        timeoutScheduled_ = false;
        if (completed_)
            return;
        // Progress on any connection counts for the whole node. With a 60 s timeout and the last
        // message at 50 s, the check at 60 s sees 10 s of silence and starts another full wait, so
        // the node fails at 120 s.
        if (std::chrono::steady_clock::now() - lastProgress_ >= environment_->answerTimeout)
            complete(true, "the history node did not answer in time");
        else
            scheduleTimeout();
        done = std::move(pending_);
        pending_.reset();
    }
    deliver(std::move(done));
}

void HistoryLoaderNode::historyConnectionReceived(std::size_t entry,
                                                  const std::shared_ptr<Message>& message) {
    // The delegate may drop the last other reference to this node during deliver(), so one is held
    // to the end of the call.
    auto keep = shared_from_this();
    std::optional<Completion> done;
    {
        MutexLock lock(mutex_);
        if (!completed_ && message) {
            lastProgress_ = std::chrono::steady_clock::now();
            // An exception from decoding the answer or from saving it to the cache becomes a
            // failed completion, so the delegate still hears of the end.
            try {
                handleMessage(entry, *message);
            } catch (const std::exception& error) {
                complete(true, std::string("the history answer could not be read: ") + error.what());
            }
        }
        done = std::move(pending_);
        pending_.reset();
    }
    deliver(std::move(done));
}

void HistoryLoaderNode::historyConnectionFailed(std::size_t entry, const std::string& reason) {
    auto keep = shared_from_this();
    std::optional<Completion> done;
    {
        MutexLock lock(mutex_);
        // A connection that closes after its answer was complete ends nothing.
        const bool finished = entry < requests_.size() && requests_[entry].isFinished;
        if (!completed_ && !finished)
            complete(true, reason);
        done = std::move(pending_);
        pending_.reset();
    }
    deliver(std::move(done));
}

BaseInterval HistoryLoaderNode::barOfRecord(const QuoteBarGroup& record, std::int64_t basePeriod,
                                            QuoteBarType historyType) {
    BaseInterval bar(basePeriod == 0 ? 0 : 1);
    fillBarOfRecord(record, basePeriod, historyType, bar);
    return bar;
}

// Base period 0 fills a tick, which starts and ends at the same instant; any other fills a bar one
// period long. Missing prices become NaN, so they cannot be taken for a price of zero, while a
// missing time becomes 0.
void HistoryLoaderNode::fillBarOfRecord(const QuoteBarGroup& record, std::int64_t basePeriod,
                                        QuoteBarType historyType, BaseInterval& into) {
    const auto session =
        historySessionPeriod(record.sessionPeriodType).value_or(TradeSessionPeriodType::null);
    BaseInterval* bar = &into;
    if (basePeriod == 0) {
        bar->leftTimeTicks = record.timestamp.value_or(0);
        bar->ticks = 1;
        if (historyType == QuoteBarType::trade) {
            bar->open = bar->close = record.price.value_or(kNaN);
            bar->volume = record.volume.value_or(kNaN);
            const int type = record.tradeType.value_or(-1);
            bar->tradeOperationtype = type >= 0 && type <= 4
                                          ? fromRaw<TradeOperation>(type).value_or(TradeOperation::null)
                                          : TradeOperation::null;
            bar->openInterest = record.openInterest.value_or(0);
            if (record.sourceBuyerSellerId) {
                // Two 16-bit ids share one field, the buyer in the upper half: 0x00020005 gives
                // seller 5 and buyer 2. The unsigned value keeps the shift from spreading the
                // sign.
                const auto raw = static_cast<std::uint32_t>(*record.sourceBuyerSellerId);
                bar->sellerID = static_cast<std::int16_t>(raw & 0xffffu);
                bar->buyerID = static_cast<std::int16_t>(raw >> 16);
            }
        } else {
            // A quote tick keeps both prices in one bar: bid in open, ask in close. The ask volume
            // is added by appendBarsOfAnswer().
            bar->open = record.bid.value_or(kNaN);
            bar->close = record.ask.value_or(kNaN);
            bar->volume = record.bidVolume.value_or(0);
        }
    } else {
        bar->open = record.open.value_or(kNaN);
        bar->high = record.high.value_or(kNaN);
        bar->low = record.low.value_or(kNaN);
        bar->close = record.prevClose.value_or(kNaN);
        // Negative tick counts are raised to 0. Bid and ask bars use this count as their volume,
        // so 37 ticks give a volume of 37.
        bar->ticks = std::max<std::int64_t>(0, record.ticks.value_or(0));
        bar->volume =
            historyType == QuoteBarType::trade ? record.volume.value_or(0) : static_cast<double>(bar->ticks);
        bar->leftTimeTicks = record.timestamp.value_or(0);
        bar->rightTimeTicks = bar->leftTimeTicks + BaseInterval::periodLength(1);
    }
    if (basePeriod == 0)
        bar->rightTimeTicks = bar->leftTimeTicks;
    bar->sessionPeriodType = session;
}

void HistoryLoaderNode::appendBarsOfAnswer(const Message& answer, std::int64_t basePeriod,
                                           QuoteBarType historyType, BarRecords& bars,
                                           std::optional<std::uint16_t>& subID, std::int64_t& subIDDate) {
    HistoryAnswerDecoder::forEachBar(answer, [&](const QuoteBarGroup& record) {
        BaseInterval bar(basePeriod == 0 ? 0 : 1);
        fillBarOfRecord(record, basePeriod, historyType, bar);
        // A bid or ask tick carries the ask side's volume beside its own.
        if (basePeriod == 0 && historyType != QuoteBarType::trade)
            bars.append(bar, record.askVolume.value_or(0));
        else
            bars.append(bar);
        if (record.subID)
            subID = record.subID;
        // A date sent by the server replaces the value even if it is earlier; without one, the
        // bar's start time counts if it is later than the value so far.
        if (record.subIDDate)
            subIDDate = *record.subIDDate;
        else if (bar.leftTimeTicks > subIDDate)
            subIDDate = bar.leftTimeTicks;
    });
}

// Runs under mutex_ while the node has not completed. An answer may come in several messages;
// responceEnd marks the last, and the node completes when no entry is left unfinished.
void HistoryLoaderNode::handleMessage(std::size_t entry, const Message& message) {
    const auto type = static_cast<MessageID>(message.type());
    if (type == MessageID::businessReject) {
        const auto reject = RejectMessageDecoder::decode(message);
        if (environment_->eventLog)
            if (auto log = environment_->eventLog())
                log->handleBusinessReject(reject);
        complete(true, "the history node refused the request: " + reject->comment);
        return;
    }
    if (type != MessageID::historyFilesResponse) {
        complete(true, type == MessageID::logout ? "the history node logged out"
                                                 : "the history node sent an unexpected message");
        return;
    }
    // Read in place: the answer's records are never made.
    const auto head = HistoryAnswerDecoder::decodeHead(message);
    const auto requestId = head.requestId;
    // The sign is tested before the cast, which would turn -1 into a huge position. Cached and
    // finished entries are refused too, so a stray answer cannot add bars to them.
    if (entry >= requests_.size() || requestId < 0 || static_cast<std::size_t>(requestId) != entry ||
        requests_[entry].isFinished || !requests_[entry].fromServer) {
        complete(true, "the history node answered a request that was not sent");
        return;
    }
    if (head.depthLimitReached)
        depthLimitReached_ = true;
    auto& target = requests_[entry];
    appendBarsOfAnswer(message, setup_.basePeriod, setup_.historyType, target.intervals, subID_, subIDDate_);
    if (!head.responceEnd)
        return;
    target.isFinished = true;
    if (std::any_of(requests_.begin(), requests_.end(), [](const RequestEntry& e) { return !e.isFinished; }))
        return;
    // One limited answer fails the whole node, whichever request it belonged to. The test comes
    // before saving, so an answer cut short is not stored as covering its full interval.
    if (depthLimitReached_) {
        complete(true, "the history node's depth limit was reached");
        return;
    }
    // Saving waits until every request is answered, so a load that fails halfway stores nothing
    // from the server.
    auto cache = openCache();
    const std::int64_t present = now();
    for (const auto& done : requests_)
        if (done.fromServer)
            cache->saveBars(done.intervals, {done.from, done.to}, present);
    complete(false, {});
}

// Ends the node once, with mutex_ held; later calls change nothing. Bars gathered so far are
// handed on even after a failure, with the failed flag set.
void HistoryLoaderNode::complete(bool failed, const std::string& reason) {
    if (completed_)
        return;
    completed_ = true;
    for (auto& entry : requests_)
        if (entry.connection)
            entry.connection->close();
    // Cached entries were added first, so starts of 100, 0 and 200 become 0, 100 and 200 here.
    // Positions may no longer match request ids after this, so messages are not handled once
    // completed_ is set.
    std::stable_sort(requests_.begin(), requests_.end(),
                     [](const RequestEntry& a, const RequestEntry& b) { return a.from < b.from; });
    // The requests' records, in time order, go into the completion: the first
    // one's block is taken as it stands and the others are added after it.
    // Nothing reads a request's records once the node has completed.
    Completion completion;
    completion.failed = failed;
    completion.reason = reason;
    if (requests_.empty()) {
        completion.bars = emptyRecords();
    } else {
        // The node has ended whatever happens here: a gathering that cannot be
        // made (no memory, records of another kind) still completes, as failed.
        try {
            std::size_t total = 0;
            for (const auto& entry : requests_)
                total += entry.intervals.size();
            completion.bars = std::move(requests_.front().intervals);
            completion.bars.reserve(total);
            for (std::size_t i = 1; i < requests_.size(); ++i)
                completion.bars.append(requests_[i].intervals);
        } catch (const std::exception& error) {
            completion.bars = emptyRecords();
            completion.failed = true;
            completion.reason = std::string("the answer's parts could not be joined: ") + error.what();
        }
    }
    for (auto& entry : requests_)
        entry.connection.reset();
    completion.subID = subID_;
    completion.subIDDate = subIDDate_;
    pending_ = std::move(completion);
}

// Does nothing when no ending was parked. The delegate gets the bars by reference and may move
// them out, as nothing reads the completion afterwards.
void HistoryLoaderNode::deliver(std::optional<Completion> completion) {
    if (!completion)
        return;
    if (completion->failed && !completion->reason.empty() && environment_->reportError)
        environment_->reportError("History of " + setup_.symbolID.description() + ": " + completion->reason);
    if (auto delegate = delegate_.lock())
        delegate->nodeFinished(*this, completion->bars, completion->subID, completion->subIDDate,
                               completion->failed);
}

} // namespace quantelo
