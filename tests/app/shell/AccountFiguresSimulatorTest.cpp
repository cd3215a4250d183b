// End to end over the demo platform, as the executable runs the terminal:
// the panels the user opens from the menus (Account Details, Order entry,
// Filled Orders) follow a round of EUR/USD on each demo account, a market
// buy of a lot, a resting limit that sells 0.4 of it and a market sell of
// the rest, and every figure reads what the demo's plans charge and the
// fills realised, worked out by hand below.
//
// The demo's prices stand still for the run; the test moves them.
//
// The dollar account DEMO-1001 keeps EUR/USD's money on its dollar asset;
// the euro account DEMO-1002 in euros at the platform's cross rate, EUR/USD
// 1.0843, which its fees (the plan's, in dollars) and profits take. The
// plan: 2.50 a lot, less a rebate of 0.20 a lot for a resting order's
// liquidity or plus 0.30 a lot for taking it. The risk plans: 2 / 1.6 /
// 1.2 % (initial, warning, maintenance) of a position's value on the dollar
// account, 4 / 3.2 / 2.4 % on the euro account.

#include "TerminalRunFixture.h"

#include "account/AccountDetailsTableAdapter.h"
#include "account/AccountDetailsTableViewController.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "foundation/dates/FormatType.h"
#include "properties/model/PropertyType.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "reports/orders/FilledOrdersTableViewController.h"
#include "shell/MainWindow.h"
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

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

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

// The Account Details figures of this test, by row.
struct Details {
    double balance, cashBalance, availableMargin, initialMargin, maintenanceMargin, warningMargin;
    double todayGross, todayNet, todayFees, todayRebates;
    int todayTrades;
    double todayVolume;
};

// A trade's row of the Filled Orders.
struct Fill {
    double commission, gross, net, rebates;
};

struct Round {
    const char* name;
    std::int64_t account;
    const char* currency;
    // One dollar in the account's money.
    double dollar;
    // The risk plan's rates.
    double initialRate, warningRate, maintenanceRate;
    // The day before the round, as the transfer states it.
    Details start;
};

// A money figure as the Account Details cut it to the cent, after moving it
// 1e-9 away from zero (the Filled Orders' fee and gross profit alike).
double cutToCents(double value) {
    const double moved = value < 0 ? value - 1e-9 : value + 1e-9;
    return std::trunc(moved * 100) / 100;
}

