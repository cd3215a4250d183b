/*
 * Exercises the checks that decide whether an order, position, asset or alert may be acted on,
 * comparing both the refusal texts and the yes-or-no forms. A state object starts with everything
 * allowed, a test breaks one part of it, and the fixture's apply then publishes the session side
 * and builds the symbol. The checks read the shared test session as well as their arguments, so
 * apply has to run after a change to the state and before the check. Entries put into the
 * session's data cache outlive a test unless it removes them.
 */
#include "trading/Validator.h"

#include "accounts/Account.h"
#include "accounts/AssetBalance.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/RiskPlanSource.h"
#include "instruments/Route.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionStatus.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "messages/InstrumentInfoGroup.h"
#include "messages/LogonMessage.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "session/Session.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "support/TestSession.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/RiskPlanEntry.h"
#include "trading/Trade.h"
#include "trading/TradingContext.h"
#include "trading/Utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The logged-in user. The default account belongs to user 2, so the self-trading rule stays out of
// play until a test gives the account this ID.
constexpr std::int64_t kUserID = 1;

// Everything a check reads, set up so that every action is allowed; each test
// breaks what it is about.
struct TradingState {
    SessionStatus sessionStatus = SessionStatus::ready;
    bool tradingUnlocked = true;
    bool protectiveOrders = false;
    // Turns on the comparison of a position's size with the largest order quantity; while it is
    // off, a larger position is accepted.
    bool validateMaxLot = false;
    // The risk plans the symbol is traded under; none pointed at: no entries.
    std::shared_ptr<SymbolEnvironment> plans = std::make_shared<SymbolEnvironment>();
    // What the symbol and its instrument look up: trade sessions, statuses,
    // underliers.
    std::shared_ptr<test::FakeInstrumentDirectory> directory =
        std::make_shared<test::FakeInstrumentDirectory>();
    // Null means that no trade session is attached. When it is set, symbol() files it in the
    // directory and points the instrument at it.
    std::shared_ptr<TradeSession> tradeSession;
    // Group 3 and route 7 must agree with the account's visibility sets and with the route's own
    // ID, or the default state would no longer be allowed to trade.
    std::shared_ptr<Instrument> instrument = [] {
        auto value = std::make_shared<Instrument>();
        value->name = "ACME";
        value->tradeMode = TradeMode::tradingAllowed;
        value->tradeRouteIDs = {7};
        value->instrumentGroupID = 3;
        return value;
    }();
    // Offers four order types, each with two validities. Tests clear or erase entries of this map
    // to take an order type away.
    std::shared_ptr<Route> route = [] {
        auto value = std::make_shared<Route>();
        value->routeID = 7;
        value->tradeMode = Route::kTradingFlag;
        for (OrderType type : {OrderType::market, OrderType::limit, OrderType::stop, OrderType::stopLimit}) {
            value->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
        }
        return value;
    }();
    // Sees exactly the instrument group and the route used above. Trading out of session is
    // allowed, so session hours do not matter unless a test withdraws the right.
    Account account = [] {
        Account value;
        value.accountID = 21;
        value.userID = 2; // another user's account
        value.name = "ACC-21";
        value.tradingStatus = AccountTradingStatus::active;
        value.accountType = AccountType::singleCCY;
        value.rules.allowTrading = true;
        value.rules.allowSLTP = true;
        value.rules.allowTradingOutOfSession = true;
        value.rules.visibilityInstrumentGroup = {3};
        value.rules.visibilityRoutes = {7};
        return value;
    }();
    test::SymbolBuilder symbolBuilder;

    // Wires the directory into the instrument and the plans and then builds a new symbol from the
    // current fields. Call it again after changing what the symbol is built from, instead of
    // relying on one built earlier.
    std::shared_ptr<const SymbolInfo> symbol() {
        if (tradeSession) {
            instrument->tradeSessionID = 31;
            directory->sessions[31] = tradeSession;
        }
        instrument->setDirectory(directory);
        plans->setDirectory(directory);
        // Works on a copy, so the ID, name and links set here do not pile up in the builder that a
        // test may have prepared with lot size or price limits.
        auto builder = symbolBuilder;
        return builder.id(SymbolID(7, 1001))
            .name("ACME")
            .instrument(instrument)
            .route(route)
            .environment(plans)
            .shared();
    }
};

class ValidatorTest : public ::testing::Test {
protected:
    // Logs the user in before each test body, since the self-trading check compares the account's
    // owner with this user.
    ValidatorTest() {
        auto user = std::make_shared<UserMessage>();
        user->userId = kUserID;
        test::session().dataCache()->user.set(user);
    }

    // Publishes the session side of the state and answers its symbol.
    std::shared_ptr<const SymbolInfo> apply(TradingState& state) {
        // Status, lock and settings are written on each call, so values left by an earlier test
        // are replaced. Changing these fields in the state has no effect on the checks until apply
        // runs again.
        test::session().setSessionStatus(state.sessionStatus);
        test::session().setIsTradingUnlocked(state.tradingUnlocked);
        // Starts from default rules and sets two of them, so a rule not named here keeps its
        // default.
        SettingsRules rules;
        rules.allowProtectiveOrders = state.protectiveOrders;
        rules.validateMaxLotCloseOrder = state.validateMaxLot;
        test::session().setSettingsRules(rules);
        // The records the checks are given read the session through their symbol.
        state.plans->setTrading(test::session().tradingContext());
        return state.symbol();
    }

    // Gives the order its own copy of the account. A later change to state.account does not reach
    // the order; a test that needs one must replace order.account.
    Order orderOf(TradingState& state, OrderType type, OrderStatus status) {
        Order order;
        order.setSymbol(apply(state));
        order.account = std::make_shared<Account>(state.account);
        order.accountID = state.account.accountID;
        order.orderType = type;
        order.status = status;
        return order;
    }

    // What the checks are given: the session's own context.
    static const TradingContext& trading() { return *test::session().tradingContext(); }

    // As a member it exists before the constructor body touches the session and lasts until the
    // test body has finished.
    test::ScopedManualMainQueue mainQueue_;
};

// Expected texts go through the same lookup as the refusals, so the tests hold the choice of
// message key and not its wording.
std::string text(const char* key) { return localized(key); }

