// End to end over the demo scenario: a new buy limit row starts at the quote
// node's bid, the current price control follows the random walk, and a typed
// price stops the row from following.

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "foundation/numbers/NumberFormatting.h"
#include "platform/SessionQueues.h"
#include "properties/kinds/PriceDynProperty.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "support/DecimalLiteral.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "trading/CurrentPriceControl.h"
#include "trading/OperationTicks.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <QLabel>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

namespace quantelo {
namespace {

using test::dec;

constexpr std::int64_t kRowsAccount = 1001;

class OrderFormRowsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::testApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kRowsAccount);
            // The quotes walk on their own here.
            json["quotes"]["randomWalkMilliseconds"] = 100;
        }));
        composeSession(test::session(), SessionParts{});
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    static std::shared_ptr<const SymbolInfo> eurUsd() {
        const auto cache = test::session().dataCache();
        const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
        if (!symbols) {
            return nullptr;
        }
        for (const auto& symbol : symbols->allValues()) {
            if (symbol && symbol->instrument() && symbol->instrument()->name == "EUR/USD") {
                return symbol;
            }
        }
        return nullptr;
    }

    std::shared_ptr<Settings> settings_ = Settings::makeForTesting();
};

TEST_F(OrderFormRowsSimulatorTest, ABuyLimitStartsAtTheBidAndFollowsUntilTyped) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-rows-test"));
    ASSERT_TRUE(waitFor([] { return eurUsd() && test::session().dataCache()->accountWithID(kRowsAccount); }));
    const auto symbol = eurUsd();
    const auto account = test::session().dataCache()->accountWithID(kRowsAccount);
    // The session's store, borrowed for the control's life.
    std::shared_ptr<QuoteBox> quotes(std::shared_ptr<QuoteBox>{}, &test::session().quoteBox());

    auto control = std::make_unique<CurrentPriceControl>(MarketOperationType::sell, symbol, account,
                                                         CurrentPriceControl::QuoteFeed::of(quotes));
    const auto bid = [&] { return OperationTicks::bidForAccount(*symbol, kRowsAccount); };
    ASSERT_TRUE(waitFor([&] { return !std::isnan(bid()); }, std::chrono::seconds(10)));
    const QString first = control->priceText->text();
    ASSERT_TRUE(waitFor([&] { return control->priceText->text() != first; }, std::chrono::seconds(10)))
        << "the control follows the random walk";

    OrderEntryEnvironment environment;
    environment.cache = [] { return std::shared_ptr<const DataCache>(test::session().dataCache()); };
    environment.settings = settings_;
    auto order = std::make_shared<MarketOperationsBuilder>(environment);
    order->accountID = kRowsAccount;
    order->symbolID = symbol->symbolID();
    order->side = MarketOperationType::buy;
    order->orderType = OrderType::limit;
    order->price.reset();
    MainDynBuilder form(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation);

    // The walk may step between the reading and the build: try again then.
    bool startedAtBid = false;
    for (int attempt = 0; attempt < 20 && !startedAtBid; ++attempt) {
        order->needUpdatePriceToCurrentPrice = true;
        const double before = bid();
        form.buildPriceProperties(*symbol, *account);
        startedAtBid = before == bid() && order->price == roundedDecimal(before);
    }
    EXPECT_TRUE(startedAtBid);

    auto rows = form.buildPriceProperties(*symbol, *account);
    static_cast<PriceDynProperty&>(*rows.at(PropertyType::price)).valueChanged(dec("0.5"));
    const double typedAt = bid();
    ASSERT_TRUE(waitFor([&] { return bid() != typedAt; }, std::chrono::seconds(10)));
    rows = form.buildPriceProperties(*symbol, *account);
    EXPECT_EQ(static_cast<PriceDynProperty&>(*rows.at(PropertyType::price)).value(), dec("0.5"))
        << "a typed price no longer follows";
    EXPECT_EQ(order->price, dec("0.5"));

    control->removeFromSuperview();
    control.reset();
    main_->drain();
}

} // namespace
} // namespace quantelo
