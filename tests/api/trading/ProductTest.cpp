/*
 * Feeds a Product the two kinds of message that change it, subscription responses and product
 * updates, and reads back its subscription state, its stored fields and the definition groups that
 * match an instrument, a group or an exchange. Matching by instrument group relies on a parent
 * lookup that the caller passes in, so the tests supply a small map instead of a cache. Expected
 * outcomes sit mostly in tables walked by a loop. The last test covers a separate type,
 * PortfolioRealtimeData, whose direction depends on the value set before.
 */
#include "trading/Product.h"

#include "instruments/AlgorithmInfo.h"
#include "instruments/Instrument.h"
#include "messages/ProductMessages.h"
#include "support/SymbolBuilder.h"
#include "trading/PortfolioRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

// Either argument may be std::nullopt, which leaves that field absent from the message. The tests
// need this to tell a missing status or type from one that was sent.
ProductSubscriptionManagementResponseMessage response(std::optional<ProductRequestType> type,
                                                      std::optional<ProductRequestStatus> status) {
    ProductSubscriptionManagementResponseMessage message;
    message.productRequestType = type;
    message.productRequestStatus = status;
    return message;
}

TEST(ProductTest, SubscribedStates) {
    using T = ProductRequestType;
    using S = ProductRequestStatus;
    struct Case {
        T type;
        S status;
        bool subscribed;
    };
    // In these pairs a subscribe request counts only once approved, while an unsubscribe request
    // leaves the product subscribed until it is approved. So unsubscribe/processing gives true and
    // subscribe/processing gives false, though both are still in progress.
    for (const Case& c : {Case{T::subscribe, S::approved, true}, Case{T::subscribe, S::processing, false},
                          Case{T::subscribe, S::rejected, false}, Case{T::unsubscribe, S::canceled, true},
                          Case{T::unsubscribe, S::rejected, true}, Case{T::unsubscribe, S::processing, true},
                          Case{T::unsubscribe, S::approved, false}}) {
        // A new product for each row keeps the type and status of the previous row out of the
        // result.
        Product product(1);
        product.applySubscriptionResponse(response(c.type, c.status));
        EXPECT_EQ(product.isSubscribed(), c.subscribed)
            << static_cast<int>(c.type) << "/" << static_cast<int>(c.status);
        EXPECT_EQ(product.isProcessing(), c.status == S::processing);
    }
    // A disabled product is never subscribed nor a notification product.
    Product product(2);
    ProductMessage message;
    message.isEnabled = false;
    message.productDataType = 2;
    message.showInSettings = true;
    product.update(message);
    // Subscribe/approved is the pair that gave true in the table above, so the false below can
    // come only from the disabled flag.
    product.applySubscriptionResponse(response(T::subscribe, S::approved));
    EXPECT_FALSE(product.isSubscribed());
    EXPECT_FALSE(product.isShownAsNotification());
    // Enabling it again is the only change to the message, which shows that the flag alone was
    // holding the notification back.
    message.isEnabled = true;
    product.update(message);
    EXPECT_TRUE(product.isShownAsNotification());
}

TEST(ProductTest, CancelTogglesTheRequestTypeAndOtherResponsesKeepWhatTheyLack) {
    Product product(1);
    auto first = response(ProductRequestType::subscribe, ProductRequestStatus::processing);
    first.productRequestTime = 1000;
    product.applySubscriptionResponse(first);
    // This cancel carries no status and no time, so the processing status and the time 1000 of the
    // first response have to survive. Cancel itself is not stored as the type: it flips subscribe
    // to unsubscribe.
    product.applySubscriptionResponse(response(ProductRequestType::cancel, std::nullopt));
    EXPECT_EQ(product.productRequestType(), ProductRequestType::unsubscribe);
    EXPECT_EQ(product.productRequestStatus(), ProductRequestStatus::processing);
    EXPECT_EQ(product.productRequestTime(), 1000);
    // A second cancel flips the type back from unsubscribe to subscribe. This one does carry a
    // status, so processing is overwritten with canceled.
    product.applySubscriptionResponse(response(ProductRequestType::cancel, ProductRequestStatus::canceled));
    EXPECT_EQ(product.productRequestType(), ProductRequestType::subscribe);
    EXPECT_EQ(product.productRequestStatus(), ProductRequestStatus::canceled);
    // An absent type becomes subscribe on a cancel.
    Product fresh(2);
    fresh.applySubscriptionResponse(response(ProductRequestType::cancel, std::nullopt));
    EXPECT_EQ(fresh.productRequestType(), ProductRequestType::subscribe);
}

