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
#include "codec/wire/MessageID.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "foundation/dates/FormatType.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/PropertyType.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "reports/orders/FilledOrdersTableViewController.h"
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

// A money figure rounded to the cent, as the fill's net profit and rebates
// read, and as the platform books each fee, rebate and profit.
double roundToCents(double value) { return std::round(value * 100) / 100; }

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

    std::int64_t lastTrade_ = 0;
    std::size_t ordersBefore_ = 0;
};

TEST_F(AccountFiguresSimulatorTest, TheAccountsFiguresFollowABuyAPartialAndAFullCloseOnBothAccounts) {
    const double euro = 1 / kEurUsdRate;
    // The dollar account's day before the round: the five trades of its
    // trades report (52.00 realised, 8.25 of fees, rebates that cancel out,
    // 22.5 lots), its positions' margins: 63,250 of GBP/USD and 300,612.50 of
    // the index future at 2 / 1.6 / 1.2 %, whose open profit, -10.00 and
    // 100.00, is available but not to withdraw.
    const Details dollarStart{
        100000, 100000, 100000 + 90 - 7277.25, 7277.25, 4366.35, 5821.8, 52.0, 43.75, 8.25, 0.0,
        5,      22.5,   100000 - 7277.25};
    const Details euroStart{25000, 25000, 25000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25000};
    const std::vector<Round> rounds = {
        {"DEMO-1001", 1001, 1, "USD", 1.0, kLot * 1.0844, 0.02, 0.016, 0.012, 90, dollarStart},
        {"DEMO-1002", 1002, 2, "EUR", euro, kLot, 0.04, 0.032, 0.024, 0, euroStart},
    };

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
                                entry->marketOperationsDynPropertyDict.count(PropertyType::account) != 0 &&
                                trades != nullptr && trades->adapter()->arrayRowItems.size() >= 5;
                     },
                     nullptr});

    for (const Round& round : rounds) {
        const Details& start = round.start;
        // Each figure a fill books, in the account's money to the cent.
        const auto booked = [&round](double dollars) { return roundToCents(dollars * round.dollar); };
        // The figures the account status tells with EUR/USD's open profit
        // and margin: the other margins and profits stay.
        const auto withPosition = [&round, &start](Details figures, double lots, double open) {
            const double value = lots * round.lotValue;
            figures.initialMargin = roundToCents(start.initialMargin + value * round.initialRate);
            figures.maintenanceMargin = roundToCents(start.maintenanceMargin + value * round.maintenanceRate);
            figures.warningMargin = roundToCents(start.warningMargin + value * round.warningRate);
            const double openProfit = round.otherOpen + open;
            figures.availableMargin = roundToCents(figures.balance + openProfit - figures.initialMargin);
            figures.withdrawal = std::max(
                0.0, roundToCents(figures.balance + std::min(openProfit, 0.0) - figures.initialMargin));
            return figures;
        };
        const auto afterFill = [](Details figures, const Fill& fill, double lots) {
            // The fill's figures as booked: its fee reads below 0.
            figures.balance = figures.cashBalance = roundToCents(figures.balance + fill.net);
            figures.todayGross = roundToCents(figures.todayGross + fill.gross);
            figures.todayNet = roundToCents(figures.todayNet + fill.net);
            figures.todayFees = roundToCents(figures.todayFees - fill.commission);
            figures.todayRebates = roundToCents(figures.todayRebates + fill.rebates);
            figures.todayTrades += 1;
            figures.todayVolume += lots;
            return figures;
        };

        // A lot bought at 1.0844, the market's ask: a fee of 2.80 with the
        // 0.30 for taking liquidity; at the bid of 1.0842 it loses 20.00.
        const Fill bought{-booked(2.8), 0, -booked(2.8), booked(-0.3)};
        const Details afterBuy = withPosition(afterFill(start, bought, 1), 1, booked(-20));

        // 0.4 of it sold by a limit at 1.0857 that waits for the bid: 52
        // dollars realised, a fee of 0.4 × 2.30 after the rebate of 0.20 a
        // lot; the 0.6 left gains 78 dollars at that bid.
        const Fill partlyClosed{-booked(0.92), booked(52), roundToCents(booked(52) - booked(0.92)),
                                booked(0.08)};
        const Details afterPartial = withPosition(afterFill(afterBuy, partlyClosed, 0.4), 0.6, booked(78));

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

} // namespace
} // namespace quantelo::account_figures_sim
