/*
 * Checks whether a symbol can be traded, which order types it offers and whether its session is
 * closed to an account. The fixture joins the symbol, its environment and a fake directory, and
 * the session status is looked up in that directory on each question. Tests can therefore build a
 * symbol once and then change the status or the stop-limit setting under it. The answers combine
 * the route's validities, the session status and the account's rules.
 */
#include "instruments/OrderTypeSettings.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionPeriod.h"
#include "instruments/TradeSessionStatus.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

// The public field lets a test switch the setting after the environment already holds this object.
class StopLimitSettings final : public OrderTypeSettings {
public:
    bool stopLimit = false;
    bool useStopLimitInsteadStop() const override { return stopLimit; }
};

constexpr std::int64_t kStatusID = 11;

class SymbolPermissionsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so both objects exist when they are handed over.
    // The symbols share this environment, so a later change to the settings or the directory
    // reaches them too.
    SymbolPermissionsTest() {
        environment->setOrderTypes(settings);
        environment->setDirectory(directory.directory);
    }

    // A tradable instrument on route 5, which offers day validity for the
    // given order types.
    SymbolInfo symbol(std::vector<OrderType> routeTypes, TradeMode mode = TradeMode::tradingAllowed,
                      std::uint64_t routeTradeMode = 2, std::uint64_t routeFlag = 0) const {
        auto instrument = std::make_shared<Instrument>();
        instrument->setDirectory(directory.directory);
        instrument->tradeMode = mode;
        // Must name the same ID as the route below, which ties the instrument to it.
        instrument->tradeRouteIDs = {5};
        auto route = std::make_shared<Route>();
        route->routeID = 5;
        route->tradeMode = routeTradeMode;
        route->routeFlag = routeFlag;
        // A route supports an order type through its entry in this map. A type left out of
        // routeTypes has none, which is why trailingStop is refused below.
        for (const auto type : routeTypes) {
            route->validitiesForOrderTypes[type] = {OrderValidity::day};
        }
        return test::SymbolBuilder()
            .instrument(instrument)
            .route(route)
            .tradeSessionStatusID(kStatusID)
            .environment(environment)
            .build();
    }

    // Replaces the whole status stored for the symbol's ID, so both lists have to be given on each
    // call and nothing carries over from the one before.
    void sessionStatus(std::vector<OrderType> types,
                       std::vector<TradeSessionAllowedOperationType> operations) {
        auto status = std::make_shared<TradeSessionStatus>();
        status->allowedOrderTypes = std::move(types);
        status->allowedOperations = std::move(operations);
        directory->statuses[kStatusID] = status;
    }

    std::shared_ptr<StopLimitSettings> settings = std::make_shared<StopLimitSettings>();
    std::shared_ptr<SymbolEnvironment> environment = std::make_shared<SymbolEnvironment>();
    test::FakeDirectory directory;
    // The two rule sets differ only in their first flag, so a different answer for the same symbol
    // comes from that flag alone.
    AccountTradingRules outOfSession{true, true, true};
    AccountTradingRules inSessionOnly{false, true, true};
};