TEST(ProductTest, UpdateKeepsAbsentFieldsButEmptiesTheDefinitions) {
    Product product(1);
    ProductMessage message;
    message.name = "Level 2";
    message.productDataType = 1;
    ProductDefinitionGroup group;
    group.productBasisType = ProductBasisType::instrument;
    group.instrumentIDs = std::set<std::int32_t>{5};
    message.productDefinitionGroups = std::vector<ProductDefinitionGroup>{group};
    product.update(message);
    EXPECT_EQ(product.productDefinitionGroups().size(), 1u);

    ProductMessage next;
    // The field is present but names no known type, so it clears the stored type. An absent field
    // would have kept it, as happens to the name.
    next.productDataType = 7; // unknown: no type
    product.update(next);
    EXPECT_EQ(product.name(), "Level 2");
    EXPECT_FALSE(product.productDataType());
    EXPECT_TRUE(product.productDefinitionGroups().empty());
}

TEST(ProductTest, DefinitionsCoverInstrumentsGroupsWithParentsAndExchanges) {
    // Group 30 has parent 20, 20 has parent 10; 40 and 41 point at each other.
    const std::map<std::int64_t, std::int64_t> parents = {{30, 20}, {20, 10}, {10, -1}, {40, 41}, {41, 40}};
    // An id that is not in the map yields no parent. Group 10 is in the map but its parent is -1,
    // so both ends of a chain are covered.
    const InstrumentGroupParent parent = [&](std::int64_t id) -> std::optional<std::int64_t> {
        const auto found = parents.find(id);
        return found == parents.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
    };
    ProductDefinitionGroup byGroup;
    byGroup.productBasisType = ProductBasisType::instrumentGroup;
    // Matching climbs from the group asked about to its parents and never down to children. Group
    // 30 reaches 20 in one step and matches; group 10 goes on to -1 and does not, although 20 is
    // its child.
    byGroup.instrumentGroupIDs = std::set<std::int32_t>{20};
    EXPECT_TRUE(Product::groupCoversInstrumentGroup(byGroup, 30, parent));
    EXPECT_FALSE(Product::groupCoversInstrumentGroup(byGroup, 10, parent));
    EXPECT_FALSE(Product::groupCoversInstrumentGroup(byGroup, 40, parent)); // a loop ends
    ProductDefinitionGroup everything = byGroup;
    // An id of -1 in the set covers groups in general, so even 99, which the parent map does not
    // know, matches.
    everything.instrumentGroupIDs = std::set<std::int32_t>{-1};
    EXPECT_TRUE(Product::groupCoversInstrumentGroup(everything, 99, parent)); // unknown group

    ProductDefinitionGroup byExchange;
    byExchange.productBasisType = ProductBasisType::tradingExchange;
    byExchange.tradingExchanges = std::set<std::string>{"NYSE"};
    // This group lists instrument 5 but has no basis type, so it must not match even when
    // instrument 5 is asked for.
    ProductDefinitionGroup untyped;
    untyped.instrumentIDs = std::set<std::int32_t>{5};
    ProductMessage message;
    message.productDefinitionGroups = std::vector<ProductDefinitionGroup>{untyped, byGroup, byExchange};
    Product product(1);
    product.update(message);
    // Group 30 matches through its parent 20 and NYSE matches by exchange, which makes two. The
    // untyped group would be the third if its instrument id counted.
    EXPECT_EQ(product.matchingDefinitionGroups(5, 30, "NYSE", parent).size(), 2u);
    EXPECT_EQ(product.matchingDefinitionGroups(5, 10, "LSE", parent).size(), 0u);

    // The exchange is LSE, so this symbol can be covered only through group 30 and its parent 20.
    // The symbol built without an instrument is not covered.
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentID = 5;
    instrument->instrumentGroupID = 30;
    instrument->tradingEx = "LSE";
    EXPECT_TRUE(product.coversSymbol(test::SymbolBuilder().instrument(instrument).build(), parent));
    EXPECT_FALSE(product.coversSymbol(test::SymbolBuilder().build(), parent));

    // A scanner result is matched by its instrument, group (with parents) and exchange.
    const struct {
        std::int32_t instrumentID;
        std::int64_t groupID;
        const char* exchange;
        std::size_t matches;
    } results[] = {{5, 30, "NYSE", 2},
                   {6, 30, "LSE", 1},
                   {6, 10, "NYSE", 1},
                   {6, 10, "LSE", 0},
                   {6, std::int64_t{1} << 40, "LSE", 0}};
    // Row {6, 30, LSE} matches once, through parent 20, and {6, 10, NYSE} once, by exchange. The
    // last row's group id needs more than 32 bits while the definition sets hold 32-bit ids; it
    // has to match nothing.
    for (const auto& r : results) {
        AlgorithmInfo algorithm;
        algorithm.instrumentID = r.instrumentID;
        algorithm.instrumentGroupID = r.groupID;
        algorithm.tradingExchange = r.exchange;
        EXPECT_EQ(product.definitionGroupsForAlgorithmInfo(algorithm, parent).size(), r.matches)
            << r.instrumentID << " " << r.groupID << " " << r.exchange;
    }
}

