// End to end over the demo platform: a market depth panel on the demo
// futures shows the quote node's level 2 book sorted on both sides, follows
// the walk's size changes, shows an own working order as a level of its
// own, costs one rebuild for a burst of changes, and where level 2 is
// denied shows the one-level book the quote store makes from level 1 (and
// no error).

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/inputs/ControlType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Quote.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "market/level2/MDObject.h"
#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableViewController.h"
#include "market/level2/MarketDepthView.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "properties/kinds/ColoringRule.h"
#include "properties/model/DynProperty.h"
#include "properties/model/PropertyType.h"
#include "session/Session.h"
#include "settings/HotKeyManager.h"
#include "settings/Settings.h"
#include "shell/ApplicationRoot.h"
#include "stores/MarketOperationExecutor.h"
#include "support/Patience.h"
#include "support/TestPaths.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Order.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/SimpleOEController.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kDepthAccount = 1001;
constexpr std::int32_t kDepthRoute = 1;
constexpr std::int64_t kDepthFuture = 2001;

class MarketDepthPanelSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        // The order bar's rows, as the application installs them at launch.
        installTradingPropertyEditors();
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        std::filesystem::create_directories(dataFolder());
    }

    void TearDown() override {
        panel_.reset();
        SimulatorFixture::TearDown();
        drain();
        mainQueue_.reset();
    }

    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorFixture::waitFor(
            [&] {
                drain();
                return condition();
            },
            timeout);
    }

    void drain() {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Logs on and opens a panel on the demo futures for the demo account.
    // Over the root's context, with the confirmation boxes given (none: the
    // root's).
    void openPanel(const ApplicationRoot& root,
                   std::shared_ptr<ConfirmationPresenter> confirmations = nullptr) {
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "market-depth-test"));
        const SymbolID future(kDepthRoute, kDepthFuture);
        ASSERT_TRUE(waitFor([&] {
            return root.panelContext().lookups.symbol(future) &&
                   root.panelContext().lookups.account(kDepthAccount);
        }));
        PanelContext context = root.panelContext();
        if (confirmations) {
            context.confirmations = std::move(confirmations);
        }
        panel_ = std::make_unique<MarketDepthTableViewController>(context);
        panel_->isNewController = true;
        panel_->selectedAccountID = kDepthAccount;
        panel_->resize(900, 600);
        panel_->loadViewIfNeeded();
        panel_->selectInstrument(root.panelContext().lookups.symbol(future));
        panel_->show();
    }

    const MarketDepthSeries& series() const { return *panel_->marketDepthView->series; }

    static std::size_t marketLevels(const std::vector<MDObject>& side) {
        return static_cast<std::size_t>(std::count_if(
            side.begin(), side.end(), [](const MDObject& level) { return !level.createdFromOrder; }));
    }

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::unique_ptr<MarketDepthTableViewController> panel_;
};