// Fixes the priority of the refusals. In the round starting at "blocking session", for example,
// that break and all later ones are present, and the session text must win over the halt, route
// and visibility texts. Inserting a new check means inserting its row at the matching place.
TEST_F(ValidatorTest, CheckTradingRefusesInItsOrder) {
    // Row i breaks its own step and every later one: the first break wins.
    struct Step {
        const char* name;
        std::function<void(TradingState&)> breakIt;
        std::string expected;
    };
    // Filled with the names of the default account and instrument, so renaming those in the state
    // means changing them here too.
    const std::string closed = localizedFormat("alert_closed_for_trading", {"ACC-21"});
    const std::string invisible = localizedFormat("alert_instrument_isnt_visible", {"ACME", "ACC-21"});
    const std::vector<Step> steps = {
        {"disconnect", [](TradingState& s) { s.sessionStatus = SessionStatus::connecting; },
         text("alert_function_is_not_allowed_in_disconnect")},
        {"trading lock", [](TradingState& s) { s.tradingUnlocked = false; }, closed},
        {"blocking session",
         [](TradingState& s) {
             // Filling the field is enough: apply files the session in the directory and links the
             // instrument to it.
             s.tradeSession = std::make_shared<TradeSession>();
             s.tradeSession->isBlockTrading = true;
         },
         text("alert_operation_is_not_allowed_by_session")},
        {"self trading", [](TradingState& s) { s.account.userID = kUserID; }, closed},
        {"account status", [](TradingState& s) { s.account.tradingStatus = AccountTradingStatus::suspensed; },
         text("alert_trading_disabled_by_risk_rules")},
        {"user rights", [](TradingState& s) { s.account.rules.allowTrading = false; },
         text("alert_user_closed_for_trading")},
        {"halt", [](TradingState& s) { s.instrument->tradeMode = TradeMode::tradingHalt; },
         text("alert_trading_is_halted")},
        {"closed route", [](TradingState& s) { s.route->tradeMode = 0; }, text("alert_trading_is_closed")},
        {"group visibility", [](TradingState& s) { s.account.rules.visibilityInstrumentGroup = {99}; },
         invisible},
        {"route visibility", [](TradingState& s) { s.account.rules.visibilityRoutes = {99}; }, invisible},
        {"MAM", [](TradingState& s) { s.account.accountVisibilityFlag = 8; }, text("alert_mam_isnt_allowed")},
    };
    // One round per row. The first round holds every break and the last holds just the MAM flag.
    for (std::size_t first = 0; first < steps.size(); ++first) {
        TradingState state;
        for (std::size_t i = first; i < steps.size(); ++i) {
            steps[i].breakIt(state);
        }
        // Published after the breaks, because the connection status and the trading lock are read
        // from the session and not from the state.
        const auto symbol = apply(state);
        EXPECT_EQ(Validator::checkTrading(trading(), symbol.get(), &state.account, true, true),
                  steps[first].expected)
            << steps[first].name;
        // The Bool form does not look at MAM accounts.
        EXPECT_EQ(Validator::canTrade(trading(), symbol.get(), &state.account, true, true),
                  first + 1 == steps.size())
            << steps[first].name;
    }
    // The counterpart without a break shows that the refusals above come from the breaks and not
    // from the default state.
    TradingState fine;
    const auto symbol = apply(fine);
    EXPECT_EQ(Validator::checkTrading(trading(), symbol.get(), &fine.account, true, true), std::nullopt);
    EXPECT_TRUE(Validator::canTrade(trading(), symbol.get(), &fine.account, true, true));
}

// Active, day-trade-pattern and liquidation-only accounts pass the general trading check;
// suspended, closed, switched-off and unset ones are refused.
TEST_F(ValidatorTest, AccountStatusesAndSelfTradingOfOtherUsers) {
    struct Case {
        AccountTradingStatus status;
        bool allowed;
    };
    for (const Case& c :
         {Case{AccountTradingStatus::active, true}, Case{AccountTradingStatus::FINRADayTradePattern, true},
          Case{AccountTradingStatus::liquidationOnly, true}, Case{AccountTradingStatus::suspensed, false},
          Case{AccountTradingStatus::closed, false}, Case{AccountTradingStatus::tradeOff, false},
          Case{AccountTradingStatus::none, false}}) {
        TradingState state;
        state.account.tradingStatus = c.status;
        const auto symbol = apply(state);
        EXPECT_EQ(Validator::checkTrading(trading(), symbol.get(), &state.account, true, true).has_value(),
                  !c.allowed)
            << static_cast<int>(c.status);
    }
    // Self trading forbidden matters only for the logged-in user's own account.
    TradingState other;
    // The account still belongs to user 2, so forbidding self trading must not refuse it.
    other.account.rules.selfTrading = false;
    const auto symbol = apply(other);
    EXPECT_EQ(Validator::checkTrading(trading(), symbol.get(), &other.account, true, true), std::nullopt);
    // Visibility sets holding -1 show every group and route.
    other.account.rules.visibilityInstrumentGroup = {-1};
    other.account.rules.visibilityRoutes = {-1};
    // Group 555 is listed nowhere, so it can be visible only through the -1 entry. The symbol is
    // rebuilt directly because nothing on the session side has changed.
    other.instrument->instrumentGroupID = 555;
    EXPECT_EQ(Validator::checkInstrumentVisible(other.symbol().get(), &other.account), std::nullopt);
}

// During a halt a working order can no longer be changed, but it can still be withdrawn, and the
// text form and the Bool form of the cancel check agree on that.
TEST_F(ValidatorTest, HaltRefusesModificationButNotCancel) {
    TradingState state;
    state.instrument->tradeMode = TradeMode::tradingHalt;
    const Order order = orderOf(state, OrderType::limit, OrderStatus::new_);
    EXPECT_EQ(Validator::checkModifyOrder(trading(), order, true), text("alert_trading_is_halted"));
    EXPECT_EQ(Validator::checkCancelOrder(trading(), order, true), std::nullopt);
    EXPECT_TRUE(Validator::canCancelOrder(trading(), order.symbol().get(), order.account.get(), true));
}

// An accepted order is locked only if it is a market order; an accepted limit order can be
// modified and cancelled. A pending replacement locks a limit order too, with a text that names
// the status.
TEST_F(ValidatorTest, OrderStatusesThatForbidModifyAndCancel) {
    TradingState state;
    const std::string notDelayed = text("br_ERROR_CANT_MODIFY_NOTDELAY");
    const Order acceptedMarket = orderOf(state, OrderType::market, OrderStatus::accepted);
    EXPECT_EQ(Validator::checkModifyOrder(trading(), acceptedMarket, true), notDelayed);
    EXPECT_EQ(Validator::checkCancelOrder(trading(), acceptedMarket, true), notDelayed);
    const Order acceptedLimit = orderOf(state, OrderType::limit, OrderStatus::accepted);
    EXPECT_EQ(Validator::checkModifyOrder(trading(), acceptedLimit, true), std::nullopt);
    EXPECT_EQ(Validator::checkCancelOrder(trading(), acceptedLimit, true), std::nullopt);

    const Order replacing = orderOf(state, OrderType::limit, OrderStatus::pendingReplace);
    const std::string pending =
        localizedFormat("alert_operation_not_allowed_for_orderstatus",
                        {LocalizationUtils::orderStatusText(OrderStatus::pendingReplace)});
    EXPECT_EQ(Validator::checkModifyOrder(trading(), replacing, true), pending);
    EXPECT_EQ(Validator::checkCancelOrder(trading(), replacing, true), pending);
}

