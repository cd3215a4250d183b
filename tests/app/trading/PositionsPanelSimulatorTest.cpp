// End to end over the demo platform: a position filled on the trade node
// appears in the positions panel; closing it from the bar sends one close
// stamped with the bar's panel id and the row leaves; reversing flips it;
// CLX for its instrument cancels the instrument's working order and closes
// the position.

#include "TradingGestures.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "instruments/LiveQuote.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "stores/MarketOperationExecutor.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "trading/NotLiveBanner.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/positions/ExercisePositionViewController.h"
#include "trading/positions/ModifyPositionViewController.h"
#include "trading/positions/PositionsRowItem.h"
#include "trading/positions/PositionsTableAdapter.h"
#include "trading/positions/PositionsTableViewController.h"

#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"
#include <QPointer>
#include <QPushButton>

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace quantelo {
namespace {

constexpr std::int64_t kAccount = 1001;
constexpr std::int32_t kRoute = 1;
// An instrument id that happens to equal the account's number. The two belong to different fields
// and are not interchangeable.
constexpr std::int64_t kEurUsd = 1001;
constexpr std::int64_t kOptionPosition = 7003;
// Positions present from the logon on. newPosition passes over these ids, so a position added to
// the scenario has to be listed here too, or it would be taken for one the test has opened.
const std::set<std::int64_t> kTransferPositions = {7001, 7002, kOptionPosition};

// Joins a simulated platform, the shared test session and a real positions panel. An order goes
// from place or a panel button through the executor to the simulator, and the answer comes back
// through the session's cache into the panel's rows. The tests read the rows and cache for the
// result and the simulator's received messages for what was really sent.
class PositionsPanelSimulatorTest : public test::SimulatorFixture {
protected:
    // Prepares the simulator with an edited scenario and then composes the session. The tests log
    // on afterwards, so the added position and rule are already part of what the platform sends.
    void SetUp() override {
        test::testApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [this](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kAccount);
            // Read while the scenario is being built, so a derived fixture must set the flag in
            // its constructor. Returning here skips both the option and the stop loss rule below.
            if (!withOption_) {
                return;
            }
            // A long call on the E-mini options to exercise.
            nlohmann::ordered_json option = {{"type", "openPosition"},
                                             {"fields",
                                              {{"positionId", kOptionPosition},
                                               {"lastOrderId", 4992},
                                               {"accountId", kAccount},
                                               {"tradableInstrumentId", 3001},
                                               {"routeId", kRoute},
                                               {"amount", 1.0},
                                               {"openPrice", 120.5},
                                               {"operationType", 0},
                                               {"date", 1797434400000}}}};
            json["transfer"].push_back(option);
            // Stop losses and take profits allowed on the account.
            auto& transfer = json["transfer"];
            // Looks for the account's trading rule and puts a copy with the other value directly
            // after it, so the new rule has the same shape and the same account id.
            for (auto it = transfer.begin(); it != transfer.end(); ++it) {
                if ((*it)["type"] == "property" && (*it)["fields"]["value"] == "FUNCTION_TRADING=1" &&
                    (*it)["fields"]["id"] == kAccount) {
                    // Copied before the insertion, because inserting into the array may move its
                    // elements and leave the iterator dangling. For the same reason the loop ends
                    // right after the insert.
                    auto rule = *it;
                    rule["fields"]["value"] = "FUNCTION_SLTP=1";
                    transfer.insert(it + 1, rule);
                    break;
                }
            }
        }));
        SessionParts parts;
        // The stores get the same executor that the panel and place use, so orders from either
        // side pass through one object. The capture holds a shared pointer of its own, not a
        // reference to the fixture.
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
    }

    // The panel goes first, since its services and lookups reach into the session. What is left on
    // the main queue is drained last.
    void TearDown() override {
        panel_.reset();
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // Repeats the condition for up to ten seconds and handles Qt's events before each look.
    // Without that the panel's updates would stay queued on this thread and the rows would never
    // change. The condition may run many times, so it has to be repeatable.
    bool waitFor(const std::function<bool()>& condition) {
        return SimulatorFixture::waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            std::chrono::seconds(10));
    }

    // Builds the panel with the session's live data and with answers in place of a user. Call it
    // after the logon; a later call replaces the panel.
    PositionsTableViewController& openPanel() {
        PanelContext context;
        // The cache is asked for at each lookup rather than kept, so the panel goes on working if
        // the session changes its cache.
        context.lookups = SessionLookups([] { return test::session().dataCache(); });
        context.notifications = NotificationCenter::defaultCenter();
        context.orders = PanelOrderCommands::overExecutor(executor_, context.lookups);
        TradingTableContext tables;
        tables.dataCache = [] { return test::session().dataCache(); };
        tables.crossRate = [](const std::string& from, const std::string& to) {
            return test::session().quoteBox().crossRate(from, to);
        };
        PositionsPanelServices services;
        services.isTradingUnlocked = [] { return test::session().isTradingUnlocked(); };
        // Closing and reversing ask for a confirmation, and presentConfirmation below accepts it
        // at once, so no modal window holds up the test.
        services.confirmPositionClosing = [] { return true; };
        services.confirmPositionReversing = [] { return true; };
        services.presentConfirmation = [this](Alert& alert) {
            // Counted so that a test can tell a confirmed close from one that skipped the
            // question.
            ++confirmations_;
            alert.okAction();
        };
        services.orderEntryEnvironment = [settings = settings_] {
            OrderEntryEnvironment environment;
            environment.cache = [] { return std::shared_ptr<const DataCache>(test::session().dataCache()); };
            environment.settings = settings;
            return std::optional<OrderEntryEnvironment>(environment);
        };
        services.dialogs.confirmModifications = [] { return false; };
        // Texts kept here explain a refusal: the stop loss test prints the last one when no dialog
        // opens.
        services.addErrorEvent = [this](const std::string& text) { errorEvents_.push_back(text); };
        services.presentDialog = [this](CommonPositionOperationViewController& dialog) {
            dialog.resize(320, 360);
            // show returns immediately, unlike exec, so the test goes on and finds the dialog
            // through the panel's openDialog.
            dialog.show();
            ++dialogs_;
        };
        panel_ = std::make_unique<PositionsTableViewController>(context, tables, services);
        panel_->resize(1400, 400);
        panel_->loadViewIfNeeded();
        return *panel_;
    }

    // A limit on EUR/USD beyond the market fills at once; a sell far above
    // it stays working.
    void place(MarketOperationType side, int amount, const char* price) {
        // Sends the order through the executor directly, without the panel. The price is given as
        // text, which keeps 1.0900 an exact decimal instead of passing it through a binary double.
        Order order;
        order.symbolID = SymbolID(kRoute, kEurUsd);
        order.accountID = kAccount;
        order.operationType = side;
        order.orderType = OrderType::limit;
        order.validity = OrderValidity::gtc;
        order.setAmount(Decimal(amount));
        order.setPrice(Decimal::fromString(price));
        executor_->placeOrder(order);
    }

    // The panel's row of a position opened in this test; none yet.
    std::shared_ptr<const Position> newPosition() const {
        // Returns the first row that is not one of the transfer's. It can name one position only,
        // so the tests keep a single new position open at a time.
        for (const auto& row : panel_->adapter()->filteredArrayRowItems) {
            const auto* positions = dynamic_cast<const PositionsRowItem*>(row.get());
            const Position* shown = positions ? positions->position() : nullptr;
            if (shown != nullptr && !kTransferPositions.contains(shown->positionID)) {
                // A copy, because the row may be updated or removed while events are handled, and
                // the tests go on using the id and side after the row has left.
                return std::make_shared<Position>(*shown);
            }
        }
        return nullptr;
    }
    bool hasRow(std::int64_t id) const { return panel_->adapter()->rowFor(id) != nullptr; }

    // Selects a row as the mouse would, with a press and a release at its middle. If no row has
    // the id nothing happens, so callers that need the selection wait for the row first.
    void select(std::int64_t id) {
        QuickTable& table = *panel_->quickTable();
        // Painting the table brings the renderer's row rectangles up to date before they are read.
        // They are matched to the rows by index, hence the double bound in the loop.
        table.grab();
        auto& renderer = table.renderer();
        const auto& shown = panel_->adapter()->filteredArrayRowItems;
        for (std::size_t index = 0; index < shown.size() && index < renderer.rowRects.size(); ++index) {
            const auto* row = dynamic_cast<const PositionsRowItem*>(shown[index].get());
            if (row != nullptr && row->position() != nullptr && row->position()->positionID == id) {
                renderer.processMouseDown(renderer.rowRects[index].rect.center(), 1, {});
                renderer.processMouseUp(renderer.rowRects[index].rect.center());
            }
        }
    }

    // Closing orders the trade node received for the position, with the panel id.
    std::vector<int> closesOf(std::int64_t positionID) const {
        // Reads what the simulator received, not what the panel believes it sent. The result has
        // one entry for each close, so its size gives the number of closes and its values the
        // panels they came from.
        std::vector<int> panels;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            // Other roles and other message types are passed over, so the same id in some other
            // message is not counted.
            if (received.role != sim::SimRole::tradeNode ||
                received.message->type() != static_cast<int16_t>(rawValue(MessageID::newOrder))) {
                continue;
            }
            if (const auto* groups = received.message->groupsForType(GroupType::order)) {
                for (const auto& group : *groups) {
                    const auto* closed = group->groupsForType(GroupType::orderId);
                    // An order that names no position to close has no such group. The orders sent
                    // by place are of that kind.
                    if (closed == nullptr) {
                        continue;
                    }
                    for (const auto& id : *closed) {
                        if (getInt64(*id, FieldID::orderId).value_or(0) == positionID) {
                            // A close without a panel id is entered as -1 instead of being left
                            // out, so it still counts and then fails the comparison with the
                            // expected panel.
                            panels.push_back(getInt8(*group, FieldID::clientPanelID).value_or(-1));
                        }
                    }
                }
            }
        }
        return panels;
    }

    // The transfer's positions get a long call of the E-mini options.
    bool withOption_ = true;
    // Shared by the session's stores, the panel's order commands and place.
    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
    std::unique_ptr<PositionsTableViewController> panel_;
    std::shared_ptr<Settings> settings_ = Settings::makeForTesting();
    int confirmations_ = 0;
    int dialogs_ = 0;
    std::vector<std::string> errorEvents_;
};