// A money figure rounded to the cent, as the fill's net profit and rebates read.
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
    return out.str();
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
            if (panel == nullptr || trades == nullptr) {
                return std::string("the panels are not open");
            }
            std::string wrong = mismatches(*panel->adapter(), details, round.currency);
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
    // the index future at 2 / 1.6 / 1.2 %.
    const Details dollarStart{
        100000, 100000, 100000 - 7277.25, 7277.25, 4366.35, 5821.8, 52.0, 43.75, 8.25, 0.0, 5, 22.5};
    const Details euroStart{25000, 25000, 25000, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<Round> rounds = {
        {"DEMO-1001", 1001, "USD", 1.0, 0.02, 0.016, 0.012, dollarStart},
        {"DEMO-1002", 1002, "EUR", euro, 0.04, 0.032, 0.024, euroStart},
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
                     }});
    steps.push_back({"the panels open, the Filled Orders with the day's report",
                     [] {
                         auto* trades = shownPanel<FilledOrdersTableViewController>();
                         auto* entry = shownPanel<OrderEntryViewController>();
                         return shownPanel<AccountDetailsTableViewController>() != nullptr &&
                                entry != nullptr &&
                                entry->marketOperationsDynPropertyDict.count(PropertyType::account) != 0 &&
                                trades != nullptr && trades->adapter()->arrayRowItems.size() >= 5;
                     },
                     nullptr});

    for (const Round& round : rounds) {
        const Details& start = round.start;
        // A lot bought at 1.0844, the market's ask: 108,440 dollars of EUR/USD,
        // a fee of 2.80 with the 0.30 for taking liquidity.
        const double value = kLot * 1.0844 * round.dollar;
        const Fill bought{-2.8 * round.dollar, 0, -2.8 * round.dollar, -0.3 * round.dollar};
        Details afterBuy = start;
        afterBuy.balance = afterBuy.cashBalance = start.balance - 2.8 * round.dollar;
        afterBuy.initialMargin = start.initialMargin + value * round.initialRate;
        afterBuy.maintenanceMargin = start.maintenanceMargin + value * round.maintenanceRate;
        afterBuy.warningMargin = start.warningMargin + value * round.warningRate;
        afterBuy.availableMargin = afterBuy.balance - afterBuy.initialMargin;
        afterBuy.todayNet = start.todayNet - 2.8 * round.dollar;
        afterBuy.todayFees = start.todayFees + 2.8 * round.dollar;
        afterBuy.todayRebates = start.todayRebates - 0.3 * round.dollar;
        afterBuy.todayTrades = start.todayTrades + 1;
        afterBuy.todayVolume = start.todayVolume + 1;

        // 0.4 of it sold by a limit at 1.0857 that waits for the bid: 52
        // dollars realised, a fee of 0.4 × 2.30 after the rebate of 0.20 a lot.
        const double partial = 0.4 * kLot * (1.0857 - 1.0844) * round.dollar;
        const Fill partlyClosed{-0.92 * round.dollar, partial, partial - 0.92 * round.dollar,
                                0.08 * round.dollar};
        Details afterPartial = afterBuy;
        afterPartial.balance = afterPartial.cashBalance = afterBuy.balance + partial - 0.92 * round.dollar;
        afterPartial.initialMargin = start.initialMargin + 0.6 * value * round.initialRate;
        afterPartial.maintenanceMargin = start.maintenanceMargin + 0.6 * value * round.maintenanceRate;
        afterPartial.warningMargin = start.warningMargin + 0.6 * value * round.warningRate;
        afterPartial.availableMargin = afterPartial.balance - afterPartial.initialMargin;
        afterPartial.todayGross = start.todayGross + partial;
        afterPartial.todayNet = afterBuy.todayNet + partial - 0.92 * round.dollar;
        afterPartial.todayFees = afterBuy.todayFees + 0.92 * round.dollar;
        afterPartial.todayRebates = afterBuy.todayRebates + 0.08 * round.dollar;
        afterPartial.todayTrades = afterBuy.todayTrades + 1;
        afterPartial.todayVolume = afterBuy.todayVolume + 0.4;

        // The other 0.6 sold at the market's bid of 1.0829: a loss of 90
        // dollars, a fee of 0.6 × 2.80.
        const double full = 0.6 * kLot * (1.0829 - 1.0844) * round.dollar;
        const Fill closed{-1.68 * round.dollar, full, full - 1.68 * round.dollar, -0.18 * round.dollar};
        Details afterClose = afterPartial;
        afterClose.balance = afterClose.cashBalance = afterPartial.balance + full - 1.68 * round.dollar;
        afterClose.initialMargin = start.initialMargin;
        afterClose.maintenanceMargin = start.maintenanceMargin;
        afterClose.warningMargin = start.warningMargin;
        afterClose.availableMargin = afterClose.balance - afterClose.initialMargin;
        afterClose.todayGross = afterPartial.todayGross + full;
        afterClose.todayNet = afterPartial.todayNet + full - 1.68 * round.dollar;
        afterClose.todayFees = afterPartial.todayFees + 1.68 * round.dollar;
        afterClose.todayRebates = afterPartial.todayRebates - 0.18 * round.dollar;
        afterClose.todayTrades = afterPartial.todayTrades + 1;
        afterClose.todayVolume = afterPartial.todayVolume + 0.6;

        steps.push_back({std::string(round.name) + " shown", [] { return true; },
                         [this, round] {
                             sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
                             showInDetails(round.account, round.currency);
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