// Probes the border of what counts as bound: -1 and 0 mean no parent order and are let through,
// while 1 and above are refused.
TEST_F(ValidatorTest, BoundOrdersAreNotExecutedAtMarket) {
    TradingState state;
    for (std::int64_t bound : {-1, 0, 1, 9}) {
        Order order = orderOf(state, OrderType::limit, OrderStatus::new_);
        order.boundToOrderID = bound;
        const auto refusal = Validator::checkExecuteAtMarket(trading(), order, true);
        if (bound >= 1) {
            EXPECT_EQ(refusal, text("alert_execute_at_market_isnt_allowed_for_bound_orders")) << bound;
        } else {
            EXPECT_EQ(refusal, std::nullopt) << bound;
        }
    }
}

// The two forms differ for placing. checkPlaceOrder does not look at the protective-orders rule
// and gives no refusal, while canPlaceOrder answers false under the same rule.
TEST_F(ValidatorTest, ProtectiveOrdersModeRefusesModifyAndCancelButNotPlacing) {
    TradingState state;
    state.protectiveOrders = true;
    const Order order = orderOf(state, OrderType::limit, OrderStatus::new_);
    EXPECT_EQ(Validator::checkModifyOrder(trading(), order, true),
              text("alert_protective_order_cannon_be_modified"));
    EXPECT_EQ(Validator::checkCancelOrder(trading(), order, true),
              text("alert_protective_order_cannon_be_canceled"));
    EXPECT_EQ(Validator::checkPlaceOrder(trading(), order, order.account.get(), true), std::nullopt);
    EXPECT_FALSE(Validator::canPlaceOrder(trading(), order.symbol().get(), order.account.get(), true, false,
                                          ProductType::general));
    EXPECT_FALSE(Validator::canCancelOrder(trading(), order.symbol().get(), order.account.get(), true));
    EXPECT_FALSE(Validator::canModifyOperation(trading(), order, order.account.get(), true, false, false,
                                               ProductType::general));
}

// A null account or symbol must end in a refusal text of its own and not in a dereference. Each
// variant removes one of the two from an otherwise good order.
TEST_F(ValidatorTest, MissingAccountOrInstrumentIsNeverAllowed) {
    TradingState state;
    Order order = orderOf(state, OrderType::limit, OrderStatus::new_);
    Order noAccount = order;
    noAccount.account = nullptr;
    EXPECT_EQ(Validator::checkModifyOrder(trading(), noAccount, true), Validator::missingAccountText());
    EXPECT_EQ(Validator::checkCancelOrder(trading(), noAccount, true), Validator::missingAccountText());
    EXPECT_EQ(Validator::checkExecuteAtMarket(trading(), noAccount, true), Validator::missingAccountText());
    // The account is passed apart from the order here, so it is null in both places.
    EXPECT_EQ(Validator::checkPlaceOrder(trading(), noAccount, nullptr, true),
              Validator::missingAccountText());
    Order noSymbol = order;
    noSymbol.setSymbol(nullptr);
    EXPECT_EQ(Validator::checkModifyOrder(trading(), noSymbol, true), Validator::missingInstrumentText());
    EXPECT_EQ(Validator::checkCancel(trading(), nullptr, order.account.get(), true),
              Validator::missingInstrumentText());
    EXPECT_EQ(Validator::checkTrading(trading(), nullptr, order.account.get(), true, true),
              Validator::missingInstrumentText());
    // If the two texts were equal, the comparisons above could not tell which of the two was found
    // missing.
    EXPECT_NE(Validator::missingAccountText(), Validator::missingInstrumentText());
}

// With an empty map the route offers no order type and entry is refused under the symbol's full
// name. A single type with a single validity is enough to open it again.
TEST_F(ValidatorTest, OrderEntryNeedsOneAccessibleOrderType) {
    TradingState state;
    state.route->validitiesForOrderTypes.clear();
    auto symbol = apply(state);
    EXPECT_EQ(Validator::checkOrderEntry(trading(), symbol.get(), &state.account, true),
              localizedFormat("alert_none_of_order_types_is_accessible", {symbol->fullSymbolName()}));
    state.route->validitiesForOrderTypes[OrderType::stop] = {OrderValidity::day};
    // Built again so that the check sees the route with its new entry.
    symbol = apply(state);
    EXPECT_EQ(Validator::checkOrderEntry(trading(), symbol.get(), &state.account, true), std::nullopt);
}

// With limits of 90 and 110, a price of 111 or 89 is refused and 100 passes. Without an order type
// the price is tested as a limit price would be; a market type or a price that is not a number
// skips the test.
TEST_F(ValidatorTest, PriceLimitsApplyToLimitPricesOnly) {
    TradingState state;
    state.symbolBuilder.with([](SymbolInfo::Fields& fields) {
        fields.enableHighLimit = true;
        fields.enableLowLimit = true;
        fields.priceHighLimit = 110;
        fields.priceLowLimit = 90;
    });
    const auto symbol = apply(state);
    const std::string outside = text("br_PRICE_IS_OUTSIDE_TRADING_LIMITS");
    EXPECT_EQ(Validator::checkPriceInLimits(111, symbol.get(), OrderType::limit), outside);
    EXPECT_EQ(Validator::checkPriceInLimits(89, symbol.get(), std::nullopt), outside);
    EXPECT_EQ(Validator::checkPriceInLimits(111, symbol.get(), OrderType::market), std::nullopt);
    EXPECT_EQ(Validator::checkPriceInLimits(std::nan(""), symbol.get(), OrderType::limit), std::nullopt);
    EXPECT_EQ(Validator::checkPriceInLimits(100, symbol.get(), OrderType::limit), std::nullopt);

    Order order = orderOf(state, OrderType::stopLimit, OrderStatus::new_);
    // orderOf has built another symbol; this puts back the one used above, so the order is judged
    // against the same object.
    order.setSymbol(symbol);
    order.setPrice(Decimal(100));
    // The first price of 100 is inside the limits, so the refusal can only come from this second
    // price, which is above 110.
    order.setPrice2(Decimal(120));
    EXPECT_EQ(Validator::checkPriceLimits(order), outside) << "the stop of a stop-limit order is tested";
    EXPECT_EQ(Validator::checkPlaceOrder(trading(), order, order.account.get(), true), outside);
    EXPECT_EQ(Validator::checkModifyOrderWithLimits(trading(), order, true), outside);
    // The second price of 120 is still set, so the pass shows that neither price of a market order
    // is tested.
    order.orderType = OrderType::market;
    order.setPrice(Decimal(200));
    EXPECT_EQ(Validator::checkPriceLimits(order), std::nullopt)
        << "a market order's own price is never tested";
}

