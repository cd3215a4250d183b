/*
 * Checks the two views that host the data source widget, one opened by an arrow and one built as a
 * button, through their common base DataSourceParentView. A fake panel supplies the symbol and the
 * listener and records the room the hosts ask for, while a test world supplies the cache, the
 * grants and a store that logs subscriptions. A symbol goes into the panel first and is then
 * announced to the host; toggleWidget opens or closes the widget, and updateWidget reads the
 * cached values again. The tests follow availability, subscriptions, reported sizes, late creation
 * of the widget and updates from another thread.
 */
#include "../ControlsTestSupport.h"
#include "DataSourceTestSupport.h"

#include "controls/buttons/ButtonHovered.h"
#include "controls/datasource/DataSourceArrowButtonView.h"
#include "controls/datasource/DataSourceButtonView.h"
#include "controls/datasource/DataSourceWidgetView.h"
#include "controls/views/ColoredView.h"
#include "controls/views/InfoView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "support/ManualMainQueue.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace quantelo {
namespace {

// Turns a text key into the QString that the tooltips are compared with, so the expectations
// follow the language in use.
QString dswText(const char* key) { return QString::fromStdString(localized(key)); }

// Both hosts share one panel and one world. The order of the members matters: the application
// comes before all widgets, and world, panel and frame come before the hosts. Destruction runs the
// other way, so the hosts leave the frame before it would delete them as its children.
class DataSourceHostTest : public ::testing::Test {
protected:
    DataSourceHostTest() {
        frame.resize(400, 300);
        arrow.setServices(world.services());
        arrow.setDelegate(&panel);
        button.setServices(world.services());
        button.setDelegate(&panel);
    }

    // The panel shows the symbol and tells its host, as a trading panel does.
    void panelTakes(DataSourceParentView& host, const std::optional<SymbolID>& symbol) {
        // The symbol is stored before the host is told, because the host also asks its delegate
        // for the symbol, for instance when it works out availability.
        panel.symbol = symbol;
        host.panelSymbolChanged(symbol);
    }