TEST_F(SymbolPermissionsTest, TradableByModesAndFlags) {
    struct Case {
        TradeMode mode;
        bool haltExcluded;
        std::uint64_t routeTradeMode;
        std::uint64_t routeFlag;
        AccountTradingRules account;
        bool tradable;
    };
    const AccountTradingRules yes{true, false, false};
    const AccountTradingRules no{};
    // Excluding halts affects tradingHalt but leaves liquidationOnly tradable. The row with route
    // mode 1 has an allowing mode and account, so only the route can block it. When the account's
    // first flag is off, the route flag decides: 5 passes and 1 does not.
    const std::vector<Case> cases = {
        {TradeMode::tradingHalt, false, 2, 0, yes, true},
        {TradeMode::tradingHalt, true, 2, 0, yes, false},
        {TradeMode::liquidationOnly, true, 2, 0, yes, true},
        {TradeMode::notAllowed, false, 2, 0, yes, false},
        {TradeMode::null, false, 2, 0, yes, false},
        {TradeMode::tradingAllowed, false, 1, 5, yes, false},
        {TradeMode::tradingAllowed, false, 2, 5, no, true},
        {TradeMode::tradingAllowed, false, 2, 1, no, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(symbol({}, c.mode, c.routeTradeMode, c.routeFlag).isTradable(c.account, c.haltExcluded),
                  c.tradable)
            << static_cast<int>(c.mode) << " " << c.routeTradeMode << " " << c.routeFlag;
    }
    // A symbol with nothing but the builder's defaults is not tradable, even for an allowing
    // account.
    EXPECT_FALSE(test::SymbolBuilder().build().isTradable(yes, false));
}

TEST_F(SymbolPermissionsTest, OrderTypesFollowRouteSessionAndRules) {
    const auto info = symbol({OrderType::market, OrderType::limit, OrderType::stop, OrderType::stopLimit});
    // The route does not list this type itself, so the answer has to be derived from the types it
    // does list.
    EXPECT_TRUE(info.routeSupportsOrderType(OrderType::stopLimitInsteadStop));
    EXPECT_FALSE(info.routeSupportsOrderType(OrderType::trailingStop));
    EXPECT_TRUE(info.isOrderTypeAllowed(OrderType::OCO, outOfSession))
        << "no session status: route and rules";
    // Only the third rule differs from the check before, so that flag alone takes OCO away.
    EXPECT_FALSE(info.isOrderTypeAllowed(OrderType::OCO, AccountTradingRules{true, true, false}));

    // A session without stop removes OCO along with it, even for an account that may act outside
    // the session. Limit is listed and stays allowed.
    sessionStatus({OrderType::market, OrderType::limit}, {});
    EXPECT_FALSE(info.isOrderTypeAllowed(OrderType::stop, outOfSession));
    EXPECT_FALSE(info.isOrderTypeAllowed(OrderType::OCO, outOfSession));
    EXPECT_TRUE(info.isOrderTypeAllowed(OrderType::limit, outOfSession));

    // With stop-limit in place of stop, OCO needs stop-limit in the session.
    settings->stopLimit = true;
    sessionStatus({OrderType::limit, OrderType::stopLimit}, {});
    EXPECT_TRUE(info.isOrderTypeAllowed(OrderType::OCO, outOfSession));
    // The mirror of the case above: stop is in the session, but with the setting on it no longer
    // counts for OCO.
    sessionStatus({OrderType::limit, OrderType::stop}, {});
    EXPECT_FALSE(info.isOrderTypeAllowed(OrderType::OCO, outOfSession));
}

TEST_F(SymbolPermissionsTest, AvailableOrderTypesWithTheStopLimitSetting) {
    const auto info = symbol({OrderType::market, OrderType::limit, OrderType::stop, OrderType::stopLimit});
    const AccountTradingRules plain{};
    EXPECT_EQ(
        info.availableOrderTypes(plain),
        (std::vector<OrderType>{OrderType::market, OrderType::limit, OrderType::stop, OrderType::stopLimit}));
    // The same symbol follows the setting without being rebuilt. Stop is replaced at its own
    // position in the list, and the separate stop-limit type stays where it was.
    settings->stopLimit = true;
    EXPECT_EQ(info.availableOrderTypes(plain),
              (std::vector<OrderType>{OrderType::market, OrderType::limit, OrderType::stopLimitInsteadStop,
                                      OrderType::stopLimit}));
}

TEST_F(SymbolPermissionsTest, SessionClosedForTrading) {
    auto info = symbol({});
    EXPECT_TRUE(info.isSessionClosedForTrading(inSessionOnly)) << "no trading session";

    auto session = std::make_shared<TradeSession>();
    session->currentTradeSessionPeriod = std::make_shared<TradeSessionPeriod>();
    // The instrument is copied with its mode and routes, given a session ID and then put into the
    // symbol, so the one already in use is not changed. The ID 31 must match the key the session
    // is stored under.
    auto instrument = std::make_shared<Instrument>(*info.instrument());
    instrument->tradeSessionID = 31;
    directory->sessions[31] = session;
    info.editFields().instrument = instrument;
    EXPECT_TRUE(info.isSessionClosedForTrading(std::nullopt)) << "no main account";
    // Any one of these operations on its own is enough to count the session as open.
    for (auto operation :
         {TradeSessionAllowedOperationType::orderEntry, TradeSessionAllowedOperationType::modify,
          TradeSessionAllowedOperationType::cancel}) {
        sessionStatus({}, {operation});
        EXPECT_FALSE(info.isSessionClosedForTrading(inSessionOnly)) << static_cast<int>(operation);
    }
    // The session still exists but permits no operation. That closes it for an in-session account,
    // while one that may act outside the session is not held back.
    sessionStatus({}, {});
    EXPECT_TRUE(info.isSessionClosedForTrading(inSessionOnly));
    EXPECT_FALSE(info.isSessionClosedForTrading(outOfSession));
    EXPECT_TRUE(info.sessionAllowsOperation(TradeSessionAllowedOperationType::cancel, outOfSession));
    // With no status to ask, an in-session account is refused the operation.
    directory->statuses.clear();
    EXPECT_FALSE(info.sessionAllowsOperation(TradeSessionAllowedOperationType::cancel, inSessionOnly));
}

} // namespace
} // namespace quantelo
