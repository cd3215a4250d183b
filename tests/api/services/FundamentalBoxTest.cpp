// The IPO calendar: the listings a reply gives, the symbol each one finds in
// the cache, its price against the offering's high, whether it is listed, and
// each reply handed to the completion of its own request.

#include "services/FundamentalBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "messages/SignalMessages.h"
#include "platform/NotificationCenter.h"
#include "session/connection/Api.h"
#include "session/requests/ServerRequests.h"
#include "support/MessageFactory.h"
#include "support/SessionFakes.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

using test::FakeServer;
using test::MessageFactory;
using test::RecordingApi;

class FundamentalStoreContext final : public StoreContext {
public:
    bool finishLoading() const override { return true; }
    std::shared_ptr<DataCache> dataCache() const override { return cache; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache; }
    std::shared_ptr<ServerRequests> requests() const override {
        return withServer ? requestSenders : nullptr;
    }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override {
        return NotificationCenter::defaultCenter();
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    std::shared_ptr<ServerRequests> requestSenders =
        std::make_shared<ServerRequests>(server, ServerRequests::AccountSource{}, nullptr);
    bool withServer = true;
};

IPOGeneralGroup ipoOffering(std::int64_t tradableID, std::vector<IPORankingGroup> rankings = {}) {
    IPOGeneralGroup group;
    group.tradableID = tradableID;
    group.listingDate = 1500;
    group.exchangeName = "NASDAQ";
    group.extName = "ACME Inc.";
    group.description = "Maker of everything";
    group.high = 20.0;
    group.low = 18.0;
    group.currency = "USD";
    group.rankingGroups = std::move(rankings);
    return group;
}

IPORankingGroup ipoRanking(std::optional<std::int32_t> route, std::optional<double> change) {
    IPORankingGroup group;
    group.routeID = route;
    group.firstDayChange = change;
    group.ranking30Day = 1.0;
    return group;
}

// The wire form of a reply: what the connection hands the request's handler.
std::shared_ptr<Message> ipoWireReply(const std::vector<std::int64_t>& tradableIDs) {
    MessageFactory reply(MessageID::IPOsResponse);
    for (const auto id : tradableIDs) {
        reply.group(GroupType::ipoResponseGeneral, [id](MessageFactory& group) {
            group.int64(FieldID::tradableInstrumentId, id)
                .date(FieldID::date, 1500)
                .text(FieldID::exchange, "NYSE");
        });
    }
    return reply.build();
}

TEST(FundamentalBoxListings, AReplyGivesOneListingPerGroupAndRoute) {
    IPOsMessage message;
    auto noExchange = ipoOffering(3);
    noExchange.exchangeName.reset();
    auto noDate = ipoOffering(4);
    noDate.listingDate.reset();
    auto noTradable = ipoOffering(5);
    noTradable.tradableID.reset();
    message.generalGroups = {
        ipoOffering(1, {ipoRanking(7, 2.5), ipoRanking(std::nullopt, 9.0), ipoRanking(8, -1.0)}),
        ipoOffering(2), noExchange, noDate, noTradable};

    const auto list = FundamentalBox::listings(message);

    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].tradableID, 1);
    EXPECT_EQ(list[0].routeID, 7);
    EXPECT_EQ(list[0].firstDayChange, 2.5);
    EXPECT_EQ(list[1].tradableID, 1);
    EXPECT_EQ(list[1].routeID, 8);
    EXPECT_EQ(list[1].firstDayChange, -1.0);
    // The two of one group differ only in route and first day change.
    for (const auto& info : {list[0], list[1], list[2]}) {
        EXPECT_EQ(info.exchangeName, "NASDAQ");
        EXPECT_EQ(info.extName, "ACME Inc.");
        EXPECT_EQ(info.overview, "Maker of everything");
        EXPECT_EQ(info.high, 20.0);
        EXPECT_EQ(info.low, 18.0);
        EXPECT_EQ(info.currency, "USD");
        EXPECT_EQ(millisecondsSince1970(info.listingDate), 1500) << "1.5 s after 1970";
    }
    EXPECT_EQ(list[2].tradableID, 2);
    EXPECT_FALSE(list[2].routeID.has_value());
    EXPECT_FALSE(list[2].firstDayChange.has_value());
}

