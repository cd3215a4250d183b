#pragma once

#include "foundation/concurrency/Mutex.h"
#include "messages/PortfolioStatisticsGroups.h"
#include "platform/QueueChecker.h"
#include "protocol/PortfolioEnums.h"
#include "protocol/SymbolID.h"
#include "session/requests/ServerRequests.h"
#include "session/stores/SessionStores.h"
#include "trading/PortfolioRecords.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

class StoreContext;

// The store of the model-portfolio service: systems, models, investors and
// the live statistics of invested accounts, written into the setup cache of
// the current logon; and the statistics a caller asks for by request number.
// The monthly returns are joined from three requests into one result. The
// session keeps one store across its data resets.
//
// Threads: the handlers run on "trade_queue"; the requests on any thread. The
// pending requests are kept under one lock; completions run outside it, on
// "trade_queue" for a reply or a time-out and on the caller's thread when the
// request could not be sent (no server, or no trade connection of the account).
class PortfolioBox final : public IPortfolioBox {
public:
    using Reply = std::shared_ptr<const PortfolioStatisticsResponseMessage>;
    // The reply (nullptr on an error), the request number and the error.
    using StatisticCompletion = std::function<void(const Reply& reply, std::int32_t requestID,
                                                   const std::optional<RequestError>& error)>;
    // One list of the reply (empty when absent or on an error).
    template <typename Group>
    using ListCompletion = std::function<void(const std::vector<Group>& groups, std::int32_t requestID,
                                              const std::optional<RequestError>& error)>;
    using MonthlyReturns = std::unordered_map<std::int64_t, PortfolioMonthlyReturn>;
    using MonthlyReturnsCompletion = std::function<void(const MonthlyReturns& returns, std::int32_t requestID,
                                                        const std::optional<RequestError>& error)>;

    struct Dependencies {
        // The session's setup cache and requests, read at every call.
        std::shared_ptr<const StoreContext> context;
        // The session's error report (one line per dropped reply).
        std::function<void(const std::string&)> reportError;
        // How long a statistic request waits for its reply.
        std::chrono::milliseconds requestTimeout{std::chrono::seconds(60)};
    };

    explicit PortfolioBox(Dependencies dependencies);
    ~PortfolioBox() override;
    PortfolioBox(const PortfolioBox&) = delete;
    PortfolioBox& operator=(const PortfolioBox&) = delete;

    // --- messages (on "trade_queue")

    void handleStatisticsResponse(const Reply& message) override;
    void handlePortfolioSystem(const std::shared_ptr<const PortfolioSystemMessage>& message) override;
    void handlePortfolioModel(const std::shared_ptr<const PortfolioModelMessage>& message) override;
    void handlePortfolioInvestor(const std::shared_ptr<const PortfolioInsvestorMessage>& message) override;
    void
    handleCancelPortfolioModel(const std::shared_ptr<const CancelPortfolioModelMessage>& message) override;
    void handleRealtimeStatistics(
        const std::shared_ptr<const PortfolioRealtimeStatisticsMessage>& message) override;
    void handlePortfolioModelSubscribe(
        const std::shared_ptr<const PortfolioModelSubscribeMessage>& message) override;

    // --- requests: each registers its completion under the caller's number
    // (an earlier request still pending under it ends with an error) and
    // sends one statistic request on the account's trade connection.

    void requestStatistic(PortfolioRequestType type, std::int64_t accountID, std::int32_t requestID,
                          StatisticCompletion completion,
                          const std::optional<SymbolID>& symbol = std::nullopt);
    void requestMonthlyStatistics(std::int64_t accountID, std::int32_t requestID,
                                  ListCompletion<PortfolioMonthlyStatisticGroup> completion);
    void requestMonthlyBestWorstInstrumentReturn(
        std::int64_t accountID, std::int32_t requestID,
        ListCompletion<PortfolioMonthlyInstrumentReturnStatisticEntryGroup> completion);
    void requestMonthlyBestWorstCashReturn(std::int64_t accountID, std::int32_t requestID,
                                           ListCompletion<PercentDayTypeEntryGroup> completion);
    void requestInvestedAmount(std::int64_t accountID, std::int32_t requestID,
                               ListCompletion<AbsoluteDayEntryGroup> completion);
    void requestPortfolioGrowth(std::int64_t accountID, std::int32_t requestID,
                                ListCompletion<AbsoluteDayEntryGroup> completion);
    void requestMaxDrawdown(std::int64_t accountID, std::int32_t requestID,
                            ListCompletion<PercentDayEntryGroup> completion);
    void requestDailyInstrumentReturn(std::int64_t accountID, const SymbolID& symbol, std::int32_t requestID,
                                      StatisticCompletion completion);
    void requestDailyCashReturn(std::int64_t accountID, std::int32_t requestID,
                                StatisticCompletion completion);
    // Three requests (instrument, cash and portfolio monthly returns) whose
    // replies are joined by month; the completion runs once, after the third.
    void requestMonthlyReturns(std::int64_t accountID, std::int32_t requestID,
                               MonthlyReturnsCompletion completion);

    // Requests still waiting: single statistics and monthly-return blocks.
    std::size_t pendingRequests() const;

private:
    struct PortfolioReturnRequestBlock {
        std::int32_t innerRequestID = 0;
        std::int32_t monthlyReturnInstrumentRequestID = 0;
        bool monthlyReturnInstrumentFinished = false;
        std::int32_t monthlyCashReturnRequestID = 0;
        bool monthlyCashReturnFinished = false;
        std::int32_t monthlyPortfolioReturnRequestID = 0;
        bool monthlyPortfolioReturnFinished = false;
        MonthlyReturns portfolioMonthlyReturn;
        MonthlyReturnsCompletion doneBlock;
        std::uint64_t token = 0;
    };
    struct StatisticEntry {
        StatisticCompletion completion;
        std::uint64_t token = 0;
    };
    struct Shared;

    template <typename Group>
    void requestList(PortfolioRequestType type, std::int64_t accountID, std::int32_t requestID,
                     std::optional<std::vector<Group>> PortfolioStatisticsResponseMessage::*list,
                     ListCompletion<Group> completion);
    void sendStatistic(std::int64_t accountID, const std::optional<SymbolID>& symbol,
                       PortfolioRequestType type, std::int32_t number,
                       std::function<void(const RequestError&)> onError) const;
    // Asks the server for each instrument the setup cache does not know.
    void requestUnknownInstruments(const std::vector<SymbolID>& symbols) const;
    static void failStatistic(Shared& shared, std::int32_t requestID, std::uint64_t token,
                              const RequestError& error);
    static void failMonthly(Shared& shared, std::int32_t requestID, std::uint64_t token,
                            const RequestError& error);
    void scheduleTimeout(std::int32_t requestID, std::uint64_t token, bool monthly) const;

    Dependencies deps_;
    const std::shared_ptr<Shared> shared_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