TEST_F(MarketDepthPanelSimulatorTest, ThePanelShowsTheLiveBookAndTheUsersOwnOrder) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kDepthAccount);
        // Tradable demo prices stand still: the walk moves them again.
        json["quotes"]["randomWalkMilliseconds"] = 250;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(openPanel(root));

    // The snapshot that follows the subscription's answer: 20 prices a side
    // from 3 venues, sorted.
    ASSERT_TRUE(waitFor([&] { return !sim_->quoteSubscribers(kDepthRoute, kDepthFuture, 2).empty(); }));
    ASSERT_TRUE(waitFor([&] {
        return marketLevels(series().valuesArrayBid()) == 60 && marketLevels(series().valuesArrayAsk()) == 60;
    })) << series().valuesArrayBid().size()
        << " bids";
    const auto sorted = [](const std::vector<MDObject>& side, bool bid) {
        return std::is_sorted(side.begin(), side.end(), [bid](const auto& a, const auto& b) {
            return bid ? a.price > b.price : a.price < b.price;
        });
    };
    EXPECT_TRUE(sorted(series().valuesArrayBid(), true));
    EXPECT_TRUE(sorted(series().valuesArrayAsk(), false));
    EXPECT_LT(series().valuesArrayBid().front().price, series().valuesArrayAsk().front().price);
    EXPECT_FALSE(panel_->marketDepthView->series->mdRowsBid.empty());

    // The walk's steps change sizes.
    std::map<std::string, double> sizes;
    for (const auto& level : series().valuesArrayBid()) {
        sizes[level.quote->quoteID] = level.size;
    }
    ASSERT_TRUE(waitFor([&] {
        for (const auto& level : series().valuesArrayBid()) {
            const auto known = sizes.find(level.quote->quoteID);
            if (known == sizes.end() || known->second != level.size) {
                return true;
            }
        }
        return false;
    }));

    // An own limit buy far below the market: a level of its own on the bid
    // side.
    Order order;
    order.symbolID = SymbolID(kDepthRoute, kDepthFuture);
    order.accountID = kDepthAccount;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::limit;
    order.validity = OrderValidity::gtc;
    order.setAmount(Decimal(2));
    order.setPrice(Decimal::fromDouble(5000.0));
    root.executor()->placeOrder(order);
    ASSERT_TRUE(waitFor([&] {
        return std::any_of(
            series().valuesArrayBid().begin(), series().valuesArrayBid().end(),
            [](const MDObject& level) { return level.createdFromOrder && level.price == 5000.0; });
    }));
    // Below every market bid, with no totals.
    EXPECT_TRUE(series().valuesArrayBid().back().createdFromOrder);
    EXPECT_EQ(series().valuesArrayBid().back().totalSize, 0);

    // The live panel with its order bar in both themes, switched as the
    // shell switches them: the palette refilled and announced, then the
    // setting's notice.
    const std::filesystem::path folder = test::artefactFolder("market");
    std::filesystem::create_directories(folder);
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        announceColorThemeChange();
        root.panelContext().notifications->post(Notification(colorThemeNotification()));
        drain();
        const QImage picture = panel_->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        // The order bar keeps its rows whole, quantity and validity too, on
        // the theme's background.
        SCOPED_TRACE(theme == ColorTheme::dark ? "dark" : "light");
        SimpleOEController& bar = *panel_->simpleOE;
        for (const PropertyType row : {PropertyType::quantity, PropertyType::orderType, PropertyType::fullTif,
                                       PropertyType::productType}) {
            const auto found = bar.dynProperties.find(row);
            ASSERT_TRUE(found != bar.dynProperties.end() && found->second) << static_cast<int>(row);
            const QWidget* shown = found->second->showingView();
            ASSERT_NE(shown, nullptr) << static_cast<int>(row);
            EXPECT_TRUE(shown->isVisible()) << static_cast<int>(row);
            EXPECT_GE(shown->height(), shown->minimumSizeHint().height()) << static_cast<int>(row);
            EXPECT_TRUE(bar.rect().contains(QRect(shown->mapTo(&bar, QPoint(0, 0)), shown->size())))
                << static_cast<int>(row);
        }
        EXPECT_EQ(QColor(bar.grab().toImage().pixel(1, 1)), Colors::shared().oeBackgroundColor());
        // A market order has no information icon over its title.
        const QWidget* info = bar.findChild<QWidget*>(QStringLiteral("infoView"));
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->isVisible());
        // The quantity's figure in the theme's field text colour.
        QWidget* const quantity = panel_->viewForControl(ControlType::quantity);
        ASSERT_NE(quantity, nullptr);
        EXPECT_EQ(quantity->palette().color(QPalette::Text), Colors::shared().textFieldTextColor());
        picture.save(
            QString::fromStdString((folder / (theme == ColorTheme::dark ? "market-depth-live-dark.png"
                                                                        : "market-depth-live-light.png"))
                                       .string()));
    }
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
    announceColorThemeChange();
}

