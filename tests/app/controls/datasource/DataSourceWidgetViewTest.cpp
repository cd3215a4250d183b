#include "../ControlsTestSupport.h"
#include "DataSourceTestSupport.h"

#include "controls/datasource/DataSourceWidgetView.h"
#include "controls/datasource/MultipleTextField.h"
#include "controls/views/InfoView.h"
#include "foundation/locale/LanguageSwitch.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace quantelo {
namespace {

class DataSourceWidgetViewTest : public ::testing::Test {
protected:
    DataSourceWidgetViewTest() {
        widget.services = world.services();
        widget.resize(320, DataSourceWidgetView::contentHeight);
        widget.setBackgroundColor(QColor(0, 0, 0, 204));
    }

    // The nine value texts: prices, sizes, venues of last, bid and ask.
    std::vector<std::string> values() const {
        std::vector<std::string> texts;
        for (QLabel* label :
             {widget.lastPriceLb, widget.bidPriceLb, widget.askPriceLb, widget.lastSizeLb, widget.bidSizeLb,
              widget.askSizeLb, widget.lastVenueLb, widget.bidVenueLb, widget.askVenueLb}) {
            texts.push_back(label->text().toStdString());
        }
        return texts;
    }

    static void liveQuote(Quote& quote) {
        quote.setLastPrice(101.5);
        quote.setRealBid(101.25);
        quote.setRealAsk(101.75);
        quote.lastSize = 300;
        quote.bidSize = 100;
        quote.askSize = 200;
        quote.lastVenue = 7;
        quote.bidVenue = 1;
        quote.askVenue = 2;
    }

    test::ControlsApplicationFirst application;
    test::DataSourceWorld world;
    DataSourceWidgetView widget;
    const std::string nothing = localized("nothing");
};

TEST_F(DataSourceWidgetViewTest, ShowsTheDataSourceQuoteOrTheNoValueText) {
    const double nan = std::nan("");
    const struct {
        const char* name;
        std::function<void(Quote&)> quote;
        std::vector<std::string> expected;
    } cases[] = {
        {"live values; venue 7 unknown on route 2",
         liveQuote,
         {"101.50", "101.25", "101.75", "300", "100", "200", nothing, "NYSE", "ARCA"}},
        {"nothing formattable",
         [nan](Quote& quote) {
             quote.setLastPrice(nan);
             quote.setRealBid(nan);
             quote.setRealAsk(nan);
         },
         {nothing, nothing, nothing, nothing, nothing, nothing, nothing, nothing, nothing}},
        {"negative sizes show nothing, not a minus zero",
         [](Quote& quote) {
             liveQuote(quote);
             quote.lastSize = -1;
             quote.bidSize = -0.0001;
             quote.askSize = -5;
         },
         {"101.50", "101.25", "101.75", nothing, nothing, nothing, nothing, "NYSE", "ARCA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.publishSource(world.a, c.quote);
        widget.updateData(world.a);
        EXPECT_EQ(values(), c.expected);
    }
}

TEST_F(DataSourceWidgetViewTest, TheSourceRouteNamesTheVenueAndUnknownSymbolsChangeNothing) {
    world.publishSource(world.a, liveQuote);
    widget.updateData(world.a);
    // Venue 1 is "LSE" on route 3, but the source's route 2 decides.
    EXPECT_EQ(widget.bidVenueLb->text(), QStringLiteral("NYSE"));
    const auto shown = values();
    widget.updateData(world.notCached);
    EXPECT_EQ(values(), shown);
    widget.updateData(world.noSource);
    EXPECT_EQ(values(), shown);
    widget.updateTexts();
    EXPECT_EQ(values(), std::vector<std::string>(9, nothing));
}

TEST_F(DataSourceWidgetViewTest, TheDelayedMarkerFollowsTheSourceDelayUnlessTheHostShowsItsOwn) {
    world.publishSource(world.a, liveQuote);
    const struct {
        std::int64_t delay;
        bool ownMarker;
        bool shown;
    } cases[] = {{0, true, false}, {1, true, true}, {900, true, true}, {0, true, false}, {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " own " << c.ownMarker);
        world.store->delays[world.sourceA] = c.delay;
        widget.useDelayInfoLbl = c.ownMarker;
        widget.updateData(world.a);
        EXPECT_EQ(!widget.delayedInfoVw->isHidden(), c.shown);
    }
    // The delay is asked of the data source, not of the panel's symbol.
    world.store->delays.clear();
    world.store->delays[world.a] = 3;
    widget.useDelayInfoLbl = true;
    widget.updateData(world.a);
    EXPECT_TRUE(widget.delayedInfoVw->isHidden());
}

TEST_F(DataSourceWidgetViewTest, PicturesOfLiveNoValueAndDelayedData) {
    world.publishSource(world.a, liveQuote);
    widget.updateData(world.a);
    const QImage live = test::savePicture(widget, "dsw-widget-live.png");
    widget.updateTexts();
    const QImage empty = test::savePicture(widget, "dsw-widget-no-values.png");
    world.store->delays[world.sourceA] = 15;
    widget.updateData(world.a);
    const QImage delayed = test::savePicture(widget, "dsw-widget-delayed.png");
    EXPECT_NE(live, empty);
    EXPECT_NE(live, delayed);
    EXPECT_EQ(live.size(), QSize(320, DataSourceWidgetView::contentHeight));
}

TEST(MultipleTextFieldTest, ShowsTitleAndValueInTheirOwnColoursOrNothingWithoutATitle) {
    test::controlsApplication();
    MultipleTextField field;
    field.value = QStringLiteral("42");
    field.updateText();
    EXPECT_TRUE(field.text().isEmpty());
    field.title = QStringLiteral("Bid");
    field.titleColor = QColor(Qt::red);
    field.valueColor = QColor(Qt::green);
    field.updateText();
    const QString shown = field.text();
    EXPECT_NE(shown.indexOf(QStringLiteral("Bid: ")), -1) << shown.toStdString();
    EXPECT_LT(shown.indexOf(QStringLiteral("#ffff0000")), shown.indexOf(QStringLiteral("#ff00ff00")));
    EXPECT_GT(shown.indexOf(QStringLiteral(">42<")), shown.indexOf(QStringLiteral("Bid: ")));
    // Setting a part alone does not show it.
    field.value = QStringLiteral("43");
    EXPECT_EQ(field.text(), shown);
}

} // namespace
} // namespace quantelo
