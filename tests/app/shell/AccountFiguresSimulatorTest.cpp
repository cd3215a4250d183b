// End to end over the demo platform, as the executable runs the terminal:
// the panels the user opens from the menus (Account Details, Order entry,
// Filled Orders, and the withdrawal window from the toolbar's account menu)
// follow a round of EUR/USD on each demo account, a market buy of a lot, a
// resting limit that sells 0.4 of it and a market sell of the rest, and
// every figure reads what the demo's plans charge and the fills realised,
// worked out by hand below, so that every sum a user makes of them holds to
// the cent.
//
// The demo's prices stand still for the run; the test moves them.
//
// The dollar account DEMO-1001 keeps EUR/USD's money on its dollar asset;
// the euro account DEMO-1002 in euros at the platform's cross rate, EUR/USD
// 1.0843, which its fees (the plan's, in dollars) and profits take, each
// booked to the cent. The plan: 2.50 a lot, less a rebate of 0.20 a lot for
// a resting order's liquidity or plus 0.30 a lot for taking it. The risk
// plans: 2 / 1.6 / 1.2 % (initial, warning, maintenance) of a position's
// value on the dollar account, 4 / 3.2 / 2.4 % on the euro account, where a
// lot of EUR/USD is worth its 100,000 EUR. The available margin is the
// equity (the balance and the open positions' profit at their closing
// prices) less the initial margin; what may be withdrawn counts an open loss
// but no open gain.

#include "TerminalRunFixture.h"

#include "account/AccountDetailsTableAdapter.h"
#include "account/AccountDetailsTableViewController.h"
#include "account/WithdrawalViewController.h"
#include "cache/DataCache.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "foundation/dates/FormatType.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/PropertyType.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "protocol/LocalizationUtils.h"
#include "reports/orders/FilledOrdersTableViewController.h"
#include "services/EventItem.h"
#include "shell/MainWindow.h"
#include "shell/toolbar/ToolbarWidgetControl.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "trading/Trade.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/orders/FilledOrdersRowItem.h"
#include "trading/orders/FilledOrdersTableAdapter.h"

#include "support/Patience.h"
#include "support/ScopedMachineTimeZone.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace quantelo::account_figures_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::Step;

constexpr std::int32_t kRoute = 1;
constexpr std::int64_t kEurUsd = 1001;
constexpr double kEurUsdRate = 1.0843;
constexpr double kLot = 100000;

template <class Panel>
Panel* shownPanel() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* panel = dynamic_cast<Panel*>(widget); panel != nullptr && panel->isVisible()) {
            return panel;
        }
    }
    return nullptr;
}

// A figure as the panels write it ("-2.80 USD", "92722.75 USD", "23.5",
// "6"): its number and its currency, if any; no number gives NaN.
struct Shown {
    double value = std::nan("");
    std::string currency;
    std::string text;
};
Shown shownFigure(const std::string& text) {
    Shown shown;
    shown.text = text;
    std::string number = text;
    if (const auto blank = text.rfind(' '); blank != std::string::npos) {
        shown.currency = text.substr(blank + 1);
        number = text.substr(0, blank);
    }
    std::string plain;
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (number.compare(i, 3, "\u2212") == 0) {
            plain += '-';
            i += 2;
        } else if (number[i] != ',' && number[i] != ' ') {
            plain += number[i];
        }
    }
    // The text's own decimal point, whatever the C library's locale.
    double value = 0;
    const char* const last = plain.data() + plain.size();
    if (const auto [end, error] = std::from_chars(plain.data(), last, value);
        !plain.empty() && error == std::errc() && end == last) {
        shown.value = value;
    }
    return shown;
}

// The Account Details figures of this test, by row, and what the withdrawal
// window shows may be withdrawn.
struct Details {
    double balance, cashBalance, availableMargin, initialMargin, maintenanceMargin, warningMargin;
    double todayGross, todayNet, todayFees, todayRebates;
    int todayTrades;
    double todayVolume;
    double withdrawal;
};

// A trade's row of the Filled Orders.
struct Fill {
    double commission, gross, net, rebates;
};

struct Round {
    const char* name;
    std::int64_t account;
    // The asset that keeps EUR/USD's money, and its currency.
    std::int64_t asset;
    const char* currency;
    // One dollar in the account's money.
    double dollar;
    // The worth of a lot of EUR/USD bought at 1.0844 in the account's money.
    double lotValue;
    // The risk plan's rates.
    double initialRate, warningRate, maintenanceRate;
    // The open profit of the account's other positions at the demo's prices.
    double otherOpen;
    // The day before the round, as the transfer states it.
    Details start;
};

// A money figure as the Account Details cut it to the cent, after moving it
// 1e-9 away from zero (the Filled Orders' fee and gross profit alike).
double cutToCents(double value) {
    const double moved = value < 0 ? value - 1e-9 : value + 1e-9;
    return std::trunc(moved * 100) / 100;
}