TEST(ProductTest, ExchangesByCountrySkipsUnknownCountries) {
    // The country is taken from the table itself, so the test does not depend on which entries the
    // table holds, only on there being at least one.
    const auto* country = &CountryExchange::countries().front();
    FdProductDefinitionGroup ipo;
    ipo.dateType = FdDateType::IPO;
    ipo.countryID = country->id;
    ipo.tradingExchanges = std::set<std::string>{"A", "B"};
    FdProductDefinitionGroup unknown = ipo;
    unknown.countryID = 115; // not in the table
    FdProductDefinitionGroup dividend = ipo;
    dividend.dateType = FdDateType::dividend;
    ProductMessage message;
    message.fdProductDefinitionGroups = std::vector<FdProductDefinitionGroup>{ipo, unknown, dividend};
    Product product(1);
    product.update(message);
    // The unknown country adds no key. The dividend group names the same country and exchanges as
    // the IPO group, yet A and B are listed only once.
    const auto byCountry = product.exchangesByCountry(false);
    ASSERT_EQ(byCountry.size(), 1u);
    EXPECT_EQ(byCountry.at(*country), (std::vector<std::string>{"A", "B"}));
}

TEST(ProductTest, TotalReturnSetsTheDirection) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Step {
        double value;
        std::optional<std::int64_t> direction;
    };
    // One object serves all steps because each direction comes from comparing with the value
    // before. From none to 4 there is nothing to compare; 5 gives 1, 4 gives -1, and a repeated 4
    // keeps -1. NaN clears the direction and also the value to compare with, so the final 4 has no
    // direction again.
    PortfolioRealtimeData data;
    for (const Step& step : {Step{4.0, std::nullopt}, Step{5.0, 1}, Step{4.0, -1}, Step{4.0, -1},
                             Step{kNaN, std::nullopt}, Step{4.0, std::nullopt}}) {
        data.setTotalReturn(step.value);
        EXPECT_EQ(data.direction(), step.direction) << step.value;
    }
}

} // namespace
} // namespace quantelo
