// End to end over the demo platform: the demo's risk desk refuses a market
// buy of 13 EUR/USD with the order's first report. The order entry that sent
// it says so under its trade button, in the report's words and in the
// colour of the theme in force after a switch, and opens nothing; the line
// goes once the form holds another order (another type, another quantity);
// a buy of 7, which the desk takes, leaves the line empty and opens a
// position.

#include "QtMainQueueSimulatorFixture.h"
#include "ShellTestSupport.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "session/Session.h"
#include "settings/Settings.h"
#include "shell/ApplicationRoot.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace quantelo {
namespace {

constexpr std::int64_t kRefusalAccount = 1001;
constexpr std::int32_t kRefusalRoute = 1;
constexpr std::int64_t kRefusalEurUsd = 1001;

struct RefusalQuoteListener : IQuoteListener {};

// The form's order-type row, found among its rows and their children; held
// while it is used, as its editor holds it (a choice rebuilds the rows).
std::shared_ptr<IntPopUpDynProperty> orderTypeRow(const DynPropertyList& rows) {
    for (const std::shared_ptr<DynProperty>& row : rows) {
        if (auto popUp = std::dynamic_pointer_cast<IntPopUpDynProperty>(row)) {
            const bool types =
                std::any_of(popUp->items.begin(), popUp->items.end(),
                            [](const auto& item) { return item.first == rawValue(OrderType::limit); }) &&
                std::any_of(popUp->items.begin(), popUp->items.end(),
                            [](const auto& item) { return item.first == rawValue(OrderType::market); });
            if (types) {
                return popUp;
            }
        }
        if (const DynPropertyList* children = row ? row->children() : nullptr) {
            if (auto found = orderTypeRow(*children)) {
                return found;
            }
        }
    }
    return nullptr;
}

int positionOf(const IntPopUpDynProperty& row, OrderType type) {
    for (std::size_t at = 0; at < row.items.size(); ++at) {
        if (row.items[at].first == rawValue(type)) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

class OrderEntryRefusalSimulatorTest : public test::QtMainQueueSimulatorFixture {};

TEST_F(OrderEntryRefusalSimulatorTest, ARefusedMarketOrderIsToldOnTheFormThatSentIt) {
    // The demo's own scenario: its risk desk refuses 13 lots of EUR/USD and
    // fills 7.
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kRefusalAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-refusal-test"));
    test::session().setIsTradingUnlocked(true);
    const PanelContext& context = root.panelContext();
    ASSERT_TRUE(context.settings);
    context.settings->confirmOrderPlacement = false;
    context.settings->warnIdenticalOrder = false;
    context.settings->warnIfAggressiveOrder = false;
    const SymbolID pair(kRefusalRoute, kRefusalEurUsd);
    ASSERT_TRUE(
        waitFor([&] { return context.lookups.symbol(pair) && context.lookups.account(kRefusalAccount); }));

    auto builder =
        std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context));
    builder->accountID = kRefusalAccount;
    builder->symbolID = pair;
    builder->side = MarketOperationType::buy;
    builder->orderType = OrderType::market;
    builder->validity = OrderValidity::day;
    auto panel = std::make_unique<OrderEntryViewController>(context, builder,
                                                            OrderEntryViewController::servicesOf(context));
    panel->isNewController = true;
    panel->resize(460, 520);
    panel->loadViewIfNeeded();
    panel->show();
    // The pair's prices, as the panel's tab would have them followed.
    ASSERT_TRUE(context.quotes);
    const auto listener = std::make_shared<RefusalQuoteListener>();
    context.quotes->subscribe(KXSubscriptionType::quoteLevel1, pair, listener);
    ASSERT_TRUE(waitFor([&] {
        const auto symbol = context.lookups.symbol(pair);
        const QuoteSnapshot quote = symbol ? symbol->quote() : QuoteSnapshot();
        return quote && std::isfinite(quote->askForAccount(kRefusalAccount));
    }));

    std::set<std::int64_t> known;
    for (const auto& [id, position] : test::session().dataCache()->positionsDictionary.elements()) {
        (void)position;
        known.insert(id);
    }
    const auto opened = [&]() -> std::shared_ptr<const Position> {
        for (const auto& [id, position] : test::session().dataCache()->positionsDictionary.elements()) {
            if (position && position->accountID == kRefusalAccount && !known.contains(id) &&
                position->symbolID == std::optional<SymbolID>(pair)) {
                return position;
            }
        }
        return nullptr;
    };
    const auto buy = [&](const char* lots) {
        builder->amount = Decimal::fromString(lots);
        panel->rebuildProperties(false);
        panel->validate(ValidationLevel::level1);
        ASSERT_FALSE(panel->error()) << *panel->error();
        ASSERT_TRUE(panel->tradeButton->isVisibleTo(panel.get()));
        panel->tradeButton->click();
    };

    // 13 lots: refused, told under the trade button in the desk's words.
    const std::size_t sent = receivedCount(MessageID::newOrder);
    ASSERT_NO_FATAL_FAILURE(buy("13"));
    ASSERT_TRUE(waitFor([&] { return !panel->isSending(); }));
    EXPECT_EQ(receivedCount(MessageID::newOrder), sent + 1);
    EXPECT_EQ(panel->messageLineText(), std::optional<std::string>("Refused by the risk desk"));
    EXPECT_TRUE(panel->messageLine->isVisibleTo(panel.get()));
    EXPECT_GT(panel->messageLine->mapTo(panel.get(), QPoint(0, 0)).y(),
              panel->tradeButton->mapTo(panel.get(), QPoint(0, 0)).y());
    EXPECT_EQ(opened(), nullptr);

    // The line answers that order: it stays while the form holds it, goes
    // with a switch of the order type, and comes back, in the theme in
    // force, with the next refusal.
    panel->validate(ValidationLevel::level1);
    EXPECT_EQ(panel->messageLineText(), std::optional<std::string>("Refused by the risk desk"));
    ColorManager::applyTheme(ColorTheme::dark);
    drain();
    EXPECT_EQ(panel->messageLine->palette().color(QPalette::WindowText), Colors::shared().ecErrorTextColor())
        << "the dark theme's red after a switch";
    ColorManager::applyTheme(ColorTheme::light);
    drain();
    EXPECT_EQ(panel->messageLine->palette().color(QPalette::WindowText), Colors::shared().ecErrorTextColor())
        << "the light theme's red after a switch back";
    std::shared_ptr<IntPopUpDynProperty> typeRow = orderTypeRow(panel->marketOperationsDynProperties);
    ASSERT_NE(typeRow, nullptr);
    typeRow->userChose(positionOf(*typeRow, OrderType::limit));
    drain();
    EXPECT_EQ(builder->orderType, OrderType::limit);
    EXPECT_EQ(panel->messageLineText(), std::nullopt) << "a limit order was never refused";
    // Back to market, 13 lots: refused again, told again.
    typeRow = orderTypeRow(panel->marketOperationsDynProperties);
    ASSERT_NE(typeRow, nullptr);
    typeRow->userChose(positionOf(*typeRow, OrderType::market));
    drain();
    ASSERT_EQ(builder->orderType, OrderType::market);
    ASSERT_NO_FATAL_FAILURE(buy("13"));
    ASSERT_TRUE(waitFor([&] { return !panel->isSending(); }));
    EXPECT_EQ(panel->messageLineText(), std::optional<std::string>("Refused by the risk desk"));
    // A new quantity makes another order too.
    builder->amount = Decimal::fromString("12");
    panel->validate(ValidationLevel::level1);
    EXPECT_EQ(panel->messageLineText(), std::nullopt);

    // 7 lots: taken and filled; the line says nothing.
    ASSERT_NO_FATAL_FAILURE(buy("7"));
    EXPECT_EQ(panel->messageLineText(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return opened() != nullptr && !panel->isSending(); }));
    EXPECT_EQ(receivedCount(MessageID::newOrder), sent + 3);
    EXPECT_EQ(opened()->operationType, MarketOperationType::buy);
    EXPECT_EQ(panel->messageLineText(), std::nullopt);