// The flag given as first argument selects which statuses count: false picks pending-new and
// accepted, true picks new and partly filled. Filled orders and limit orders answer false either
// way.
TEST_F(ValidatorTest, NonModifiableMarketOrders) {
    struct Case {
        OrderType type;
        OrderStatus status;
        bool before;
        bool after;
    };
    for (const Case& c : {Case{OrderType::market, OrderStatus::pendingNew, true, false},
                          Case{OrderType::market, OrderStatus::accepted, true, false},
                          Case{OrderType::market, OrderStatus::new_, false, true},
                          Case{OrderType::market, OrderStatus::partFilled, false, true},
                          Case{OrderType::market, OrderStatus::filled, false, false},
                          Case{OrderType::limit, OrderStatus::accepted, false, false}}) {
        // Has no symbol and no account, so the answer rests on type and status alone.
        Order order;
        order.orderType = c.type;
        order.status = c.status;
        EXPECT_EQ(Validator::isNonModifiableMarketOrder(false, &order), c.before)
            << static_cast<int>(c.status);
        EXPECT_EQ(Validator::isNonModifiableMarketOrder(true, &order), c.after) << static_cast<int>(c.status);
    }
    // A null order answers false instead of being dereferenced.
    EXPECT_FALSE(Validator::isNonModifiableMarketOrder(false, nullptr));
}

// Permits closing but no opening. The minimal lot is not a number, so the entry supplies no usable
// minimum.
class CloseOnlyEntry final : public IRiskPlanEntry {
public:
    Decimal minimalLotBDForSymbol(const SymbolInfo&) const override { return Decimal::notANumber(); }
    bool positionCloseOnly() const override { return true; }
};

