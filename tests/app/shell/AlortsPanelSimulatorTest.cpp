// Price alerts end to end over the demo platform, through the application's
// own context: an alert made in the form reaches the trade node once with
// its fields, fires once when the price crosses it (one box, its row leaves
// the alerts panel), and the panel's start, stop and cancel buttons send one
// command each that the platform answers.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/alerts/AlortBuilder.h"
#include "messages/alerts/AlortButtonsTableCellView.h"
#include "messages/alerts/AlortButtonsView.h"
#include "messages/alerts/AlortEntryViewController.h"
#include "messages/alerts/AlortsViewController.h"
#include "messages/alerts/MarketAlertSettings.h"
#include "messages/alerts/UserNotificationListener.h"
#include "platform/BundleResources.h"
#include "platform/SystemNotifications.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "shell/ApplicationRoot.h"
#include "stores/MarketOperationExecutor.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>
#include <QDialog>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int32_t kAlortPanelRoute = 1;
constexpr std::int64_t kAlortPanelEurUsd = 1001;
constexpr std::int64_t kAlortPanelAccount = 1001;
// The transfer's stopped alert.
constexpr std::int64_t kStoppedAlort = 502;

class AlortsPanelSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            json["quotes"].erase("randomWalkMilliseconds");
            test::makeDemoTradable(json, kAlortPanelAccount);
        }));
        SessionParts parts;
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
    }
    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    bool pump(const std::function<bool()>& condition,
              std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return waitFor(
            [&] {
                main_->drain();
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            timeout);
    }

    // The create form over the context, shown; `fill` sets what the user
    // chose; its create button is pressed twice.
    void createFromForm(const PanelContext& context, const MarketAlertSettings& settings,
                        const std::function<void(AlortBuilder&)>& fill) {
        const SymbolID symbolID(kAlortPanelRoute, kAlortPanelEurUsd);
        auto builder = AlortBuilder::initWithSymbolAndSettings(AlortBuilder::Environment::of(context),
                                                               symbolID, settings);
        ASSERT_TRUE(builder);
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* form = new AlortEntryViewController(context, builder,
                                                  AlortEntryViewController::AlortControllerType::create);
        layout->addWidget(form);
        window.show();
        ASSERT_TRUE(pump([&] { return !form->error(); })) << form->error().value_or("");
        fill(*builder);
        form->alortBottomView()->leftClick();
        form->alortBottomView()->leftClick();
    }

    // The id of the stored alert with this message, once the platform echoed it.
    std::int64_t storedWithMessage(const std::string& message) {
        std::int64_t id = -1;
        pump([&] {
            for (const auto& [key, alort] : test::session().dataCache()->alortsDictionary.get()) {
                if (alort->message == message) {
                    id = key;
                }
            }
            return id != -1;
        });
        return id;
    }

    static std::shared_ptr<const AlortModel> stored(std::int64_t id) {
        const auto alorts = test::session().dataCache()->alortsDictionary.get();
        const auto found = alorts.find(id);
        return found == alorts.end() ? nullptr : found->second;
    }

    // The alert requests the trade node received, in order.
    std::vector<std::shared_ptr<const Message>> received(MessageID type) const {
        std::vector<std::shared_ptr<const Message>> out;
        for (const sim::ReceivedMessage& message : sim_->received()) {
            if (message.role == sim::SimRole::tradeNode &&
                message.message->type() == static_cast<int16_t>(rawValue(type))) {
                out.push_back(message.message);
            }
        }
        return out;
    }

    static int rowOf(const AlortsViewController& panel, std::int64_t id) {
        for (std::size_t i = 0; i < panel.arrayRowItems().size(); ++i) {
            if (panel.arrayRowItems()[i].alort->alortID == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    test::ShellSandbox sandbox_;
};

TEST_F(AlortsPanelSimulatorTest, AFormAlertFiresOnceAndThePanelCommandsTheTransfersAlert) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "alorts-panel-test"));
    sim_->setQuote(kAlortPanelRoute, kAlortPanelEurUsd, 1.0850, 1.0852);
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere(executor_));
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    const PanelContext& context = root.panelContext();
    context.settings->confirmAlortRemoving = false;

    // The user's events as boxes, counted instead of shown.
    std::vector<std::string> boxes;
    UserNotificationListener::Services services;
    services.notifications = root.notifications();
    services.alorts = AlortBuilder::Environment::of(context);
    services.settings = context.settings;
    services.workspaces = root.workspaces();
    services.system = std::make_shared<RecordingSystemNotifications>();
    services.presentBox = [&boxes](Alert& box) {
        boxes.push_back(box.message ? box.message->toStdString() : "");
        delete &box;
    };
    UserNotificationListener listener(std::move(services));

    auto settings = std::make_shared<MarketAlertSettings>(context.lookups);
    AlortsViewController panel(context, settings);
    panel.show();
    ASSERT_TRUE(pump([&] { return rowOf(panel, kStoppedAlort) != -1; }));

    // The form: a last-price alert above 1.09 that removes itself once fired.
    const SymbolID symbolID(kAlortPanelRoute, kAlortPanelEurUsd);
    ASSERT_NO_FATAL_FAILURE(createFromForm(context, *settings, [](AlortBuilder& builder) {
        builder.type = AlortType::last;
        builder.condition = AlortCondition::more;
        builder.amount = Decimal::fromString("1.09");
        builder.afterEx = AlortAfterEx::remove;
        builder.message = "EUR/USD above 1.09";
    }));

    // One create with the form's fields; the platform's echo becomes a row.
    ASSERT_TRUE(pump([&] { return !received(MessageID::createAlort).empty(); }));
    ASSERT_EQ(received(MessageID::createAlort).size(), 1U);
    std::int64_t id = -1;
    ASSERT_TRUE(pump([&] {
        for (const AlortsRowItem& row : panel.arrayRowItems()) {
            if (row.alort->message == "EUR/USD above 1.09") {
                id = row.alort->alortID;
            }
        }
        return id != -1;
    }));
    const auto created = stored(id);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->type, AlortType::last);
    EXPECT_EQ(created->condition, AlortCondition::more);
    EXPECT_EQ(created->value, Decimal::fromString("1.09"));
    EXPECT_EQ(created->accountID, kAlortPanelAccount);
    EXPECT_EQ(created->symbolID, symbolID);

    // The price crosses it twice: one box, and its row leaves the panel.
    const std::size_t boxesBefore = boxes.size();
    sim_->setQuote(kAlortPanelRoute, kAlortPanelEurUsd, 1.0950, 1.0952);
    ASSERT_TRUE(pump([&] { return rowOf(panel, id) == -1; }));
    sim_->setQuote(kAlortPanelRoute, kAlortPanelEurUsd, 1.0960, 1.0962);
    ASSERT_TRUE(pump([&] { return boxes.size() > boxesBefore; }));
    pump([] { return false; }, std::chrono::milliseconds(300));
    std::size_t firedBoxes = 0;
    for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
        firedBoxes += boxes[i].find("EUR/USD above 1.09") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(firedBoxes, 1U);

    // The transfer's stopped alert: start, stop, cancel from its row, each
    // one command the platform answers before the next.
    const std::size_t commandsBefore = received(MessageID::commandAlort).size();
    const auto press = [&](auto action) {
        const int row = rowOf(panel, kStoppedAlort);
        ASSERT_NE(row, -1);
        AlortButtonsTableCellView* cell = panel.buttonsCell(row);
        ASSERT_TRUE(cell);
        action(*cell);
    };
    press([](AlortButtonsTableCellView& cell) { cell.playAction(); });
    ASSERT_TRUE(pump([&] { return stored(kStoppedAlort)->status == AlortStatus::activate; }));
    press([](AlortButtonsTableCellView& cell) { cell.playAction(); });
    ASSERT_TRUE(pump([&] { return stored(kStoppedAlort)->status == AlortStatus::deactivate; }));
    press([](AlortButtonsTableCellView& cell) { cell.closeAction(); });
    ASSERT_TRUE(pump([&] { return !stored(kStoppedAlort) && rowOf(panel, kStoppedAlort) == -1; }));
    EXPECT_EQ(received(MessageID::commandAlort).size() - commandsBefore, 3U);
}

