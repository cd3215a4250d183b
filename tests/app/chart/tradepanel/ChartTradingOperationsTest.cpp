// The trade column's operations for the chart: which question each asks
// under the settings and the items' warnings, what it sends (each item once,
// in order, stamped with the chart's panel id), which refuse notifications it
// posts; the trading check again at send time; one question at a time.
#include "../ChartTestApplication.h"
#include "app/trading/TradingGestures.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "messages/InstrumentInfoGroup.h"
#include "platform/NotificationCenter.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "support/ConnectedTradingContext.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/SymbolBuilder.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QCheckBox>
#include <QLabel>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kOperationsAccount = 7;
constexpr std::int64_t kUnknownAccount = 99;

// The session as the library's checks read it: connected, with the test's
// account, and trading locked while the flag says so.
class OperationsTradingContext final : public test::ConnectedTradingContext {
public:
    OperationsTradingContext(std::shared_ptr<const Account> account,
                             std::shared_ptr<std::atomic<bool>> locked)
        : account_(std::move(account)), locked_(std::move(locked)) {}
    bool isTradingUnlocked() const override { return !*locked_; }
    std::shared_ptr<const Account> account(std::int64_t accountID) const override {
        return account_ && account_->accountID == accountID ? account_ : nullptr;
    }

private:
    std::shared_ptr<const Account> account_;
    std::shared_ptr<std::atomic<bool>> locked_;
};

std::string operationsNumber(double value) { return QString::number(value).toStdString(); }

std::string operationsPanel(KXPanelId panel) {
    switch (panel) {
    case KXPanelId::desktop_ChartVisual: return "chart";
    case KXPanelId::desktop_Chart_OE: return "column";
    default: return std::to_string(static_cast<int>(panel));
    }
}

// The requests the column hands the stores, as lines.
class OperationsOrderCommands final : public PanelOrderCommands {
public:
    explicit OperationsOrderCommands(std::vector<std::string>& log) : log_(log) {}

    void cancelLastOrder(std::int64_t, const std::optional<SymbolID>&) override {}
    void cancelOrders(std::function<bool(const Order&)>) override {}
    void cancelLastPriceOrders(MarketOperationType, std::shared_ptr<const SymbolInfo>,
                               std::shared_ptr<const Account>) override {}
    void closePositions(std::function<bool(const Position&)>) override {}

    void placeOrder(const Order& order, TradeAnswerHandler answer) override {
        if (answer) {
            answers.push_back(std::move(answer));
        }
        std::string line = "place " + std::string(order.isBuy() ? "buy " : "sell ") +
                           (order.orderType == OrderType::market  ? "market "
                            : order.orderType == OrderType::limit ? "limit "
                                                                  : "other ") +
                           operationsNumber(order.price().doubleValue());
        if (order.price2()) {
            line += "/" + operationsNumber(order.price2()->doubleValue());
        }
        log_.push_back(line + " " + operationsPanel(order.clientPanelID));
    }
    void modifyOrder(const Order& order, TradeAnswerHandler) override {
        log_.push_back("replace " + std::to_string(order.orderID) + " " +
                       operationsNumber(order.price().doubleValue()) + " " +
                       operationsPanel(order.clientPanelID));
    }
    void cancelOrderList(std::vector<Order> orders, KXPanelId panel, TradeAnswersHandler answer) override {
        for (const Order& order : orders) {
            keep(answer, order.orderID);
            log_.push_back("cancel " + std::to_string(order.orderID) + " " + operationsPanel(panel) + "/" +
                           operationsPanel(order.clientPanelID));
        }
    }
    void closePositionList(std::vector<Position> positions, KXPanelId panel,
                           TradeAnswersHandler answer) override {
        for (const Position& position : positions) {
            keep(answer, position.positionID);
            log_.push_back("close " + std::to_string(position.positionID) + " " + operationsPanel(panel) +
                           "/" + operationsPanel(position.clientPanelID));
        }
    }
    void reversePositionList(std::vector<Position> positions, KXPanelId panel,
                             TradeAnswersHandler answer) override {
        for (const Position& position : positions) {
            keep(answer, position.positionID);
            log_.push_back("reverse " + std::to_string(position.positionID) + " " + operationsPanel(panel));
        }
    }
    void modifyPosition(const Position& edited, TradeAnswerHandler) override {
        log_.push_back("position " + std::to_string(edited.positionID) + " " +
                       operationsPanel(edited.clientPanelID));
    }
    // The last order went out this many seconds ago (none: no order yet).
    bool isRepeatOfLastSentOrder(std::int64_t seconds, const Order&) const override {
        return sentSecondsAgo && *sentSecondsAgo < seconds;
    }

    // Answers every request still waiting for its answer.
    void answerAll(const TradeAnswer& answer = TradeAnswer::accepted()) {
        for (const TradeAnswerHandler& handler : std::exchange(answers, {})) {
            handler(answer);
        }
    }

