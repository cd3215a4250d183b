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
    {
        MutexLock lock(mutex_);
        historyLoaderNode_ = main;
        secondHistoryLoaderNode_ = second;
    }
    main->load(params.fromTime, params.toTime, params.forceReload, params.needCheckSequenceNum);
    if (second)
        second->load(params.fromTime, params.toTime, params.forceReload, params.needCheckSequenceNum);
}

void ChartHistoryLoader::nodeFinished(HistoryLoaderNode& node,
                                      std::vector<std::shared_ptr<BaseInterval>>& bars,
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
        subIDDate_ = std::max(subIDDate_, subIDDate);
        anyFailed_ = anyFailed_ || failed;
        if (&node == historyLoaderNode_.get()) {
            history_ = std::move(bars);
            mainNodeReceived_ = true;
        } else {
            secondaryHistory_ = std::move(bars);
            std::stable_sort(secondaryHistory_.begin(), secondaryHistory_.end(),
                             [](const auto& a, const auto& b) { return *a < *b; });
            secondNodeReceived_ = true;
        }
        if (!params.requestBothBidAndAsk) {
            const bool intoAsk =
                timeFrame.historyType == QuoteBarType::ask && (!params.realPeriod || *params.realPeriod != 0);
            quoteHolders_.reserve(history_.size());
            for (auto& bar : history_) {
                QuoteHolder holder;
                (intoAsk ? holder.askInfo : holder.info) = bar;
                quoteHolders_.push_back(std::move(holder));
            }
            done = true;
        } else if (mainNodeReceived_ && secondNodeReceived_) {
            const bool mainIsBid = timeFrame.historyType == QuoteBarType::bid;
            quoteHolders_ = mergeBidAndAsk(mainIsBid ? history_ : secondaryHistory_,
                                           mainIsBid ? secondaryHistory_ : history_);
            done = true;
        }
        failedAny = anyFailed_;
    }
    if (done)
        finish(failedAny);
}

std::vector<QuoteHolder>
ChartHistoryLoader::mergeBidAndAsk(const std::vector<std::shared_ptr<BaseInterval>>& bids,
                                   const std::vector<std::shared_ptr<BaseInterval>>& asks) {
    std::vector<QuoteHolder> holders;
    holders.reserve(std::max(bids.size(), asks.size()));
    std::size_t b = 0;
    std::size_t a = 0;
    while (b < bids.size() || a < asks.size()) {
        QuoteHolder holder;
        if (a >= asks.size() || (b < bids.size() && bids[b]->leftTimeTicks < asks[a]->leftTimeTicks)) {
            holder.info = bids[b++];
        } else if (b >= bids.size() || asks[a]->leftTimeTicks < bids[b]->leftTimeTicks) {
            holder.askInfo = asks[a++];
        } else {
            holder.info = bids[b++];
            holder.askInfo = asks[a++];
        }
        holders.push_back(std::move(holder));
    }
    return holders;
}

void ChartHistoryLoader::finish(bool failed) {
    std::vector<QuoteHolder> records;
    std::optional<std::uint16_t> subID;
    std::int64_t subIDDate = -1;
    {
        MutexLock lock(mutex_);
        if (finished_)
            return;
        finished_ = true;
        records = quoteHolders_;
        subID = subID_;
        subIDDate = subIDDate_;
    }
    auto keep = shared_from_this();
    if (auto delegate = request_->delegate.lock())
        delegate->historyLoaded(records, *this, request_->params, subID, subIDDate, failed);
    if (auto finisher = finisher_.lock())
        finisher->historyLoaderDidFinish(*this);
}

} // namespace quantelo