// Follows three positions in turn: one closed by a button, one reversed into a short, and that
// short closed by CLX along with a working order. Each step waits for the result of the last,
// since newPosition can follow only one position.
TEST_F(PositionsPanelSimulatorTest, AFilledPositionIsClosedReversedAndClxedFromTheBar) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "positions-panel-test"));
    test::session().setIsTradingUnlocked(true);
    PositionsTableViewController& panel = openPanel();
    // The transfer's rows show that the logon data has reached the panel, so a further row must
    // come from an order of the test.
    ASSERT_TRUE(waitFor([&] { return hasRow(7001) && hasRow(7002); }));

    // Filled: the row appears; closed from the bar after the confirmation.
    place(MarketOperationType::buy, 2, "1.0900");
    ASSERT_TRUE(waitFor([&] { return newPosition() != nullptr; }));
    const auto first = newPosition();
    // Brings the buttons in line with the unlocked state before the test relies on them being
    // enabled.
    panel.refreshTradingPermission();
    select(first->positionID);
    EXPECT_TRUE(panel.closeSelectedButton->isEnabled());
    // A double click, then a press more while the close is out: one close.
    test::doubleClick(*panel.closeSelectedButton);
    // The close is still on its way, so the row may be there or already gone. Either way the next
    // call must not send another one.
    select(first->positionID);
    panel.closeSelectedAction();
    ASSERT_TRUE(waitFor([&] { return !hasRow(first->positionID); }));
    // Comparing the whole list checks two things at once: exactly one close was sent, and it
    // carried this panel's id.
    EXPECT_EQ(closesOf(first->positionID),
              std::vector<int>{static_cast<int>(KXPanelId::desktop_Positions_HotBtn)});
    EXPECT_GE(confirmations_, 1);

    // Reverse: the long is closed and a short of the same quantity opens.
    place(MarketOperationType::buy, 3, "1.0900");
    ASSERT_TRUE(waitFor([&] { return newPosition() != nullptr; }));
    const auto second = newPosition();
    select(second->positionID);
    test::doubleClick(*panel.reverseSelectedButton);
    // The old row may still be there, or there may be no row for a while, so a different id is
    // waited for and not just any new position.
    ASSERT_TRUE(waitFor([&] {
        const auto now = newPosition();
        return now && now->positionID != second->positionID;
    }));
    EXPECT_EQ(closesOf(second->positionID).size(), 1u) << "a double click reverses once";
    const auto reversed = newPosition();
    EXPECT_EQ(reversed->operationType, MarketOperationType::sell);
    // The short has the quantity of the long, 3, and not the 6 that closing and opening add up to.
    EXPECT_EQ(reversed->amount().doubleValue(), 3.0);
    EXPECT_FALSE(hasRow(second->positionID));

    // CLX for the instrument: its working order is cancelled, the short
    // closed. (The transfer's orders are not in the trade node's book.)
    const auto workingOrder = [] {
        // Finds an open order other than 5001 and 5002, the transfer's own, which the cache may
        // also hold as open. Zero stands for none.
        for (const auto& [id, order] : test::session().dataCache()->ordersDictionary.elements()) {
            if (order && order->isOpen && id != 5001 && id != 5002) {
                return id;
            }
        }
        return std::int64_t{0};
    };
    place(MarketOperationType::sell, 1, "1.5000");
    ASSERT_TRUE(waitFor([&] { return workingOrder() != 0; }));
    const std::int64_t working = workingOrder();
    // CLX takes its instrument from the selected row, so the short is selected before the action
    // is called.
    select(reversed->positionID);
    panel.clxForInstrumentBtnAction();
    ASSERT_TRUE(waitFor([&] { return !hasRow(reversed->positionID); }));
    // The cancel and the close are answered separately and may arrive in either order, so each has
    // its own wait.
    ASSERT_TRUE(waitFor([&] { return workingOrder() == 0; }));
    EXPECT_EQ(closesOf(reversed->positionID),
              std::vector<int>{static_cast<int>(KXPanelId::desktop_Positions_HotBtn)});
    EXPECT_NE(working, 0);
}