TEST_F(MarketDepthPanelSimulatorTest, ABurstOfChangesCostsOneRebuild) {
    startSimulator(test::scenario(
        "demo.json", [](nlohmann::ordered_json& json) { json["quotes"].erase("randomWalkMilliseconds"); }));
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(openPanel(root));
    ASSERT_TRUE(waitFor([&] { return marketLevels(series().valuesArrayBid()) == 60; }));

    // The changes arrive while no tick runs, then one tick takes them all.
    panel_->stopUpdateTimer();
    const int merged = panel_->levelChangesMerged();
    sim_->controls().burstDepth(kDepthRoute, kDepthFuture, 500);
    ASSERT_TRUE(waitFor([&] {
        panel_->drainUpdateQueue();
        return panel_->levelChangesMerged() - merged == 500;
    })) << panel_->levelChangesMerged() - merged
        << " merged";
    const int applied = panel_->booksApplied();
    panel_->startUpdateTimer();
    ASSERT_TRUE(waitFor([&] { return panel_->booksApplied() > applied; }));
    // Three more ticks pass with nothing new.
    const auto until = test::deadlineAfter(std::chrono::milliseconds(600));
    waitFor([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(panel_->booksApplied() - applied, 1);
}

TEST_F(MarketDepthPanelSimulatorTest, DeniedLevelTwoShowsTheBestPricesOfLevelOne) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kDepthAccount);
        json["quotes"]["level2Denied"] = true;
        json["quotes"]["randomWalkMilliseconds"] = 250;
    }));
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(openPanel(root));
    const auto symbol = root.panelContext().lookups.symbol(SymbolID(kDepthRoute, kDepthFuture));
    ASSERT_TRUE(symbol);
    // Without a depth feed the quote store makes a book of one level a side
    // from the level 1 quote: the best bid and ask, none of the venues'.
    const auto levelOne = [&](const std::vector<MDObject>& side, bool bid) {
        const QuoteSnapshot quote = symbol->quote();
        return side.size() == 1 && quote && side.front().quote->quoteID == QuoteBox::kLevel1QuoteId &&
               side.front().quote->price == (bid ? quote->realBid() : quote->realAsk());
    };
    ASSERT_TRUE(waitFor([&] {
        return levelOne(series().valuesArrayBid(), true) && levelOne(series().valuesArrayAsk(), false);
    })) << series().valuesArrayBid().size()
        << " bids, " << series().valuesArrayAsk().size() << " asks";
    EXPECT_LT(series().valuesArrayBid().front().price, series().valuesArrayAsk().front().price);
    // Walk steps move the level but add none.
    bool more = false;
    const auto until = test::deadlineAfter(std::chrono::milliseconds(800));
    waitFor([&] {
        more = more || series().valuesArrayBid().size() > 1 || series().valuesArrayAsk().size() > 1;
        return std::chrono::steady_clock::now() > until;
    });
    EXPECT_FALSE(more);
    EXPECT_TRUE(panel_->isVisible());
}

