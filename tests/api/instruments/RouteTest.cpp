/*
 * Checks how a route takes in partial messages, compares with other routes and answers questions
 * about order validities and trade modes. Messages are merged field by field, so what a route
 * knows builds up over several of them. Validities are worked out on request from the lists kept
 * per order type, and the quote route is looked up in whatever directory the caller passes.
 */
#include "instruments/Route.h"

#include "messages/RouteMessages.h"
#include "session/Session.h"
#include "session/settings/ICommonSettings.h"
#include "support/FakeInstrumentDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

using V = OrderValidity;
using T = OrderType;

TEST(RouteTest, MessageUpdatesOnlyTheFieldsItCarries) {
    Route route;
    RouteMessage first;
    first.routeID = 7;
    first.name = "NYSE";
    first.minimalLot = 0.5;
    first.quoteRouteID = 8;
    first.isSortedMd = true;
    // 3 has bits 0 and 1 set and the flag 5 has bits 0 and 2 set, which is what the bit checks
    // below rely on.
    first.tradeMode = VendorTradeMode(3);
    first.routeFlag = RouteFlag(5);
    first.validitiesForOrderTypes = std::map<OrderType, std::vector<OrderValidity>>{{T::limit, {V::day}}};
    route.updateFromMessage(first);

    RouteMessage second;
    // The id has to be repeated because it is copied from every message. The optional fields left
    // unset here must not wipe the values from the first message.
    second.routeID = 7;
    second.priceModification = true;
    route.updateFromMessage(second);

    EXPECT_EQ(route.routeID, 7);
    EXPECT_EQ(route.name, "NYSE");
    EXPECT_EQ(route.minimalLot, 0.5);
    EXPECT_EQ(route.quoteRouteID, 8);
    EXPECT_TRUE(route._isSortedMd);
    EXPECT_TRUE(route.priceModification);
    EXPECT_EQ(route.validities(T::limit, false), std::vector<V>{V::day});
    EXPECT_TRUE(route.tradeModeBit0());
    EXPECT_TRUE(route.tradeModeBit1());
    EXPECT_TRUE(route.routeFlagBit0());
    EXPECT_TRUE(route.routeFlagBit2());

    // The id always follows the message, even the default one.
    route.updateFromMessage(RouteMessage{});
    // An empty message carries the id 0, which replaces 7.
    EXPECT_EQ(route.routeID, 0);
}

TEST(RouteTest, RoutesAreTheSameByIdAlone) {
    Route a;
    a.routeID = 3;
    a.name = "one";
    Route b;
    b.routeID = 3;
    b.name = "two";
    Route c;
    c.routeID = 4;
    EXPECT_EQ(a, b);
    // Equal routes must hash alike, or hashed containers would treat them as different keys.
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a == c);
}

TEST(RouteTest, ValiditiesOfferedPerOrderType) {
    struct Case {
        const char* what;
        std::map<OrderType, std::vector<OrderValidity>> allowed;
        OrderType type;
        // The setting decides which list an OCO order is matched against: stop when off,
        // stop-limit when on.
        bool stopLimitInsteadStop;
        std::vector<OrderValidity> expected;
    };
    // Lists are given out of order on purpose. Offered validities come back in one fixed order, so
    // {ioc, day, moo} becomes {day, ioc}. An OCO order needs both of its legs to allow a validity:
    // {day, gtc} and {gtc} leave gtc, and a missing list for either leg leaves nothing. The
    // stop-limit-instead-of-stop type reads its list even with the setting off.
    const std::vector<Case> cases = {
        {"server order is replaced by the fixed order; moo never offered",
         {{T::market, {V::ioc, V::day, V::moo}}},
         T::market,
         false,
         {V::day, V::ioc}},
        {"moc, auction and null never offered",
         {{T::limit, {V::moc, V::auction, V::null, V::gts, V::gtd, V::fok}}},
         T::limit,
         false,
         {V::fok, V::gtd, V::gts}},
        {"OCO is limit ∩ stop", {{T::limit, {V::day, V::gtc}}, {T::stop, {V::gtc}}}, T::OCO, false, {V::gtc}},
        {"OCO is limit ∩ stop-limit with the setting on",
         {{T::limit, {V::day, V::gtc}}, {T::stop, {V::gtc}}, {T::stopLimit, {V::day}}},
         T::OCO,
         true,
         {V::day}},
        {"OCO without a limit list", {{T::stop, {V::gtc}}}, T::OCO, false, {}},
        {"OCO without a stop list", {{T::limit, {V::day}}}, T::OCO, false, {}},
        {"stop-limit instead of stop reads the stop-limit list",
         {{T::stopLimit, {V::gtc, V::day}}, {T::stop, {V::ioc}}},
         T::stopLimitInsteadStop,
         false,
         {V::day, V::gtc}},
        {"no list for the type", {{T::limit, {V::day}}}, T::trailingStop, false, {}},
    };
    for (const auto& c : cases) {
        // A new route for each case, so no list is left over from the case before.
        Route route;
        route.validitiesForOrderTypes = c.allowed;
        EXPECT_EQ(route.validities(c.type, c.stopLimitInsteadStop), c.expected) << c.what;
    }
}

TEST(RouteTest, OrderTypesWithValiditiesSkipEmptyLists) {
    Route route;
    route.validitiesForOrderTypes = {{T::limit, {V::day}}, {T::stop, {}}, {T::market, {V::ioc}}};
    // Market comes first although limit was entered first, so callers must not expect the order of
    // insertion. Stop is left out because its list is present but empty.
    EXPECT_EQ(route.orderTypesWithValidities(), (std::vector<T>{T::market, T::limit}));
}

TEST(RouteTest, QuoteRouteTradeModeIsReadFromTheDirectorysRoutes) {
    test::FakeInstrumentDirectory directory;
    Route route;
    route.routeID = 1;
    route.quoteRouteID = 2;
    // An unknown quote route answers false instead of failing, since routes may arrive in any
    // order.
    EXPECT_FALSE(route.quoteRouteTradeModeBit0(directory)) << "quote route not arrived yet";

    auto quoteRoute = std::make_shared<Route>();
    quoteRoute->routeID = 2;
    // Bit 0 is set on the quote route only. The asking route's own trade mode is left alone, so a
    // true answer can only come from the look-up.
    quoteRoute->tradeMode = 1;
    directory.routes[2] = quoteRoute;
    EXPECT_TRUE(route.quoteRouteTradeModeBit0(directory));
    // Asking again with an empty directory gives false, so the earlier answer was not kept in the
    // route.
    EXPECT_FALSE(route.quoteRouteTradeModeBit0(*InstrumentDirectory::empty()))
        << "another directory's routes";
}

} // namespace
} // namespace quantelo