// Drives both dialogs from the panel to the platform's answer. A dialog that closes itself is the
// first sign of success, and the state in the cache is the second.
TEST_F(PositionsPanelSimulatorTest, AStopLossIsSetAndAnOptionExercisedFromTheDialogs) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "positions-panel-test"));
    test::session().setIsTradingUnlocked(true);
    PositionsTableViewController& panel = openPanel();
    ASSERT_TRUE(waitFor([&] { return hasRow(7001) && hasRow(kOptionPosition); }));

    // Modify: a stop loss below the market places its protective order.
    place(MarketOperationType::buy, 2, "1.0900");
    ASSERT_TRUE(waitFor([&] { return newPosition() != nullptr; }));
    const auto filled = newPosition();
    panel.refreshTradingPermission();
    select(filled->positionID);
    panel.modifyBtnAction();
    // QPointer turns null when the dialog is destroyed. That is how the wait after the click
    // notices that it has closed, where a plain pointer would dangle.
    QPointer<ModifyPositionViewController> modify =
        dynamic_cast<ModifyPositionViewController*>(panel.openDialog());
    ASSERT_FALSE(modify.isNull()) << (errorEvents_.empty() ? std::string("no refusal") : errorEvents_.back());
    // The values go straight into the dialog's builder, past the input fields, so validate has to
    // be called by hand before the button is used.
    modify->builder()->slControlEnabled = true;
    modify->builder()->slPrice = Decimal::fromString("1.0000");
    modify->validate(ValidationLevel::level1);
    ASSERT_FALSE(modify->error()) << *modify->error();
    modify->tradeButton->click();
    ASSERT_TRUE(waitFor([&] { return modify.isNull(); }));
    // Gives the position only once a stop loss order hangs on it. Both the lookup and the pointer
    // it holds are checked, since either may be empty.
    const auto protectedPosition = [&]() -> std::shared_ptr<const Position> {
        const auto found = test::session().dataCache()->positionsDictionary.valueForKey(filled->positionID);
        return found && *found && (*found)->stopLossOrder() ? *found : nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return protectedPosition() != nullptr; }));
    const std::int64_t stopID = protectedPosition()->stopLossOrder()->orderID;
    // The position can name its stop order before the order itself is in the cache, so the order
    // is waited for separately.
    ASSERT_TRUE(waitFor([&] {
        const auto order = test::session().dataCache()->ordersDictionary.valueForKey(stopID);
        return order && *order;
    }));
    EXPECT_EQ(protectedPosition()->stopLossOrder()->price(), Decimal::fromString("1.0000"));

    // Exercise: the option position starts waiting for exercise.
    QuickTable& table = *panel.quickTable();
    // Painted again, because the rows have changed since the last selection and the rectangles
    // must fit the present ones.
    table.grab();
    auto& renderer = table.renderer();
    const auto& shown = panel.adapter()->filteredArrayRowItems;
    for (std::size_t index = 0; index < shown.size() && index < renderer.rowRects.size(); ++index) {
        const auto* row = dynamic_cast<const PositionsRowItem*>(shown[index].get());
        if (row != nullptr && row->position() != nullptr && row->position()->positionID == kOptionPosition) {
            // A right press makes this the row that the context menu's actions work on, which is
            // what exerciseAction takes.
            renderer.processRightMouseDown(renderer.rowRects[index].rect.center());
        }
    }
    // Only an option in the money may be exercised: the call's underlier
    // trades above its strike (no panel here follows the underlier's quote).
    test::session().queues().tradeQueue().sync([] {
        // Runs on the trade queue and is waited for with sync, so the price is published before
        // the Exercise dialog makes its check.
        const auto found = test::session().dataCache()->positionsDictionary.valueForKey(kOptionPosition);
        const auto underlier =
            found && *found && (*found)->symbol() ? (*found)->symbol()->underlierContract() : nullptr;
        // Without an underlier no price is published, and the test then fails further down, at the
        // dialog or the exercise status.
        if (underlier) {
            auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(underlier));
            quote->setLastPrice(6010.0);
            underlier->liveQuote()->publish(std::move(quote));
        }
    });
    panel.exerciseAction();
    QPointer<ExercisePositionViewController> exercise =
        dynamic_cast<ExercisePositionViewController*>(panel.openDialog());
    ASSERT_FALSE(exercise.isNull());
    exercise->exerciseAction();
    // The dialog closing is the success here. If it stays open, its button's tooltip, which holds
    // the reason, goes into the failure message.
    EXPECT_TRUE(waitFor([&] { return exercise.isNull(); }))
        << (exercise ? exercise->exerciseBtn->toolTip().toStdString() : std::string());
    // The status is read from the cache and waited for, since it changes with the platform's
    // answer and not with the click.
    ASSERT_TRUE(waitFor([&] {
        const auto found = test::session().dataCache()->positionsDictionary.valueForKey(kOptionPosition);
        return found && *found && (*found)->optionExerciseStatus == OptionExerciseStatus::pendingExercise;
    }));
    // One dialog for the stop loss and one for the exercise; a third would mean that an action had
    // opened its dialog twice.
    EXPECT_EQ(dialogs_, 2);
}

