/*
 * Checks a positions bar by the texts and colours its labels end up with. Each test puts positions
 * into a DataCache, binds a bar to an instrument and an account with setSymbolAccount, and
 * compares the labels, mostly through strings in which colours appear by name. The bar, the cache,
 * the settings and a notification center are joined by one PanelContext, so a test changes the
 * shared objects and the bar reads them. Binding updates the labels at once, while posted notices
 * take effect after drainBarQueue. Time comes from a number the tests advance by hand, and the
 * theme is process-wide, so the fixture puts it back to light at both ends.
 */
#include "trading/positions/PositionsBar.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/views/DoubleLabelControl.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/Position.h"
#include "trading/positions/PositionsBarTest.h"
#include "workspace/PanelContext.h"
#include "workspace/records/MarketDepthTestObject.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace quantelo {
namespace {

// The bound account's id, written both into the Account and into each stored position. One case
// moves a position to id 20 to see it left out.
constexpr std::int64_t kBarAccount = 10;

// Runs the Qt event queue five times over. Handling one queued item may queue another, so a single
// pass could stop before the labels have been refreshed.
void drainBarQueue() {
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Builds an instrument with its own id on route 7. The trading position type decides which title
// and which quantity labels the bar shows; with tickGroup false no tick size is set, which the
// points case needs for its fallback to the plain tick count.
std::shared_ptr<SymbolInfo> barSymbol(std::int32_t id, TradingPositionType type, bool tickGroup = true) {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::futures;
    instrument->tradingPositionType = type;
    auto route = std::make_shared<Route>();
    route->routeID = 7;
    test::SymbolBuilder builder;
    builder.instrumentID(id).name("ES").instrument(instrument).id(SymbolID(7, id)).route(route);
    if (tickGroup) {
        // A step of 0.25 with 2 decimals: 3 ticks become 0.75 points, and a price of 4503 reads
        // "4503.00".
        builder.tickSize(0.25, 2);
    }
    return builder.shared();
}

// Holds one account in USD, an empty cache and a notification center of its own. Tests call store
// for the positions, then make and setSymbolAccount for the bar, in that order when the first
// binding is to show the figures.
class PositionsBarDisplayTest : public ::testing::Test {
public:
    // The application object comes first, since widgets cannot be created without one. Resource
    // folder and theme follow before a bar is built, because its colours and texts are compared
    // directly.
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        ColorManager::applyTheme(ColorTheme::light);
        auto usd = std::make_shared<AssetType>("USD");
        usd->assetID = 1;
        account = std::make_shared<Account>();
        account->accountID = kBarAccount;
        account->name = "Account 10";
        auto holding = std::make_shared<AssetAccount>();
        holding->assetID = 1;
        holding->assetType = usd;
        // Two decimals for amounts in the account's currency: a profit of 12.349 is shown as
        // 12.34.
        holding->assetPresission = 2;
        // The same holding is entered under its asset id and as the current asset. A later test
        // clears currentAsset alone, leaving this entry in place.
        account->assetAccounts[1] = holding;
        account->currentAsset = holding;
        cache->accountsDictionary.setValue(account, kBarAccount);
        // The bar gets its data through these three shared objects, so a test can alter the cache
        // or the settings after the bar exists. The center is the fixture's own, which lets
        // observerCount be compared with zero once the bar has gone.
        context.lookups = SessionLookups::over(cache);
        context.notifications = center;
        context.settings = settings;
    }
    // The bar goes while the context and the center are still alive. The light theme is set again
    // because the theme outlasts the fixture and a test may have ended in dark.
    void TearDown() override {
        bar.reset();
        ColorManager::applyTheme(ColorTheme::light);
    }

    // Puts a complete position into the cache under its id; storing the same id again replaces the
    // earlier record. No notice is posted here, so a bar that is already bound needs one from the
    // test, or a new binding, to show the change.
    std::shared_ptr<Position> store(std::int64_t id, MarketOperationType side, double quantity, double price,
                                    const std::shared_ptr<SymbolInfo>& symbol, double gross = 0,
                                    std::optional<double> ticks = std::nullopt) {
        auto made = std::make_shared<Position>();
        made->positionID = id;
        made->account = account;
        made->accountID = kBarAccount;
        made->setSymbol(symbol);
        made->operationType = side;
        made->setAmount(Decimal::fromDouble(quantity));
        made->setPrice(Decimal::fromDouble(price));
        // Profit and ticks are given, not worked out from prices. That is why a long at 4500
        // beside a short at 4510 still reads P/L 0.00 when the test passes no gross value.
        made->grossPnL = gross;
        made->PnLTicks = ticks;
        cache->positionsDictionary.setValue(made, id);
        return made;
    }

    // Replaces the bar with a new one in its starting modes, not yet bound. The colour pairs are
    // set before the caller binds it, so the first figures already use them. Tests of the
    // palette's own pairs must build the bar themselves, as this would overwrite those pairs.
    PositionsBar& make() {
        bar = std::make_unique<PositionsBar>(context);
        bar->resize(560, PositionsBar::kBarHeight);
        // The bar reads the fixture's now through this function, so the hover test moves time by
        // adding to a number instead of sleeping.
        bar->clock = [this] { return now; };
        // Pairs of their own, to tell which one a label took.
        const auto pair = [](const char* hex) { return KXColor(QColor(QString::fromLatin1(hex))); };
        bar->longPositionBackgroundColor = pair("#2e7d32");
        bar->longPositionTextColor = pair("#e8f5e9");
        bar->shortPositionBackgroundColor = pair("#c62828");
        bar->shortPositionTextColor = pair("#ffebee");
        bar->multiplePositionBackgroundColor = pair("#6a1b9a");
        bar->multiplePositionTextColor = pair("#f3e5f5");
        bar->profitBackgroundColor = pair("#1565c0");
        bar->profitTextColor = pair("#e3f2fd");
        bar->lossBackgroundColor = pair("#ef6c00");
        bar->lossTextColor = pair("#fff3e0");
        return *bar;
    }

    // A colour by what it stands for.
    std::string colorName(const QColor& color) const {
        // Reads the palette and the bar's pairs at the moment of the call, so the names follow the
        // current theme and need a live bar.
        const Colors& palette = Colors::shared();
        const std::map<std::string, QColor> names = {
            {"empty", bar->emptyBackgroundColor},
            {"hover", bar->hoverColor},
            {"text", palette.textFieldTextColor()},
            {"palette-long", palette.longPositionBackgroundColor()},
            {"palette-short", palette.shortPositionBackgroundColor()},
            {"long", bar->longPositionBackgroundColor.currentColor()},
            {"long-text", bar->longPositionTextColor.currentColor()},
            {"short", bar->shortPositionBackgroundColor.currentColor()},
            {"short-text", bar->shortPositionTextColor.currentColor()},
            {"multiple", bar->multiplePositionBackgroundColor.currentColor()},
            {"multiple-text", bar->multiplePositionTextColor.currentColor()},
            {"profit", bar->profitBackgroundColor.currentColor()},
            {"profit-text", bar->profitTextColor.currentColor()},
            {"loss", bar->lossBackgroundColor.currentColor()},
            {"loss-text", bar->lossTextColor.currentColor()},
        };
        // The map is walked in alphabetical order and the first match wins. Were two entries to
        // share a colour, the earlier name would be returned: "empty" before "hover",
        // "palette-long" before "palette-short".
        for (const auto& [name, known] : names) {
            if (known == color) {
                return name;
            }
        }
        // A colour outside the list comes back as its hex code, so a failed comparison still tells
        // which colour was drawn.
        return color.name().toStdString();
    }
    // Gives title, value, background and text colour in one string, such as "Qty 2
    // long/long-text".
    std::string label(const DoubleLabelControl& shown) const {
        return shown.titleString.toStdString() + " " + shown.valueString.toStdString() + " " +
               colorName(shown.backgroundColor) + "/" + colorName(shown.textColor());
    }
    // The bar as the user reads it: the shown labels, left to right.
    std::string shown() const {
        std::string out = label(*bar->pricePositionLabel) + " | ";
        // isHidden is asked rather than isVisible: the bar is never shown on screen here, and Qt
        // calls the children of an unshown parent not visible. isHidden tells just whether the
        // label itself was hidden.
        if (!bar->netQuantityPositionLabel->isHidden()) {
            out += label(*bar->netQuantityPositionLabel);
        }
        // A second test, not an else. If the net label and the pair of labels were shown together,
        // both would land in the string and the comparison would fail.
        if (!bar->buySellQuantityPositionLabel->isHidden()) {
            out += label(*bar->buyQuantityPositionLabel) + ", " + label(*bar->sellQuantityPositionLabel);
        }
        return out + " | " + label(*bar->plPositionLabel);
    }
    // Sends a press and a release straight to the label. sendEvent delivers synchronously, so the
    // new text can be read as soon as this returns.
    void clickPL() {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF at(5, 5);
            // The last button argument is the state after the event: the left button is held after
            // the press and no button is held after the release.
            QMouseEvent event(type, at, bar->plPositionLabel->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(bar->plPositionLabel, &event);
        }
    }
    // Delivers enter or leave directly, so the result does not depend on where the real pointer
    // is.
    void hoverPL(bool enter) {
        QEvent event(enter ? QEvent::Enter : QEvent::Leave);
        QCoreApplication::sendEvent(bar->plPositionLabel, &event);
    }

    // Declared first and therefore destroyed last, after the bar, the center and the cache below
    // it.
    ScopedQtMainQueue mainQueue;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<Settings> settings = Settings::makeForTesting();
    std::shared_ptr<Account> account;
    PanelContext context;
    std::unique_ptr<PositionsBar> bar;
    // The starting point of the hand-driven clock; only differences from it matter to the tests.
    double now = 1000;
};

using BarSide = MarketOperationType;

// Covers which title, quantities and colours go with each kind of instrument and each balance of
// longs and shorts. Every expected string holds the three parts made by shown, separated by bars.
TEST_F(PositionsBarDisplayTest, TheFiguresFollowTheInstrumentsKindAndTheBalance) {
    const auto netting = barSymbol(1, TradingPositionType::onePosition);
    const auto separate = barSymbol(2, TradingPositionType::multiplePosition);
    const auto fifo = barSymbol(3, TradingPositionType::netPositionFIFO);
    struct Case {
        const char* name;
        std::shared_ptr<SymbolInfo> symbol;
        // Left empty where the case has no positions; the loop checks for that, since calling an
        // empty std::function throws.
        std::function<void(PositionsBarDisplayTest&)> arrange;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no position, netting instrument: the average price's title",
         netting,
         {},
         "Price --- empty/text | Qty --- empty/text | P/L --- empty/text"},
        {"no position, separate positions: the break-even title, both sides",
         separate,
         {},
         "B/E --- empty/text | Qty --- palette-long/text, Qty --- palette-short/text | P/L --- empty/text"},
        {"one long: the average price and the net quantity in long colours", netting,
         [&](PositionsBarDisplayTest& t) { t.store(1, BarSide::buy, 2, 4500.25, netting, 12.5); },
         "Price 4500.25 long/long-text | Qty 2 long/long-text | P/L 12.50 profit/profit-text"},
        {"one short: short colours, the net quantity signed", netting,
         [&](PositionsBarDisplayTest& t) { t.store(1, BarSide::sell, 3, 4500.5, netting, -20); },
         "Price 4500.50 short/short-text | Qty -3 short/short-text | P/L -20.00 loss/loss-text"},
        {"two longs netting out (FIFO): the average of both", fifo,
         [&](PositionsBarDisplayTest& t) {
             // The average is weighted by quantity: (1 x 4500 + 3 x 4504) / 4 = 4503.
             t.store(1, BarSide::buy, 1, 4500, fifo);
             t.store(2, BarSide::buy, 3, 4504, fifo);
         },
         "Price 4503.00 long/long-text | Qty 4 long/long-text | P/L 0.00 profit/profit-text"},
        {"long and short apart: the break-even price in the multiple colours", separate,
         [&](PositionsBarDisplayTest& t) {
             // Break-even divides the net cost by the net quantity: (3 x 4500 - 1 x 4510) / (3 -
             // 1) = 8990 / 2 = 4495. The two quantities stay apart, each in its own label.
             t.store(1, BarSide::buy, 3, 4500, separate);
             t.store(2, BarSide::sell, 1, 4510, separate);
         },
         "B/E 4495.00 multiple/multiple-text | Qty 3 palette-long/text, Qty 1 palette-short/text | P/L 0.00 "
         "profit/profit-text"},
        {"only longs apart: not multiple", separate,
         [&](PositionsBarDisplayTest& t) { t.store(1, BarSide::buy, 2, 4500, separate); },
         "B/E 4500.00 long/long-text | Qty 2 palette-long/text, Qty 0 palette-short/text | P/L 0.00 "
         "profit/profit-text"},
        {"as much bought as sold: flat, no price", separate,
         [&](PositionsBarDisplayTest& t) {
             // The net quantity is 2 - 2 = 0, so a break-even price would mean dividing by zero.
             // The price label is empty, yet both quantities and the profit are still shown.
             t.store(1, BarSide::buy, 2, 4500, separate);
             t.store(2, BarSide::sell, 2, 4510, separate);
         },
         "B/E --- empty/text | Qty 2 palette-long/text, Qty 2 palette-short/text | P/L 0.00 "
         "profit/profit-text"},
        {"a negative price: none shown", netting,
         [&](PositionsBarDisplayTest& t) { t.store(1, BarSide::buy, 1, -12.5, netting); },
         "Price --- empty/text | Qty 1 long/long-text | P/L 0.00 profit/profit-text"},
        {"another account's and instrument's positions: none of them", netting,
         [&](PositionsBarDisplayTest& t) {
             // Only accountID is changed; the record's account pointer still leads to the bound
             // account. The case therefore passes only if positions are picked by the id.
             auto other = t.store(1, BarSide::buy, 2, 4500, netting);
             other->accountID = 20;
             // The right account but instrument 2, while the bar is bound to instrument 1.
             t.store(2, BarSide::buy, 2, 4500, separate);
         },
         "Price --- empty/text | Qty --- empty/text | P/L --- empty/text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse ids 1 and 2. Without clearing, a second position from one case would be
        // added to the figures of the next.
        cache->positionsDictionary.removeAll();
        if (c.arrange) {
            c.arrange(*this);
        }
        // A new bar for each case, so no mode or figure carries over. The labels are read right
        // after the binding, with no turn of the queue between.
        make().setSymbolAccount(c.symbol, account);
        EXPECT_EQ(shown(), c.expected);
    }
}

// Currency amounts lose their extra decimals toward zero, while ticks are rounded to the nearest
// whole: -12.345 reads -12.34, but -2.6 ticks read -3. Zero differs too: it takes the profit
// colours in currency and the empty ones in ticks.
TEST_F(PositionsBarDisplayTest, TheProfitIsCutToTheAccountsDecimalsOrCountedInTicksOrPoints) {
    const auto symbol = barSymbol(1, TradingPositionType::onePosition);
    const auto noTicks = barSymbol(2, TradingPositionType::onePosition, false);
    struct Case {
        const char* name;
        double gross;
        // The currency cases leave this unset and the tick cases leave gross at zero, so a figure
        // taken from the wrong source would not match.
        std::optional<double> ticks;
        OffsetType offset;
        // False asks the loop to switch the bar away from currency before reading it.
        bool currency;
        std::shared_ptr<SymbolInfo> instrument;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"cut, not rounded", 12.345, {}, OffsetType::ticks, true, symbol, "12.34 profit/profit-text"},
        {"cut toward zero", -12.345, {}, OffsetType::ticks, true, symbol, "-12.34 loss/loss-text"},
        {"never up", 12.349, {}, OffsetType::ticks, true, symbol, "12.34 profit/profit-text"},
        {"zero in currency: a profit", 0, {}, OffsetType::ticks, true, symbol, "0.00 profit/profit-text"},
        {"zero in ticks: empty", 0, 0.0, OffsetType::ticks, false, symbol, "0 ticks empty/text"},
        {"ticks", 0, 3.0, OffsetType::ticks, false, symbol, "3 ticks profit/profit-text"},
        {"ticks to the nearest whole", 0, -2.6, OffsetType::ticks, false, symbol, "-3 ticks loss/loss-text"},
        {"points: ticks times the tick size", 0, 3.0, OffsetType::points, false, symbol,
         "0.75 points profit/profit-text"},
        {"points without a tick group: the tick count", 0, 3.0, OffsetType::points, false, noTicks,
         "3 points profit/profit-text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache->positionsDictionary.removeAll();
        store(1, BarSide::buy, 1, 4500, c.instrument, c.gross, c.ticks);
        // Set before the bar is built and bound, so the binding already uses the right unit.
        settings->offsetType = c.offset;
        make().setSymbolAccount(c.instrument, account);
        // A new bar starts in currency, so a single call brings it to ticks or points. A second
        // call would bring it back.
        if (!c.currency) {
            bar->plPositionLabelAction();
        }
        const auto& pl = *bar->plPositionLabel;
        EXPECT_EQ(pl.valueString.toStdString() + " " + colorName(pl.backgroundColor) + "/" +
                      colorName(pl.textColor()),
                  c.expected);
    }

    // A click swaps currency and ticks at once, and back.
    cache->positionsDictionary.removeAll();
    // Amount and ticks are stored separately, which makes it plain which of the two the label
    // shows after each click.
    store(1, BarSide::buy, 1, 4500, symbol, -7.5, -3.0);
    settings->offsetType = OffsetType::ticks;
    make().setSymbolAccount(symbol, account);
    EXPECT_EQ(bar->plPositionLabel->valueString, QStringLiteral("-7.50"));
    clickPL();
    EXPECT_FALSE(bar->plByCurrency);
    EXPECT_EQ(bar->plPositionLabel->valueString, QStringLiteral("-3 ticks"));
    clickPL();
    EXPECT_EQ(bar->plPositionLabel->valueString, QStringLiteral("-7.50"));
    // An account without its asset account: two decimals.
    account->currentAsset = nullptr;
    // Binding the same pair again recomputes the figures, so the changed account is taken in
    // without a notice.
    bar->setSymbolAccount(symbol, account);
    EXPECT_EQ(bar->plPositionLabel->valueString, QStringLiteral("-7.50"));
}

// The binding shows exactly its account in its instrument; without either
// half the bar shows no position rather than the last binding's figures.
TEST_F(PositionsBarDisplayTest, TheBindingAndTheNoticesKeepTheFiguresCurrent) {
    // Two instruments of different kinds, to see that the modes change with the binding and change
    // back.
    const auto symbol = barSymbol(1, TradingPositionType::onePosition);
    const auto separate = barSymbol(2, TradingPositionType::multiplePosition);
    store(1, BarSide::buy, 2, 4500, symbol, 10);
    make().setSymbolAccount(symbol, account);
    EXPECT_EQ(bar->netQuantityPositionLabel->valueString, QStringLiteral("2"));
    bar->setSymbolAccount(symbol, nullptr);
    EXPECT_EQ(bar->netQuantityPositionLabel->valueString, QStringLiteral("---"));
    bar->setSymbolAccount(nullptr, account);
    EXPECT_EQ(bar->pricePositionLabel->valueString, QStringLiteral("---"));
    EXPECT_FALSE(bar->avrOpenPrice) << "no instrument: the break-even mode";
    bar->setSymbolAccount(separate, account);
    // Separate positions turn the net quantity off; going back to the netting instrument below
    // turns it on again, so the mode is set anew at each binding.
    EXPECT_FALSE(bar->netQTY);
    bar->setSymbolAccount(symbol, account);
    EXPECT_TRUE(bar->netQTY);
    EXPECT_EQ(bar->netQuantityPositionLabel->valueString, QStringLiteral("2"));

    // A position change is taken in on a later turn of the main queue.
    store(2, BarSide::buy, 1, 4503, symbol, 5);
    center->post(Notification(StoreNotification::positionChange()));
    // Still the old quantity: the notice has been posted but its work waits in the queue. Reading
    // 3 here would mean the bar refreshed inside the poster's call.
    EXPECT_EQ(bar->netQuantityPositionLabel->valueString, QStringLiteral("2"));
    drainBarQueue();
    EXPECT_EQ(bar->netQuantityPositionLabel->valueString, QStringLiteral("3"));
    // (2 x 4500 + 1 x 4503) / 3 = 4501.
    EXPECT_EQ(bar->pricePositionLabel->valueString, QStringLiteral("4501.00"));
    // A valuation pass republishes the records it values: the new figures show.
    store(2, BarSide::buy, 1, 4503, symbol, 20);
    // The record stored just above has id 2 again and replaces the earlier one, so the total is 10
    // + 20 = 30, not 35.
    center->post(Notification(SessionNotification::profitsUpdated()));
    drainBarQueue();
    EXPECT_EQ(bar->plPositionLabel->valueString, QStringLiteral("30.00"));
    // The last position closes.
    cache->positionsDictionary.removeAll();
    center->post(Notification(StoreNotification::positionChange()));
    drainBarQueue();
    EXPECT_EQ(bar->netQuantityPositionLabel->valueString, QStringLiteral("---"));
    EXPECT_EQ(bar->plPositionLabel->valueString, QStringLiteral("---"));

    // Notices queued before the bar goes do nothing after it.
    center->post(Notification(StoreNotification::positionChange()));
    center->post(Notification(SessionNotification::profitsUpdated()));
    center->post(Notification(colorThemeNotification()));
    // Three notices are still queued for the bar when it is destroyed. Draining afterwards runs
    // them, and they must not reach the dead object.
    bar.reset();
    drainBarQueue();
    // The bar has also taken its observers off the center; one left behind would be called at the
    // next post.
    EXPECT_EQ(center->observerCount(), 0U);
}

// The hover colour ends in two ways, by time running out or by the pointer leaving. The position
// at a loss gives the label a colour to return to.
TEST_F(PositionsBarDisplayTest, HoverLastsAMomentAndTheThemeRenewsThePlainColours) {
    const auto symbol = barSymbol(1, TradingPositionType::onePosition);
    store(1, BarSide::buy, 1, 4500, symbol, -4);
    make().setSymbolAccount(symbol, account);
    hoverPL(true);
    EXPECT_EQ(colorName(bar->plPositionLabel->backgroundColor), "hover");
    // The clock stands at 1000.25, a quarter past the enter, and the hover colour must hold.
    now += 0.25;
    bar->refresh();
    EXPECT_EQ(colorName(bar->plPositionLabel->backgroundColor), "hover") << "within the moment";
    // Now 0.35 in all since the enter, which is past the limit. The explicit refresh makes the bar
    // look at the clock again.
    now += 0.1;
    bar->refresh();
    EXPECT_EQ(colorName(bar->plPositionLabel->backgroundColor), "loss") << "the moment has passed";
    hoverPL(true);
    // No time passes between enter and leave here, so it is the leave alone that ends the hover.
    hoverPL(false);
    EXPECT_EQ(colorName(bar->plPositionLabel->backgroundColor), "loss");
    EXPECT_FALSE(bar->isHovered);

    // The dark theme: the empty and hover colours follow it; the pairs stay.
    const QColor lightEmpty = bar->emptyBackgroundColor;
    const QColor longPair = bar->longPositionBackgroundColor.currentColor();
    // With no position the price and profit labels use the plain empty colour, the one that has to
    // change with the theme.
    cache->positionsDictionary.removeAll();
    bar->setSymbolAccount(symbol, account);
    // The palette switches first and the notice follows, so the bar finds the dark colours when it
    // handles the notice.
    ColorManager::applyTheme(ColorTheme::dark);
    center->post(Notification(colorThemeNotification()));
    drainBarQueue();
    EXPECT_EQ(bar->emptyBackgroundColor, Colors::shared().emptyLabelBackground());
    EXPECT_EQ(bar->hoverColor, Colors::shared().plPositionLabelHover());
    // Compared with the colour kept from the light theme. If both themes had the same value, the
    // equalities above would pass even for a bar that ignored the notice.
    EXPECT_NE(bar->emptyBackgroundColor, lightEmpty);
    EXPECT_EQ(bar->pricePositionLabel->backgroundColor, Colors::shared().emptyLabelBackground());
    EXPECT_EQ(bar->plPositionLabel->backgroundColor, Colors::shared().emptyLabelBackground());
    EXPECT_EQ(bar->longPositionBackgroundColor.currentColor(), longPair);
}

// A bar left with the palette's pairs takes the other theme's colours on a
// live switch (a pair of one colour, made from the palette under the first
// theme, kept showing that theme's colours); a pair the user set stays.
TEST_F(PositionsBarDisplayTest, ThePalettesPairsFollowALiveThemeSwitch) {
    // Supplies the current theme to the program for as long as it lives. The installed function
    // holds a pointer to this object, so the destructor must take it out before the object goes.
    struct ThemeReader {
        ColorTheme theme = ColorTheme::light;
        ThemeReader() {
            installColorThemeReader([this] { return theme; });
        }
        ~ThemeReader() { installColorThemeReader(nullptr); }
    } reader;
    ColorManager::applyTheme(reader.theme);
    const auto symbol = barSymbol(1, TradingPositionType::onePosition);
    store(1, BarSide::buy, 2, 4500.25, symbol, 125.5);
    // Built directly rather than with make, which would replace the palette's pairs this test is
    // about.
    bar = std::make_unique<PositionsBar>(context);
    bar->resize(560, PositionsBar::kBarHeight);
    bar->clock = [this] { return now; };
    const KXColor own(QColor(QStringLiteral("#1565c0")));
    // Only this one colour is the user's. The gross profit of 125.5 makes the profit label use it,
    // while the price and quantity labels keep the palette's long pair.
    bar->profitBackgroundColor = own;
    bar->setSymbolAccount(symbol, account);
    // A reference to the label kept across the switch, so the bar has to recolour this same label.
    // It must not be used after the bar is reset.
    const DoubleLabelControl& quantity = *bar->netQuantityPositionLabel;
    const QColor lightLong = Colors::shared().longPositionBackgroundColor();
    const QColor lightText = Colors::shared().textFieldTextColor();
    EXPECT_EQ(quantity.backgroundColor, lightLong);
    EXPECT_EQ(quantity.textColor(), lightText);

    reader.theme = ColorTheme::dark;
    ColorManager::applyTheme(reader.theme);
    center->post(Notification(colorThemeNotification()));
    drainBarQueue();
    // A precondition of the checks that follow: with equal colours in both themes they could not
    // tell a bar that followed the switch from one that did not.
    ASSERT_NE(Colors::shared().longPositionBackgroundColor(), lightLong) << "the themes differ here";
    EXPECT_EQ(quantity.backgroundColor, Colors::shared().longPositionBackgroundColor());
    EXPECT_EQ(quantity.textColor(), Colors::shared().textFieldTextColor());
    EXPECT_EQ(bar->pricePositionLabel->backgroundColor, Colors::shared().longPositionBackgroundColor());
    EXPECT_EQ(bar->plPositionLabel->backgroundColor, own.light) << "the user's colour";
    // The reader is a local and goes at the end of the test, while the bar is a member and would
    // live until TearDown. Dropping it here means it never outlives the installed reader.
    bar.reset();
}

// Three flags must survive a round trip, and a missing or mistyped key must make the whole
// decoding fail. The same is asked of the record of the bar's texts.
TEST_F(PositionsBarDisplayTest, ModesAndTheSnapshotRecordAreCodedWithEveryKeyRequired) {
    make();
    bar->avrOpenPrice = false;
    bar->netQTY = true;
    bar->plByCurrency = false;
    const nlohmann::json coded = bar->encode();
    EXPECT_EQ(coded, nlohmann::json::parse(R"({"avrOpenPrice":false,"netQTY":true,"plByCurrency":false})"));
    // A second bar in its starting modes. It counts in currency, unlike the coded state, so
    // decoding has to change something for the next comparison to hold.
    PositionsBar other(context);
    ASSERT_TRUE(other.decode(coded));
    EXPECT_EQ(other.encode(), coded);
    // Each key is tried alone, once erased and once with text in place of a boolean, so that no
    // key can quietly fall back to a default.
    for (const char* key : {"avrOpenPrice", "netQTY", "plByCurrency"}) {
        nlohmann::json missing = coded;
        missing.erase(key);
        EXPECT_FALSE(other.decode(missing)) << key;
        nlohmann::json wrong = coded;
        wrong[key] = "yes";
        EXPECT_FALSE(other.decode(wrong)) << key;
    }
    EXPECT_EQ(other.encode(), coded) << "a failed decoding changes nothing";

    PositionsBarTest record{"4495.00", "4500.25", "3", "1", "3/1", "12.34"};
    MarketDepthTestObject snapshot;
    // The record goes through the enclosing snapshot, which also checks that it is written under
    // the key read back below.
    snapshot.positionsBarTest = record.toJson();
    const nlohmann::json written = snapshot.toJson();
    const auto read = PositionsBarTest::fromJson(written["positionsBarTest"]);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, record);
    for (const char* key : {"breakEven", "avgOpenPrice", "buyQty", "sellQty", "buySellQty", "pl"}) {
        nlohmann::json missing = record.toJson();
        missing.erase(key);
        EXPECT_FALSE(PositionsBarTest::fromJson(missing)) << key;
        nlohmann::json wrong = record.toJson();
        // The figures are kept as text, so the number 3 is refused where "3" would be accepted.
        wrong[key] = 3;
        EXPECT_FALSE(PositionsBarTest::fromJson(wrong)) << key;
    }
    // A default record must also read back. As a missing key is refused, this shows that every key
    // is written even when there is nothing to show.
    EXPECT_EQ(PositionsBarTest::fromJson(PositionsBarTest().toJson()), PositionsBarTest());
}