    std::optional<std::int64_t> sentSecondsAgo;
    // The answer handlers of the requests sent, in order.
    std::vector<TradeAnswerHandler> answers;

private:
    void keep(const TradeAnswersHandler& handler, std::int64_t id) {
        if (handler) {
            answers.push_back([handler, id](const TradeAnswer& answer) { handler(id, answer); });
        }
    }

    std::vector<std::string>& log_;
};

// What a question showed.
struct OperationsBox {
    std::string title;
    std::string second;
    bool checkBox = false;
    std::string error;
    bool operator==(const OperationsBox&) const = default;
};

std::ostream& operator<<(std::ostream& out, const OperationsBox& box) {
    return out << "{title \"" << box.title << "\", second \"" << box.second << "\", check box "
               << box.checkBox << ", error \"" << box.error << "\"}";
}

enum class OperationsAnswer { ok, cancel, tickThenOk, tickThenCancel };

class ChartTradingOperationsTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kBuyOrder = 11;
    static constexpr std::int64_t kSellOrder = 12;
    static constexpr std::int64_t kPosition = 21;
    static constexpr std::int64_t kAlort = 31;

    void SetUp() override {
        test::chartApplication();
        installTradingPropertyEditors();
        account_ = std::make_shared<Account>();
        account_->accountID = kOperationsAccount;
        account_->name = "Main";
        account_->rules.allowTrading = true;
        account_->rules.allowSLTP = true;
        account_->tradingStatus = AccountTradingStatus::active;
        account_->rules.visibilityInstrumentGroup = {AccountRules::kAllID};
        account_->rules.visibilityRoutes = {static_cast<std::int32_t>(AccountRules::kAllID)};
        account_->rules.allowTradingOutOfSession = true;

        auto route = std::make_shared<Route>();
        route->routeID = 1;
        route->tradeMode = Route::kTradingFlag;
        for (const OrderType type : {OrderType::market, OrderType::limit, OrderType::stopLimit}) {
            route->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
        }
        auto instrument = std::make_shared<Instrument>();
        instrument->tradeMode = TradeMode::tradingAllowed;
        instrument->tradeRouteIDs = {1};
        // A limit price 10 % or more from the reference price warns.
        instrument->warningForChangeFromLastPriceGroups =
            std::vector<WarningForChangeFromLastPriceGroup>{{0.0, 10.0}};
        Quote quote;
        quote.setRealBid(49.98);
        quote.setRealAsk(50.02);
        quote.referencePrice = 50.0;
        symbolID_ = SymbolID(100, 1, false, 1000);
        symbol_ = test::SymbolBuilder()
                      .id(symbolID_)
                      .name("ACME")
                      .route(route)
                      .instrument(instrument)
                      .environment(test::environmentTradingIn(
                          std::make_shared<OperationsTradingContext>(account_, locked_)))
                      .quote(quote)
                      .tickSize(0.01, 2)
                      .lotSize(Decimal::one())
                      .with([](SymbolInfo::Fields& fields) { fields.lotStep = Decimal::one(); })
                      .shared();
        cache_ = std::make_shared<DataCache>();
        cache_->accountsDictionary.setValue(account_, kOperationsAccount);
        cache_->setMainUsersAccount(account_);
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbolID_);
        cache_->symbolsDictionary.set(symbols);
        cache_->ordersDictionary.setValue(
            std::make_shared<const Order>(stored(kBuyOrder, MarketOperationType::buy, 49.0)), kBuyOrder);
        cache_->ordersDictionary.setValue(
            std::make_shared<const Order>(stored(kSellOrder, MarketOperationType::sell, 51.0)), kSellOrder);
        cache_->positionsDictionary.setValue(std::make_shared<const Position>(position(kPosition)),
                                             kPosition);

        settings_ = Settings::makeForTesting();
        settings_->confirmOrderPlacement = false;
        settings_->confirmModifications = false;
        settings_->confirmOrderCancelation = false;
        settings_->confirmPositionClosing = false;
        settings_->confirmAlortRemoving = false;
        settings_->warnIdenticalOrder = false;
        settings_->warnIdenticalOrderSec = 3;
        settings_->warnIfAggressiveOrder = false;
        context_.settings = settings_;
        context_.notifications = std::make_shared<NotificationCenter>();
        context_.lookups = SessionLookups([this] { return cache_; });
        commands_ = std::make_shared<OperationsOrderCommands>(requests_);
        context_.orders = commands_;
        context_.trading.addPositionModifyEvent = [this](const Position& edited) {
            requests_.push_back("event " + std::to_string(edited.positionID));
        };
        context_.alorts.command = [this](std::int64_t alortID, AlortCommand command) {
            requests_.push_back((command == AlortCommand::delete_ ? "delete " : "command ") +
                                std::to_string(alortID));
        };
        context_.alorts.openEditor = [this](const AlortModel& alort, PanelContext::Alorts::EditorType type) {
            requests_.push_back((type == PanelContext::Alorts::EditorType::edit ? "edit " : "create ") +
                                std::to_string(alort.alortID));
        };
        notices_ = std::make_unique<test::NotificationRecorder>(
            context_.notifications,
            std::initializer_list<std::string>{std::string(StoreNotification::orderActionInnerRefuse()),
                                               std::string(StoreNotification::positionActionInnerRefuse()),
                                               std::string(SessionNotification::alertActionInnerRefuse())});
        column_ = makeColumn();
    }

    void TearDown() override {
        column_.reset();
        notices_.reset();
        queue_->drain();
        requests_.clear();
        boxes_.clear();
        information_.clear();
        answer = OperationsAnswer::ok;
        okTwice = false;
        duringQuestion = {};
    }

    // A working limit order of the account, as the store keeps it.
    Order stored(std::int64_t id, MarketOperationType side, double price,
                 std::int64_t accountID = kOperationsAccount) {
        Order order;
        order.orderID = id;
        order.accountID = accountID;
        order.account = accountID == kOperationsAccount ? account_ : nullptr;
        order.setSymbol(symbol_);
        order.operationType = side;
        order.orderType = OrderType::limit;
        order.validity = OrderValidity::gtc;
        order.setAmount(Decimal::one());
        order.setPrice(Decimal::fromDouble(price));
        order.isOpen = true;
        order.status = OrderStatus::accepted;
        return order;
    }

    // A copy of a stored order moved to a new price, as a dragged line hands it in.
    Order moved(std::int64_t id, double price) {
        const auto found = cache_->ordersDictionary.valueForKey(id);
        Order order = found && *found ? Order::initCopy(**found) : stored(id, MarketOperationType::buy, 49.0);
        order.setPrice(Decimal::fromDouble(price));
        return order;
    }

    Position position(std::int64_t id, std::int64_t accountID = kOperationsAccount, int amount = 1) {
        Position made;
        made.positionID = id;
        made.accountID = accountID;
        made.account = accountID == kOperationsAccount ? account_ : nullptr;
        made.setSymbol(symbol_);
        made.operationType = MarketOperationType::buy;
        made.setAmount(Decimal(amount));
        made.setPrice(Decimal::fromDouble(50.0));
        return made;
    }

    Order templateOrder(OrderType type, MarketOperationType side, double price,
                        std::optional<double> price2 = std::nullopt) {
        Order order;
        order.orderType = type;
        order.operationType = side;
        order.setPrice(Decimal::fromDouble(price));
        if (price2) {
            order.setPrice2(Decimal::fromDouble(*price2));
        }
        return order;
    }

    AlortModel alort() {
        AlortModel made;
        made.alortID = kAlort;
        made.accountID = kOperationsAccount;
        made.symbolID = symbolID_;
        return made;
    }

    std::unique_ptr<ChartTradingController> makeColumn() {
        auto builder =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
        builder->orderType = OrderType::limit;
        builder->symbolID = symbolID_;
        builder->accountID = kOperationsAccount;
        builder->side = MarketOperationType::buy;
        builder->amount = Decimal::one();
        builder->validity = OrderValidity::gtc;
        builder->price = Decimal::fromDouble(49.0);
        builder->price2 = Decimal::fromDouble(48.0);
        auto column = ChartTradingController::makeController(
            context_, builder, KXPanelId::desktop_ChartVisual, KXPanelId::desktop_Chart_OE);
        column->runConfirmation = [this](Alert& alert) {
            OperationsBox seen;
            seen.title = alert.titleLabel && !alert.titleLabel->isHidden()
                             ? alert.titleLabel->text().toStdString()
                             : std::string();
            seen.second =
                alert.secondMessageLbl ? alert.secondMessageLbl->text().toStdString() : std::string();
            seen.checkBox = alert.checkBox && !alert.checkBox->isHidden();
            seen.error = alert.error && !alert.error->isHidden() ? alert.error->toPlainText().toStdString()
                                                                 : std::string();
            boxes_.push_back(seen);
            if (duringQuestion) {
                duringQuestion();
            }
            if ((answer == OperationsAnswer::tickThenOk || answer == OperationsAnswer::tickThenCancel) &&
                alert.checkBox) {
                alert.checkBox->click();
            }
            if (answer == OperationsAnswer::ok || answer == OperationsAnswer::tickThenOk) {
                alert.okAction();
                if (okTwice) {
                    alert.okAction();
                }
            } else {
                alert.cancelAction();
            }
        };
        column->showInformation = [this](Alert& alert) {
            information_.push_back(alert.message ? alert.message->toStdString() : std::string());
        };
        return column;
    }

    // The refuse notifications, as "order 11", "position 21", "alert 31".
    std::vector<std::string> notices() {
        queue_->drain();
        std::vector<std::string> lines;
        for (const Notification& note : notices_->received) {
            if (const auto* order = note.objectAs<std::shared_ptr<const Order>>()) {
                lines.push_back("order " + std::to_string((*order)->orderID));
            } else if (const auto* held = note.objectAs<std::shared_ptr<const Position>>()) {
                lines.push_back("position " + std::to_string((*held)->positionID));
            } else if (const auto* model = note.objectAs<std::shared_ptr<const AlortModel>>()) {
                lines.push_back("alert " + std::to_string((*model)->alortID));
            } else {
                lines.push_back(note.name + " without its item");
            }
        }
        return lines;
    }

    test::ScopedManualMainQueue queue_;
    std::shared_ptr<std::atomic<bool>> locked_ = std::make_shared<std::atomic<bool>>(false);
    PanelContext context_;
    std::shared_ptr<Settings> settings_;
    std::shared_ptr<DataCache> cache_;
    std::shared_ptr<Account> account_;
    SymbolID symbolID_;
    std::shared_ptr<SymbolInfo> symbol_;
    std::shared_ptr<OperationsOrderCommands> commands_;
    std::unique_ptr<test::NotificationRecorder> notices_;
    std::unique_ptr<ChartTradingController> column_;
    std::vector<std::string> requests_;
    std::vector<OperationsBox> boxes_;
    std::vector<std::string> information_;
    OperationsAnswer answer = OperationsAnswer::ok;
    bool okTwice = false;
    std::function<void()> duringQuestion;
};