// The Exercise dialog while the platform is gone: its banner says the
// connection is lost and Exercise is disabled with that reason, so nothing
// is sent; once the connection is back the banner goes and the button
// follows the exercise check again.
TEST_F(PositionsPanelSimulatorTest, TheExerciseDialogSaysWhyWhileTheConnectionIsLost) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "positions-panel-test"));
    test::session().setIsTradingUnlocked(true);
    PositionsTableViewController& panel = openPanel();
    ASSERT_TRUE(waitFor([&] { return hasRow(7001) && hasRow(kOptionPosition); }));
    // The option's row under a right click, as its context menu's Exercise
    // takes it.
    QuickTable& table = *panel.quickTable();
    table.grab();
    auto& renderer = table.renderer();
    const auto& shown = panel.adapter()->filteredArrayRowItems;
    for (std::size_t index = 0; index < shown.size() && index < renderer.rowRects.size(); ++index) {
        const auto* row = dynamic_cast<const PositionsRowItem*>(shown[index].get());
        if (row != nullptr && row->position() != nullptr && row->position()->positionID == kOptionPosition) {
            renderer.processRightMouseDown(renderer.rowRects[index].rect.center());
        }
    }
    // In the money: the call's underlier above its strike.
    const auto inTheMoney = [] {
        // Kept as a function because the test needs it twice, before the outage and again after
        // it. sync makes sure the price is out before the test goes on.
        test::session().queues().tradeQueue().sync([] {
            const auto found = test::session().dataCache()->positionsDictionary.valueForKey(kOptionPosition);
            const auto underlier =
                found && *found && (*found)->symbol() ? (*found)->symbol()->underlierContract() : nullptr;
            if (underlier) {
                auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(underlier));
                quote->setLastPrice(6010.0);
                underlier->liveQuote()->publish(std::move(quote));
            }
        });
    };
    inTheMoney();
    panel.exerciseAction();
    QPointer<ExercisePositionViewController> exercise =
        dynamic_cast<ExercisePositionViewController*>(panel.openDialog());
    ASSERT_FALSE(exercise.isNull());
    ASSERT_NE(exercise->notLiveBanner, nullptr);
    // The dialog could close while events are handled, so every condition looks at the guarded
    // pointer before using it.
    ASSERT_TRUE(waitFor([&] { return exercise && exercise->exerciseBtn->isVisible(); }));
    ASSERT_TRUE(waitFor([&] {
        if (exercise) {
            // The check is run again at each turn, so the test does not depend on something else
            // telling the dialog about the new price.
            exercise->updateExerciseButton();
        }
        return exercise && exercise->exerciseBtn->isEnabled();
    })) << (exercise ? exercise->exerciseBtn->toolTip().toStdString() : std::string());
    // The starting point for the outage: the button is enabled and there is no banner, so the
    // changes below can be put down to the lost connection.
    EXPECT_FALSE(exercise->notLiveBanner->isVisible());

    // An hour is far longer than any wait here, so the outage ends only at the endOutage call
    // below.
    sim_->outage(std::chrono::hours(1));
    // The expected text comes from the banner's own function, so the test checks that the reasons
    // agree and not how they are worded.
    const QString lost = QString::fromStdString(NotLiveBanner::noOrderText(NotLiveReason::connectionLost));
    ASSERT_TRUE(waitFor([&] { return exercise && exercise->notLiveBanner->isVisible(); }));
    EXPECT_TRUE(exercise->exerciseBtn->isVisible());
    EXPECT_FALSE(exercise->exerciseBtn->isEnabled());
    EXPECT_EQ(exercise->exerciseBtn->toolTip(), lost);
    // A click, and the action however it is reached, send nothing.
    exercise->exerciseBtn->click();
    // Qt ignores click on a disabled button, so only this direct call reaches the action. It must
    // refuse by itself, without leaning on the button's state.
    exercise->exerciseAction();
    EXPECT_FALSE(exercise.isNull()) << "the dialog stays";
    EXPECT_EQ(exercise->exerciseBtn->toolTip(), lost);
    // Counted at the simulator, so a request sent in spite of the disabled button would be seen.
    EXPECT_EQ(receivedCount(MessageID::exerciseRequest), 0u);

    sim_->endOutage();
    ASSERT_TRUE(waitFor([&] { return exercise && !exercise->notLiveBanner->isVisible(); }));
    // Only the old reason is ruled out. Until a price is published again the button may well be
    // disabled for another one.
    EXPECT_NE(exercise->exerciseBtn->toolTip(), lost) << "the lost connection's reason is gone";
    // Published again, as the test does not count on the earlier price lasting through the
    // reconnection.
    inTheMoney();
    ASSERT_TRUE(waitFor([&] {
        if (exercise) {
            exercise->updateExerciseButton();
        }
        return exercise && exercise->exerciseBtn->isEnabled();
    })) << (exercise ? exercise->exerciseBtn->toolTip().toStdString() : std::string());
}