TEST_F(PositionsBarDisplayTest, TheColourSettingsStoreTheirPairsIntoTheBar) {
    make();
    const DynPropertyList properties = bar->colorSettingsProperties();
    // One caption followed by five colour pairs. The order matters, since the checks below address
    // the entries by index.
    ASSERT_EQ(properties.size(), 6U);
    ASSERT_NE(dynamic_cast<LabelDynProperty*>(properties[0].get()), nullptr);
    EXPECT_EQ(properties[0]->label(), "Positions bar");
    std::vector<std::string> keys;
    // Starts at 1 to pass over the caption. A property with no key adds an empty string, which
    // fails the comparison of keys.
    for (std::size_t index = 1; index < properties.size(); ++index) {
        keys.push_back(properties[index]->key.value_or(""));
        EXPECT_EQ(properties[index]->groupID, EPropertyGroupID::colors);
        EXPECT_EQ(properties[index]->subGroupId, EPropertySubGroupID::colors);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"property.cBuyPosition", "property.cSellPosition",
                                              "property.cMultiplePosition", "property.ProfitColor",
                                              "property.LossColor"}));
    auto* loss = dynamic_cast<ColorDoubleDynProperty*>(properties[5].get());
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(loss->label(), "Loss");
    EXPECT_EQ(loss->value1()->light, bar->lossBackgroundColor.light);
    EXPECT_EQ(loss->value2()->light, bar->lossTextColor.light);
    // The property writes through to the bar: its colours are changed right after the call, with
    // no separate step to apply them.
    loss->setValue1(KXColor(QColor(1, 2, 3)));
    loss->setValue2(KXColor(QColor(4, 5, 6)));
    EXPECT_EQ(bar->lossBackgroundColor.light, QColor(1, 2, 3));
    EXPECT_EQ(bar->lossTextColor.light, QColor(4, 5, 6));
    // Shown at the next refresh.
    const auto symbol = barSymbol(1, TradingPositionType::onePosition);
    // A gross of -1 makes the profit label use the loss pair that was just set.
    store(1, BarSide::buy, 1, 4500, symbol, -1);
    bar->setSymbolAccount(symbol, account);
    EXPECT_EQ(bar->plPositionLabel->backgroundColor, QColor(1, 2, 3));
    EXPECT_TRUE(bar->getDefaultProperties().empty());
    // A pair reported once the bar has gone is dropped.
    bar.reset();
    // The property itself is still owned by the list, so the pointer is valid. What has gone is
    // the bar it reports to, and the call must cope with that.
    loss->setValue1(KXColor(QColor(7, 8, 9)));
}

