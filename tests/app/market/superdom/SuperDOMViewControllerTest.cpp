#include "market/superdom/panel/SuperDOMViewController.h"

#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/QLButton.h"
#include "controls/datasource/DataSourceParentView.h"
#include "instruments/QuoteLeve2Group.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "settings/HotKeyManager.h"
#include "support/ManualMainQueue.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

struct LadderNoQuotes : PanelQuoteStore {
    int subscriptions = 0;
    void subscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {
        ++subscriptions;
    }
    void unsubscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void scheduleSubscriptionUpdate() override {}
};

std::shared_ptr<Account> ladderAccount(std::int64_t id) {
    auto made = std::make_shared<Account>();
    made->accountID = id;
    return made;
}

struct LadderPanelFixture {
    test::ScopedManualMainQueue main;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<LadderNoQuotes> store = std::make_shared<LadderNoQuotes>();
    PanelContext context;

    LadderPanelFixture() {
        test::marketApplication();
        context.lookups = SessionLookups([cache = cache] { return cache; });
        context.quotes = store;
        cache->accountsDictionary.setValue(ladderAccount(7), 7);
    }
    std::unique_ptr<SuperDOMViewController> make() {
        auto panel = std::make_unique<SuperDOMViewController>(context);
        panel->resize(500, 600);
        panel->loadViewIfNeeded();
        return panel;
    }
    std::unique_ptr<BaseViewController> decode(const nlohmann::json& object) {
        PanelRegistry registry;
        SuperDOMViewController::registerIn(registry);
        return registry.factory(SuperDOMViewController::registryName)->decode(context, object);
    }
};

TEST(SuperDOMViewControllerTest, MenuButtonAndSetterStayInStep) {
    LadderPanelFixture f;
    auto panel = f.make();
    SuperDOMView& view = *panel->superDOMView;
    struct Case {
        const char* name;
        std::function<void(bool)> change;
        std::function<bool()> flag;
        QAction* item;
        QLButton* button;
    };
    const Case cases[] = {
        {"compress by menu",
         [&](bool on) {
             panel->compressSpreadMenuItem->trigger();
             (void)on;
         },
         [&] { return view.compressSpread; }, panel->compressSpreadMenuItem, panel->compressSpreadButton},
        {"compress by button", [&](bool) { panel->compressSpreadButton->click(); },
         [&] { return view.compressSpread; }, panel->compressSpreadMenuItem, panel->compressSpreadButton},
        {"compress by setter", [&](bool on) { panel->setCompressSpread(on); },
         [&] { return view.compressSpread; }, panel->compressSpreadMenuItem, panel->compressSpreadButton},
        {"auto-centring by button", [&](bool) { panel->autocentringButton->click(); },
         [&] { return view.autocentring; }, panel->autocenterMenuItem, panel->autocentringButton},
        {"mouse trading by button", [&](bool) { panel->mouseTradingButton->click(); },
         [&] { return view.mouseTradingEnabled; }, nullptr, panel->mouseTradingButton},
        {"day high and low by menu", [&](bool) { panel->dayHighLowMenuItem->trigger(); },
         [&] { return view.showDayHighLow; }, panel->dayHighLowMenuItem, nullptr},
        {"full bars by menu", [&](bool) { panel->fullSizeBarsMenuItem->trigger(); },
         [&] { return view.fullCellSize; }, panel->fullSizeBarsMenuItem, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int step = 0; step < 2; ++step) {
            const bool wanted = !c.flag();
            c.change(wanted);
            EXPECT_EQ(c.flag(), wanted);
            if (c.item) {
                EXPECT_EQ(c.item->isChecked(), wanted);
            }
            if (c.button) {
                EXPECT_EQ(c.button->isChecked(), wanted);
            }
        }
    }
}