TEST_F(ChartTradingOperationsTest, EachOperationAsksSendsAndRefusesAsItsSettingsAndWarningsSay) {
    const std::string identical = localizedFormat("alert.confirmation.identicalOrders", {"3"});
    const std::string sellWarning =
        Validator::limitPriceWarning(symbol_.get(), MarketOperationType::sell, OrderType::limit, 56.0)
            .value_or("no warning");
    const std::string place = localized("alert.confirmation.placeOrder");
    const std::string cancelAlert = localized("alert.confirmation.cancelAlert");
    const std::string closePosition = localized("alert.confirmation.closePosition") + " #21";
    const std::string overMaximum = localized("UserControl.VorlaneNumeric.warnIfGreaterMax");
    ASSERT_NE(sellWarning, "no warning");
    struct Case {
        const char* what;
        std::function<void(Settings&, OperationsOrderCommands&)> given;
        std::function<void(ChartTradingController&)> operation;
        OperationsAnswer answer;
        std::vector<std::string> requests;
        std::vector<OperationsBox> boxes;
        std::vector<std::string> notices;
    };
    const auto none = [](Settings&, OperationsOrderCommands&) {};
    const std::vector<Case> cases{
        {"place, all off: one order, no box",
         none,
         [&](ChartTradingController& c) {
             c.placeOrderAtPrice(templateOrder(OrderType::limit, MarketOperationType::buy, 49.5));
         },
         OperationsAnswer::ok,
         {"place buy limit 49.5/48 chart"},
         {},
         {}},
        {"a repeat within the seconds: a box with the warning alone",
         [](Settings& s, OperationsOrderCommands& orders) {
             s.warnIdenticalOrder = true;
             orders.sentSecondsAgo = 2;
         },
         [&](ChartTradingController& c) {
             c.placeOrderAtPrice(templateOrder(OrderType::limit, MarketOperationType::buy, 49.5));
         },
         OperationsAnswer::ok,
         {"place buy limit 49.5/48 chart"},
         {{"", identical, false, ""}},
         {}},
        {"a repeat at the seconds: no box",
         [](Settings& s, OperationsOrderCommands& orders) {
             s.warnIdenticalOrder = true;
             orders.sentSecondsAgo = 3;
         },
         [&](ChartTradingController& c) {
             c.placeOrderAtPrice(templateOrder(OrderType::limit, MarketOperationType::buy, 49.5));
         },
         OperationsAnswer::ok,
         {"place buy limit 49.5/48 chart"},
         {},
         {}},
        {"an aggressive price with the confirmation off: asked, no check box",
         [](Settings& s, OperationsOrderCommands&) { s.warnIfAggressiveOrder = true; },
         [&](ChartTradingController& c) {
             c.placeOrderAtPrice(templateOrder(OrderType::limit, MarketOperationType::buy, 50.1));
         },
         OperationsAnswer::ok,
         {"place buy limit 50.1/48 chart"},
         {{place, "", false, ""}},
         {}},
        {"confirmation on, Cancel: nothing, no notice",
         [](Settings& s, OperationsOrderCommands&) { s.confirmOrderPlacement = true; },
         [&](ChartTradingController& c) {
             c.placeOrderAtPrice(templateOrder(OrderType::limit, MarketOperationType::buy, 49.5));
         },
         OperationsAnswer::cancel,
         {},
         {{place, "", true, ""}},
         {}},
        {"a template without a stop price keeps the builder's",
         none,
         [&](ChartTradingController& c) {
             c.placeOrderAtPrice(templateOrder(OrderType::stopLimit, MarketOperationType::sell, 49.0));
         },
         OperationsAnswer::ok,
         {"place sell other 49/48 chart"},
         {},
         {}},
        {"the market buy button: at the ask, stamped with the column's id",
         none,
         [&](ChartTradingController& c) { c.placeMarketOrder(MarketOperationType::buy); },
         OperationsAnswer::ok,
         {"place buy market 50.02/48 column"},
         {},
         {}},
        {"the sell at bid button: a limit at the bid",
         none,
         [&](ChartTradingController& c) { c.sellBidAction(); },
         OperationsAnswer::ok,
         {"place sell limit 49.98/48 column"},
         {},
         {}},
        {"two modifies, the second far above the market: its warning alone, OK: both in order",
         none,
         [&](ChartTradingController& c) {
             c.modifyOrders({moved(kBuyOrder, 49.5), moved(kSellOrder, 56.0)});
         },
         OperationsAnswer::ok,
         {"replace 11 49.5 chart", "replace 12 56 chart"},
         {{"", sellWarning, false, ""}},
         {}},
        {"the same declined: both refused",
         none,
         [&](ChartTradingController& c) {
             c.modifyOrders({moved(kBuyOrder, 49.5), moved(kSellOrder, 56.0)});
         },
         OperationsAnswer::cancel,
         {},
         {{"", sellWarning, false, ""}},
         {"order 11", "order 12"}},
        {"two modifies confirmed: the count in the title",
         [](Settings& s, OperationsOrderCommands&) { s.confirmModifications = true; },
         [&](ChartTradingController& c) {
             c.modifyOrders({moved(kBuyOrder, 49.5), moved(kSellOrder, 51.5)});
         },
         OperationsAnswer::ok,
         {"replace 11 49.5 chart", "replace 12 51.5 chart"},
         {{localizedFormat("alert.confirmation.modifyOrders", {"2"}), "", true, ""}},
         {}},
        {"one modify confirmed, of an account not found: refused at once, nothing sent",
         [](Settings& s, OperationsOrderCommands&) { s.confirmModifications = true; },
         [&](ChartTradingController& c) {
             c.modifyOrders({stored(13, MarketOperationType::buy, 49.5, kUnknownAccount)});
         },
         OperationsAnswer::ok,
         {},
         {},
         {"order 13"}},
        {"one modify confirmed, of an instrument not found: refused at once, nothing sent",
         [](Settings& s, OperationsOrderCommands&) { s.confirmModifications = true; },
         [&](ChartTradingController& c) {
             Order elsewhere = moved(kBuyOrder, 49.5);
             elsewhere.setSymbol(
                 test::SymbolBuilder().id(SymbolID(101, 1, false, 1000)).name("ACME").shared());
             c.modifyOrders({elsewhere});
         },
         OperationsAnswer::ok,
         {},
         {},
         {"order 11"}},
        {"a stored order gone, one unchanged: both refused, nothing sent",
         none,
         [&](ChartTradingController& c) {
             c.modifyOrders({moved(77, 49.5), moved(kSellOrder, 51.0)});
         },
         OperationsAnswer::ok,
         {},
         {},
         {"order 77", "order 12"}},
        {"a position, confirmation off: one modify and its event line",
         none,
         [&](ChartTradingController& c) { c.modifyPosition(position(kPosition)); },
         OperationsAnswer::ok,
         {"position 21 chart", "event 21"},
         {},
         {}},
        {"a position gone: refused",
         none,
         [&](ChartTradingController& c) { c.modifyPosition(position(29)); },
         OperationsAnswer::ok,
         {},
         {},
         {"position 29"}},
        {"closing one of an unknown account, confirmation on: nothing",
         [](Settings& s, OperationsOrderCommands&) { s.confirmPositionClosing = true; },
         [&](ChartTradingController& c) { c.closePositions({position(kPosition, kUnknownAccount)}); },
         OperationsAnswer::ok,
         {},
         {},
         {}},
        {"closing two, confirmation on: the count in the title, both closed in order",
         [](Settings& s, OperationsOrderCommands&) { s.confirmPositionClosing = true; },
         [&](ChartTradingController& c) {
             c.closePositions({position(kPosition), position(22)});
         },
         OperationsAnswer::ok,
         {"close 21 chart/chart", "close 22 chart/chart"},
         {{localizedFormat("alert.confirmation.closePositions", {"2"}), "", true, ""}},
         {}},
        {"closing three lots over the account's two, the warning off: no error text",
         [](Settings& s, OperationsOrderCommands&) { s.confirmPositionClosing = true; },
         [&](ChartTradingController& c) {
             account_->maxOrderAmount = 2;
             c.closePositions({position(kPosition, kOperationsAccount, 3)});
         },
         OperationsAnswer::ok,
         {"close 21 chart/chart"},
         {{closePosition, "", true, ""}},
         {}},
        {"the same with the warning on: the warning as the error text",
         [](Settings& s, OperationsOrderCommands&) {
             s.confirmPositionClosing = true;
             s.warnIfQtyToCloseMoreMaxLot = true;
         },
         [&](ChartTradingController& c) {
             account_->maxOrderAmount = 2;
             c.closePositions({position(kPosition, kOperationsAccount, 3)});
         },
         OperationsAnswer::ok,
         {"close 21 chart/chart"},
         {{closePosition, "", true, overMaximum}},
         {}},
        {"cancelling one of an unknown account, confirmation on: refused, no box",
         [](Settings& s, OperationsOrderCommands&) { s.confirmOrderCancelation = true; },
         [&](ChartTradingController& c) {
             c.cancelOrders({stored(13, MarketOperationType::buy, 49.0, kUnknownAccount)});
         },
         OperationsAnswer::ok,
         {},
         {},
         {"order 13"}},
        {"cancelling two, confirmation off: each once, in order",
         none,
         [&](ChartTradingController& c) {
             c.cancelOrders({moved(kSellOrder, 51.0), moved(kBuyOrder, 49.0)});
         },
         OperationsAnswer::ok,
         {"cancel 12 chart/chart", "cancel 11 chart/chart"},
         {},
         {}},
        {"deleting an alert, confirmation off: one delete",
         none,
         [&](ChartTradingController& c) { c.removeAlort(alort()); },
         OperationsAnswer::ok,
         {"delete 31"},
         {},
         {}},
        {"the box ticked, then Cancel: refused, and the next one asks again",
         [](Settings& s, OperationsOrderCommands&) { s.confirmAlortRemoving = true; },
         [&](ChartTradingController& c) {
             c.removeAlort(alort());
             c.removeAlort(alort());
         },
         OperationsAnswer::tickThenCancel,
         {},
         {{cancelAlert, "", true, ""}, {cancelAlert, "", true, ""}},
         {"alert 31", "alert 31"}},
        {"the box ticked, then OK: the next one goes without a question",
         [](Settings& s, OperationsOrderCommands&) { s.confirmAlortRemoving = true; },
         [&](ChartTradingController& c) {
             c.removeAlort(alort());
             c.removeAlort(alort());
         },
         OperationsAnswer::tickThenOk,
         {"delete 31", "delete 31"},
         {{cancelAlert, "", true, ""}},
         {}},
        {"editing an alert opens it, without a question",
         [](Settings& s, OperationsOrderCommands&) { s.confirmAlortRemoving = true; },
         [&](ChartTradingController& c) { c.editAlort(alort()); },
         OperationsAnswer::ok,
         {"edit 31"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        c.given(*settings_, *commands_);
        answer = c.answer;
        c.operation(*column_);
        queue_->drain();
        EXPECT_EQ(requests_, c.requests);
        EXPECT_EQ(boxes_, c.boxes);
        EXPECT_EQ(notices(), c.notices);
        EXPECT_TRUE(information_.empty()) << information_.front();
    }
}

// What was asked is checked again when it goes out: trading locked while the
// question was open sends nothing and says why; a dragged order's change is
// refused, so its line goes back.
TEST_F(ChartTradingOperationsTest, TradingLockedWhileAskingSendsNothingAndSaysWhy) {
    settings_->confirmModifications = true;
    settings_->confirmOrderPlacement = true;
    settings_->confirmPositionClosing = true;
    duringQuestion = [this] { *locked_ = true; };
    column_->modifyOrders({moved(kBuyOrder, 49.5)});
    queue_->drain();
    column_->placeOrderAtPrice(templateOrder(OrderType::limit, MarketOperationType::buy, 49.5));
    column_->closePositions({position(kPosition)});
    queue_->drain();
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(notices(), (std::vector<std::string>{"order 11", "position 21"}));
    ASSERT_EQ(information_.size(), 3u);
    const std::string locked = localizedFormat("alert_closed_for_trading", {"Main"});
    for (const std::string& text : information_) {
        EXPECT_EQ(text, locked);
    }
    EXPECT_EQ(boxes_.size(), 3u);
}

// One action, one request: a call while the question is open is refused
// and asks nothing; OK pressed twice sends once.
TEST_F(ChartTradingOperationsTest, OneQuestionAtATimeAndOneRequestPerAnswer) {
    settings_->confirmModifications = true;
    settings_->confirmOrderCancelation = true;
    duringQuestion = [this] {
        column_->modifyOrders({moved(kSellOrder, 51.5)});
        column_->cancelOrders({moved(kSellOrder, 51.0)});
        column_->placeOrderAtPrice(templateOrder(OrderType::limit, MarketOperationType::buy, 49.5));
    };
    okTwice = true;
    column_->modifyOrders({moved(kBuyOrder, 49.5)});
    EXPECT_FALSE(column_->isAsking());
    queue_->drain();
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(requests_, (std::vector<std::string>{"replace 11 49.5 chart"}));
    EXPECT_EQ(notices(), (std::vector<std::string>{"order 12", "order 12"}));

    duringQuestion = {};
    column_->cancelOrders({moved(kBuyOrder, 49.0)});
    EXPECT_EQ(requests_, (std::vector<std::string>{"replace 11 49.5 chart", "cancel 11 chart/chart"}));
}

// One gesture, one order: a double click on a trade button places one
// order, and no button of the column places another while it waits for its
// answer; the answer frees them, a refusal says why.
TEST_F(ChartTradingOperationsTest, TradeButtonsPlaceOneOrderEachFromTheColumn) {
    const struct {
        ChartTradingController::TradeButton button;
        std::string request;
    } cases[] = {
        {ChartTradingController::addBid, "place buy limit 49.98 column"},
        {ChartTradingController::buyAsk, "place buy limit 50.02 column"},
        {ChartTradingController::buyMarket, "place buy market 50.02 column"},
        {ChartTradingController::sellMarket, "place sell market 49.98 column"},
        {ChartTradingController::sellBid, "place sell limit 49.98 column"},
        {ChartTradingController::addAsk, "place sell limit 50.02 column"},
    };
    column_->builder()->price2.reset();
    for (const auto& item : cases) {
        column_->tradeButton(item.button)->setEnabled(true);
    }
    QLTradeButton* other = column_->tradeButton(ChartTradingController::sellMarket);
    for (const auto& item : cases) {
        SCOPED_TRACE(item.request);
        requests_.clear();
        QLTradeButton* button = column_->tradeButton(item.button);
        test::doubleClick(*button);
        EXPECT_EQ(requests_, std::vector<std::string>{item.request});
        other->click();
        queue_->drain();
        EXPECT_EQ(requests_.size(), 1u) << "the order waits for its answer";
        ASSERT_EQ(commands_->answers.size(), 1u);
        commands_->answerAll();
        queue_->drain();
        button->click();
        EXPECT_EQ(requests_, (std::vector<std::string>{item.request, item.request}))
            << "answered: free again";
        commands_->answerAll();
        queue_->drain();
    }

    // A server that answers between the two presses of a double click: its
    // second press is still no press.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.request + ", answered at once");
        requests_.clear();
        test::doubleClick(*column_->tradeButton(item.button), [&] {
            commands_->answerAll();
            queue_->drain();
        });
        EXPECT_EQ(requests_, std::vector<std::string>{item.request});
        commands_->answerAll();
        queue_->drain();
    }

    requests_.clear();
    other->click();
    commands_->answerAll(TradeAnswer::refused("Not enough margin"));
    queue_->drain();
    EXPECT_EQ(information_, std::vector<std::string>{"Not enough margin"});
    other->click();
    EXPECT_EQ(requests_.size(), 2u);
}

TEST_F(ChartTradingOperationsTest, HotButtonsActOnTheInstrumentsItemsAfterTheirQuestion) {
    std::vector<std::string> messages;
    int presses = 0;
    QLButton* pressedDuring = nullptr;
    column_->runConfirmation = [&](Alert& alert) {
        messages.push_back(alert.message ? alert.message->toStdString() : std::string());
        if (pressedDuring != nullptr) {
            pressedDuring->click();
            pressedDuring->click();
            ++presses;
        }
        if (answer == OperationsAnswer::ok) {
            alert.okAction();
        } else {
            alert.cancelAction();
        }
    };
    const struct {
        const char* name;
        QLButton* ChartTradingController::*button;
        // The closing and the cancelling confirmation settings.
        bool confirmClosing;
        bool confirmCancel;
        OperationsAnswer answer;
        std::vector<std::string> requests;
        std::string message;
    } cases[] = {
        {"cancel all, asked, yes",
         &ChartTradingController::cancelAllButton,
         true,
         true,
         OperationsAnswer::ok,
         {"cancel 11 column/column", "cancel 12 column/column"},
         "Cancel 2 working order(s) of ACME on account Main?"},
        {"cancel all, asked, no",
         &ChartTradingController::cancelAllButton,
         true,
         true,
         OperationsAnswer::cancel,
         {},
         "Cancel 2 working order(s) of ACME on account Main?"},
        {"cancel all, not asked",
         &ChartTradingController::cancelAllButton,
         false,
         false,
         OperationsAnswer::cancel,
         {"cancel 11 column/column", "cancel 12 column/column"},
         ""},
        {"cancel buy",
         &ChartTradingController::cancelBuyButton,
         false,
         false,
         OperationsAnswer::ok,
         {"cancel 11 column/column"},
         ""},
        {"cancel sell",
         &ChartTradingController::cancelSellButton,
         false,
         false,
         OperationsAnswer::ok,
         {"cancel 12 column/column"},
         ""},
        {"close, asked, yes",
         &ChartTradingController::closeButton,
         true,
         true,
         OperationsAnswer::ok,
         {"close 21 column/column"},
         "Close 1 position(s) of ACME on account Main?"},
        {"reverse, asked, yes",
         &ChartTradingController::reverseButton,
         true,
         true,
         OperationsAnswer::ok,
         {"reverse 21 column"},
         "Reverse 1 position(s) of ACME on account Main?"},
        {"close all asks by the closing setting, not the cancelling one",
         &ChartTradingController::closeButton,
         true,
         false,
         OperationsAnswer::cancel,
         {},
         "Close 1 position(s) of ACME on account Main?"},
        {"close all without the closing setting asks nothing",
         &ChartTradingController::closeButton,
         false,
         true,
         OperationsAnswer::cancel,
         {"close 21 column/column"},
         ""},
        {"cancel all asks by the cancelling setting, not the closing one",
         &ChartTradingController::cancelAllButton,
         false,
         true,
         OperationsAnswer::cancel,
         {},
         "Cancel 2 working order(s) of ACME on account Main?"},
        {"cancel all without the cancelling setting asks nothing",
         &ChartTradingController::cancelAllButton,
         true,
         false,
         OperationsAnswer::cancel,
         {"cancel 11 column/column", "cancel 12 column/column"},
         ""},
        {"reverse, asked, no",
         &ChartTradingController::reverseButton,
         true,
         true,
         OperationsAnswer::cancel,
         {},
         "Reverse 1 position(s) of ACME on account Main?"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        commands_->answerAll();
        queue_->drain();
        requests_.clear();
        messages.clear();
        settings_->confirmOrderCancelation = item.confirmCancel;
        settings_->confirmPositionClosing = item.confirmClosing;
        answer = item.answer;
        QLButton* button = column_.get()->*item.button;
        button->setEnabled(true);
        button->click();
        EXPECT_EQ(requests_, item.requests);
        EXPECT_EQ(messages,
                  item.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{item.message});
    }

    // Two presses during the question: one action.
    commands_->answerAll();
    queue_->drain();
    settings_->confirmOrderCancelation = true;
    answer = OperationsAnswer::ok;
    requests_.clear();
    pressedDuring = column_->cancelAllButton;
    column_->cancelAllButton->click();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(requests_, (std::vector<std::string>{"cancel 11 column/column", "cancel 12 column/column"}));
    pressedDuring = nullptr;

    // A double click on a hot button that asks nothing: one request, and the
    // position waits for its answer.
    commands_->answerAll();
    queue_->drain();
    settings_->confirmPositionClosing = false;
    requests_.clear();
    test::doubleClick(*column_->closeButton);
    column_->reverseButton->click();
    EXPECT_EQ(requests_, std::vector<std::string>{"close 21 column/column"});

    // An instrument without a short name is named by its full name.
    commands_->answerAll();
    queue_->drain();
    symbol_->editFields().name.clear();
    symbol_->setDefaultFullSymbolName("ACME Corporation");
    settings_->confirmPositionClosing = true;
    answer = OperationsAnswer::cancel;
    messages.clear();
    column_->closeAllPositions();
    EXPECT_EQ(messages, std::vector<std::string>{"Close 1 position(s) of ACME Corporation on account Main?"});

    // Orders of one side only, a position on another route: the states say
    // so, and a press with nothing matching asks nothing.
    cache_->ordersDictionary.removeValue(kBuyOrder);
    Position elsewhere = position(kPosition);
    elsewhere.setSymbol(test::SymbolBuilder().id(SymbolID(101, 1, false, 1000)).name("ACME").shared());
    cache_->positionsDictionary.setValue(std::make_shared<const Position>(elsewhere), kPosition);
    column_->validateHotButtons();
    EXPECT_TRUE(column_->cancelSellButton->isEnabled());
    EXPECT_TRUE(column_->cancelAllButton->isEnabled());
    EXPECT_FALSE(column_->cancelBuyButton->isEnabled());
    EXPECT_FALSE(column_->closeButton->isEnabled());
    requests_.clear();
    messages.clear();
    column_->cancelBuy();
    column_->closeAllPositions();
    EXPECT_TRUE(requests_.empty());
    EXPECT_TRUE(messages.empty());
}

// Quick trading on the chart is checked for the column's product type only
// while the column shows.
TEST_F(ChartTradingOperationsTest, QuickTradingTakesTheShownColumnsProductType) {
    const ChartTradingDelegate& delegate = *column_;
    column_->builder()->productType = ProductType::intraday;
    EXPECT_EQ(delegate.quickTradingProductType(), ProductType::general);
    column_->show();
    ASSERT_TRUE(column_->isVisible());
    column_->builder()->productType = ProductType::intraday;
    EXPECT_EQ(delegate.quickTradingProductType(), ProductType::intraday);
    column_->hide();
    EXPECT_EQ(delegate.quickTradingProductType(), ProductType::general);
}

} // namespace
} // namespace quantelo
