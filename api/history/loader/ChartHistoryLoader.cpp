/*
 * Answers one chart's history request. start() checks the request and sets up one node, or two
 * when both price sides are wanted; the nodes report through nodeFinished(), which can run before
 * start() returns if the cache holds everything. nodeFinished() gathers the bars under mutex_ and,
 * once no side is awaited, finish() hands the result to the delegate and then tells the finisher.
 * Loads and callbacks run without mutex_, because they can lead back into this loader. The loader
 * owns its nodes, which point back weakly.
 */
#include "history/loader/ChartHistoryLoader.h"

#include <algorithm>

namespace quantelo {

HistoryLoadRequest ChartHistoryRequest::make(ReloadHistoryParams params,
                                             std::weak_ptr<HistoryLoaderDelegate> delegate) {
    HistoryLoadRequest request;
    request.symbol = params.symbolID;
    auto details = std::make_shared<ChartHistoryRequest>();
    details->params = std::move(params);
    details->delegate = std::move(delegate);
    request.details = std::move(details);
    return request;
}

ChartHistoryLoader::ChartHistoryLoader(std::int64_t uniqueID, ServerInfo serverInfo,
                                       std::shared_ptr<const ChartHistoryRequest> request,
                                       std::weak_ptr<HistoryLoaderFinisherDelegate> finisher,
                                       std::shared_ptr<const HistoryLoaderEnvironment> environment)
    : uniqueID_(uniqueID), serverInfo_(std::move(serverInfo)), request_(std::move(request)),
      finisher_(std::move(finisher)), environment_(std::move(environment)) {}

HistoryLoaderFactory
ChartHistoryLoader::factory(std::shared_ptr<const HistoryLoaderEnvironment> environment) {
    // The closure shares one environment among the loaders it makes. The delegate passed in goes
    // to the NullHistoryLoader alone; a chart loader finds its delegate inside the request's
    // details.
    return [environment](
               std::int64_t id, const ServerInfo& address, const HistoryLoadRequest& request,
               std::weak_ptr<const void> delegate,
               std::weak_ptr<HistoryLoaderFinisherDelegate> finisher) -> std::shared_ptr<HistoryLoader> {
        // Only a chart's request carries details of this kind.
        auto details = std::static_pointer_cast<const ChartHistoryRequest>(request.details);
        if (!details)
            return std::make_shared<NullHistoryLoader>(id, std::move(delegate));
        return std::make_shared<ChartHistoryLoader>(id, address, std::move(details), std::move(finisher),
                                                    environment);
    };
}

bool ChartHistoryLoader::hasDelegate() const { return !request_->delegate.expired(); }

void ChartHistoryLoader::start() {
    const auto& params = request_->params;
    const auto user = environment_->userID ? environment_->userID() : std::nullopt;
    // Without a user, a symbol or a time frame no node can be set up, so the load ends as failed
    // with an empty history. nodeFinished() relies on this check when it reads timeFrameInfo.
    if (!user || !params.symbolID || !params.timeFrameInfo) {
        finish(true);
        return;
    }
    const SymbolID symbol = *params.symbolID;
    const auto quoteRoute =
        environment_->quoteRouteID ? environment_->quoteRouteID(symbol.routeID()) : std::nullopt;
    const SymbolID quoteSymbol = symbol.withRoute(quoteRoute.value_or(-1));

    HistoryLoaderNode::Setup setup;
    setup.basePeriod = params.timeFrameInfo->period;
    setup.realPeriod = params.realPeriod;
    setup.historyType = params.timeFrameInfo->historyType;
    setup.userID = *user;
    setup.accountID = params.accountId;
    setup.symbolID = symbol;
    setup.quoteSymbolID = quoteSymbol;
    setup.showExtendedSession = params.extendedSession;

    auto self = shared_from_this();
    auto main = std::make_shared<HistoryLoaderNode>(self, serverInfo_, setup, environment_);
    std::shared_ptr<HistoryLoaderNode> second;
    if (params.requestBothBidAndAsk) {
        auto other = setup;
        other.historyType = setup.historyType == QuoteBarType::ask ? QuoteBarType::bid : QuoteBarType::ask;
        second = std::make_shared<HistoryLoaderNode>(self, serverInfo_, other, environment_);
    }
    // The nodes replaced close their requests after the lock.
    std::shared_ptr<HistoryLoaderNode> replacedMain;
    std::shared_ptr<HistoryLoaderNode> replacedSecond;
    {
        MutexLock lock(mutex_);
        // Both nodes are stored before either loads, because nodeFinished() recognises the main
        // node by comparing it with historyLoaderNode_, and load() can report before it returns.
        replacedMain = std::exchange(historyLoaderNode_, main);
        replacedSecond = std::exchange(secondHistoryLoaderNode_, second);
    }
    replacedMain.reset();
    replacedSecond.reset();
    main->load(params.fromTime, params.toTime, params.forceReload, params.needCheckSequenceNum);
    if (second)
        second->load(params.fromTime, params.toTime, params.forceReload, params.needCheckSequenceNum);
}

namespace {

// Records in time order (a tick by its prices at one time), reordered only
// when they are not.
BarRecords historyRecordsInTimeOrder(BarRecords records) {
    const auto before = [&](std::size_t a, std::size_t b) {
        const std::int64_t left = records.leftTime(a);
        const std::int64_t right = records.leftTime(b);
        return left != right ? left < right : records.bar(a) < records.bar(b);
    };
    bool sorted = true;
    for (std::size_t i = 1; i < records.size() && sorted; ++i)
        sorted = !before(i, i - 1);
    if (sorted)
        return records;
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Positions are sorted rather than records: start times 30, 10, 20 give the order 1, 2, 0, and
    // the records are then copied once in that order.
    std::stable_sort(order.begin(), order.end(), before);
    BarRecords sortedRecords = records.emptyLike();
    sortedRecords.reserve(records.size());
    for (const std::size_t index : order)
        sortedRecords.append(records, index, 1);
    return sortedRecords;
}

} // namespace

// Takes one node's result. With both sides wanted, the first result is parked until the other
// arrives; a failure of either marks the whole load failed, while the bars of both are still
// delivered.
void ChartHistoryLoader::nodeFinished(HistoryLoaderNode& node, BarRecords& bars,
                                      std::optional<std::uint16_t> subID, std::int64_t subIDDate,
                                      bool failed) {
    const auto& params = request_->params;
    const auto& timeFrame = *params.timeFrameInfo;
    bool done = false;
    bool failedAny = false;
    {
        MutexLock lock(mutex_);
        if (finished_)
            return;
        if (subID)
            subID_ = subID;
        // The later date of the nodes is kept, starting from -1, while subID_ takes the value of
        // whichever node reported one last.
        subIDDate_ = std::max(subIDDate_, subIDDate);
        anyFailed_ = anyFailed_ || failed;
        if (&node == historyLoaderNode_.get()) {
            history_ = std::move(bars);
            mainNodeReceived_ = true;
        } else {
            secondaryHistory_ = historyRecordsInTimeOrder(std::move(bars));
            secondNodeReceived_ = true;
        }
        if (!params.requestBothBidAndAsk) {
            // Ask bars go to the ask slot, but ticks (realPeriod 0) do not: a bid or ask tick
            // holds both prices, bid in open and ask in close.
            const bool intoAsk =
                timeFrame.historyType == QuoteBarType::ask && (!params.realPeriod || *params.realPeriod != 0);
            loadedHistory_ =
                std::make_shared<const LoadedHistory>(LoadedHistory::oneSide(std::move(history_), intoAsk));
            done = true;
        } else if (mainNodeReceived_ && secondNodeReceived_) {
            // The main node may have loaded either side, and the merge takes bids first, so the
            // two are swapped when the main side is not bid.
            const bool mainIsBid = timeFrame.historyType == QuoteBarType::bid;
            loadedHistory_ = std::make_shared<const LoadedHistory>(
                mergeBidAndAsk(std::move(mainIsBid ? history_ : secondaryHistory_),
                               std::move(mainIsBid ? secondaryHistory_ : history_)));
            done = true;
        }
        failedAny = anyFailed_;
    }
    if (done)
        finish(failedAny);
}

// Both inputs must be in ascending start time, as just the heads of the two sides are compared.
// Bids at 1, 2, 4 and asks at 2, 3 give four rows: bid, both, ask, bid. Rows hold positions in the
// two record sets. If two bids share a time with one ask, the second bid gets a row of its own.
LoadedHistory ChartHistoryLoader::mergeBidAndAsk(BarRecords bids, BarRecords asks) {
    std::vector<LoadedHistory::Row> rows;
    rows.reserve(std::max(bids.size(), asks.size()));
    std::size_t b = 0;
    std::size_t a = 0;
    while (b < bids.size() || a < asks.size()) {
        LoadedHistory::Row row;
        if (a >= asks.size() || (b < bids.size() && bids.leftTime(b) < asks.leftTime(a))) {
            row.info = static_cast<std::int32_t>(b++);
        } else if (b >= bids.size() || asks.leftTime(a) < bids.leftTime(b)) {
            row.askInfo = static_cast<std::int32_t>(a++);
        } else {
            row.info = static_cast<std::int32_t>(b++);
            row.askInfo = static_cast<std::int32_t>(a++);
        }
        rows.push_back(row);
    }
    return LoadedHistory(std::move(bids), std::move(asks), std::move(rows));
}

void ChartHistoryLoader::finish(bool failed) {
    std::shared_ptr<const LoadedHistory> history;
    std::optional<std::uint16_t> subID;
    std::int64_t subIDDate = -1;
    {
        MutexLock lock(mutex_);
        // The first caller sets finished_ under the lock, so a later one returns here and the
        // callbacks run once.
        if (finished_)
            return;
        finished_ = true;
        history = loadedHistory_ ? loadedHistory_ : std::make_shared<const LoadedHistory>();
        subID = subID_;
        subIDDate = subIDDate_;
    }
    // The finisher may drop the last outside reference to this loader, so one is held until both
    // callbacks have returned.
    auto keep = shared_from_this();
    if (auto delegate = request_->delegate.lock())
        delegate->historyLoaded(history, *this, request_->params, subID, subIDDate, failed);
    if (auto finisher = finisher_.lock())
        finisher->historyLoaderDidFinish(*this);
}

} // namespace quantelo