    // A limit order's price is part of the order: 13 lots at a limit well
    // under the market, refused; the line stays while the form holds that
    // price and goes once it holds another.
    typeRow = orderTypeRow(panel->marketOperationsDynProperties);
    ASSERT_NE(typeRow, nullptr);
    typeRow->userChose(positionOf(*typeRow, OrderType::limit));
    drain();
    ASSERT_EQ(builder->orderType, OrderType::limit);
    const QuoteSnapshot quote = context.lookups.symbol(pair)->quote();
    ASSERT_TRUE(quote);
    const Decimal limit = Decimal::fromDouble(quote->askForAccount(kRefusalAccount) - 0.0050)
                              .rounded(4, Decimal::RoundingMode::plain);
    builder->price = limit;
    ASSERT_NO_FATAL_FAILURE(buy("13"));
    ASSERT_TRUE(waitFor([&] { return !panel->isSending(); }));
    EXPECT_EQ(receivedCount(MessageID::newOrder), sent + 4);
    ASSERT_EQ(builder->price, std::optional<Decimal>(limit));
    EXPECT_EQ(panel->messageLineText(), std::optional<std::string>("Refused by the risk desk"));
    panel->validate(ValidationLevel::level1);
    EXPECT_EQ(panel->messageLineText(), std::optional<std::string>("Refused by the risk desk"))
        << "the same limit order";
    builder->price = limit.subtracting(Decimal::fromString("0.0001"));
    panel->validate(ValidationLevel::level1);
    EXPECT_EQ(panel->messageLineText(), std::nullopt) << "another price makes another order";
    panel.reset();
    context.quotes->unsubscribe(KXSubscriptionType::quoteLevel1, pair, listener);
}

} // namespace
} // namespace quantelo