// The demo's positions alone: 0.5 of GBP/USD and a contract of the future.
class PositionsTotalsSimulatorTest : public PositionsPanelSimulatorTest {
protected:
    // Set in the constructor because SetUp, which runs before the test body, already reads it. The
    // option would add another row with a unit of its own, and the total of lots alone could not
    // be reached.
    PositionsTotalsSimulatorTest() { withOption_ = false; }
};

// The footer's quantity total: a sum of rows in other units (lots of the
// pairs beside a contract of the future) reads nothing, not a figure of no
// unit ("2" for 1 + 0.5 + 1); of rows in lots alone it reads their sum with
// the decimals their quantities show (1 + 0.5 as "1.50").
TEST_F(PositionsTotalsSimulatorTest, TheQuantityTotalOfRowsInOtherUnitsReadsNothing) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "positions-total-test"));
    test::session().setIsTradingUnlocked(true);
    PositionsTableViewController& panel = openPanel();
    // trigger flips a checkable action, so calling it while the totals are already on would turn
    // them off.
    if (!panel.showTotalsItem->isChecked()) {
        panel.showTotalsItem->trigger();
    }
    ASSERT_TRUE(waitFor([&] { return hasRow(7001) && hasRow(7002); }));
    // No value means that the total row, its column or its cell is missing. An empty string means
    // the cell is there and shows nothing, which is the result the first check asks for.
    const auto totalText = [&]() -> std::optional<std::string> {
        const auto& total = panel_->adapter()->totalRowItem;
        const auto column = panel_->adapter()->columnsDictionary.column("panel.positions.Qunatity");
        const auto cell = total && column ? total->cellItem(*column) : nullptr;
        return cell ? cell->stringValue() : std::nullopt;
    };

    // A lot of EUR/USD beside them.
    place(MarketOperationType::buy, 1, "1.0900");
    // Three rows are the two of the transfer and the new one. Waiting for all of them keeps the
    // test from reading a total made before the new lot came in.
    ASSERT_TRUE(waitFor([&] {
        return newPosition() != nullptr && panel_->adapter()->filteredArrayRowItems.size() == 3 &&
               totalText().has_value();
    }));
    // The fallback "none" keeps a missing cell from passing as an empty one.
    EXPECT_EQ(totalText().value_or("none"), "");

    // The future closed from the bar: the lots add up.
    panel.refreshTradingPermission();
    // Position 7002 is the contract of the future; what remains is counted in lots.
    select(7002);
    panel.closeSelectedAction();
    ASSERT_TRUE(waitFor([&] { return !hasRow(7002); }));
    // 1 + 0.5 = 1.5, shown with two decimals. The total may be recomputed after the row has gone,
    // so it is waited for and not read at once.
    EXPECT_TRUE(waitFor([&] { return totalText().value_or("") == "1.50"; })) << totalText().value_or("none");
}

} // namespace
} // namespace quantelo