TEST_F(MarketDepthPanelSimulatorTest, SourceRulesColourTheirRowsAndAClickPreparesTheOrderBar) {
    startSimulator(test::scenario(
        "demo.json", [](nlohmann::ordered_json& json) { json["quotes"].erase("randomWalkMilliseconds"); }));
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    bool& testMode = KXBrandingSettings::shared().testMode;
    const bool savedTestMode = testMode;
    testMode = true;
    ASSERT_NO_FATAL_FAILURE(openPanel(root));
    testMode = savedTestMode;
    ASSERT_TRUE(waitFor([&] { return marketLevels(series().valuesArrayBid()) == 60; }));
    MarketDepthView& view = *panel_->marketDepthView;

    // One source's levels coloured by a rule.
    ASSERT_FALSE(view.series->mdRowsBid.empty());
    const auto sourceOf = [](const MarketDepthRow& row) {
        return row.attributedStrings.at(row.source).text().toStdString();
    };
    const std::string chosen = sourceOf(*view.series->mdRowsBid.front());
    const QColor ruleBack(0x12, 0x9a, 0x34);
    view.coloringMethod = ColoringMethod::bySourceAndVolume;
    view.sourceColoringRules = {{ComparationType::equal, chosen, QColor(Qt::white), ruleBack}};
    view.sortedSourceRules = ColoringRule::sortedRules(view.sourceColoringRules);
    panel_->fullRedraw();
    const QImage picture = view.grab().toImage();
    picture.save(
        QString::fromStdString((test::artefactFolder("market") / "market-depth-source-rule.png").string()));
    std::set<std::string> seen;
    int coloured = 0;
    for (const auto* rows : {&view.series->mdRowsBid, &view.series->mdRowsAsk}) {
        for (const auto& row : *rows) {
            if (row->rowRect.bottom() >= view.height()) {
                continue;
            }
            const QRectF& cell = row->sourceRect;
            ASSERT_GT(cell.width(), 0);
            const QColor shown =
                picture.pixelColor(static_cast<int>(cell.left()) + 2, static_cast<int>(cell.bottom()) - 2);
            const bool matches = sourceOf(*row) == chosen;
            EXPECT_EQ(shown == ruleBack, matches) << sourceOf(*row) << " at " << row->rowRect.top();
            coloured += matches ? 1 : 0;
            seen.insert(sourceOf(*row));
        }
    }
    EXPECT_GT(coloured, 0);
    // The venues on screen are the route's source list, the one its prints
    // (time and sales, the aggressor panel) name: the book named others.
    std::set<std::string> listed;
    test::session().dataCache()->sourceDictionary.read([&](const auto& routes) {
        if (const auto route = routes.find(kDepthRoute); route != routes.end()) {
            for (const auto& [id, source] : route->second) {
                listed.insert(source.name());
            }
        }
    });
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(seen, listed) << "three venues on screen, the listed ones";

    // The snapshot button carries the visible rows, cells left to right.
    auto* button = view.findChild<QAbstractButton*>(QStringLiteral("MarketDepthRowsBtn"));
    ASSERT_NE(button, nullptr);
    const auto snapshot = nlohmann::json::parse(button->accessibleDescription().toStdString());
    ASSERT_EQ(snapshot["askTable"]["visibleRows"].size(), view.series->mdRowsAsk.size());
    ASSERT_EQ(snapshot["askTable"]["columns"].size(), view.columnsAsk.size());
    const MarketDepthRow& firstAsk = *view.series->mdRowsAsk.front();
    for (std::size_t i = 0; i < view.columnsAsk.size(); ++i) {
        if (view.columnsAsk[i]->identifier == view.identifierPrice) {
            EXPECT_EQ(snapshot["askTable"]["visibleRows"][0]["cells"][i]["value"],
                      firstAsk.attributedStrings.at(firstAsk.price).text().toStdString());
        }
    }

    // A click on the third ask row: a limit order at its price in the bar,
    // nothing sent.
    const MarketDepthRow& ask = *view.series->mdRowsAsk.at(2);
    const double price = ask.priceValue;
    const std::size_t sentBefore = receivedCount(MessageID::newOrder);
    const QPointF at = ask.rowRect.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    drain();
    ASSERT_NE(panel_->simpleOE, nullptr);
    const auto& builder = *panel_->simpleOE->builder();
    EXPECT_EQ(builder.orderType, OrderType::limit);
    ASSERT_TRUE(builder.price.has_value());
    EXPECT_EQ(builder.price->doubleValue(), price);
    EXPECT_EQ(receivedCount(MessageID::newOrder), sentBefore);
}

// Holds the question open until the test answers; records what it asked.
class AnsweringPresenter : public ConfirmationPresenter {
public:
    std::shared_ptr<Alert> showConfirmation(const std::string&, const std::string& message,
                                            std::optional<std::string>, std::optional<std::string>,
                                            std::optional<std::string>, std::function<void()> onConfirm,
                                            std::function<void()>, bool, QWidget*) override {
        questions.push_back(message);
        yes = std::move(onConfirm);
        return nullptr;
    }
    void showInformation(const std::string& message, QWidget*) override { messages.push_back(message); }

    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::function<void()> yes;
};

