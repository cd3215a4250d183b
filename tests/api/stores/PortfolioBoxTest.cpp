/*
 * Drives a PortfolioBox through its two sides, the requests it sends and the messages handed to
 * its handlers, with a recording trade connection in place of a server. Requests go out through
 * ServerRequests to that recorder; the tests read the request numbers back from it and build the
 * replies from them. Handlers run on the trade queue, and their effects are then read from the
 * shared DataCache, the completions, the reported error texts and the posted notifications.
 * Notifications become visible after the manual main queue is drained, so a drain has to come
 * before the log is read.
 */
#include "stores/PortfolioBox.h"

#include "cache/DataCache.h"
#include "cache/RequestAccounts.h"
#include "cache/StoreContext.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/IField.h"
#include "codec/wire/Message.h"
#include "messages/LogonMessage.h"
#include "messages/PortfolioMessages.h"
#include "platform/NotificationCenter.h"
#include "session/connection/SessionNotification.h"
#include "support/ManualMainQueue.h"
#include "support/SessionFakes.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace quantelo {
namespace {

using test::runOnTradeQueue;
using Names = std::vector<std::string>;
using PortfolioReply = PortfolioBox::Reply;

// The one account the fixture gives a trade connection. A request for another account, such as 55
// further down, finds none and ends with noConnection.
constexpr std::int64_t kPortfolioAccountID = 31;

// Gives the box one cache for both dataCache() and setupDataCache(), so what a handler stores is
// what the tests read. There is no quote connection; requests travel through the trade connection
// that ServerRequests finds in the fake server.
class PortfolioStoreTestContext final : public StoreContext {
public:
    explicit PortfolioStoreTestContext(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}
    bool finishLoading() const override { return true; }
    std::shared_ptr<DataCache> dataCache() const override { return cache_; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache_; }
    std::shared_ptr<ServerRequests> requests() const override { return requests_; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override {
        return NotificationCenter::defaultCenter();
    }

    // Public because makeBox() sets it for each box. Null stands for a session without a server.
    std::shared_ptr<ServerRequests> requests_;

private:
    std::shared_ptr<DataCache> cache_;
};

class PortfolioBoxTest : public ::testing::Test {
protected:
    // Runs after the member initializers, so server_, cache_ and context_ already exist here.
    // requests_ is built in the body because it needs the recording connection's server and the
    // cache.
    PortfolioBoxTest() {
        server_->tradeApis[kPortfolioAccountID] = test::RecordingApi::make("trade");
        // Both lambdas read cache_ through the fixture at call time, so the fixture has to outlive
        // the calls made through requests_.
        requests_ = std::make_shared<ServerRequests>(
            server_, requestAccountsOf([this] { return cache_; }, [this] { return cache_; }),
            [](const std::string&) {});
        auto user = std::make_shared<UserMessage>();
        user->isUseUnfixedList = true;
        cache_->user.set(user);
    }
    // Blocks still waiting on the main queue run here, while the log, the cache and the other
    // members they may touch are still alive.
    ~PortfolioBoxTest() override { mainQueue_->drain(); }

    // Boxes share context_, so withServer also changes what an earlier box that is still alive
    // gets from requests(). The default timeout of 60 seconds is long enough not to end a request
    // while a test is handing in its replies.
    std::unique_ptr<PortfolioBox> makeBox(bool withServer,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        context_->requests_ = withServer ? requests_ : nullptr;
        PortfolioBox::Dependencies deps;
        deps.context = context_;
        // The callback writes into the fixture's errors_. The boxes are locals of the test bodies
        // and are gone before the fixture is.
        deps.reportError = [this](const std::string& text) { errors_.push_back(text); };
        deps.requestTimeout = timeout;
        return std::make_unique<PortfolioBox>(std::move(deps));
    }