TEST(FundamentalBoxListings, AReplyWithoutUsableGroupsGivesNoListing) {
    IPOsMessage message;
    EXPECT_TRUE(FundamentalBox::listings(message).empty());
    message.generalGroups = {ipoOffering(1, {ipoRanking(std::nullopt, 1.0)})};
    EXPECT_TRUE(FundamentalBox::listings(message).empty());
}

class FundamentalInfoTest : public ::testing::Test {
protected:
    void addSymbol(const SymbolID& id, std::optional<double> last = std::nullopt) {
        auto builder = test::SymbolBuilder().id(id);
        if (last) {
            Quote quote;
            quote.setLastPrice(*last);
            builder.quote(quote);
        }
        const auto symbol = builder.shared();
        cache_.symbolsDictionary.get()->setValue(symbol, id);
        auto byTradable = cache_.symbolsByTradableID.get();
        byTradable[id.tradableID()].push_back(symbol);
        cache_.symbolsByTradableID.set(std::move(byTradable));
    }

    DataCache cache_;
};

TEST_F(FundamentalInfoTest, TheSymbolIsFoundOnItsRouteThroughTheInformationRouteOrByTradableID) {
    addSymbol(SymbolID(7, 1001));
    addSymbol(SymbolID(12, 1002));
    addSymbol(SymbolID(13, 1003));
    cache_.routeByInfoRouteDictionary.set({{9, {11, 12}}});
    struct Case {
        const char* name;
        std::int64_t tradableID;
        std::optional<std::int32_t> route;
        SymbolID expected;
        bool kept;
    };
    const std::vector<Case> cases{
        {"own route", 1001, 7, SymbolID(7, 1001), true},
        {"a trading route of the information route", 1002, 9, SymbolID(12, 1002), true},
        {"unknown route", 1001, 5, SymbolID(5, 1001), false},
        {"no route, by tradable id", 1003, std::nullopt, SymbolID(13, 1003), true},
        {"no route, unknown tradable id", 4242, std::nullopt, SymbolID(-1, -1, false, -1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FundamentalInfo info(c.tradableID, c.route);
        const auto id = info.symbolID(cache_);
        EXPECT_EQ(id, c.expected);
        EXPECT_EQ(id.tradableID(), c.expected.tradableID());
        EXPECT_EQ(info.knownSymbolID().has_value(), c.kept);
    }
}

TEST_F(FundamentalInfoTest, ASymbolNotFoundIsLookedUpAgainAndKeptOnceFound) {
    FundamentalInfo info(1001, 5);
    EXPECT_EQ(info.symbolID(cache_), SymbolID(5, 1001));
    EXPECT_EQ(info.symbolInfo(cache_), nullptr);
    addSymbol(SymbolID(5, 1001), 21.0);
    EXPECT_NE(info.symbolInfo(cache_), nullptr);
    EXPECT_TRUE(info.knownSymbolID().has_value());
    // A copy keeps what was found.
    const FundamentalInfo copy = info;
    EXPECT_EQ(copy.knownSymbolID(), SymbolID(5, 1001));
}

TEST_F(FundamentalInfoTest, ThePriceChangeIsTakenAgainstTheHigh) {
    addSymbol(SymbolID(7, 1001), 25.0);
    addSymbol(SymbolID(7, 1002));
    struct Case {
        const char* name;
        std::int64_t tradableID;
        std::optional<double> high;
        std::optional<double> expected;
    };
    const std::vector<Case> cases{
        {"up a quarter", 1001, 20.0, 25.0},
        {"no high", 1001, std::nullopt, std::nullopt},
        {"a high of 0", 1001, 0.0, std::nullopt},
        {"no symbol", 4242, 20.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FundamentalInfo info(c.tradableID, 7);
        info.high = c.high;
        EXPECT_EQ(info.priceChangePercent(cache_), c.expected);
    }
    FundamentalInfo noTrade(1002, 7);
    noTrade.high = 20.0;
    ASSERT_TRUE(noTrade.lastPrice(cache_).has_value());
    EXPECT_TRUE(std::isnan(*noTrade.lastPrice(cache_))) << "no trade price yet";
}

TEST(FundamentalInfoListing, AListingBeforeTodayIsListed) {
    const auto todayStart = dateFromMilliseconds(startOfDayPlusDaysMilliseconds(0, dateNow()));
    FundamentalInfo info(1, std::nullopt);
    info.listingDate = todayStart - std::chrono::hours(16);
    EXPECT_TRUE(info.isListed()) << "yesterday";
    info.listingDate = todayStart + std::chrono::hours(8);
    EXPECT_FALSE(info.isListed()) << "today at 08:00";
    info.listingDate = todayStart;
    EXPECT_FALSE(info.isListed()) << "today at 00:00";
}

class FundamentalBoxTest : public ::testing::Test {
protected:
    FundamentalBoxTest() { context_->server->tradeApis[10] = trade_; }

    std::vector<FundamentalInfo> called(int index) const { return results_[index]; }
    FundamentalBox::Completion recorder(int index) {
        return [this, index](const std::vector<FundamentalInfo>& list) {
            ++calls_[index];
            results_[index] = list;
        };
    }

    const std::shared_ptr<FundamentalStoreContext> context_ = std::make_shared<FundamentalStoreContext>();
    const std::shared_ptr<RecordingApi> trade_ = RecordingApi::make("trade-10");
    FundamentalBox box_{context_};
    int calls_[2] = {0, 0};
    std::vector<FundamentalInfo> results_[2];
};

TEST_F(FundamentalBoxTest, TheRequestCarriesTheUserAndThePeriod) {
    box_.requestIPOs(77, 1'000, 2'000, recorder(0));
    const auto sent = trade_->sentMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->type(), static_cast<std::int16_t>(MessageID::IPOsRequest));
    EXPECT_EQ(getInt32(*sent[0], FieldID::userId), 77);
    EXPECT_EQ(getInt64(*sent[0], FieldID::beginDayDate), 1'000);
    EXPECT_EQ(getInt64(*sent[0], FieldID::endDayDate), 2'000);
}

TEST_F(FundamentalBoxTest, EachReplyGoesToTheCompletionOfItsOwnRequest) {
    box_.requestIPOs(77, 0, 1, recorder(0));
    box_.requestIPOs(77, 0, 1, recorder(1));
    auto handlers = trade_->takeHandlers();
    ASSERT_EQ(handlers.size(), 2u);
    EXPECT_EQ(box_.pendingCompletions(), 2u);

    // The second request's reply first, then the first's late one.
    handlers[1](ApiReply{ipoWireReply({2001, 2002}), std::nullopt});
    handlers[0](ApiReply{ipoWireReply({1001}), std::nullopt});

    EXPECT_EQ(calls_[0], 1);
    EXPECT_EQ(calls_[1], 1);
    ASSERT_EQ(called(0).size(), 1u);
    EXPECT_EQ(called(0)[0].tradableID, 1001);
    ASSERT_EQ(called(1).size(), 2u);
    EXPECT_EQ(called(1)[1].tradableID, 2002);
    EXPECT_EQ(box_.pendingCompletions(), 0u);
}

TEST_F(FundamentalBoxTest, ARequestThatCannotBeSentOrFailsNeverCallsItsCompletion) {
    struct Case {
        const char* name;
        std::function<void(FundamentalStoreContext&, RecordingApi&)> arrange;
    };
    const std::vector<Case> cases{
        {"no server", [](auto& context, auto&) { context.withServer = false; }},
        {"no trade connection", [](auto& context, auto&) { context.server->tradeApis.clear(); }},
        {"connection down", [](auto&, auto& trade) { trade.setConnected(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto context = std::make_shared<FundamentalStoreContext>();
        const auto trade = RecordingApi::make("trade-10");
        context->server->tradeApis[10] = trade;
        c.arrange(*context, *trade);
        FundamentalBox box(context);
        int calls = 0;
        box.requestIPOs(77, 0, 1, [&](const auto&) { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(box.pendingCompletions(), 0u);
        EXPECT_TRUE(trade->sentMessages().empty());
    }

    box_.requestIPOs(77, 0, 1, recorder(0));
    auto handlers = trade_->takeHandlers();
    ASSERT_EQ(handlers.size(), 1u);
    handlers[0](ApiReply{nullptr, ApiRequestError::timedOut});
    EXPECT_EQ(calls_[0], 0) << "timed out";
    EXPECT_EQ(box_.pendingCompletions(), 0u);
}

TEST_F(FundamentalBoxTest, AMessageUnderAnotherNumberReachesNoCompletion) {
    box_.requestIPOs(77, 0, 1, recorder(0));
    IPOsMessage stray;
    stray.requestID = -5;
    stray.generalGroups = {ipoOffering(1)};
    box_.processIPOsMessage(stray);
    EXPECT_EQ(calls_[0], 0);
    EXPECT_EQ(box_.pendingCompletions(), 1u);
}

} // namespace
} // namespace quantelo
