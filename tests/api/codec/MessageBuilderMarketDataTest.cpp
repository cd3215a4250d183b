#include "MessageBuilderTestHelpers.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LibraryEnums.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

namespace quantelo {
namespace {

using namespace buildertest;

const SymbolID kSymbol(2, 1001);
const SymbolID kSource(9, 5005);

TEST(MessageBuilderMarketDataTest, QuoteSubscriptionWithAndWithoutDataSource) {
    MessageBuilder builder;
    auto plain = builder.subscribe(SubscriptionAction::subscribe, KXSubscriptionType::quoteLevel2, kSymbol,
                                   std::nullopt, 77);
    expectFields(*plain, {{FieldID::messageType, int16_t{71}},
                          {FieldID::subscriptionAction, int8_t{0}},
                          {FieldID::requestId, int32_t{77}}});
    auto group = groups(*plain, GroupType::fieldSubscribe);
    ASSERT_EQ(group.size(), 1u);
    expectFields(*group[0], {{FieldID::subscriptionType, int32_t{2}},
                             {FieldID::lightSubs, false},
                             {FieldID::routeId, int32_t{2}},
                             {FieldID::tradableInstrumentId, int64_t{1001}}});
    expectRoundTrip(*plain);

    auto sourced =
        builder.subscribe(SubscriptionAction::subscribe, KXSubscriptionType::price, kSymbol, kSource, 1);
    expectFields(*groups(*sourced, GroupType::fieldSubscribe)[0],
                 {{FieldID::subscriptionType, int32_t{16}},
                  {FieldID::lightSubs, false},
                  {FieldID::isDataSource, true},
                  {FieldID::targetTrInstrId, int64_t{1001}},
                  {FieldID::routeId, int32_t{9}},
                  {FieldID::tradableInstrumentId, int64_t{5005}}});
    expectRoundTrip(*sourced);

    // Unsubscribing names the data source but not the target.
    auto leaving = builder.subscribe(SubscriptionAction::unsubscribe, KXSubscriptionType::quoteLevel1,
                                     kSymbol, kSource, 1);
    EXPECT_EQ(getInt8(*leaving, FieldID::subscriptionAction), 1);
    expectFields(*groups(*leaving, GroupType::fieldSubscribe)[0],
                 {{FieldID::subscriptionType, int32_t{1}},
                  {FieldID::lightSubs, false},
                  {FieldID::isDataSource, true},
                  {FieldID::routeId, int32_t{9}},
                  {FieldID::tradableInstrumentId, int64_t{5005}}});
}

TEST(MessageBuilderMarketDataTest, RequestIDsWiderThan32BitsAreRefused) {
    MessageBuilder builder;
    const int64_t tooWide = int64_t{1} << 31;
    EXPECT_THROW(builder.subscribe(SubscriptionAction::subscribe, KXSubscriptionType::quoteLevel1, kSymbol,
                                   std::nullopt, tooWide),
                 MessageBuilderError);
    EXPECT_THROW(builder.snapshotRequest(2, 1001, -tooWide - 1), MessageBuilderError);
    EXPECT_NO_THROW(builder.snapshotRequest(2, 1001, tooWide - 1));
}

TEST(MessageBuilderMarketDataTest, SmallSubscriptionsAndSnapshot) {
    MessageBuilder builder;
    auto crosses = builder.subscribeForCrosses(SubscriptionAction::unsubscribe);
    expectFields(*crosses, {{FieldID::messageType, int16_t{433}}, {FieldID::subscriptionAction, int8_t{1}}});

    auto news = builder.newsSubscribe({3, 4}, SubscriptionAction::subscribe);
    expectFields(*news, {{FieldID::messageType, int16_t{89}}, {FieldID::subscriptionAction, int8_t{0}}});
    const auto routes = groups(*news, GroupType::subscribeNewsGroup);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(getInt32(*routes[0], FieldID::routeId), 3);
    EXPECT_EQ(getInt32(*routes[1], FieldID::routeId), 4);

    auto algorithm = builder.algorithmSubscribe(int64_t{1} << 40, SubscriptionAction::subscribe);
    expectFields(*algorithm, {{FieldID::messageType, int16_t{453}},
                              {FieldID::algorithmID, int64_t{1} << 40},
                              {FieldID::subscriptionAction, int8_t{0}}});

    auto snapshot = builder.snapshotRequest(2, 1001, 5);
    expectFields(*snapshot, {{FieldID::messageType, int16_t{489}},
                             {FieldID::requestId, int32_t{5}},
                             {FieldID::routeId, int32_t{2}},
                             {FieldID::tradableInstrumentId, int64_t{1001}}});
    for (const auto& message : {crosses, news, algorithm, snapshot})
        expectRoundTrip(*message);
}

TEST(MessageBuilderMarketDataTest, NewsQuery) {
    MessageBuilder builder;
    const Date start = dateFromMilliseconds(1'700'000'000'123);
    const Date end = dateFromMilliseconds(1'700'086'400'000);
    auto query = builder.newsRequest(start, end, NewsPriority::middle, {7}, 25);
    expectFields(*query, {{FieldID::messageType, int16_t{53}},
                          {FieldID::priority, int32_t{5}},
                          {FieldID::source, std::string()},
                          {FieldID::symbol, std::string()},
                          {FieldID::theme, std::string()},
                          {FieldID::newsCategory, std::string()},
                          {FieldID::isUpperCaseSearch, false},
                          {FieldID::isContentSearch, false},
                          {FieldID::isEventSearch, false},
                          {FieldID::startTime, int64_t{1'700'000'000'123}},
                          {FieldID::endDayDate, int64_t{1'700'086'400'000}},
                          {FieldID::number, int32_t{25}}});
    const auto routes = groups(*query, GroupType::routeId);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(getInt32(*routes[0], FieldID::routeId), 7);
    expectRoundTrip(*query);

    auto bare = builder.newsRequest(start, end, NewsPriority::high, {}, std::nullopt);
    EXPECT_EQ(getInt32(*bare, FieldID::priority), 10);
    EXPECT_EQ(bare->fieldByID(FieldID::number), nullptr);
    EXPECT_EQ(groupTypeCount(*bare), 0u);
}

TEST(MessageBuilderMarketDataTest, InstrumentSearch) {
    MessageBuilder builder;
    const std::string lang(AppLocale::current().code());
    auto search = builder.instrumentListRequest(std::string("EUR"), {0, 4}, {"NYSE", "LSE"}, int64_t{99}, 12,
                                                std::string("shares"));
    expectFields(*search, {{FieldID::messageType, int16_t{418}},
                           {FieldID::symbolLookupType, int8_t{1}},
                           {FieldID::lang, lang},
                           {FieldID::requestId, int32_t{12}},
                           {FieldID::sequenceId, int64_t{99}},
                           {FieldID::name, std::string("EUR")},
                           {FieldID::assetSharesNames, std::string("shares")}});
    const auto types = groups(*search, GroupType::instrumentTypeGroup);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(getInt8(*types[1], FieldID::type), 4);
    const auto exchanges = groups(*search, GroupType::exchangeGroup);
    ASSERT_EQ(exchanges.size(), 2u);
    EXPECT_EQ(getString(*exchanges[0], FieldID::tradingExchange), "NYSE");
    EXPECT_EQ(getString(*exchanges[1], FieldID::tradingExchange), "LSE");
    expectRoundTrip(*search);

    auto empty =
        builder.instrumentListRequest(std::string(), {}, {}, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(fieldIDs(*empty), (std::vector<FieldID>{FieldID::symbolLookupType, FieldID::lang}));

    EXPECT_THROW(
        builder.instrumentListRequest(std::nullopt, {-1}, {}, std::nullopt, std::nullopt, std::nullopt),
        MessageBuilderError);
}

TEST(MessageBuilderMarketDataTest, InstrumentStrikesAndYieldRequests) {
    MessageBuilder builder;
    auto byID = builder.instrumentRequest(30, std::nullopt);
    expectFields(*byID, {{FieldID::messageType, int16_t{422}}, {FieldID::instrumentId, int32_t{30}}});
    auto byTradable = builder.instrumentRequest(std::nullopt, int64_t{1010});
    expectFields(*byTradable,
                 {{FieldID::messageType, int16_t{422}}, {FieldID::tradableInstrumentId, int64_t{1010}}});
    auto strikes = builder.instrumentStrikesRequest(601);
    expectFields(*strikes, {{FieldID::messageType, int16_t{420}}, {FieldID::contractID, int64_t{601}}});
    auto yield = builder.yieldToMaturityRequest(5, 7);
    expectFields(*yield, {{FieldID::messageType, int16_t{436}},
                          {FieldID::instrumentId, int32_t{5}},
                          {FieldID::routeId, int32_t{7}}});
    for (const auto& message : {byID, byTradable, strikes, yield})
        expectRoundTrip(*message);
}

} // namespace
} // namespace quantelo