    // The statistic requests sent so far: request type to request number.
    std::map<std::int8_t, std::int32_t> sentStatistics() const {
        std::map<std::int8_t, std::int32_t> sent;
        for (const auto& message : server_->tradeApis.at(kPortfolioAccountID)->sentMessages()) {
            if (message->type() != 479) {
                continue;
            }
            const auto type = std::get<std::int8_t>(message->fieldByID(FieldID::type)->value());
            // A later request of the same type replaces the earlier number. The monthly test
            // depends on this: it makes a new box for each order but keeps the recorder, and needs
            // the numbers of the newest box.
            sent[type] = std::get<std::int32_t>(message->fieldByID(FieldID::requestId)->value());
        }
        return sent;
    }
    std::size_t sentOfType(std::int16_t type) const {
        const auto types = server_->tradeApis.at(kPortfolioAccountID)->sentTypes();
        return static_cast<std::size_t>(std::count(types.begin(), types.end(), type));
    }

    // Draining first delivers what the handlers posted, and clearing afterwards means each call
    // returns just the names posted since the previous one.
    Names notices() {
        mainQueue_->drain();
        auto names = log_.names();
        log_.clear();
        return names;
    }

    // Declared first and therefore destroyed last, after the log, the cache and the context.
    test::ScopedManualMainQueue mainQueue_;
    // Listens for these two names. A test that looks for other notifications needs a log of its
    // own.
    test::NotificationLog log_{
        {SessionNotification::portfolioInvestorUpdate(), SessionNotification::portfolioModelReceived()}};
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    // Takes cache_ in its initializer, so cache_ must stay declared above it.
    std::shared_ptr<PortfolioStoreTestContext> context_ = std::make_shared<PortfolioStoreTestContext>(cache_);
    std::shared_ptr<test::FakeServer> server_ = std::make_shared<test::FakeServer>();
    std::shared_ptr<ServerRequests> requests_;
    std::vector<std::string> errors_;
};

TEST_F(PortfolioBoxTest, MonthlyReturnsJoinThreeRepliesInAnyOrder) {
    const SymbolID acme(7, 1001);
    // Has to start sorted: next_permutation returns false on wrapping back to the sorted order, so
    // this start gives all 3! = 6 orders.
    std::array<int, 3> order{0, 1, 2};
    do {
        auto box = makeBox(true);
        std::vector<std::pair<PortfolioBox::MonthlyReturns, std::int32_t>> done;
        // 77 is the caller's own number and comes back in the completion. The replies below are
        // matched by the numbers found in the three sent messages instead.
        box->requestMonthlyReturns(kPortfolioAccountID, 77,
                                   [&](const auto& returns, std::int32_t number, const auto& error) {
                                       EXPECT_FALSE(error);
                                       done.emplace_back(returns, number);
                                   });
        const auto sent = sentStatistics();
        ASSERT_EQ(sent.size(), 3u);
        // Instrument (6), cash (7) and portfolio (2) replies.
        auto instrument = std::make_shared<PortfolioStatisticsResponseMessage>();
        instrument->requestID = sent.at(6);
        instrument->percentInstrumentRouteDayEntryGroups =
            std::vector<PercentInstrumentRouteDayEntryGroup>{{1.5, 100, acme}, {2.5, 200, acme}};
        auto cash = std::make_shared<PortfolioStatisticsResponseMessage>();
        cash->requestID = sent.at(7);
        cash->percentDayEntryGroups = std::vector<PercentDayEntryGroup>{{0.25, 100}};
        auto portfolio = std::make_shared<PortfolioStatisticsResponseMessage>();
        portfolio->requestID = sent.at(2);
        portfolio->percentAbsoluteDayEntryGroups =
            std::vector<PercentAbsoluteDayEntryGroup>{{3.0, 50.0, 100}};
        const std::array<PortfolioReply, 3> replies{instrument, cash, portfolio};
        for (std::size_t i = 0; i < 3; ++i) {
            // Checked ahead of each reply, so neither the first nor the second may run the
            // completion, whichever parts they are.
            EXPECT_TRUE(done.empty());
            runOnTradeQueue([&] { box->handleStatisticsResponse(replies[order[i]]); });
        }
        ASSERT_EQ(done.size(), 1u) << order[0] << order[1] << order[2];
        EXPECT_EQ(done[0].second, 77);
        const auto& months = done[0].first;
        // The months are the union of the keys in the replies. Key 100 is in all three and joins
        // 3.0, 0.25 and 1.5; key 200 comes from the instrument reply alone and still gets an
        // entry.
        ASSERT_EQ(months.size(), 2u);
        EXPECT_DOUBLE_EQ(months.at(100).percent, 3.0);
        EXPECT_DOUBLE_EQ(months.at(100).cashPercent, 0.25);
        EXPECT_DOUBLE_EQ(months.at(100).instruments.at(acme).percent, 1.5);
        // Named only by the instrument reply.
        EXPECT_DOUBLE_EQ(months.at(200).percent, 0.0);
        EXPECT_DOUBLE_EQ(months.at(200).cashPercent, 0.0);
        // The joined request and its three parts must leave nothing registered once the completion
        // has run.
        EXPECT_EQ(box->pendingRequests(), 0u);
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PortfolioBoxTest, ReplyWithoutListFinishesItsPartAndUnknownInstrumentsAreAskedPerEntry) {
    const SymbolID known(7, 1001);
    const SymbolID unknown(7, 2002);
    // Makes one instrument resolvable before the reply arrives; setValue takes the value first and
    // the key second.
    cache_->symbolsDictionary.get()->setValue(test::SymbolBuilder().id(known).shared(), known);
    auto box = makeBox(true);
    int done = 0;
    box->requestMonthlyReturns(kPortfolioAccountID, 5,
                               [&](const auto&, std::int32_t, const auto&) { ++done; });
    const auto sent = sentStatistics();
    for (const std::int8_t part : {std::int8_t{7}, std::int8_t{2}}) {
        // No list is set, yet the reply must count as its part having arrived. Otherwise the join
        // would wait for parts 7 and 2 and the instrument reply could not finish it.
        auto bare = std::make_shared<PortfolioStatisticsResponseMessage>();
        bare->requestID = sent.at(part);
        runOnTradeQueue([&] { box->handleStatisticsResponse(bare); });
    }
    EXPECT_EQ(done, 0);
    auto instrument = std::make_shared<PortfolioStatisticsResponseMessage>();
    instrument->requestID = sent.at(6);
    instrument->percentInstrumentRouteDayEntryGroups = std::vector<PercentInstrumentRouteDayEntryGroup>{
        {1.0, 100, unknown}, {1.0, 200, unknown}, {1.0, 100, SymbolID()}, {1.0, 100, known}};
    runOnTradeQueue([&] { box->handleStatisticsResponse(instrument); });
    EXPECT_EQ(done, 1);
    // Four entries lead to two messages of type 422: the unknown instrument is asked for at 100
    // and again at 200, without merging the duplicate. The default SymbolID and the cached
    // instrument add none.
    EXPECT_EQ(sentOfType(422), 2u);
}

TEST_F(PortfolioBoxTest, InvestorUpdatesPostForKnownInvestorsAndUnassignedModel) {
    auto box = makeBox(false);
    auto investor = std::make_shared<PortfolioInsvestorMessage>();
    investor->accountID = 31;
    investor->modelID = 4;
    // The first message for an account stores the investor without a notification. The same
    // message again finds the account known and posts one.
    runOnTradeQueue([&] { box->handlePortfolioInvestor(investor); });
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(cache_->portfolioInvestors.get(), (std::set<std::int64_t>{31}));
    runOnTradeQueue([&] { box->handlePortfolioInvestor(investor); });
    EXPECT_EQ(notices(), (Names{SessionNotification::portfolioInvestorUpdate()}));

    auto subscribe = std::make_shared<PortfolioModelSubscribeMessage>();
    subscribe->accountID = 31;
    subscribe->status = PortfolioInvestorStatus::unassigned;
    runOnTradeQueue([&] { box->handlePortfolioModelSubscribe(subscribe); });
    // Unassigning replaces the model 4 stored above with -1 and keeps the investor's record.
    EXPECT_EQ(cache_->portfolioInvestorByAccountID.get().at(31)->modelID, -1);
    EXPECT_EQ(notices(), (Names{SessionNotification::portfolioInvestorUpdate()}));

    // An account without investor record: nothing changes, still posted.
    subscribe->accountID = 99;
    runOnTradeQueue([&] { box->handlePortfolioModelSubscribe(subscribe); });
    // Uses count() because the handler must not create a record for account 99.
    EXPECT_EQ(cache_->portfolioInvestorByAccountID.get().count(99), 0u);
    EXPECT_EQ(notices(), (Names{SessionNotification::portfolioInvestorUpdate()}));

    auto model = std::make_shared<PortfolioModelMessage>();
    model->portfolioModelID = 4;
    model->name = "Growth";
    runOnTradeQueue([&] { box->handlePortfolioModel(model); });
    // The message sets a name but no instruments; the model is cached under its ID all the same,
    // with an empty list.
    EXPECT_TRUE(cache_->portfolioModel.get().at(4)->instruments.empty());
    EXPECT_EQ(notices(), (Names{SessionNotification::portfolioModelReceived()}));
}

TEST_F(PortfolioBoxTest, SystemsModelsAndLiveStatisticsKeepWhatAMessageLeavesOut) {
    auto box = makeBox(false);
    test::NotificationLog cancelled({SessionNotification::cancelPortfolioModel(),
                                     SessionNotification::portfolioRealtimeStatisticUpdate()});
    auto system = std::make_shared<PortfolioSystemMessage>();
    system->portfolioSystemID = 3;
    system->name = "Balanced";
    system->login = "manager";
    runOnTradeQueue([&] { box->handlePortfolioSystem(system); });
    // Carries no login, so the merged record must take the new name and keep "manager" from the
    // first message.
    auto renamed = std::make_shared<PortfolioSystemMessage>();
    renamed->portfolioSystemID = 3;
    renamed->status = PortfolioSystemStatus::update;
    renamed->name = "Growth";
    runOnTradeQueue([&] { box->handlePortfolioSystem(renamed); });
    const auto kept = cache_->portfolioSystems.get().at(3);
    EXPECT_EQ(kept->systemName, "Growth");
    EXPECT_EQ(kept->managerLogin, "manager");
    renamed->status = PortfolioSystemStatus::remove;
    runOnTradeQueue([&] { box->handlePortfolioSystem(renamed); });
    EXPECT_TRUE(cache_->portfolioSystems.get().empty());

    // A cancelled model is announced only when there was one.
    auto cancel = std::make_shared<CancelPortfolioModelMessage>();
    cancel->portfolioModelID = 4;
    // Nothing is cached under 4 yet, so this cancel posts nothing. The one cancel notice expected
    // at the end belongs to the second call, after the model was stored.
    runOnTradeQueue([&] { box->handleCancelPortfolioModel(cancel); });
    auto model = std::make_shared<PortfolioModelMessage>();
    model->portfolioModelID = 4;
    runOnTradeQueue([&] { box->handlePortfolioModel(model); });
    runOnTradeQueue([&] { box->handleCancelPortfolioModel(cancel); });
    EXPECT_TRUE(cache_->portfolioModel.get().empty());

    // A total return without a value keeps the total and its direction.
    auto live = std::make_shared<PortfolioRealtimeStatisticsMessage>();
    live->accountID = 31;
    live->type = PortfolioRequestType::totalReturn;
    // The step from 1.0 to 2.0 sets the direction to 1. The empty third value leaves total 2.0 and
    // direction 1 in place but still posts, which gives three update notices.
    for (const std::optional<double> value :
         {std::optional<double>(1.0), std::optional<double>(2.0), std::optional<double>()}) {
        live->totalReturn = value;
        runOnTradeQueue([&] { box->handleRealtimeStatistics(live); });
    }
    const auto data = cache_->portfolioRealtimeData.get().at(31);
    EXPECT_DOUBLE_EQ(data->totalReturn(), 2.0);
    EXPECT_EQ(data->direction(), 1);
    mainQueue_->drain();
    EXPECT_EQ(cancelled.names(), (Names{SessionNotification::cancelPortfolioModel(),
                                        SessionNotification::portfolioRealtimeStatisticUpdate(),
                                        SessionNotification::portfolioRealtimeStatisticUpdate(),
                                        SessionNotification::portfolioRealtimeStatisticUpdate()}));
}

TEST_F(PortfolioBoxTest, RequestsWithoutServerOrReplyEndOnceWithAnError) {
    std::vector<std::optional<RequestError>> ends;
    {
        auto box = makeBox(false);
        box->requestMaxDrawdown(kPortfolioAccountID, 3,
                                [&](const auto& groups, std::int32_t number, const auto& error) {
                                    EXPECT_TRUE(groups.empty());
                                    EXPECT_EQ(number, 3);
                                    ends.push_back(error);
                                });
        box->requestMonthlyReturns(kPortfolioAccountID, 4, [&](const auto&, std::int32_t, const auto& error) {
            ends.push_back(error);
        });
        // Nothing is drained or awaited before this check, so both completions have to run by the
        // time the request calls return. The monthly request ends once, not once for each of its
        // three parts.
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[0]->kind, RequestError::Kind::noConnection);
        EXPECT_EQ(ends[1]->kind, RequestError::Kind::noConnection);
        EXPECT_EQ(box->pendingRequests(), 0u);
    }
    {
        // A server, but no trade connection of the account.
        ends.clear();
        auto box = makeBox(true);
        box->requestDailyCashReturn(55, 6, [&](const PortfolioReply& reply, std::int32_t, const auto& error) {
            EXPECT_FALSE(reply);
            ends.push_back(error);
        });
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]->kind, RequestError::Kind::noConnection);
        EXPECT_EQ(box->pendingRequests(), 0u);
    }
    ends.clear();
    auto box = makeBox(true, std::chrono::milliseconds(30));
    box->requestPortfolioGrowth(kPortfolioAccountID, 8,
                                [&](const auto&, std::int32_t, const auto& error) { ends.push_back(error); });
    // Polls for up to 200 x 10 ms, about two seconds, for a timeout of 30 ms. The size is read on
    // the trade queue so that the read is ordered with the work done there.
    for (int i = 0; i < 200 && runOnTradeQueue([&] { return ends.size(); }) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    runOnTradeQueue([&] { ASSERT_EQ(ends.size(), 1u); });
    EXPECT_EQ(ends[0]->kind, RequestError::Kind::connection);
    // Answers number 8 after its request has timed out. The completion must not run a second time,
    // and timeout and late reply together leave one reported error text.
    auto late = std::make_shared<PortfolioStatisticsResponseMessage>();
    late->requestID = 8;
    runOnTradeQueue([&] { box->handleStatisticsResponse(late); });
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(PortfolioBoxTest, StatisticReplyReachesItsCompletionWithTheNamedList) {
    auto box = makeBox(true);
    std::vector<std::size_t> sizes;
    box->requestInvestedAmount(kPortfolioAccountID, 13,
                               [&](const auto& groups, std::int32_t number, const auto& error) {
                                   EXPECT_FALSE(error);
                                   EXPECT_EQ(number, 13);
                                   sizes.push_back(groups.size());
                               });
    // A single statistic goes out under the caller's own number, so 13 is both the number sent and
    // the one the reply must carry.
    EXPECT_EQ(sentStatistics().at(12), 13); // investedAmount
    auto reply = std::make_shared<PortfolioStatisticsResponseMessage>();
    reply->requestID = 13;
    reply->absoluteDayEntryGroups = std::vector<AbsoluteDayEntryGroup>(2);
    runOnTradeQueue([&] { box->handleStatisticsResponse(reply); });
    runOnTradeQueue([&] { box->handleStatisticsResponse(reply); }); // a repeat finds no entry
    // One element shows that the completion ran once, and its value 2 that the list of two groups
    // arrived whole. The repeated reply shows up as a reported error instead.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2}));
    EXPECT_EQ(errors_.size(), 1u);
}

} // namespace
} // namespace quantelo