// A money figure rounded to the cent as a decimal, half away from zero: as
// the fill's net profit and rebates read, and as the platform books each fee,
// rebate and profit (0.575 is 0.58 however its double falls).
double roundToCents(double value) {
    return Decimal::fromDouble(value)
        .rounded(10, Decimal::RoundingMode::plain)
        .rounded(2, Decimal::RoundingMode::plain)
        .doubleValue();
}

bool readsMoney(const Shown& shown, double value, const char* currency, bool rounded = false) {
    return std::abs(shown.value - (rounded ? roundToCents(value) : cutToCents(value))) < 1e-9 &&
           shown.currency == currency;
}

// What each row shows: the money rows in the account's currency, with the
// text a user reads; a mismatch names the row and its text.
std::string mismatches(const AccountDetailsTableAdapter& adapter, const Details& want, const char* currency) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(4);
    const auto money = [&](const char* row, const std::shared_ptr<DualRowItem>& item, double value) {
        const Shown shown =
            shownFigure(item && item->value() ? item->value()->stringValue().value_or("") : "");
        if (!readsMoney(shown, value, currency)) {
            out << row << " reads \"" << shown.text << "\", not " << value << " " << currency << "; ";
        }
    };
    const auto count = [&](const char* row, const std::shared_ptr<DualRowItem>& item, double value) {
        const Shown shown =
            shownFigure(item && item->value() ? item->value()->stringValue().value_or("") : "");
        if (!(std::abs(shown.value - value) < 1e-9) || !shown.currency.empty()) {
            out << row << " reads \"" << shown.text << "\", not " << value << "; ";
        }
    };
    money("Balance", adapter.balanceRowItem, want.balance);
    money("Cash balance", adapter.cashBalanceRowItem, want.cashBalance);
    money("Available margin", adapter.availableFundsRowItem, want.availableMargin);
    money("Initial margin", adapter.initialMarginReqRowItem, want.initialMargin);
    money("Maintenance margin", adapter.maintMarginReqRowItem, want.maintenanceMargin);
    money("Warning margin requirement", adapter.warnMarginReqRowItem, want.warningMargin);
    money("Today's gross P/L", adapter.todayGrossRowItem, want.todayGross);
    money("Today's net P/L", adapter.todayNetRowItem, want.todayNet);
    // The fees read as what they took off: below 0.
    money("Today's fees", adapter.todayFeesRowItem, -want.todayFees);
    money("Today's rebates", adapter.todayRebatesRowItem, want.todayRebates);
    count("Today's trades", adapter.todayTradesRowItem, want.todayTrades);
    count("Today's volume", adapter.todayVolumeRowItem, want.todayVolume);
    money("Available for withdrawal", adapter.withdrawalRowItem, want.withdrawal);
    // The open loss is the open gross loss as that row reads it, to the cent.
    const auto shown = [](const std::shared_ptr<DualRowItem>& item) {
        return shownFigure(item && item->value() ? item->value()->stringValue().value_or("") : "");
    };
    const Shown gross = shown(adapter.openGrossRowItem);
    const Shown loss = shown(adapter.unrealizedLossRowItem);
    if (std::isnan(gross.value) || std::isnan(loss.value) ||
        std::abs(loss.value - std::max(0.0, -gross.value)) > 1e-9) {
        out << "Unrealized loss reads \"" << loss.text << "\" beside Open gross P/L \"" << gross.text
            << "\"; ";
    }
    return out.str();
}

// What the withdrawal window shows may be withdrawn from the account's asset.
std::string withdrawalMismatch(const WithdrawalViewController& window, std::int64_t account, double want) {
    if (window.currentAccountID != account || !window.availableDP) {
        return "the withdrawal window is not on the account";
    }
    const Shown shown = shownFigure(window.availableDP->value());
    if (!(std::abs(shown.value - cutToCents(want)) < 1e-9)) {
        std::ostringstream out;
        out << std::fixed << std::setprecision(2) << "the withdrawal window reads \"" << shown.text
            << "\", not " << want << "; ";
        return out.str();
    }
    return {};
}