// A notify-and-place alert from the form hands its order to the trade node
// once when it fires, however far the price then moves.
TEST_F(AlortsPanelSimulatorTest, ANotifyAndPlaceAlertPlacesItsOrderOnce) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "alorts-panel-test"));
    sim_->setQuote(kAlortPanelRoute, kAlortPanelEurUsd, 1.0850, 1.0852);
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere(executor_));
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    const PanelContext& context = root.panelContext();
    const MarketAlertSettings settings(context.lookups);

    Order order;
    order.symbolID = SymbolID(kAlortPanelRoute, kAlortPanelEurUsd);
    order.accountID = kAlortPanelAccount;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::limit;
    order.validity = OrderValidity::gtc;
    order.setAmount(Decimal::fromString("1"));
    order.setPrice(Decimal::fromString("1.0"));
    order.isOpen = true;
    ASSERT_NO_FATAL_FAILURE(createFromForm(context, settings, [&order](AlortBuilder& builder) {
        builder.type = AlortType::bid;
        builder.condition = AlortCondition::more;
        builder.amount = Decimal::fromString("1.09");
        builder.afterEx = AlortAfterEx::stop;
        builder.action = AlortAction::notifyWithPO;
        builder.orderParametrs = order;
        builder.message = "Buy the dip";
    }));
    const std::int64_t id = storedWithMessage("Buy the dip");
    ASSERT_NE(id, -1);
    EXPECT_EQ(stored(id)->action, AlortAction::notifyWithPO);
    EXPECT_TRUE(received(MessageID::newOrder).empty());

    sim_->setQuote(kAlortPanelRoute, kAlortPanelEurUsd, 1.0950, 1.0952);
    ASSERT_TRUE(pump([&] { return stored(id)->status == AlortStatus::deactivate; }));
    sim_->setQuote(kAlortPanelRoute, kAlortPanelEurUsd, 1.0960, 1.0962);
    sim_->setQuote(kAlortPanelRoute, kAlortPanelEurUsd, 1.0970, 1.0972);
    ASSERT_TRUE(pump([&] {
        for (const auto& [key, placed] : test::session().dataCache()->ordersDictionary.elements()) {
            if (placed->price() == Decimal::fromString("1.0") && placed->accountID == kAlortPanelAccount) {
                return true;
            }
        }
        return false;
    }));
    pump([] { return false; }, std::chrono::milliseconds(300));
    int placedOrders = 0;
    for (const auto& [key, placed] : test::session().dataCache()->ordersDictionary.elements()) {
        placedOrders += placed->price() == Decimal::fromString("1.0") ? 1 : 0;
    }
    EXPECT_EQ(placedOrders, 1);
}

} // namespace
} // namespace quantelo
