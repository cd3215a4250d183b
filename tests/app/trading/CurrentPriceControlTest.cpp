/*
 * Checks the price label and the to-market button of CurrentPriceControl against a world with one
 * equity symbol. Prices reach the control in two ways: it reads the symbol's published quote when
 * it is constructed, and later quotes come through the listener it subscribes to its feed. Those
 * later updates are queued on the main queue, so a test must drain the queue before it looks for
 * the new text. RecordingFeed stands between the control and a store, so a test can call the
 * listener itself and count the removals.
 */
#include "OrderEntryTestSupport.h"

#include "cache/IQuoteListener.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SpreadLevelSource.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "support/TestApplication.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/CurrentPriceControl.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace quantelo {
namespace {

using test::OrderEntryWorld;

// Handling one event can post another, so a single pass might leave work behind. The fixed count
// ends the loop even if events keep coming.
void drainMainQueue() {
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Widens every account's spread by 0.05 on each side.
class WideSpread final : public ISpreadLevel {
public:
    double bidShift() const override { return -0.05; }
    double askShift() const override { return 0.05; }
    SpreadMode spreadMode() const override { return SpreadMode::null; }
    SpreadMeasure spreadMeasure() const override { return SpreadMeasure::null; }
    // Only the ask is used: 50.02 becomes 50.07 here, and bidPrice turns 49.98 into 49.93. The
    // spread cases of the table expect these figures.
    double askPrice(const SymbolInfo&, bool, double ask, double) const override { return ask + 0.05; }
    double bidPrice(const SymbolInfo&, bool, double, double bid) const override { return bid - 0.05; }
};

class WideSpreads final : public SpreadLevelSource {
public:
    std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument&, std::int64_t) const override {
        return std::make_shared<WideSpread>();
    }
};

// Counts what the control asks of its quote store.
struct RecordingFeed {
    // These are strong references, so a listener outlives the control that subscribed it.
    std::vector<std::shared_ptr<IQuoteListener>> subscribed;
    int unsubscribed = 0;

    // Both callbacks capture this, so the recorder must outlive every control that holds the feed.
    // Unsubscribing only counts the call and leaves the subscribed list as it was.
    CurrentPriceControl::QuoteFeed feed() {
        CurrentPriceControl::QuoteFeed made;
        made.subscribe = [this](const SymbolID&, const std::shared_ptr<IQuoteListener>& listener) {
            subscribed.push_back(listener);
        };
        made.unsubscribe = [this](const SymbolID&, const std::shared_ptr<IQuoteListener>&) {
            ++unsubscribed;
        };
        return made;
    }
};

class CurrentPriceControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // The bundle's colours, whatever ran before: the sides' colours differ.
        ColorManager::applyTheme(ColorTheme::light);
        world.symbolBuilder().instrumentType(KXInstrumentType::equities);
        world.environment();
        // The quote as the store publishes it, knowing its instrument.
        world.symbol->liveQuote()->publish(std::make_shared<const Quote>(world.quote));
        world.symbol->liveQuote()->bind(world.symbol);
    }

    // Members are built in this order and destroyed in reverse, so the queue exists before the
    // world and is still there while the world is torn down.
    ScopedQtMainQueue mainQueue;
    OrderEntryWorld world;
};

TEST_F(CurrentPriceControlTest, ShowsTheSideOfTheMarketInTheOtherSidesColour) {
    struct Case {
        const char* name;
        std::optional<MarketOperationType> side;
        bool spread;
        QString text;
        QColor color;
    };
    const Colors& colors = Colors::shared();
    // With equal colours the checks below could not tell one side from the other.
    ASSERT_NE(colors.defaultTextColorSell(), colors.defaultTextColorBuy()) << "the palette is loaded";
    const Case cases[] = {
        {"buy shows the ask", MarketOperationType::buy, false, "50.02", colors.defaultTextColorSell()},
        {"sell shows the bid", MarketOperationType::sell, false, "49.98", colors.defaultTextColorBuy()},
        {"no side shows the bid", std::nullopt, false, "49.98", colors.defaultTextColorBuy()},
        {"buy after the spread plan", MarketOperationType::buy, true, "50.07", colors.defaultTextColorSell()},
        {"sell after the spread plan", MarketOperationType::sell, true, "49.93",
         colors.defaultTextColorBuy()},
    };
    for (const Case& c : cases) {
        // The world is shared by all cases, so a case without a spread clears the plan with
        // nullptr. This comes before the control is made, because its text is read straight after
        // construction.
        world.symbolEnvironment->setSpreadLevels(c.spread ? std::make_shared<WideSpreads>() : nullptr);
        CurrentPriceControl control(c.side, world.symbol, world.account);
        EXPECT_EQ(control.priceText->text(), c.text) << c.name;
        EXPECT_EQ(control.priceText->palette().color(QPalette::WindowText), c.color) << c.name;
        EXPECT_TRUE(control.toMarketButton->isEnabled()) << c.name;
    }
}

TEST_F(CurrentPriceControlTest, FollowsQuotesUntilRemoved) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Quote missing = world.quote;
    // NaN stands for a missing ask. The bid stays valid, but a buy control needs the ask, so it
    // shows the "nothing" text and disables its button.
    missing.setRealAsk(nan);
    world.symbol->liveQuote()->publish(std::make_shared<const Quote>(missing));
    RecordingFeed recorder;
    // Held by a raw pointer because the test deletes it by hand while an update is still queued.
    auto* control =
        new CurrentPriceControl(MarketOperationType::buy, world.symbol, world.account, recorder.feed());
    ASSERT_EQ(recorder.subscribed.size(), 1u);
    EXPECT_EQ(control->priceText->text(), QString::fromStdString(localized("nothing")));
    EXPECT_FALSE(control->toMarketButton->isEnabled());

    // A valid ask arrives: the next throttled quote shows it on the main queue.
    Quote live = world.quote;
    live.setRealAsk(50.04);
    world.symbol->liveQuote()->publish(std::make_shared<const Quote>(live));
    world.symbol->liveQuote()->bind(world.symbol);
    const auto listener = recorder.subscribed.front();
    listener->quoteUpdated(world.symbol->quote(), KXSubscriptionType::quoteLevel1);
    // The listener must not change the label within the call; 50.04 may appear only once the queue
    // is drained.
    EXPECT_NE(control->priceText->text(), "50.04");
    drainMainQueue();
    EXPECT_EQ(control->priceText->text(), "50.04");
    EXPECT_TRUE(control->toMarketButton->isEnabled());

    control->removeFromSuperview();
    // The repeated call must be harmless, and it reaches the feed again, hence a count of 2.
    control->removeFromSuperview();
    EXPECT_EQ(recorder.unsubscribed, 2);

    // A quote queued for a control gone by then is dropped.
    listener->quoteUpdated(world.symbol->quote(), KXSubscriptionType::quoteLevel1);
    // The order matters: the update is queued first, then the control goes, then the queue runs.
    // The listener is still held here, so only the control is gone. No expectation follows; the
    // test passes if the drain runs through.
    delete control;
    drainMainQueue();
}

TEST_F(CurrentPriceControlTest, ARestoredControlIsInert) {
    CurrentPriceControl control(nullptr);
    EXPECT_EQ(control.priceText, nullptr);
    EXPECT_EQ(control.toMarketButton, nullptr);
    EXPECT_EQ(control.quoteListener(), nullptr);
    // With no label, button or listener, both calls must simply return; there is no result to
    // compare.
    control.updatePrice();
    control.removeFromSuperview();
}

} // namespace
} // namespace quantelo