// The newest trade of the account the Filled Orders list, and how its
// columns read against the fill's figures.
std::string fillMismatches(const FilledOrdersTableViewController& panel, std::int64_t account,
                           std::int64_t newerThan, const Fill& want, const char* currency,
                           std::int64_t& tradeID) {
    const FilledOrdersTableAdapter& adapter = *panel.adapter();
    const RowItem* newest = nullptr;
    tradeID = newerThan;
    for (const auto& row : adapter.arrayRowItems) {
        const auto* item = dynamic_cast<const FilledOrdersRowItem*>(row.get());
        const Trade* trade = item != nullptr ? item->trade() : nullptr;
        if (trade != nullptr && trade->accountID == account && trade->tradeID > tradeID) {
            tradeID = trade->tradeID;
            newest = row.get();
        }
    }
    if (newest == nullptr) {
        return "no new trade of the account";
    }
    std::ostringstream out;
    out << std::fixed << std::setprecision(4);
    const auto check = [&](const char* column, double value, bool rounded) {
        const auto item = adapter.columnsDictionary.column(column);
        const std::string text = item && item->stringValue ? item->stringValue(*newest).value_or("") : "";
        const Shown shown = shownFigure(text);
        if (!readsMoney(shown, value, currency, rounded)) {
            out << column << " reads \"" << text << "\", not " << value << " " << currency << "; ";
        }
    };
    // The fee and the gross profit are cut to the cent, the net profit and
    // the rebates rounded.
    check("panel.NewTrades.Commission", want.commission, false);
    check("panel.NewTrades.RealizedProfitLoss", want.gross, false);
    check("panel.NewTrades.Net_PL", want.net, true);
    check("panel.NewTrades.Rebates", want.rebates, true);
    return out.str();
}

// The dollar account's day before a round: the five trades of its trades
// report (52.00 realised, 8.25 of fees, rebates that cancel out, 22.5 lots),
// its positions' margins: 63,250 of GBP/USD and 300,612.50 of the index
// future at 2 / 1.6 / 1.2 %, whose open profit, -10.00 and 100.00, is
// available but not to withdraw.
Round dollarRound() {
    const Details start{
        100000, 100000, 100000 + 90 - 7277.25, 7277.25, 4366.35, 5821.8, 52.0, 43.75, 8.25, 0.0,
        5,      22.5,   100000 - 7277.25};
    return {"DEMO-1001", 1001, 1, "USD", 1.0, kLot * 1.0844, 0.02, 0.016, 0.012, 90, start};
}

Round euroRound() {
    const Details start{25000, 25000, 25000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25000};
    return {"DEMO-1002", 1002, 2, "EUR", 1 / kEurUsdRate, kLot, 0.04, 0.032, 0.024, 0, start};
}

// The figures the account status tells with `lots` of EUR/USD bought at
// 1.0844 open and `open` of profit on them in the account's money: the
// other margins and profits stay.
Details withEurUsd(const Round& round, Details figures, double lots, double open) {
    const Details& start = round.start;
    const double value = lots * round.lotValue;
    figures.initialMargin = roundToCents(start.initialMargin + value * round.initialRate);
    figures.maintenanceMargin = roundToCents(start.maintenanceMargin + value * round.maintenanceRate);
    figures.warningMargin = roundToCents(start.warningMargin + value * round.warningRate);
    // The open profit as the account's open gross profit reads it.
    const double openProfit = cutToCents(round.otherOpen + open);
    figures.availableMargin = roundToCents(figures.balance + openProfit - figures.initialMargin);
    figures.withdrawal =
        std::max(0.0, roundToCents(figures.balance + std::min(openProfit, 0.0) - figures.initialMargin));
    return figures;
}

// The figures after a fill, as booked: its fee reads below 0.
Details afterFill(Details figures, const Fill& fill, double lots) {
    figures.balance = figures.cashBalance = roundToCents(figures.balance + fill.net);
    figures.todayGross = roundToCents(figures.todayGross + fill.gross);
    figures.todayNet = roundToCents(figures.todayNet + fill.net);
    figures.todayFees = roundToCents(figures.todayFees - fill.commission);
    figures.todayRebates = roundToCents(figures.todayRebates + fill.rebates);
    figures.todayTrades += 1;
    figures.todayVolume += lots;
    return figures;
}

// The row's figure as it reads.
Shown rowFigure(const std::shared_ptr<DualRowItem>& item) {
    return shownFigure(item && item->value() ? item->value()->stringValue().value_or("") : "");
}

// A figure read in whole cents, so that sums of them are exact.
long long cents(double value) { return std::llround(value * 100); }

class AccountFiguresSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    // The demo tells of the day's trades and orders in its platform's day
    // (Europe/Berlin), the reports list the day of the terminal's zone: in
    // another zone the two days part around its midnight. So the machine's
    // zone and the terminal's chosen one are the platform's, set before the
    // simulator and the terminal start (the test's end gives them back).
    AccountFiguresSimulatorTest() { FormatType::setGlobalTimeZone("Europe/Berlin"); }
    test::ScopedMachineTimeZone platformZone_{"Europe/Berlin"};

    sim::Scenario platform() const override {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            json["quotes"].erase("randomWalkMilliseconds");
        });
    }

    // Places the order from the order entry panel as its user does: the
    // account picked in its selector, the side, type, quantity and price
    // set, then the trade button.
    static void placeFromOrderEntry(std::int64_t account, MarketOperationType side, OrderType type,
                                    const char* quantity, std::optional<const char*> price = std::nullopt) {
        auto* entry = shownPanel<OrderEntryViewController>();
        ASSERT_NE(entry, nullptr);
        const auto found = entry->marketOperationsDynPropertyDict.find(PropertyType::account);
        ASSERT_NE(found, entry->marketOperationsDynPropertyDict.end()) << "the form offers its accounts";
        // Held as the selector's host holds it: the pick builds the rows anew.
        const auto selector = std::dynamic_pointer_cast<SelectAccountDynProperty>(found->second);
        ASSERT_NE(selector, nullptr);
        if (selector->value() != account) {
            selector->accountSelected(account);
        }
        MarketOperationsBuilder& order = *entry->builder();
        ASSERT_EQ(order.accountID, account);
        ASSERT_EQ(order.symbolID, SymbolID(kRoute, kEurUsd)) << "the panel opens on EUR/USD";
        order.side = side;
        order.orderType = type;
        order.validity = type == OrderType::market ? OrderValidity::day : OrderValidity::gtc;
        order.amount = Decimal::fromString(quantity);
        if (price) {
            order.price = Decimal::fromString(*price);
        }
        entry->rebuildProperties(false);
        entry->validate(ValidationLevel::level1);
        ASSERT_FALSE(entry->error()) << *entry->error();
        entry->tradeButton->click();
    }

    // Opens the withdrawal window from the toolbar's account menu, as its user does.
    static void openWithdrawal() {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* toolbar = dynamic_cast<ToolbarWidgetControl*>(widget);
            if (toolbar == nullptr) {
                continue;
            }
            const std::unique_ptr<QMenu> menu = toolbar->makeAccountMenu();
            for (QAction* action : menu->actions()) {
                if (action->objectName() == QStringLiteral("toolbar.menu.withdrawal")) {
                    action->trigger();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no toolbar offers the withdrawal";
    }

    // Shows the account (its money's asset) in the withdrawal window, as its
    // account and asset pickers do.
    static void showInWithdrawal(std::int64_t accountID, std::int64_t assetID) {
        auto* window = shownPanel<WithdrawalViewController>();
        ASSERT_NE(window, nullptr);
        window->accountChanged(accountID);
        window->assetChanged(assetID);
    }

    // Shows the account (its money's asset) in the Account Details panel, as
    // its account selector and asset pop-up do.
    static void showInDetails(std::int64_t accountID, const char* currency) {
        auto* details = shownPanel<AccountDetailsTableViewController>();
        ASSERT_NE(details, nullptr);
        const auto account = details->panelContext().lookups.account(accountID);
        ASSERT_NE(account, nullptr);
        details->accountSelected(account, false);
        if (details->popupShown()) {
            details->didSelectItem(details->popupButton()->findText(currency));
        }
    }

    // A step that waits for the panels to read the figures (or 15 seconds),
    // then checks them, naming every row that reads otherwise.
    Step expectFigures(const std::string& what, const Round& round, const Details& details,
                       std::optional<Fill> fill) {
        auto since = std::make_shared<std::optional<QElapsedTimer>>();
        const auto read = [this, round, details, fill] {
            auto* panel = shownPanel<AccountDetailsTableViewController>();
            auto* trades = shownPanel<FilledOrdersTableViewController>();
            auto* window = shownPanel<WithdrawalViewController>();
            if (panel == nullptr || trades == nullptr || window == nullptr) {
                return std::string("the panels are not open");
            }
            std::string wrong = mismatches(*panel->adapter(), details, round.currency);
            wrong += withdrawalMismatch(*window, round.account, details.withdrawal);
            if (fill) {
                std::int64_t tradeID = 0;
                wrong += fillMismatches(*trades, round.account, lastTrade_, *fill, round.currency, tradeID);
            }
            return wrong;
        };
        return {what,
                [since, read] {
                    if (!*since) {
                        since->emplace();
                        (*since)->start();
                    }
                    return read().empty() ||
                           (*since)->hasExpired(test::patience(std::chrono::seconds(15)).count());
                },
                [this, what, read, round, fill] {
                    const std::string wrong = read();
                    EXPECT_TRUE(wrong.empty()) << round.name << ", " << what << ": " << wrong;
                    if (fill) {
                        fillMismatches(*shownPanel<FilledOrdersTableViewController>(), round.account,
                                       lastTrade_, *fill, round.currency, lastTrade_);
                    }
                }};
    }

    // The demo logon, then the Account Details, the order entry, the Filled
    // Orders and the withdrawal window, opened as their user opens them.
    static std::vector<Step> panelsOpen() {
        std::vector<Step> steps = logOn();
        steps.push_back({"the menus of the panels",
                         [] {
                             return choosable(menuItemTitled("panel.accountDetails")) &&
                                    choosable(menuItemTitled("panel.menu.OrderEntry")) &&
                                    choosable(menuItemTitled("panel.trades"));
                         },
                         [] {
                             menuItemTitled("panel.accountDetails")->trigger();
                             menuItemTitled("panel.menu.OrderEntry")->trigger();
                             menuItemTitled("panel.trades")->trigger();
                             openWithdrawal();
                         }});
        steps.push_back({"the panels open, the Filled Orders with the day's report",
                         [] {
                             auto* trades = shownPanel<FilledOrdersTableViewController>();
                             auto* entry = shownPanel<OrderEntryViewController>();
                             return shownPanel<AccountDetailsTableViewController>() != nullptr &&
                                    shownPanel<WithdrawalViewController>() != nullptr && entry != nullptr &&
                                    entry->marketOperationsDynPropertyDict.count(PropertyType::account) !=
                                        0 &&
                                    trades != nullptr && trades->adapter()->arrayRowItems.size() >= 5;
                         },
                         nullptr});
        return steps;
    }

    // A step that waits (or 15 seconds) until the Account Details read what
    // `check` wants (it answers what reads otherwise), then fails on what
    // still does.
    static Step expectDetails(const std::string& what,
                              std::function<std::string(const AccountDetailsTableAdapter&)> check) {
        auto since = std::make_shared<std::optional<QElapsedTimer>>();
        const auto read = [check] {
            auto* panel = shownPanel<AccountDetailsTableViewController>();
            return panel == nullptr ? std::string("the panel is not open") : check(*panel->adapter());
        };
        return {what,
                [since, read] {
                    if (!*since) {
                        since->emplace();
                        (*since)->start();
                    }
                    return read().empty() ||
                           (*since)->hasExpired(test::patience(std::chrono::seconds(15)).count());
                },
                [what, read] {
                    const std::string wrong = read();
                    EXPECT_TRUE(wrong.empty()) << what << ": " << wrong;
                }};
    }

    std::int64_t lastTrade_ = 0;
    std::size_t ordersBefore_ = 0;
};

TEST_F(AccountFiguresSimulatorTest, TheAccountsFiguresFollowABuyAPartialAndAFullCloseOnBothAccounts) {
    const std::vector<Round> rounds = {dollarRound(), euroRound()};
    std::vector<Step> steps = panelsOpen();

    for (const Round& round : rounds) {
        const Details& start = round.start;
        // Each figure a fill books, in the account's money to the cent.
        const auto booked = [&round](double dollars) { return roundToCents(dollars * round.dollar); };
        const auto withPosition = [&round](const Details& figures, double lots, double open) {
            return withEurUsd(round, figures, lots, open);
        };

        // A lot bought at 1.0844, the market's ask: a fee of 2.80 with the
        // 0.30 for taking liquidity; at the bid of 1.0842 it loses 20.00.
        const Fill bought{-booked(2.8), 0, -booked(2.8), booked(-0.3)};
        const Details afterBuy = withPosition(afterFill(start, bought, 1), 1, -20 * round.dollar);

        // 0.4 of it sold by a limit at 1.0857 that waits for the bid: 52
        // dollars realised, a fee of 0.4 × 2.30 after the rebate of 0.20 a
        // lot; the 0.6 left gains 78 dollars at that bid.
        const Fill partlyClosed{-booked(0.92), booked(52), roundToCents(booked(52) - booked(0.92)),
                                booked(0.08)};
        const Details afterPartial =
            withPosition(afterFill(afterBuy, partlyClosed, 0.4), 0.6, 78 * round.dollar);

        // The other 0.6 sold at the market's bid of 1.0829: a loss of 90
        // dollars, a fee of 0.6 × 2.80.
        const Fill closed{-booked(1.68), booked(-90), roundToCents(booked(-90) - booked(1.68)),
                          booked(-0.18)};
        const Details afterClose = withPosition(afterFill(afterPartial, closed, 0.6), 0, 0);

        steps.push_back({std::string(round.name) + " shown", [] { return true; },
                         [this, round] {
                             sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
                             showInDetails(round.account, round.currency);
                             showInWithdrawal(round.account, round.asset);
                         }});
        steps.push_back(expectFigures("before the round", round, start, std::nullopt));
        steps.push_back({std::string(round.name) + ": a market buy", [] { return true; },
                         [round] {
                             placeFromOrderEntry(round.account, MarketOperationType::buy, OrderType::market,
                                                 "1");
                         }});
        steps.push_back(expectFigures("after the buy", round, afterBuy, bought));
        steps.push_back({std::string(round.name) + ": a resting limit sells 0.4", [] { return true; },
                         [this, round] {
                             ordersBefore_ = receivedCount(MessageID::newOrder);
                             placeFromOrderEntry(round.account, MarketOperationType::sell, OrderType::limit,
                                                 "0.4", "1.0857");
                         }});
        // The limit rests, the node's answer in, until the bid comes up to it.
        steps.push_back({std::string(round.name) + ": the bid reaches the limit",
                         [this] {
                             const auto* entry = shownPanel<OrderEntryViewController>();
                             return receivedCount(MessageID::newOrder) > ordersBefore_ && entry != nullptr &&
                                    !entry->isSending();
                         },
                         [this] { sim_->setQuote(kRoute, kEurUsd, 1.0857, 1.0859); }});
        steps.push_back(expectFigures("after the partial close", round, afterPartial, partlyClosed));
        steps.push_back({std::string(round.name) + ": a market sell of the rest", [] { return true; },
                         [this, round] {
                             sim_->setQuote(kRoute, kEurUsd, 1.0829, 1.0831);
                             placeFromOrderEntry(round.account, MarketOperationType::sell, OrderType::market,
                                                 "0.6");
                         }});
        steps.push_back(expectFigures("after the full close", round, afterClose, closed));
    }
    steps.push_back({"the end", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// What a trader adds up on the euro account's Account Details adds up to the
// cent while a lot of EUR/USD is open: Projected balance is Balance and Open
// gross P/L (24,997.42 and -18.44 make 24,978.98; cutting their exact sum
// read 24,978.97), Available margin is Balance and Open gross P/L less the
// Initial margin, Available for withdrawal the same with the loss. Half of
// the lot closed by a resting limit takes half the opening fee along: the
// half left reads 1.29 EUR between its gross and net profit, not all 2.58.
TEST_F(AccountFiguresSimulatorTest, TheEuroAccountsFiguresAddUpAndAHalfCloseTakesHalfTheFee) {
    const Round round = euroRound();
    std::vector<Step> steps = panelsOpen();
    // The sums, each row as it reads; `fee` is what the open position's
    // gross and net profit differ by, `trades` the day's trades by then.
    const auto sums = [](double fee, int trades) {
        return [fee, trades](const AccountDetailsTableAdapter& adapter) {
            std::ostringstream out;
            const Shown balance = rowFigure(adapter.balanceRowItem);
            const Shown projected = rowFigure(adapter.projectBalanceRowItem);
            const Shown gross = rowFigure(adapter.openGrossRowItem);
            const Shown net = rowFigure(adapter.openNetRowItem);
            const Shown available = rowFigure(adapter.availableFundsRowItem);
            const Shown withdrawal = rowFigure(adapter.withdrawalRowItem);
            const Shown initial = rowFigure(adapter.initialMarginReqRowItem);
            const Shown count = rowFigure(adapter.todayTradesRowItem);
            const Shown positions = rowFigure(adapter.positionsRowItem);
            for (const Shown* figure : {&balance, &projected, &gross, &net, &available, &withdrawal, &initial,
                                        &count, &positions}) {
                if (std::isnan(figure->value)) {
                    return "a row reads \"" + figure->text + "\"";
                }
            }
            if (count.value != trades || positions.value != 1 || gross.value == 0) {
                return std::string("the fill is not in yet");
            }
            if (cents(projected.value) != cents(balance.value) + cents(gross.value)) {
                out << "Projected balance reads \"" << projected.text << "\" beside Balance \""
                    << balance.text << "\" and Open gross P/L \"" << gross.text << "\"; ";
            }
            if (cents(available.value) != cents(balance.value) + cents(gross.value) - cents(initial.value)) {
                out << "Available margin reads \"" << available.text << "\" beside Balance \"" << balance.text
                    << "\", Open gross P/L \"" << gross.text << "\" and Initial margin \"" << initial.text
                    << "\"; ";
            }
            if (cents(withdrawal.value) !=
                cents(balance.value) + std::min(cents(gross.value), 0LL) - cents(initial.value)) {
                out << "Available for withdrawal reads \"" << withdrawal.text << "\"; ";
            }
            if (cents(gross.value) - cents(net.value) != cents(fee)) {
                out << "Open net P/L \"" << net.text << "\" is not Open gross P/L \"" << gross.text
                    << "\" less a fee of " << fee << "; ";
            }
            return out.str();
        };
    };
    steps.push_back({"DEMO-1002 shown", [] { return true; },
                     [this, round] {
                         sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
                         showInDetails(round.account, round.currency);
                         showInWithdrawal(round.account, round.asset);
                     }});
    // A lot bought at 1.0844: 2.80 USD of fee is 2.58 EUR; at the bid of
    // 1.0842 it loses 20.00 USD, -18.4451 EUR.
    steps.push_back(
        {"a market buy", [] { return true; },
         [round] { placeFromOrderEntry(round.account, MarketOperationType::buy, OrderType::market, "1"); }});
    steps.push_back(expectDetails("after the buy", sums(2.58, 1)));
    // Half of it sold by a limit at 1.0857 that waits for the bid.
    steps.push_back({"a resting limit sells half", [] { return true; },
                     [this, round] {
                         ordersBefore_ = receivedCount(MessageID::newOrder);
                         placeFromOrderEntry(round.account, MarketOperationType::sell, OrderType::limit,
                                             "0.5", "1.0857");
                     }});
    steps.push_back({"the bid reaches the limit",
                     [this] {
                         const auto* entry = shownPanel<OrderEntryViewController>();
                         return receivedCount(MessageID::newOrder) > ordersBefore_ && entry != nullptr &&
                                !entry->isSending();
                     },
                     [this] { sim_->setQuote(kRoute, kEurUsd, 1.0857, 1.0859); }});
    steps.push_back(expectDetails("after half of it closed", sums(1.29, 2)));
    steps.push_back({"the end", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// The dollar account's figures follow the prices between fills: Available
// margin and Available for withdrawal move with the bid of the open lot as
// the demo tells them (it told them only at fills). Its fees are booked as
// decimals: a resting 0.25 of a lot at 2.30 a lot costs 0.575, booked 0.58
// (the double's binary value booked 0.57), 0.75 of a lot 1.725, booked 1.73.
TEST_F(AccountFiguresSimulatorTest, TheDollarAccountsFiguresFollowThePricesAndItsFeesAreBookedAsDecimals) {
    const Round round = dollarRound();
    std::vector<Step> steps = panelsOpen();
    steps.push_back({"DEMO-1001 shown", [] { return true; },
                     [this, round] {
                         sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
                         showInDetails(round.account, round.currency);
                         showInWithdrawal(round.account, round.asset);
                     }});
    steps.push_back(expectFigures("before the buy", round, round.start, std::nullopt));
    steps.push_back(
        {"a market buy", [] { return true; },
         [round] { placeFromOrderEntry(round.account, MarketOperationType::buy, OrderType::market, "1"); }});
    const Fill bought{-2.8, 0, -2.8, -0.3};
    const Details afterBuy = afterFill(round.start, bought, 1);
    steps.push_back(expectFigures("after the buy", round, withEurUsd(round, afterBuy, 1, -20), bought));
    // Between fills: the bid falls to 1.0830 (the lot loses 140.00), then
    // rises to 1.0850 (it gains 60.00, not withdrawn).
    struct Move {
        double bid;
        double open;
    };
    for (const Move move : {Move{1.0830, -140}, Move{1.0850, 60}}) {
        std::ostringstream what;
        what << "the bid at " << move.bid;
        steps.push_back({what.str() + " moves", [] { return true; },
                         [this, move] { sim_->setQuote(kRoute, kEurUsd, move.bid, move.bid + 0.0002); }});
        steps.push_back(
            expectFigures(what.str(), round, withEurUsd(round, afterBuy, 1, move.open), std::nullopt));
    }
    // Two resting limits close the lot: 0.25 at 1.0857, 0.75 at 1.0860, each
    // 2.30 a lot after its rebate of 0.20.
    struct Close {
        const char* quantity;
        const char* price;
        double bid;
        double lots;
        Fill fill;
    };
    Details figures = afterBuy;
    double left = 1;
    for (const Close& close : {Close{"0.25", "1.0857", 1.0857, 0.25, {-0.58, 32.5, 31.92, 0.05}},
                               Close{"0.75", "1.0860", 1.0860, 0.75, {-1.73, 120, 118.27, 0.15}}}) {
        const std::string what = std::string("a resting limit sells ") + close.quantity;
        steps.push_back({what, [] { return true; },
                         [this, round, close] {
                             ordersBefore_ = receivedCount(MessageID::newOrder);
                             placeFromOrderEntry(round.account, MarketOperationType::sell, OrderType::limit,
                                                 close.quantity, close.price);
                         }});
        steps.push_back({what + ": the bid reaches it",
                         [this] {
                             const auto* entry = shownPanel<OrderEntryViewController>();
                             return receivedCount(MessageID::newOrder) > ordersBefore_ && entry != nullptr &&
                                    !entry->isSending();
                         },
                         [this, close] { sim_->setQuote(kRoute, kEurUsd, close.bid, close.bid + 0.0002); }});
        figures = afterFill(figures, close.fill, close.lots);
        left -= close.lots;
        const double open = left * kLot * (close.bid - 1.0844);
        steps.push_back(
            expectFigures(what + " filled", round, withEurUsd(round, figures, left, open), close.fill));
    }
    steps.push_back({"the end", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// A withdrawal from the demo is answered: paid out, the balance and what may
// be withdrawn read 1,000.50 less and the event log tells the operation in
// words (the demo's reject came under the code the terminal keeps quiet).
TEST_F(AccountFiguresSimulatorTest, AWithdrawalInTheDemoIsPaidOutAndTold) {
    const Round round = dollarRound();
    std::vector<Step> steps = panelsOpen();
    steps.push_back({"DEMO-1001 shown", [] { return true; },
                     [this, round] {
                         sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
                         showInDetails(round.account, round.currency);
                         showInWithdrawal(round.account, round.asset);
                     }});
    steps.push_back(expectFigures("before the withdrawal", round, round.start, std::nullopt));
    steps.push_back({"1,000.50 withdrawn from the window",
                     [] {
                         auto* window = shownPanel<WithdrawalViewController>();
                         return window != nullptr && window->withdrawBtn != nullptr;
                     },
                     [] {
                         auto* window = shownPanel<WithdrawalViewController>();
                         window->editorChanged(WithdrawalViewController::UpdatingControls::amount,
                                               Decimal::fromString("1000.50"));
                         ASSERT_TRUE(window->withdrawBtn->isEnabled())
                             << window->withdrawBtn->toolTip().toStdString();
                         window->withdrawBtn->click();
                     }});
    Details after = round.start;
    after.balance -= 1000.5;
    after.cashBalance -= 1000.5;
    after.availableMargin -= 1000.5;
    after.withdrawal -= 1000.5;
    steps.push_back(expectFigures("after the withdrawal", round, after, std::nullopt));
    steps.push_back({"the event log tells it",
                     [] {
                         auto* panel = shownPanel<AccountDetailsTableViewController>();
                         const auto cache =
                             panel != nullptr ? panel->panelContext().lookups.dataCache() : nullptr;
                         if (!cache) {
                             return false;
                         }
                         return cache->eventItems.read([](const auto& items) {
                             for (const auto& item : items) {
                                 if (!item || item->title != LocalizationUtils::accountOperationText(3) ||
                                     !item->informationText) {
                                     continue;
                                 }
                                 // The amount as the log writes it, with or without grouping.
                                 std::string text = *item->informationText;
                                 text.erase(std::remove(text.begin(), text.end(), ','), text.end());
                                 if (text.find("1000.50") != std::string::npos) {
                                     return true;
                                 }
                             }
                             return false;
                         });
                     },
                     [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// The demo keeps its book for the run: logged on again, the terminal finds
// the lot the first logon bought and the buy limit it left resting (the
// orders counted are the dollar asset's buys) beside the
// scenario's two positions and its order, and the balance as the fee left
// it (the second logon read the scenario's opening book again).
TEST_F(AccountFiguresSimulatorTest, ASecondLogonFindsWhatTheFirstTraded) {
    const Round round = dollarRound();
    const auto book = [](double positions, double orders, double balance) {
        return [=](const AccountDetailsTableAdapter& adapter) {
            std::ostringstream out;
            const Shown shownPositions = rowFigure(adapter.positionsRowItem);
            const Shown shownOrders = rowFigure(adapter.ordersRowItem);
            const Shown shownBalance = rowFigure(adapter.balanceRowItem);
            if (shownPositions.value != positions) {
                out << "Positions reads \"" << shownPositions.text << "\"; ";
            }
            if (shownOrders.value != orders) {
                out << "Orders reads \"" << shownOrders.text << "\"; ";
            }
            if (cents(shownBalance.value) != cents(balance)) {
                out << "Balance reads \"" << shownBalance.text << "\"; ";
            }
            return out.str();
        };
    };
    std::vector<Step> first = panelsOpen();
    first.push_back({"DEMO-1001 shown", [] { return true; },
                     [this, round] {
                         sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
                         showInDetails(round.account, round.currency);
                     }});
    first.push_back(expectDetails("the scenario's book", book(2, 1, 100000)));
    first.push_back(
        {"a market buy", [] { return true; },
         [round] { placeFromOrderEntry(round.account, MarketOperationType::buy, OrderType::market, "1"); }});
    first.push_back(expectDetails("after the buy", book(3, 1, 100000 - 2.8)));
    first.push_back({"a limit that rests", [] { return true; },
                     [round] {
                         placeFromOrderEntry(round.account, MarketOperationType::buy, OrderType::limit, "0.5",
                                             "1.0700");
                     }});
    first.push_back(expectDetails("the limit working", book(3, 2, 100000 - 2.8)));
    first.push_back({"the first run ends", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(first)), 0);

    std::vector<Step> second = logOn();
    second.push_back({"the Account Details opened",
                      [] { return choosable(menuItemTitled("panel.accountDetails")); },
                      [] { menuItemTitled("panel.accountDetails")->trigger(); }});
    second.push_back({"DEMO-1001 shown",
                      [] { return shownPanel<AccountDetailsTableViewController>() != nullptr; },
                      [round] { showInDetails(round.account, round.currency); }});
    second.push_back(expectDetails("the second logon's book", book(3, 2, 100000 - 2.8)));
    second.push_back({"the end", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(second)), 0);
}

} // namespace
} // namespace quantelo::account_figures_sim