// The bar as a depth panel shows it, in both themes, with the palette's own
// pairs: long, short, long and short apart, no position, and hovered.
TEST_F(PositionsBarDisplayTest, PicturesOfTheBar) {
    // The pictures are made for people to look at. The test itself asks only that a picture could
    // be taken.
    const std::filesystem::path folder = test::artefactFolder("trading");
    const auto netting = barSymbol(1, TradingPositionType::onePosition);
    const auto separate = barSymbol(2, TradingPositionType::multiplePosition);
    struct Picture {
        const char* name;
        std::shared_ptr<SymbolInfo> symbol;
        std::function<void(PositionsBarDisplayTest&)> arrange;
        bool hovered = false;
    };
    const std::vector<Picture> pictures = {
        {"long", netting,
         [&](PositionsBarDisplayTest& t) { t.store(1, BarSide::buy, 2, 4500.25, netting, 125.5); }},
        {"short", netting,
         [&](PositionsBarDisplayTest& t) { t.store(1, BarSide::sell, 3, 4502.75, netting, -87.25); }},
        {"multiple", separate,
         [&](PositionsBarDisplayTest& t) {
             t.store(1, BarSide::buy, 3, 4500, separate, 40);
             t.store(2, BarSide::sell, 1, 4510, separate, -15);
         }},
        {"none", netting, {}},
        {"hovered", netting,
         [&](PositionsBarDisplayTest& t) { t.store(1, BarSide::buy, 2, 4500.25, netting, 125.5); }, true},
    };
    for (const bool dark : {false, true}) {
        ColorManager::applyTheme(dark ? ColorTheme::dark : ColorTheme::light);
        for (const Picture& picture : pictures) {
            SCOPED_TRACE(picture.name);
            cache->positionsDictionary.removeAll();
            if (picture.arrange) {
                picture.arrange(*this);
            }
            // Created after the theme is applied, so it starts in the right colours without a
            // notice, and not through make, which would put the test pairs in.
            bar = std::make_unique<PositionsBar>(context);
            bar->resize(560, PositionsBar::kBarHeight);
            bar->clock = [this] { return now; };
            bar->setSymbolAccount(picture.symbol, account);
            // Hovering follows the binding, and the clock stands still, so the hover colour cannot
            // run out before the picture is taken.
            if (picture.hovered) {
                hoverPL(true);
            }
            // grab paints the widget into a pixmap without showing it in a window.
            const QImage image = bar->grab().toImage();
            ASSERT_FALSE(image.isNull());
            image.save(QString::fromStdString((folder / ("positions-bar-" + std::string(picture.name) +
                                                         (dark ? "-dark" : "-light") + ".png"))
                                                  .string()));
        }
    }
}

} // namespace
} // namespace quantelo