TEST_F(MarketDepthPanelSimulatorTest, HotKeyPlacesThePositionsQuantityAndTheBarBuysAtAClickedPrice) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kDepthAccount);
        for (auto& message : json["transfer"]) {
            if (message["type"] == "openPosition" && message["fields"]["positionId"] == 7002) {
                message["fields"]["amount"] = 2.0;
            }
        }
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    AnsweringPresenter presenter;
    ASSERT_NO_FATAL_FAILURE(
        openPanel(root, std::shared_ptr<ConfirmationPresenter>(&presenter, [](ConfirmationPresenter*) {})));
    root.panelContext().settings->confirmOrderPlacement = true;
    ASSERT_TRUE(waitFor([&] { return panel_->positionQuantity() == Decimal(2); }));
    ASSERT_TRUE(waitFor([&] { return marketLevels(series().valuesArrayAsk()) == 60; }));
    const auto newOrders = [&] {
        std::vector<std::shared_ptr<const Message>> orders;
        for (const auto& received : sim_->received()) {
            if (received.message->type() == static_cast<std::int16_t>(rawValue(MessageID::newOrder))) {
                orders.push_back(received.message);
            }
        }
        return orders;
    };
    const std::size_t before = newOrders().size();

    // The default Shift+Ctrl+3: one question, nothing before Yes, one order after.
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier, 0, 0, 0);
    EXPECT_TRUE(root.hotKeys()->handleKeyDown(key, panel_.get()));
    ASSERT_EQ(presenter.questions.size(), 1u);
    EXPECT_NE(presenter.questions[0].find("account"), std::string::npos) << presenter.questions[0];
    EXPECT_TRUE(root.hotKeys()->handleKeyDown(key, panel_.get())) << "a press while asking";
    const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier, 0, 0, 0,
                           QString(), true);
    root.hotKeys()->handleKeyDown(repeat, panel_.get());
    EXPECT_EQ(presenter.questions.size(), 1u);
    drain();
    EXPECT_EQ(newOrders().size(), before);
    ASSERT_TRUE(presenter.yes);
    presenter.yes();
    // The bar takes no second press while an order waits for its first
    // answer (one press, one order): the next press comes after it, as
    // slowly as a loaded machine brings it.
    ASSERT_TRUE(waitFor([&] { return newOrders().size() == before + 1 && !panel_->simpleOE->isSending(); }));
    // A request's order sits in its order group when it has one.
    const auto orderOf = [](const Message& message) -> const FieldOwner& {
        const auto* groups = message.groupsForType(GroupType::order);
        return groups && !groups->empty() ? static_cast<const FieldOwner&>(*groups->front())
                                          : static_cast<const FieldOwner&>(message);
    };
    const FieldOwner& sent = orderOf(*newOrders().back());
    EXPECT_EQ(getInt8(sent, FieldID::operationType), std::optional<std::int8_t>(0)) << "a buy";
    const std::optional<double> amount = getDouble(sent, FieldID::amount);
    ASSERT_TRUE(amount);
    EXPECT_DOUBLE_EQ(*amount, 2.0);

    // A click on an ask row, then the bar's Buy: one limit at that price.
    MarketDepthView& view = *panel_->marketDepthView;
    panel_->fullRedraw();
    view.grab();
    const MarketDepthRow& ask = *view.series->mdRowsAsk.at(1);
    const double price = ask.priceValue;
    const QPointF at = ask.rowRect.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    drain();
    ASSERT_EQ(panel_->simpleOE->builder()->orderType, OrderType::limit);
    // The bar asks in a box of its own: placements unconfirmed from here.
    root.panelContext().settings->confirmOrderPlacement = false;
    panel_->simpleOE->buySellAction(panel_->simpleOE->buyButton());
    drain();
    ASSERT_TRUE(waitFor([&] { return newOrders().size() == before + 2; }))
        << newOrders().size() - before << " sent; " << panel_->simpleOE->buyError().value_or("");
    const FieldOwner& limit = orderOf(*newOrders().back());
    EXPECT_EQ(getInt8(limit, FieldID::orderType),
              std::optional<std::int8_t>(static_cast<std::int8_t>(OrderType::limit)));
    const std::optional<double> limitPrice = getDouble(limit, FieldID::price);
    ASSERT_TRUE(limitPrice);
    EXPECT_DOUBLE_EQ(*limitPrice, price);
}