TEST(SuperDOMViewControllerTest, OnlyAChangedSwitchRefreshesTheLadder) {
    LadderPanelFixture f;
    auto panel = f.make();
    SuperDOMView& view = *panel->superDOMView;
    view.symbol = test::makeLadderView(10, 10)->symbol;
    view.account = ladderAccount(7);
    view.autocentring = false;
    // The centring gate open: a re-centre moves the ladder.
    view.setClock([] { return 100.0; });
    view.mouseMovingTime = 100;
    view.lastScrollEventTime = 0;
    view.updateAll();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool cleared;
        bool recentred;
    };
    const Case cases[] = {
        {"the value held", [&] { panel->setShowDayHighLow(view.showDayHighLow); }, false, false},
        {"last price", [&] { panel->setShowLastPriceIndicator(!view.showLastPriceIndicator); }, false, false},
        {"high and low", [&] { panel->setShowDayHighLow(!view.showDayHighLow); }, true, false},
        {"settlement", [&] { panel->setShowSettlementPrice(!view.showSettlementPrice); }, true, false},
        {"previous settlement", [&] { panel->setShowPrevSettlementPrice(!view.showPrevSettlementPrice); },
         true, false},
        {"antagonistic bars", [&] { panel->setAntagonisticSizeBars(!view.antagonisticSizeBars); }, true,
         false},
        {"full bars", [&] { panel->setFullSizeBars(!view.fullCellSize); }, true, false},
        {"compress", [&] { panel->setCompressSpread(!view.compressSpread); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.series->startPriceInTicks = 12345;
        view.series->buildRows(true);
        ASSERT_FALSE(view.series->superDomRows.empty());
        const auto marked = view.series->superDomRows.front();
        c.change();
        const bool sameRow =
            !view.series->superDomRows.empty() && view.series->superDomRows.front() == marked;
        EXPECT_EQ(!sameRow, c.cleared);
        EXPECT_EQ(view.series->startPriceInTicks != 12345, c.recentred);
    }
    // The auto-centring button sets the one-shot, the menu does not.
    view.autocentring = false;
    panel->autocenterMenuItem->setChecked(false);
    panel->autocenterMenuItem->trigger();
    EXPECT_TRUE(view.autocentring);
    EXPECT_FALSE(view.series->autocenterAction);
    panel->autocentringButton->click();
    panel->autocentringButton->click();
    EXPECT_TRUE(view.autocentring);
    // Mouse trading drops the selected box.
    view.tradingRenderer->selectedTradingBox = std::make_shared<DomTradingObjectsBox>(true);
    panel->setMouseTrading(!view.mouseTradingEnabled);
    EXPECT_FALSE(view.tradingRenderer->selectedTradingBox);
}

TEST(SuperDOMViewControllerTest, SavedKeysAndTheAccountSelector) {
    LadderPanelFixture f;
    struct Case {
        const char* name;
        nlohmann::json keys;
        bool restores;
        bool formHidden;
        bool widgetHidden;
    };
    const Case cases[] = {
        {"form hidden", {{"oeIsHidden", true}}, true, true, true},
        {"widget open", {{"oeIsHidden", false}, {"hideDataSourceWidget", false}}, true, false, false},
        {"no form flag", nlohmann::json::object(), false, false, false},
        {"form flag not a flag", {{"oeIsHidden", "yes"}}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto restored = f.decode(c.keys);
        ASSERT_EQ(restored != nullptr, c.restores);
        if (!restored) {
            continue;
        }
        auto& panel = static_cast<SuperDOMViewController&>(*restored);
        EXPECT_EQ(panel.oeIsHidden, c.formHidden);
        EXPECT_EQ(panel.hideDataSourceWidget, c.widgetHidden);
        // Saved before the view: the stored flag.
        EXPECT_EQ(panel.encoded().at("oeIsHidden"), c.formHidden);
        panel.loadViewIfNeeded();
        EXPECT_EQ(panel.encoded().at("hideDataSourceWidget"), c.widgetHidden);
    }
    // One account: no selector; two: a selector.
    auto single = f.make();
    EXPECT_FALSE(single->selectAccountView->isVisibleTo(single.get()));
    f.cache->accountsDictionary.setValue(ladderAccount(8), 8);
    auto two = f.make();
    EXPECT_TRUE(two->selectAccountView->isVisibleTo(two.get()));
}

TEST(SuperDOMViewControllerTest, OnlyTheLaddersInstrumentRedrawsIt) {
    LadderPanelFixture f;
    auto panel = f.make();
    const auto ladder = test::makeLadderView(10, 10);
    panel->applyInstrument(ladder->symbol);
    const SymbolID own = ladder->symbol->symbolID();
    const auto line = [](const SymbolID& id) {
        auto entry = std::make_shared<QuoteLevel2>();
        entry->symbolID = id;
        return entry;
    };
    const auto book = [](const SymbolID& id) {
        auto made = std::make_shared<QuoteLevel2Book>();
        made->symbolId = id;
        return made;
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        int redraws;
    };
    const Case cases[] = {
        {"a line of the instrument", [&] { panel->level2Changed(line(own)); }, 1},
        {"a line of another route, same tradable",
         [&] { panel->level2Changed(line(SymbolID(own.routeID() + 1, own.tradableID()))); }, 1},
        {"a line of another instrument", [&] { panel->level2Changed(line(SymbolID(own.routeID(), 99))); }, 0},
        {"the book", [&] { panel->level2Refreshed(book(own)); }, 1},
        {"the book of another route",
         [&] { panel->level2Refreshed(book(SymbolID(own.routeID() + 1, own.tradableID()))); }, 0},
        {"a quote of the instrument",
         [&] { panel->newQuote(ladder->symbol->quote(), KXSubscriptionType::quoteLevel1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = panel->redrawRequests();
        c.call();
        EXPECT_EQ(panel->redrawRequests() - before, c.redraws);
    }
}

TEST(SuperDOMViewControllerTest, AThousandQuotesInASecondRedrawTheLadderAtMostFourTimes) {
    LadderPanelFixture f;
    auto panel = f.make();
    const auto ladder = test::makeLadderView(10, 10);
    panel->applyInstrument(ladder->symbol);
    SuperDOMView& view = *panel->superDOMView;
    double time = 0;
    std::vector<std::pair<double, std::function<void()>>> due;
    view.setDelayedRunner([&](int milliseconds, std::function<void()> block) {
        due.emplace_back(time + milliseconds / 1000.0, std::move(block));
    });
    view.setClock([&] { return time; });
    int redraws = 0;
    for (int call = 0; call < 1000; ++call) {
        time = call / 1000.0;
        // The deferred redraws that fell due.
        for (auto it = due.begin(); it != due.end();) {
            if (it->first <= time) {
                const auto block = std::move(it->second);
                it = due.erase(it);
                block();
                ++redraws;
            } else {
                ++it;
            }
        }
        const double stamp = view.lastUpdateDepthView.load();
        panel->newQuote(ladder->symbol->quote(), KXSubscriptionType::quoteLevel1);
        if (view.lastUpdateDepthView.load() != stamp) {
            ++redraws;
        }
    }
    EXPECT_EQ(panel->redrawRequests(), 1000);
    EXPECT_LE(redraws, 4);
    EXPECT_GE(redraws, 3);
}

TEST(SuperDOMViewControllerTest, ShiftReachesTheLadderOnlyWhileThePanelIsTheResponder) {
    LadderPanelFixture f;
    auto hotKeys = std::make_shared<HotKeyManager>();
    f.context.hotKeys = hotKeys;
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto panel = std::make_unique<SuperDOMViewController>(f.context, &window);
    panel->loadViewIfNeeded();
    window.resize(500, 600);
    window.show();
    ASSERT_TRUE(window.windowHandle());
    const auto shift = [&](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Shift, type == QEvent::KeyPress ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    };
    SuperDOMView& view = *panel->superDOMView;

    hotKeys->setLastResponder(other);
    shift(QEvent::KeyPress);
    EXPECT_FALSE(view.shiftPressed);
    shift(QEvent::KeyRelease);

    hotKeys->setLastResponder(panel.get());
    shift(QEvent::KeyPress);
    EXPECT_TRUE(view.shiftPressed);
    shift(QEvent::KeyRelease);
    EXPECT_FALSE(view.shiftPressed);

    // The focus leaving the panel lets Shift go.
    shift(QEvent::KeyPress);
    ASSERT_TRUE(view.shiftPressed);
    panel->setFocus();
    other->setFocus();
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() == other) {
        EXPECT_FALSE(view.shiftPressed);
    }
}

} // namespace
} // namespace quantelo