    // Joins call lists in the given order. The result is compared with the store's log as a whole,
    // so a missing, extra or swapped call fails the test.
    std::vector<test::DataSourceCall> calls(std::initializer_list<std::vector<test::DataSourceCall>> parts) {
        std::vector<test::DataSourceCall> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    test::ControlsApplicationFirst application;
    test::DataSourceWorld world;
    test::FakeDataSourcePanel panel;
    // The hosts sit in a panel's view: hiding one is what the panel sees.
    QWidget frame;
    DataSourceArrowButtonView arrow{&frame};
    DataSourceButtonView button{&frame};
};

TEST_F(DataSourceHostTest, AvailabilityDecidesWhetherTheHostShowsAndWhetherItsArrowWorks) {
    // Three outcomes are told apart. Without a usable symbol the host stays visible with a working
    // arrow, although nothing is available. Without the product it hides. With the product but a
    // refused instrument it counts as available and stays visible, but the arrow is disabled and
    // its tooltip gives the reason.
    const struct {
        const char* name;
        bool withDelegate;
        std::optional<SymbolID> symbol;
        bool available;
        bool hidden;
        bool arrowEnabled;
        QString toolTip;
    } cases[] = {
        {"no delegate", false, world.a, false, false, true, dswText("dsw.tooltip.show")},
        {"delegate without symbol", true, std::nullopt, false, false, true, dswText("dsw.tooltip.show")},
        {"symbol not cached", true, world.notCached, false, false, true, dswText("dsw.tooltip.show")},
        {"product without the data source", true, world.noProduct, false, true, true,
         dswText("dsw.tooltip.show")},
        {"own source on a route without quotes", true, world.ownRefused, true, false, false,
         dswText("dsw.error.notAllowRoute")},
        {"no data source", true, world.noSource, true, false, false, dswText("dsw.error.noAllowInstrument")},
        {"available", true, world.a, true, false, true, dswText("dsw.tooltip.show")},
        {"own source on a quoted route", true, world.ownAllowed, true, false, true,
         dswText("dsw.tooltip.show")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        DataSourceArrowButtonView host(&parent);
        host.setServices(world.services());
        test::FakeDataSourcePanel owner;
        owner.symbol = c.symbol;
        if (c.withDelegate) {
            host.setDelegate(&owner);
        }
        EXPECT_EQ(host.isDataSourceAvailable(), c.available);
        host.refresh();
        // The parent is never shown, so isVisible() would be false in every row. isHidden() tells
        // whether the host itself was hidden.
        EXPECT_EQ(host.isHidden(), c.hidden);
        EXPECT_EQ(host.openArrowBtn()->isEnabled(), c.arrowEnabled);
        EXPECT_EQ(host.openArrowBtn()->toolTip(), c.toolTip);
        EXPECT_EQ(host.openArrowBtn()->accessibleDescription(), c.toolTip);
        EXPECT_FALSE(host.displayWidget());
    }
}

TEST_F(DataSourceHostTest, ARefreshClosesTheOpenWidgetOnceTheDataSourceGoes) {
    for (DataSourceParentView* host :
         {static_cast<DataSourceParentView*>(&arrow), static_cast<DataSourceParentView*>(&button)}) {
        // The round before took this grant away, so it is given back before the next host opens
        // its widget.
        world.grantedInstruments.insert(101);
        world.store->calls.clear();
        panelTakes(*host, world.a);
        host->toggleWidget();
        ASSERT_TRUE(host->displayWidget());
        // Taking the grant away does nothing to the open host by itself; the refresh has to notice
        // it. It then closes the widget, hides the host, forgets the symbol and gives up the
        // subscription exactly once.
        world.grantedInstruments.erase(101);
        host->refresh();
        EXPECT_FALSE(host->displayWidget());
        EXPECT_TRUE(host->isHidden());
        EXPECT_FALSE(host->lastSymbolID());
        EXPECT_EQ(world.store->calls, calls({test::pairCalls(true, world.a, world.sourceA),
                                             test::pairCalls(false, world.a, world.sourceA)}));
    }
}

TEST_F(DataSourceHostTest, TheHostKeepsAtMostOneSetOfSubscriptions) {
    using test::pairCalls;
    // Each case runs its steps on the same arrow host and then compares the store's complete log
    // and the symbol the host still holds. An empty last symbol means that there is nothing left
    // to unsubscribe.
    const struct {
        const char* name;
        std::function<void()> steps;
        std::vector<test::DataSourceCall> expected;
        std::optional<SymbolID> last;
    } cases[] = {
        {"open subscribes the source once",
         [&] {
             panelTakes(arrow, world.a);
             arrow.toggleWidget();
         },
         pairCalls(true, world.a, world.sourceA), world.a},
        {"switching gives A up before B is subscribed",
         [&] {
             panelTakes(arrow, world.a);
             arrow.toggleWidget();
             // The widget is open, so the change of symbol moves the subscription. The order is
             // part of the check: A is given up before B is requested, so the two never overlap.
             panelTakes(arrow, world.b);
         },
         calls({pairCalls(true, world.a, world.sourceA), pairCalls(false, world.a, world.sourceA),
                pairCalls(true, world.b, world.sourceB)}),
         world.b},
        {"close unsubscribes",
         [&] {
             panelTakes(arrow, world.a);
             arrow.toggleWidget();
             arrow.toggleWidget();
         },
         calls({pairCalls(true, world.a, world.sourceA), pairCalls(false, world.a, world.sourceA)}),
         std::nullopt},
        {"open, then the same symbol again: one subscribe",
         [&] {
             panelTakes(arrow, world.a);
             arrow.toggleWidget();
             panelTakes(arrow, world.a);
             // The symbol arrives twice more, through the panel and by a direct subscribe. Neither
             // may add a call, since the host already holds it.
             arrow.subscribe(world.a);
         },
         pairCalls(true, world.a, world.sourceA), world.a},
        {"a symbol not cached sends nothing", [&] { arrow.subscribe(world.notCached); }, {}, std::nullopt},
        {"a new symbol gives up the old one even when the panel did not",
         [&] {
             panelTakes(arrow, world.a);
             arrow.toggleWidget();
             // Called without a change in the panel, so the host has to give up A from its own
             // memory of the last symbol.
             arrow.subscribe(world.b);
         },
         calls({pairCalls(true, world.a, world.sourceA), pairCalls(false, world.a, world.sourceA),
                pairCalls(true, world.b, world.sourceB)}),
         world.b},
        {"a symbol not cached still gives up the old one",
         [&] {
             panelTakes(arrow, world.a);
             arrow.toggleWidget();
             // The old subscription ends even though the new symbol cannot be found. Nothing
             // replaces it, so the last symbol is empty.
             arrow.subscribe(world.notCached);
         },
         calls({pairCalls(true, world.a, world.sourceA), pairCalls(false, world.a, world.sourceA)}),
         std::nullopt},
        {"closing an instrument that is its own source unsubscribes nothing",
         [&] {
             panelTakes(arrow, world.ownAllowed);
             arrow.toggleWidget();
             // The log is cleared after opening, so this case judges only what closing sends. For
             // an instrument that is its own source that is nothing, though the host still forgets
             // the symbol.
             world.store->calls.clear();
             arrow.toggleWidget();
         },
         {},
         std::nullopt},
        {"a panel without a listener subscribes nothing",
         [&] {
             // There is nobody to deliver quotes to, so opening neither subscribes nor records a
             // symbol that a later close would try to give up.
             panel.listener.reset();
             panelTakes(arrow, world.a);
             arrow.toggleWidget();
         },
         {},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the shared host back to the start: closed and without a subscription. The
        // listener is made anew because a case may drop it, and the log is cleared last so that
        // the calls made by this cleanup do not count.
        if (arrow.displayWidget()) {
            arrow.setDisplayWidget(false);
        }
        arrow.unsubscribe(arrow.lastSymbolID());
        panel.listener = std::make_shared<IQuoteListener>();
        world.store->calls.clear();
        c.steps();
        EXPECT_EQ(world.store->calls, c.expected);
        EXPECT_EQ(arrow.lastSymbolID(), c.last);
    }
}

TEST_F(DataSourceHostTest, TheHostsReportTheRoomTheyNeedOncePerChange) {
    panelTakes(arrow, world.a);
    panelTakes(button, world.a);
    const QSizeF closed(DataSourceArrowButtonView::bottomViewSize);
    const QSizeF open(320,
                      DataSourceArrowButtonView::topViewHeight + DataSourceWidgetView::contentHeight + 8);
    ASSERT_FALSE(panel.sizes.empty());
    EXPECT_EQ(panel.sizes.back(), closed);
    // Taking the symbol may already have reported sizes, so the changes are counted from here.
    // Opening and closing add one report each, and a refresh that changes nothing adds none.
    const std::size_t before = panel.sizes.size();
    arrow.openArrowBtn()->click();
    EXPECT_EQ(panel.sizes.size(), before + 1);
    EXPECT_EQ(panel.sizes.back(), open);
    arrow.refresh();
    EXPECT_EQ(panel.sizes.size(), before + 1);
    arrow.closeArrowBtn()->click();
    EXPECT_EQ(panel.sizes.size(), before + 2);
    EXPECT_EQ(panel.sizes.back(), closed);

    const double titleOnly = DataSourceButtonView::titleVwHeight;
    // The open height is the title line, the widget's content and 16 more. The button host reports
    // plain heights, while the arrow host reports width and height.
    const double withWidget = titleOnly + button.widgetVw()->contentVw->height() + 16;
    button.setDisplayWidget(false);
    // The list holds just this one entry although the host took its symbol above: that step
    // reported no height, and the explicit close did.
    EXPECT_EQ(panel.heights, std::vector<double>{titleOnly});
    button.openArrowBtn()->click();
    // The button host closes with the same button that opened it; the arrow host has a separate
    // one for closing.
    button.openArrowBtn()->click();
    EXPECT_EQ(panel.heights, (std::vector<double>{titleOnly, withWidget, titleOnly}));
    // The order entry widget has no title line: its labels are shorter.
    EXPECT_EQ(button.widgetVw()->contentVw->height(),
              DataSourceWidgetView::contentHeight - DataSourceWidgetView::titleHeight);
}

TEST_F(DataSourceHostTest, TheArrowHostShowsItsOwnDelayedMarkerAndTheWidgetsStaysOff) {
    panelTakes(arrow, world.a);
    arrow.toggleWidget();
    // The delay is stored under the source, but the update is asked for the instrument, so the
    // host has to look up the source itself. A delay of 2 shows the marker and 0 hides it, each
    // time after updateWidget.
    world.store->delays[world.sourceA] = 2;
    arrow.updateWidget(world.a);
    EXPECT_FALSE(arrow.delayedInfoBtn()->isHidden());
    EXPECT_TRUE(arrow.widgetVw()->delayedInfoVw->isHidden());
    world.store->delays[world.sourceA] = 0;
    arrow.updateWidget(world.a);
    EXPECT_TRUE(arrow.delayedInfoBtn()->isHidden());

    panelTakes(button, world.a);
    button.toggleWidget();
    // The first half left the delay at 0, so it is set again. This host has its widget's marker
    // switched on, unlike the arrow host.
    world.store->delays[world.sourceA] = 2;
    button.updateWidget(world.a);
    EXPECT_FALSE(button.widgetVw()->delayedInfoVw->isHidden());
}

// A closed arrow host holds no widget; one made when the host opens (or
// when values come while it is closed) shows what one made with the host
// shows.
TEST_F(DataSourceHostTest, TheArrowHostMakesItsWidgetWhenItIsFirstNeeded) {
    world.publishSource(world.a, [](Quote& quote) {
        quote.setLastPrice(101.5);
        quote.setRealBid(101.25);
        quote.bidSize = 100;
    });
    // Builds a fresh closed host, lets the caller act on it, then opens it and returns its picture
    // with the price shown. The three runs differ only in what happens before opening, so equal
    // pictures mean that the moment of creation leaves no trace.
    const auto openPicture = [&](const std::function<void(DataSourceArrowButtonView&)>& beforeOpening) {
        QWidget parent;
        parent.resize(400, 300);
        DataSourceArrowButtonView host(&parent);
        host.setServices(world.services());
        host.setDelegate(&panel);
        panel.symbol = world.a;
        host.panelSymbolChanged(world.a);
        host.resize(320, 100);
        parent.show();
        beforeOpening(host);
        host.toggleWidget();
        // The size is set again after opening, so that all pictures have the same size and can be
        // compared pixel by pixel.
        host.resize(320, 100);
        return std::pair{host.grab().toImage(), host.widgetVw()->lastPriceLb->text()};
    };
    const auto late = openPicture([&](DataSourceArrowButtonView& host) {
        // Looked up with findChild because widgetVw() would create the widget and spoil the check.
        // Neither taking the symbol nor a refresh creates it.
        EXPECT_EQ(host.findChild<DataSourceWidgetView*>(), nullptr);
        host.refresh();
        // Symbols whose values would change nothing in the widget.
        host.updateWidget(world.noSource);
        host.updateWidget(world.notCached);
        EXPECT_EQ(host.findChild<DataSourceWidgetView*>(), nullptr);
    });
    // Made while closed, by the accessor and by values for the symbol.
    const auto early = openPicture([](DataSourceArrowButtonView& host) {
        // The accessor makes the widget on demand but leaves it hidden, as the host is still
        // closed.
        ASSERT_NE(host.widgetVw(), nullptr);
        EXPECT_TRUE(host.widgetVw()->isHidden());
    });
    const auto valued = openPicture([&](DataSourceArrowButtonView& host) {
        // Values for the panel's own symbol create the widget as well. It already carries the
        // price while hidden, so opening need not wait for another quote.
        host.updateWidget(world.a);
        auto* widget = host.findChild<DataSourceWidgetView*>();
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isHidden());
        EXPECT_EQ(widget->lastPriceLb->text(), QStringLiteral("101.50"));
    });
    EXPECT_EQ(late.second, QStringLiteral("101.50"));
    EXPECT_EQ(late.first, early.first);
    EXPECT_EQ(late.first, valued.first);
}

TEST_F(DataSourceHostTest, AQuoteFromTheTradeQueueUpdatesTheHostOnTheMainThreadWhileItLives) {
    // Work meant for the main thread is held back until drain() is called, which lets the test
    // look at the state before and after.
    test::ScopedManualMainQueue main;
    panelTakes(arrow, world.a);
    arrow.toggleWidget();
    world.publishSource(world.a, [](Quote& quote) { quote.setLastPrice(12.5); });
    auto gone = std::make_unique<DataSourceArrowButtonView>(&frame);
    // The guarded pointers are made here on the main thread, while both hosts exist, and the other
    // thread only passes them on.
    std::thread tradeQueue([&, host = QPointer<DataSourceParentView>(&arrow),
                            doomed = QPointer<DataSourceParentView>(gone.get())] {
        DataSourceParentView::updateWidgetOnMain(host, world.a);
        DataSourceParentView::updateWidgetOnMain(doomed, world.a);
    });
    tradeQueue.join();
    EXPECT_NE(arrow.widgetVw()->lastPriceLb->text(), QStringLiteral("12.50"))
        << "not before the main thread runs";
    // This host dies between the request and its execution. The queued update must find its
    // pointer empty and do nothing, while the one for the living host still takes effect.
    gone.reset();
    main->drain();
    EXPECT_EQ(arrow.widgetVw()->lastPriceLb->text(), QStringLiteral("12.50"));
}

// Each quote asks the host for the same symbol: what it finds follows the
// cache, for both hosts: a record replaced under the same id, the id
// removed, another symbol, the session's cache swapped for another.
TEST_F(DataSourceHostTest, EachQuoteShowsTheSymbolTheCacheHoldsNow) {
    for (DataSourceParentView* host :
         {static_cast<DataSourceParentView*>(&arrow), static_cast<DataSourceParentView*>(&button)}) {
        SCOPED_TRACE(host == &arrow ? "arrow host" : "button host");
        test::DataSourceWorld first;
        test::DataSourceWorld second;
        // The cache is looked up through this pointer on each request, so moving it to the other
        // world swaps the cache without giving the host new services.
        const test::DataSourceWorld* current = &first;
        DataSourceServices services = first.services();
        services.dataCache = [&current]() -> std::shared_ptr<const DataCache> { return current->cache; };
        host->setServices(services);
        panel.symbol = first.a;
        host->panelSymbolChanged(first.a);
        host->toggleWidget();
        const auto lastShown = [&] { return host->widgetVw()->lastPriceLb->text().toStdString(); };
        const auto quoteOf = [](test::DataSourceWorld& world, const SymbolID& id, double last) {
            world.publishSource(id, [last](Quote& quote) { quote.setLastPrice(last); });
        };
        // The steps build on each other and must stay in this order: each changes the cache or a
        // quote, asks the host for one symbol and compares the price shown.
        const struct {
            const char* name;
            std::function<void()> change;
            SymbolID asked;
            std::string shown;
        } steps[] = {
            {"the cached record", [&] { quoteOf(first, first.a, 10); }, first.a, "10.00"},
            {"its next quote", [&] { quoteOf(first, first.a, 11); }, first.a, "11.00"},
            {"a new record under the same id",
             [&] {
                 // The old record is kept alive and loses its source quote after the new one got
                 // 12. A host that still read the old record could not show 12.00.
                 const auto old = first.symbols.at(first.a);
                 first.add(first.a, 101, first.sourceA, {});
                 quoteOf(first, first.a, 12);
                 old->liveQuote()->publishDataSource(nullptr);
             },
             first.a, "12.00"},
            {"the id removed: nothing changes",
             [&] {
                 first.cache->symbolsDictionary.get()->removeValue(first.a);
                 // The quote reaches the record through the world's own list, not through the
                 // cache. The host cannot find the id, so it keeps showing 12.00; once the id is
                 // back, the waiting 13.00 appears without a new quote.
                 quoteOf(first, first.a, 13);
             },
             first.a, "12.00"},
            {"the id back",
             [&] { first.cache->symbolsDictionary.get()->setValue(first.symbols.at(first.a), first.a); },
             first.a, "13.00"},
            {"another symbol", [&] { quoteOf(first, first.b, 20); }, first.b, "20.00"},
            {"the first again", [] {}, first.a, "13.00"},
            {"another cache",
             [&] {
                 // Both worlds use the same id for this symbol. Its price is 30 in the second and
                 // still 13 in the first, so the number tells which cache was read.
                 quoteOf(second, second.a, 30);
                 current = &second;
             },
             first.a, "30.00"},
            {"another dictionary in that cache",
             [&] {
                 auto symbols = std::make_shared<DataCache::SymbolDictionary>();
                 // The cache object stays and only its dictionary is replaced, now holding the
                 // first world's record. A host that kept the old dictionary would go on showing
                 // 30.00.
                 symbols->setValue(first.symbols.at(first.a), first.a);
                 second.cache->symbolsDictionary.set(symbols);
             },
             first.a, "13.00"},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            step.change();
            host->updateWidget(step.asked);
            EXPECT_EQ(lastShown(), step.shown);
        }
        // The services above refer to locals of this round, while the host belongs to the fixture
        // and lives on. It goes back to the fixture's world before they end.
        host->setServices(world.services());
    }
}

TEST_F(DataSourceHostTest, PicturesOfBothHostsClosedOpenAndRefused) {
    world.publishSource(world.a, [](Quote& quote) {
        quote.setLastPrice(101.5);
        quote.setRealBid(101.25);
        quote.setRealAsk(101.75);
        quote.lastSize = 300;
        quote.bidSize = 100;
        quote.askSize = 200;
        quote.bidVenue = 1;
        quote.askVenue = 2;
    });
    // Gives both hosts the room they last asked for, as a panel would. Both lists need at least
    // one entry, so it runs only after the hosts have reported.
    const auto fit = [&] {
        const QSizeF size = panel.sizes.back();
        arrow.resize(size.toSize());
        button.resize(280, static_cast<int>(panel.heights.back()));
    };
    panelTakes(arrow, world.a);
    panelTakes(button, world.a);
    // Closing explicitly makes the button host report its height; taking a symbol alone does not,
    // and fit() reads the last one.
    button.setDisplayWidget(false);
    fit();
    const QImage arrowClosed = test::savePicture(arrow, "dsw-arrow-host-closed.png");
    const QImage buttonClosed = test::savePicture(button, "dsw-button-host-closed.png");
    arrow.toggleWidget();
    button.toggleWidget();
    fit();
    test::savePicture(arrow, "dsw-arrow-host-open.png");
    test::savePicture(button, "dsw-button-host-open.png");
    // Both widgets are closed before the refused symbol arrives, so the pictures compare two
    // closed states and differ by the refusal, not by an open widget.
    arrow.toggleWidget();
    button.toggleWidget();
    panelTakes(arrow, world.ownRefused);
    panelTakes(button, world.ownRefused);
    fit();
    const QImage arrowRefused = test::savePicture(arrow, "dsw-arrow-host-refused.png");
    const QImage buttonRefused = test::savePicture(button, "dsw-button-host-refused.png");
    EXPECT_FALSE(arrow.openArrowBtn()->isEnabled());
    EXPECT_EQ(arrow.openArrowBtn()->toolTip(), dswText("dsw.error.notAllowRoute"));
    EXPECT_NE(arrowClosed, arrowRefused);
    EXPECT_NE(buttonClosed, buttonRefused);
}

} // namespace
} // namespace quantelo