// The focus chain over the demo platform, keys as the window system sends
// them: with the panel active and the hot keys' last responder, Tab pressed
// and released walks every control of the chain in the panel's order, the
// order bar's rows and their pop-up lists too, and comes round.
TEST_F(MarketDepthPanelSimulatorTest, TabWalksTheFocusChainIntoTheOrderBar) {
    startSimulator(test::scenario(
        "demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, kDepthAccount); }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(openPanel(root));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitFor([&] { return marketLevels(series().valuesArrayAsk()) > 0; }));
    QWidget tab;
    panel_->tabItem = &tab;
    root.hotKeys()->setLastResponder(panel_.get());
    panel_->refreshOrderEntry(false);
    panel_->activateWindow();
    drain();
    ASSERT_TRUE(panel_->isActiveWindow()) << "the window system made the panel's window active";

    QWidget* const instrument = panel_->viewForControl(ControlType::instrumentLookUp);
    ASSERT_NE(instrument, nullptr);
    instrument->setFocus(Qt::OtherFocusReason);
    drain();
    ASSERT_EQ(QApplication::focusWidget(), instrument);
    // The focused view; a styled button's own focus view counts as it.
    const auto focused = [] {
        QWidget* at = QApplication::focusWidget();
        if (at && at->parentWidget() && dynamic_cast<QLButton*>(at->parentWidget())) {
            return at->parentWidget();
        }
        return at;
    };
    // Tab pressed and released where the focus is, as the window system
    // sends it, eleven times.
    std::vector<QWidget*> walked{instrument};
    for (int step = 0; step < 11; ++step) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr) << "step " << step;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(at, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        drain();
        walked.push_back(focused());
    }
    // The controls reached, by their kind in the chain.
    const auto kind = [&](QWidget* view) -> std::string {
        for (int raw = 0; raw < static_cast<int>(ControlType::noType); ++raw) {
            const auto type = static_cast<ControlType>(raw);
            if (view != nullptr && panel_->viewForControl(type) == view) {
                return rawValue(type);
            }
        }
        return view != nullptr ? view->metaObject()->className() : std::string("none");
    };
    std::vector<std::string> kinds;
    for (QWidget* view : walked) {
        kinds.push_back(kind(view));
    }
    // The toolbar's two selectors, the order bar's buttons and then its rows
    // (a market order: no price rows), each stop in the chain's order, and
    // round to the selectors again.
    const std::vector<std::string> expected = {"control.instrumentLookUp",
                                               "control.accountLookUp",
                                               "control.cancelAll",
                                               "control.buy",
                                               "control.sell",
                                               "control.closeAll",
                                               "control.quantity",
                                               "control.orderType",
                                               "control.tif",
                                               "control.productType",
                                               "control.instrumentLookUp",
                                               "control.accountLookUp"};
    EXPECT_EQ(kinds, expected);
}

// A choice in the order bar's order-type or validity pop-up may remake the
// bar's rows; 200 ms later the keyboard focus is back on the pop-up chosen in.
TEST_F(MarketDepthPanelSimulatorTest, AChoiceInTheOrderBarsPopUpsTakesTheFocusBack) {
    startSimulator(test::scenario(
        "demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, kDepthAccount); }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(openPanel(root));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitFor([&] { return marketLevels(series().valuesArrayAsk()) > 0; }));
    QWidget tab;
    panel_->tabItem = &tab;
    root.hotKeys()->setLastResponder(panel_.get());
    panel_->refreshOrderEntry(false);
    panel_->activateWindow();
    drain();
    ASSERT_TRUE(panel_->isActiveWindow());

    for (const ControlType type : {ControlType::orderType, ControlType::tif}) {
        SCOPED_TRACE(rawValue(type));
        auto* list = qobject_cast<QComboBox*>(panel_->viewForControl(type));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->count(), 2);
        // Editors made on demand may take the window system's activation.
        panel_->activateWindow();
        list->setFocus(Qt::OtherFocusReason);
        drain();
        ASSERT_EQ(QApplication::focusWidget(), list);
        // Another entry picked in the list, as its pop-up reports a pick.
        const int next = (list->currentIndex() + 1) % list->count();
        list->setCurrentIndex(next);
        Q_EMIT list->activated(next);
        // Meanwhile the focus went elsewhere (with the old rows, or the user).
        QWidget* instrument = panel_->viewForControl(ControlType::instrumentLookUp);
        panel_->activateWindow();
        instrument->setFocus(Qt::OtherFocusReason);
        drain();
        ASSERT_EQ(QApplication::focusWidget(), instrument);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < test::patience(std::chrono::milliseconds(500)).count()) {
            drain();
        }
        QWidget* now = panel_->viewForControl(type);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), now)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "none");
    }
}

} // namespace
} // namespace quantelo