// Files its entry under the general product type, so a lookup for another type such as intraday
// finds nothing and is not restricted.
class CloseOnlyPlans final : public RiskPlanSource {
public:
    std::int64_t riskPlanUpdate() const override { return 1; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override {
        return {{static_cast<std::int64_t>(ProductType::general), std::make_shared<CloseOnlyEntry>()}};
    }
};

// Goes from no plan to a close-only plan with the same account. The flag before the product type
// marks a closing order: with it the plan's restriction does not apply, without it a general order
// is refused.
TEST_F(ValidatorTest, CanPlaceOrderFollowsTheRiskPlanUnlessClosing) {
    TradingState state;
    const auto symbol = apply(state);
    EXPECT_TRUE(
        Validator::canPlaceOrder(trading(), symbol.get(), &state.account, true, false, ProductType::general));
    state.plans->setRiskPlans(std::make_shared<CloseOnlyPlans>());
    // The plans object now has a source, and apply is run again so that the checked symbol is
    // built after the change.
    const auto planned = apply(state);
    EXPECT_FALSE(Validator::canPlaceOrder(trading(), planned.get(), &state.account, true, false,
                                          ProductType::general));
    EXPECT_TRUE(
        Validator::canPlaceOrder(trading(), planned.get(), &state.account, true, true, ProductType::general));
    EXPECT_TRUE(Validator::canPlaceOrder(trading(), planned.get(), &state.account, true, false,
                                         ProductType::intraday))
        << "only the entry of the order's product type counts";
}

// The drag-trading check the positions panel asks before it offers a reverse:
// the place check of an opening order, then the instrument's position kind.
TEST_F(ValidatorTest, CanReversePositionNeedsAnOpeningOrderAndOnePositionPerSide) {
    // withSymbol and withAccount decide whether the check gets the real object or a null pointer;
    // arrange changes the state beforehand.
    struct Case {
        const char* name;
        std::function<void(TradingState&)> arrange;
        bool withSymbol;
        bool withAccount;
        ProductType productType;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"everything allowed", {}, true, true, ProductType::general, true},
        {"no symbol", {}, false, true, ProductType::general, false},
        {"no account", {}, true, false, ProductType::general, false},
        {"a spread bet", [](TradingState& s) { s.instrument->type = KXInstrumentType::spteadbet; }, true,
         true, ProductType::general, false},
        {"several positions per side",
         [](TradingState& s) {
             // Reversing is refused when one side may hold several positions, while the
             // net-position kind in the next row is accepted.
             s.instrument->tradingPositionType = TradingPositionType::multiplePositionPerSide;
         },
         true, true, ProductType::general, false},
        {"one position per side kind of another sort",
         [](TradingState& s) { s.instrument->tradingPositionType = TradingPositionType::netPositionFIFO; },
         true, true, ProductType::general, true},
        {"the order check refuses: trading locked", [](TradingState& s) { s.tradingUnlocked = false; }, true,
         true, ProductType::general, false},
        {"the order check refuses: protective orders rule",
         [](TradingState& s) { s.protectiveOrders = true; }, true, true, ProductType::general, false},
        {"the risk plan closes only this product type",
         [](TradingState& s) { s.plans->setRiskPlans(std::make_shared<CloseOnlyPlans>()); }, true, true,
         ProductType::general, false},
        {"the risk plan's close-only entry is another type's",
         [](TradingState& s) { s.plans->setRiskPlans(std::make_shared<CloseOnlyPlans>()); }, true, true,
         ProductType::intraday, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TradingState state;
        // The rows that need no change leave the function empty, and calling an empty
        // std::function would throw.
        if (c.arrange) {
            c.arrange(state);
        }
        const auto symbol = apply(state);
        EXPECT_EQ(Validator::canReversePosition(trading(), c.withSymbol ? symbol.get() : nullptr,
                                                c.withAccount ? &state.account : nullptr, true,
                                                c.productType),
                  c.expected);
    }
}

// A risk plan with one general entry for every account and symbol.
class OneEntryPlan final : public RiskPlanSource {
public:
    explicit OneEntryPlan(std::shared_ptr<const RiskPlanEntry> entry) : entry_(std::move(entry)) {}
    std::int64_t riskPlanUpdate() const override { return 7; }
    // Ignores the symbol and the account ID, so any lookup gets the same entry, filed under the
    // general product type.
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override {
        return {{static_cast<std::int64_t>(ProductType::general), entry_}};
    }

private:
    std::shared_ptr<const RiskPlanEntry> entry_;
};

// Builds a symbol whose lot size may be absent. The sizes are set on the finished symbol, because
// going through the setters in this order is what keeps a zero lot size.
std::shared_ptr<SymbolInfo> lotSymbol(std::optional<Decimal> lotSize, Decimal lotStep,
                                      std::shared_ptr<const SymbolEnvironment> plans) {
    auto symbol =
        test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").environment(std::move(plans)).shared();
    // The step first: a zero lot size set after it stays zero.
    symbol->setLotStep(lotStep);
    symbol->setLotSize(lotSize);
    return symbol;
}

// The account's limit is in units and the plan's in lots, so the account's is divided by the lot
// size first: 500 / 100 = 5 lots. Against a plan maximum of 20 the result is 5, against 3 it is 3.
TEST_F(ValidatorTest, MaxOrderQuantityTakesTheSmallerLimit) {
    struct Case {
        const char* name;
        // Zero means that the account sets no limit, not that nothing may be ordered.
        std::int64_t maxOrderAmount;
        std::optional<std::int64_t> planMaxLot; // none: no risk-plan entry
        // Zero and absent both lead to a quantity of zero, even though the account and the plan
        // would allow more.
        std::optional<Decimal> lotSize;
        Decimal expected;
    };
    const std::vector<Case> cases = {
        {"account limit over lot size", 500, 20, Decimal(100), Decimal(5)},
        {"plan below the account", 500, 3, Decimal(100), Decimal(3)},
        {"no account limit: the plan alone", 0, 3, Decimal(100), Decimal(3)},
        {"no entry: no limit", 0, std::nullopt, Decimal(100), Utils::largestDecimal()},
        {"zero lot size allows nothing", 500, 3, Decimal::zero(), Decimal::zero()},
        {"no lot size allows nothing", 500, 3, std::nullopt, Decimal::zero()},
    };
    for (const Case& c : cases) {
        auto plans = std::make_shared<SymbolEnvironment>();
        // Without a plan the environment stays empty, which together with a zero account limit
        // gives the largest decimal as the answer.
        if (c.planMaxLot) {
            auto entry = std::make_shared<RiskPlanEntry>();
            entry->setMaxLot(*c.planMaxLot);
            plans->setRiskPlans(std::make_shared<OneEntryPlan>(entry));
        }
        Account account;
        account.accountID = 21;
        account.maxOrderAmount = c.maxOrderAmount;
        const auto symbol = lotSymbol(c.lotSize, Decimal::one(), plans);
        EXPECT_EQ(Validator::maxOrderQuantity(*symbol, account), c.expected) << c.name;
    }
}

// Code 0 accepts, 1 is above the maximum, 2 below the minimum, 3 no value and 4 off the step. For
// 1.2 with step 0.5 the quotient is 2.4, so the code is 4, or 0 when the step is not checked.
TEST_F(ValidatorTest, ValidateValueCodesAndTheirTexts) {
    const Decimal min = Decimal::fromString("0.5");
    const Decimal max = Decimal(10);
    const Decimal step = Decimal::fromString("0.5");
    struct Case {
        std::optional<Decimal> value;
        bool checkStep;
        int code;
    };
    // The range is tested before the step: 0.3 is below 0.5 and also off the step, yet it gives 2.
    for (const Case& c :
         {Case{std::nullopt, true, 3}, Case{Decimal::fromString("0.3"), true, 2},
          Case{Decimal::fromString("10.5"), true, 1}, Case{Decimal::fromString("1.2"), true, 4},
          Case{Decimal::fromString("1.2"), false, 0}, Case{Decimal(2), true, 0}}) {
        EXPECT_EQ(Validator::validateValue(c.value, min, max, step, c.checkStep), c.code)
            << (c.value ? c.value->description() : "none");
    }

    // Through the typed text: plan minimal lot 1, max lot 10, step 1.
    auto entry = std::make_shared<RiskPlanEntry>();
    entry->setMinimalLot(1);
    entry->setMaxLot(10);
    auto plans = std::make_shared<SymbolEnvironment>();
    plans->setRiskPlans(std::make_shared<OneEntryPlan>(entry));
    Account account;
    account.accountID = 21;
    // With a lot size of 1 a typed quantity and its number of lots are the same figure, so the
    // plan's limits can be compared with the text directly.
    const auto symbol = lotSymbol(Decimal(1), Decimal::one(), plans);
    const std::string quantity = localized("quantity");
    struct TextCase {
        std::optional<std::string> text;
        // Turns the refusal of a too large value into a warning: 12 gives code 5 instead of 1. A
        // too small value keeps code 2 either way.
        bool warnOnly;
        int code;
        std::optional<std::string> error;
    };
    // Text that is not a number gets the same code and message as no text at all.
    const std::vector<TextCase> texts = {
        {"2", false, 0, std::nullopt},
        {"12", false, 1,
         localizedFormat("UserControl.Numeric.ValueGreaterMax", {symbol->formatQuantity(10.0).value_or("")})},
        {"0.5", false, 2,
         localizedFormat("UserControl.VorlaneNumeric.ValueLessMin",
                         {quantity, symbol->formatQuantity(1.0).value_or("")})},
        {std::nullopt, false, 3, localized("UserControl.VorlaneNumeric.ValueIsEmpty")},
        {"abc", false, 3, localized("UserControl.VorlaneNumeric.ValueIsEmpty")},
        {"2.5", false, 4,
         localizedFormat("UserControl.VorlaneNumeric.ValueNotMultiple",
                         {quantity, symbol->formatQuantity(1.0).value_or("")})},
        {"12", true, 5, localized("UserControl.VorlaneNumeric.warnIfGreaterMax")},
        {"0.5", true, 2,
         localizedFormat("UserControl.VorlaneNumeric.ValueLessMin",
                         {quantity, symbol->formatQuantity(1.0).value_or("")})},
    };
    for (const TextCase& c : texts) {
        // The code and the message are obtained by separate calls with the same arguments, so the
        // pair of checks also keeps the two in agreement.
        const auto check =
            Validator::validateQuantityText(*symbol, account, c.text, c.warnOnly, std::nullopt, "en");
        EXPECT_EQ(check.code, c.code) << c.text.value_or("none");
        EXPECT_EQ(Validator::numericValueError(*symbol, account, c.text, c.warnOnly, std::nullopt, "en"),
                  c.error)
            << c.text.value_or("none");
    }
}

// Each row makes the position unfit in one way and states the text that reversing must give.
// Modifying must give the same text except for a spread bet, where it is not compared.
TEST_F(ValidatorTest, PositionChecksRefuseInTheirCases) {
    struct Case {
        const char* name;
        std::function<void(TradingState&, Position&)> breakIt;
        std::string expected;
    };
    const std::string waiting = text("alert_position_waiting_for_exercise");
    const std::vector<Case> cases = {
        {"pending exercise of the super position",
         [](TradingState& s, Position& p) {
             // The position has no pending exercise itself. The refusal comes from following this
             // ID to the super position in the data cache, so it must match the one stored there.
             s.instrument->exerciseStyle = ExerciseStyle::american;
             p.superPositionID = 900;
         },
         waiting},
        {"corporate action", [](TradingState&, Position& p) { p.productType = ProductType::corporateAction; },
         text("alert_position_disabled_for_ca")},
        {"spread bet", [](TradingState& s, Position&) { s.instrument->type = KXInstrumentType::spteadbet; },
         text("alert_instrument_trading_not_allowed")},
        {"no account", [](TradingState&, Position& p) { p.account = nullptr; },
         text("alert_operation_not_allowed_without_account")},
        {"no instrument", [](TradingState&, Position& p) { p.setSymbol(nullptr); },
         text("alert_operation_not_allowed_without_instrument")},
    };
    // The super position, waiting for its exercise.
    auto super = std::make_shared<Position>();
    super->positionID = 900;
    super->optionExerciseStatus = OptionExerciseStatus::pendingExercise;
    // The cache belongs to the shared session, so the entry stays until it is removed at the end
    // of the test.
    test::session().dataCache()->positionsDictionary.setValue(super, 900);
    for (const Case& c : cases) {
        TradingState state;
        Position position;
        position.positionID = 901;
        position.account = std::make_shared<Account>(state.account);
        position.accountID = state.account.accountID;
        position.operationType = MarketOperationType::buy;
        position.setAmount(Decimal(1));
        // Runs before the symbol is built, so changes to the instrument are in place when apply
        // puts it together.
        c.breakIt(state, position);
        // The row without an instrument has just cleared the symbol, and setting one here would
        // undo that. Its session side still has to be published, so apply is called and its result
        // dropped.
        if (c.name != std::string("no instrument")) {
            position.setSymbol(apply(state));
        } else {
            apply(state);
        }
        EXPECT_EQ(Validator::checkReversePosition(trading(), position, true), c.expected) << c.name;
        if (c.expected != text("alert_instrument_trading_not_allowed")) {
            EXPECT_EQ(Validator::checkModifyPosition(trading(), position, true), c.expected) << c.name;
        }
        // Closing, order entry and exercise have further rules of their own, so their texts are
        // compared only for a missing account or instrument.
        for (const auto& refusal : {Validator::checkClosePosition(trading(), position, true),
                                    Validator::checkPositionOrderEntry(trading(), position, true),
                                    Validator::checkExercisePosition(trading(), position, true)}) {
            if (c.name == std::string("no account") || c.name == std::string("no instrument")) {
                EXPECT_EQ(refusal, c.expected) << c.name;
            }
        }
    }
    // Without this a later test using super position 900 would find it waiting for exercise.
    test::session().dataCache()->positionsDictionary.removeValue(900);
}

// The strike is 100, so a call may be exercised with the underlier at 110 but not at 90, and a put
// the other way round. An option whose underlier has no last price is refused, while the futures
// and undefined types skip the comparison.
TEST_F(ValidatorTest, ExerciseOnlyInTheMoney) {
    struct Case {
        SymbolOptionType type;
        double last;
        bool allowed;
    };
    for (const Case& c :
         {Case{SymbolOptionType::callVanilla, 110, true}, Case{SymbolOptionType::callVanilla, 90, false},
          Case{SymbolOptionType::putBinary, 90, true}, Case{SymbolOptionType::putVanilla, 110, false},
          Case{SymbolOptionType::callVanilla, std::nan(""), false}, Case{SymbolOptionType::futures, 90, true},
          Case{SymbolOptionType::undefined, 10, true}}) {
        TradingState state;
        // Called for its effects: it publishes the session side and hands the directory to the
        // instrument and the plans, which the option below shares.
        const auto base = apply(state);
        Quote quote;
        quote.setLastPrice(c.last);
        // The quote belongs to the underlier, since its last price and not the option's own is
        // compared with the strike.
        auto underlier = test::SymbolBuilder().id(SymbolID(7, 2002)).name("UND").quote(quote).shared();
        auto option = test::SymbolBuilder()
                          .id(SymbolID(7, 1001))
                          .name("OPT")
                          .instrument(state.instrument)
                          .route(state.route)
                          .environment(state.plans)
                          .with([&](SymbolInfo::Fields& f) {
                              f.optionType = c.type;
                              f.strikePrice = 100;
                              // Must equal the key under which the underlier is filed in the
                              // directory, or its price could not be found.
                              f.underlierContractTradableID = 2002;
                          })
                          .shared();
        // Filed after the option is built. That works because the directory is shared and the
        // underlier is looked up when the check runs.
        state.directory->setupSymbols[2002] = {underlier};
        Position position;
        position.account = std::make_shared<Account>(state.account);
        position.setSymbol(option);
        EXPECT_EQ(Validator::checkExercisePosition(trading(), position, true).has_value(), !c.allowed)
            << static_cast<int>(c.type) << " last " << c.last;
    }
}

// Four answers are compared for each row: protective orders as a whole, a stop loss, a stop loss
// as stop-limit, and a take profit. They mostly move together; losing stop-limit on the route
// takes away just the third.
TEST_F(ValidatorTest, ProtectiveOrdersOnPositionsAndOrders) {
    struct Case {
        const char* name;
        std::function<void(TradingState&, Position&)> breakIt;
        bool protective;
        bool stop;
        bool stopLimit;
        bool takeProfit;
    };
    // The account may trade 5 lots at a time; the position holds 3.
    const std::vector<Case> cases = {
        {"allowed", [](TradingState&, Position&) {}, true, true, true, true},
        {"no stop-loss or take-profit rights",
         [](TradingState& s, Position&) { s.account.rules.allowSLTP = false; }, false, false, false, false},
        {"pending exercise",
         [](TradingState&, Position& p) { p.optionExerciseStatus = OptionExerciseStatus::pendingExercise; },
         false, false, false, false},
        {"above the maximum while it is checked",
         [](TradingState& s, Position& p) {
             // 8 lots exceed the 5 allowed, which counts only with this flag on. The next row
             // keeps the 8 lots with the flag off and is allowed.
             s.validateMaxLot = true;
             p.setAmount(Decimal(8));
         },
         false, false, false, false},
        {"validateMaxLotCloseOrder off: above the maximum is allowed",
         [](TradingState&, Position& p) { p.setAmount(Decimal(8)); }, true, true, true, true},
        {"at the maximum while it is checked",
         [](TradingState& s, Position& p) {
             s.validateMaxLot = true;
             // Equal to the maximum is still allowed; the refusal starts above it.
             p.setAmount(Decimal(5));
         },
         true, true, true, true},
        {"no stop-limit on the route",
         [](TradingState& s, Position&) { s.route->validitiesForOrderTypes.erase(OrderType::stopLimit); },
         true, true, false, true},
        {"disconnected", [](TradingState& s, Position&) { s.sessionStatus = SessionStatus::connecting; },
         false, false, false, false},
        {"no account", [](TradingState&, Position& p) { p.account = nullptr; }, false, false, false, false},
    };
    for (const Case& c : cases) {
        TradingState state;
        // With the lot size of 1 set below, this amount is also 5 lots.
        state.account.maxOrderAmount = 5;
        state.symbolBuilder.lotSize(Decimal::one());
        Position position;
        position.positionID = 901;
        position.operationType = MarketOperationType::buy;
        position.setAmount(Decimal(3));
        position.account = std::make_shared<Account>(state.account);
        c.breakIt(state, position);
        // The change may have altered state.account after the position took its copy, so the copy
        // is made anew. The null test preserves the row that removed the account.
        if (position.account) {
            position.account = std::make_shared<Account>(state.account);
        }
        position.setSymbol(apply(state));
        EXPECT_EQ(Validator::canSetProtectiveOrders(trading(), position, true), c.protective) << c.name;
        EXPECT_EQ(Validator::canSetStopLoss(trading(), position, true, false), c.stop) << c.name;
        EXPECT_EQ(Validator::canSetStopLoss(trading(), position, true, true), c.stopLimit) << c.name;
        EXPECT_EQ(Validator::canSetTakeProfit(trading(), position, true), c.takeProfit) << c.name;
    }

    // An order follows its own modification rights; a trade never carries them.
    TradingState state;
    auto order = orderOf(state, OrderType::limit, OrderStatus::new_);
    EXPECT_TRUE(Validator::canSetProtectiveOrders(trading(), order, true));
    EXPECT_TRUE(Validator::canSetTakeProfit(trading(), order, true));
    // The order holds its own copy of the account, so the right is withdrawn on a new copy that
    // then replaces it.
    auto noRights = std::make_shared<Account>(state.account);
    noRights->rules.allowSLTP = false;
    order.account = noRights;
    EXPECT_FALSE(Validator::canSetProtectiveOrders(trading(), order, true));
    EXPECT_FALSE(Validator::canSetStopLoss(trading(), order, true, false));
    // Given an account with full rights and a valid symbol, so the false answer is due to its
    // being a trade.
    Trade trade;
    trade.account = std::make_shared<Account>(state.account);
    trade.setSymbol(apply(state));
    EXPECT_FALSE(Validator::canSetProtectiveOrders(trading(), trade, true));
}

// Closing a position needs the order-entry operation to be open and market orders to be among the
// allowed types. An account that may trade out of session passes even when no operation is open.
TEST_F(ValidatorTest, AClosedTradeSessionRefusesAClose) {
    using Operation = TradeSessionAllowedOperationType;
    struct Case {
        const char* name;
        std::vector<Operation> operations;
        std::vector<OrderType> orderTypes;
        bool outOfSession;
        // Empty when closing is expected to go through. It is kept apart from canClose because the
        // two forms disagree in one row.
        Validator::Text expected;
        bool canClose;
    };
    const std::vector<Case> cases = {
        {"open", {Operation::orderEntry}, {OrderType::market, OrderType::limit}, false, std::nullopt, true},
        {"closed",
         {},
         {},
         false,
         localizedFormat("alert_operation_is_not_allowed", {localized("operation_order_entry")}),
         false},
        // The Bool form does not look at the order type.
        {"order entry without market orders",
         {Operation::orderEntry},
         {OrderType::limit},
         false,
         text("alert_market_order_isnt_allowed"),
         true},
        {"closed, but the account trades out of session", {}, {OrderType::market}, true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        auto status = std::make_shared<TradeSessionStatus>();
        status->id = 5;
        status->allowedOperations = c.operations;
        status->allowedOrderTypes = c.orderTypes;
        TradingState state;
        // Filed under 5, the ID that the symbol is given below; the two must match for the status
        // to be found.
        state.directory->statuses[5] = status;
        // Overrides the default of the state, which would otherwise let the account close in a
        // closed session and hide the refusal.
        state.account.rules.allowTradingOutOfSession = c.outOfSession;
        // The route trades in and out of sessions on its own.
        state.route->routeFlag = 1u | 4u;
        state.symbolBuilder.tradeSessionStatusID(5);
        Position position;
        position.positionID = 901;
        position.operationType = MarketOperationType::buy;
        position.setAmount(Decimal(1));
        position.account = std::make_shared<Account>(state.account);
        position.setSymbol(apply(state));
        EXPECT_EQ(Validator::checkClosePosition(trading(), position, true), c.expected) << c.name;
        EXPECT_EQ(Validator::canClosePosition(trading(), position), c.canClose) << c.name;
    }
}

// A list that was never set and a list that is set but empty are refused alike; one symbol is
// enough to pass.
TEST_F(ValidatorTest, AnAssetWithoutInstrumentsCannotBeSold) {
    AssetBalance balance("ACME", nullptr, CalculationMethod::last, AssetTradingMode::general);
    EXPECT_EQ(Validator::checkAssetInstruments(balance), text("assets.noInstrumentAvailable"));
    // Sets an empty list, which differs from the unset one and also makes the push_back below
    // valid.
    balance.instruments = std::vector<SymbolID>{};
    EXPECT_EQ(Validator::checkAssetInstruments(balance), text("assets.noInstrumentAvailable"));
    balance.instruments->push_back(SymbolID(7, 1001));
    EXPECT_EQ(Validator::checkAssetInstruments(balance), std::nullopt);
}

// Each variant starts from a valid alert and spoils one thing, so the expected text can be tied to
// that thing alone.
TEST_F(ValidatorTest, CheckAlortRefusesInItsOrder) {
    TradingState state;
    // Needed for the session side only; the checks here take no symbol, so the result is dropped.
    apply(state);
    // Milliseconds since the epoch, the unit of the alert's date. The margin of a minute either
    // way keeps the time the test takes from changing the outcome.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Makes a fresh alert on each call, so spoiling one does not affect the next.
    const auto good = [&] {
        AlortModel alort;
        alort.symbolID = SymbolID(7, 1001);
        alort.date = now + 60'000;
        alort.message = "ping";
        alort.action = AlortAction::notify;
        return alort;
    };
    EXPECT_EQ(Validator::checkAlort(trading(), good(), nullptr), std::nullopt);
    auto noSymbol = good();
    noSymbol.symbolID.reset();
    EXPECT_EQ(Validator::checkAlort(trading(), noSymbol, nullptr), text("alert_incorrect_symbol"));
    auto order = good();
    order.action = AlortAction::notifyWithPO;
    EXPECT_EQ(Validator::checkAlort(trading(), order, nullptr), text("alort.notifyWithPO.error"));
    auto expired = good();
    expired.date = now - 60'000;
    EXPECT_EQ(Validator::checkAlort(trading(), expired, nullptr), text("alort.expiration.error"));
    auto silent = good();
    silent.message.clear();
    EXPECT_EQ(Validator::checkAlort(trading(), silent, nullptr), text("alort.validity.message"));
    // A volume alert on a forex instrument is refused; the instrument is the
    // one the caller hands.
    auto volume = good();
    volume.type = AlortType::volume;
    Instrument forex;
    forex.type = KXInstrumentType::forex;
    EXPECT_EQ(Validator::checkAlort(trading(), volume, &forex), text("alort.validity.type"));
    // Without an instrument its type cannot be judged, so the volume alert is accepted.
    EXPECT_EQ(Validator::checkAlort(trading(), volume, nullptr), std::nullopt) << "instrument unknown";
    Instrument equity;
    equity.type = KXInstrumentType::equities;
    EXPECT_EQ(Validator::checkAlort(trading(), volume, &equity), std::nullopt);
    // Comes last because the session stays disconnected from here on, and the connection is needed
    // by the checks above.
    test::session().setSessionStatus(SessionStatus::connecting);
    EXPECT_EQ(Validator::checkAlort(trading(), good(), nullptr),
              text("alert_function_is_not_allowed_in_disconnect"));
}

// Covers three kinds of warning on one symbol: a price that would trade at once, surveillance
// flags on the instrument, and a limit price far from the last price.
TEST_F(ValidatorTest, OrderPlacingWarnings) {
    TradingState state;
    state.instrument->warningForChangeFromLastPriceGroups =
        std::vector<WarningForChangeFromLastPriceGroup>{{0.0, 5.0}};
    // Both flags are set, so the surveillance text expected below must join the two stages with a
    // comma, the GSM one first.
    state.instrument->extendedFields.set("GSM flag", "11");
    state.instrument->extendedFields.set("Long term ASM flag", "13");
    apply(state);
    auto account = std::make_shared<Account>(state.account);
    // The orders in the loop are given an account ID and no account object, so the account is put
    // where it can be found by that ID.
    test::session().dataCache()->accountsDictionary.setValue(account, account->accountID);
    Quote quote;
    // Bid 99.5 and ask 100.5 are the borders for the price warnings, while the last price of 100
    // is the base for the limit distance.
    quote.setRealBid(99.5);
    quote.setRealAsk(100.5);
    quote.setLastPrice(100);
    quote.correctLastPrice = true;
    auto symbol = test::SymbolBuilder()
                      .id(SymbolID(7, 1001))
                      .name("ACME")
                      .instrument(state.instrument)
                      .route(state.route)
                      .environment(state.plans)
                      .tickSize(0.01)
                      .quote(quote)
                      .shared();
    // The borders are inclusive: a buy limit at the ask of 100.5 warns and one at 100.49 does not.
    // Stops work the other way round, so a buy stop at 100.5 warns and one at 100.51 does not. A
    // market order gives no warning at any of these prices because its price is not compared.
    struct Case {
        OrderType type;
        MarketOperationType side;
        const char* price;
        std::optional<std::string> warning;
    };
    const std::vector<Case> cases = {
        {OrderType::limit, MarketOperationType::buy, "100.5", text("warning.limitBuy.aggressive.order.more")},
        {OrderType::limit, MarketOperationType::buy, "100.49", std::nullopt},
        {OrderType::limit, MarketOperationType::sell, "99.5",
         text("warning.limitSell.aggressive.order.less")},
        {OrderType::limit, MarketOperationType::sell, "99.51", std::nullopt},
        {OrderType::stop, MarketOperationType::sell, "99.5", text("warning.stopSell.aggressive.order.more")},
        {OrderType::stop, MarketOperationType::buy, "100.5", text("warning.stopBuy.aggressive.order.less")},
        {OrderType::stop, MarketOperationType::buy, "100.51", std::nullopt},
        {OrderType::market, MarketOperationType::buy, "100.5", std::nullopt},
    };
    for (const Case& c : cases) {
        Order order;
        order.setSymbol(symbol);
        order.accountID = account->accountID;
        order.orderType = c.type;
        order.operationType = c.side;
        order.setPrice(Decimal::fromString(c.price));
        EXPECT_EQ(order.aggressivePriceWarning(), c.warning) << c.price;
    }

    // Has a symbol but no price, so the combined text consists of the general lead-in and the
    // surveillance warning alone.
    Order order;
    order.setSymbol(symbol);
    const std::string stages = localizedText(EGSMFlag::stage1GSMScrip) + ", " +
                               localizedText(ELongTermASMFlag::stage3LongTermASMScrip);
    EXPECT_EQ(order.surveillanceWarning(), localizedFormat("warning.BSE.orderPlacing", {stages}));
    EXPECT_EQ(order.orderPlacingWarningText(false),
              localized("warning.order.place.warning") + " " +
                  localizedFormat("warning.BSE.orderPlacing", {stages}));

    // The limit distance at 5 % of a last price of 100.
    const std::string reference = symbol->formatPrice(std::optional<double>(100.0));
    // 5 % of 100 is 5, so a buy at 95.0 is exactly at the distance and warns, while 95.01 is 4.99
    // away and does not. A sell is measured upward, so 105.0 warns.
    EXPECT_EQ(Validator::limitPriceWarning(symbol.get(), MarketOperationType::buy, OrderType::limit, 95.0),
              localizedFormat("warning.limit.lessLast", {reference}));
    EXPECT_EQ(Validator::limitPriceWarning(symbol.get(), MarketOperationType::buy, OrderType::limit, 95.01),
              std::nullopt);
    EXPECT_EQ(Validator::limitPriceWarning(symbol.get(), MarketOperationType::sell, OrderType::limit, 105.0),
              localizedFormat("warning.limit.greaterLast", {reference}));
    // A price that is not a number has no distance to the last price and gives no warning.
    EXPECT_EQ(
        Validator::limitPriceWarning(symbol.get(), MarketOperationType::buy, OrderType::limit, std::nan("")),
        std::nullopt);
    // Takes the account back out of the shared cache so that later tests do not find it.
    test::session().dataCache()->accountsDictionary.removeValue(account->accountID);
}

} // namespace
} // namespace quantelo
