#include "../ControlsTestSupport.h"
#include "DataSourceTestSupport.h"

#include "controls/datasource/DataSourceWidgetView.h"
#include "controls/datasource/MultipleTextField.h"
#include "controls/views/InfoView.h"
#include "foundation/locale/LanguageSwitch.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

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

// Numbers in a locale whose decimal separator is not ASCII.
class ArabicNumbers final : public FormattingSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return "ar_EG"; }
};

// The labels' texts are remade in place quote after quote: each step shows
// its own values whatever was shown before (longer, shorter, no value, a
// non-ASCII separator), and a copy of a label's text taken earlier keeps
// what it read.
TEST_F(DataSourceWidgetViewTest, EachQuoteShowsItsOwnTextsAndEarlierCopiesKeepTheirs) {
    const double nan = std::nan("");
    std::optional<ScopedInstall<FormattingSettings>> arabic;
    const struct {
        const char* name;
        std::function<void(Quote&)> quote;
        bool arabicNumbers;
        std::vector<std::string> expected; // the six prices and sizes: last, bid, ask
    } steps[] = {
        {"live", liveQuote, false, {"101.50", "101.25", "101.75", "300", "100", "200"}},
        {"longer texts",
         [](Quote& q) {
             liveQuote(q);
             q.setLastPrice(123456.5);
             q.setRealBid(123456.25);
             q.setRealAsk(123456.75);
             q.lastSize = 1234567;
             q.bidSize = 7654321;
             q.askSize = 1000000;
         },
         false,
         {"123456.50", "123456.25", "123456.75", "1234567", "7654321", "1000000"}},
        {"shorter texts",
         [](Quote& q) {
             liveQuote(q);
             q.setLastPrice(1.5);
             q.setRealBid(1);
             q.setRealAsk(2);
             q.lastSize = 1;
             q.bidSize = 2;
             q.askSize = 3;
         },
         false,
         {"1.50", "1.00", "2.00", "1", "2", "3"}},
        {"bid and its size gone",
         [nan](Quote& q) {
             liveQuote(q);
             q.setRealBid(nan);
             q.bidSize = nan;
         },
         false,
         {"101.50", nothing, "101.75", "300", nothing, "200"}},
        {"back again", liveQuote, false, {"101.50", "101.25", "101.75", "300", "100", "200"}},
        {"an Arabic decimal separator",
         [](Quote& q) {
             liveQuote(q);
             q.setLastPrice(99.5);
             q.setRealBid(99.25);
             q.setRealAsk(99.75);
         },
         true,
         {"99\u066b50", "99\u066b25", "99\u066b75", "300", "100", "200"}},
    };
    std::vector<QString> copies;
    std::vector<std::string> copiesRead;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.arabicNumbers && !arabic) {
            arabic.emplace(std::make_shared<ArabicNumbers>());
        }
        world.publishSource(world.a, step.quote);
        widget.updateData(world.a);
        std::vector<std::string> shown = values();
        shown.resize(6);
        EXPECT_EQ(shown, step.expected);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i].toStdString(), copiesRead[i]) << "copy " << i;
        }
        for (QLabel* label : {widget.lastPriceLb, widget.bidPriceLb, widget.askPriceLb, widget.lastSizeLb,
                              widget.bidSizeLb, widget.askSizeLb}) {
            copies.push_back(label->text());
            copiesRead.push_back(label->text().toStdString());
        }
    }
}

// A level 1 feed mostly changes one value a quote: that label takes its text
// alone, the others keep theirs; a value that comes back, one whose text
// stays the same, two at once and a lone venue show as they should, and a
// text read earlier keeps what it read.
TEST_F(DataSourceWidgetViewTest, OneOrTwoChangedValuesAQuoteShowTheirTexts) {
    const double nan = std::nan("");
    // Every venue named: an unnamed one is asked for again with each quote.
    const auto named = [](Quote& q) { liveQuote(q), q.lastVenue = 1; };
    const auto with = [named](std::function<void(Quote&)> change) {
        return [named, change](Quote& q) { named(q), change(q); };
    };
    const struct {
        const char* name;
        std::function<void(Quote&)> quote;
        std::vector<std::string> expected; // prices, sizes, venues: last, bid, ask
    } steps[] = {
        {"live", named, {"101.50", "101.25", "101.75", "300", "100", "200", "NYSE", "NYSE", "ARCA"}},
        {"a new bid",
         with([](Quote& q) { q.setRealBid(101.3); }),
         {"101.50", "101.30", "101.75", "300", "100", "200", "NYSE", "NYSE", "ARCA"}},
        {"the bid back", named, {"101.50", "101.25", "101.75", "300", "100", "200", "NYSE", "NYSE", "ARCA"}},
        {"a bid of the same text",
         with([](Quote& q) { q.setRealBid(101.251); }),
         {"101.50", "101.25", "101.75", "300", "100", "200", "NYSE", "NYSE", "ARCA"}},
        {"then a new bid",
         with([](Quote& q) { q.setRealBid(101.2); }),
         {"101.50", "101.20", "101.75", "300", "100", "200", "NYSE", "NYSE", "ARCA"}},
        {"and back", named, {"101.50", "101.25", "101.75", "300", "100", "200", "NYSE", "NYSE", "ARCA"}},
        {"a new bid size",
         with([](Quote& q) { q.bidSize = 150; }),
         {"101.50", "101.25", "101.75", "300", "150", "200", "NYSE", "NYSE", "ARCA"}},
        {"the bid size gone",
         with([nan](Quote& q) { q.bidSize = nan; }),
         {"101.50", "101.25", "101.75", "300", nothing, "200", "NYSE", "NYSE", "ARCA"}},
        {"ask and last size at once",
         with([nan](Quote& q) { q.bidSize = nan, q.setRealAsk(101.8), q.lastSize = 301; }),
         {"101.50", "101.25", "101.80", "301", nothing, "200", "NYSE", "NYSE", "ARCA"}},
        {"a lone venue",
         with([nan](Quote& q) { q.bidSize = nan, q.setRealAsk(101.8), q.lastSize = 301, q.lastVenue = 2; }),
         {"101.50", "101.25", "101.80", "301", nothing, "200", "ARCA", "NYSE", "ARCA"}},
        {"all back", named, {"101.50", "101.25", "101.75", "300", "100", "200", "NYSE", "NYSE", "ARCA"}},
    };
    std::vector<QString> copies;
    std::vector<std::string> copiesRead;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        world.publishSource(world.a, step.quote);
        widget.updateData(world.a);
        EXPECT_EQ(values(), step.expected);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i].toStdString(), copiesRead[i]) << "copy " << i;
        }
        for (QLabel* label : {widget.lastPriceLb, widget.bidPriceLb, widget.askPriceLb, widget.lastSizeLb,
                              widget.bidSizeLb, widget.askSizeLb}) {
            copies.push_back(label->text());
            copiesRead.push_back(label->text().toStdString());
        }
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

// A venue the route's source table does not name yet shows "nothing" until
// its name arrives, then its name with the next quote.
TEST_F(DataSourceWidgetViewTest, AVenueNamedAfterTheFirstQuoteShowsItsNameWithTheNext) {
    world.publishSource(world.a, liveQuote);
    widget.updateData(world.a);
    ASSERT_EQ(widget.lastVenueLb->text().toStdString(), nothing);
    auto routes = world.cache->sourceDictionary.get();
    routes[world.sourceRoute].insert_or_assign(7, SourceInfo(7, "X", "XETRA"));
    world.cache->sourceDictionary.set(routes);
    world.publishSource(world.a, liveQuote);
    widget.updateData(world.a);
    EXPECT_EQ(widget.lastVenueLb->text(), QStringLiteral("XETRA"));
    EXPECT_EQ(widget.bidVenueLb->text(), QStringLiteral("NYSE"));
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

// Counts the paint events a label receives.
class ValuePaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The value labels post no repaint of their own: a shown widget must still
// repaint each changed value on screen, for a new quote and for the reset.
TEST_F(DataSourceWidgetViewTest, AShownWidgetRepaintsEachChangedValue) {
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    world.publishSource(world.a, liveQuote);
    widget.updateData(world.a);
    QTest::qWait(50);
    ValuePaintCounter bid;
    ValuePaintCounter lastVenue;
    widget.bidPriceLb->installEventFilter(&bid);
    widget.lastVenueLb->installEventFilter(&lastVenue);
    const struct {
        const char* name;
        std::function<void()> change;
        bool bidPainted;
        bool lastVenuePainted;
    } cases[] = {
        {"a new bid",
         [&] {
             world.publishSource(world.a, [](Quote& q) { liveQuote(q), q.setRealBid(101.3); });
             widget.updateData(world.a);
         },
         true, false},
        {"a new last venue",
         [&] {
             world.publishSource(world.a,
                                 [](Quote& q) { liveQuote(q), q.setRealBid(101.3), q.lastVenue = 1; });
             widget.updateData(world.a);
         },
         false, true},
        {"the reset to the no-value text", [&] { widget.updateTexts(); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bid.paints = 0;
        lastVenue.paints = 0;
        c.change();
        QTest::qWait(100);
        EXPECT_EQ(bid.paints > 0, c.bidPainted);
        EXPECT_EQ(lastVenue.paints > 0, c.lastVenuePainted);
        // What the window shows is what the widget draws afresh.
        const QImage screen =
            widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(screen, widget.grab().toImage().convertToFormat(QImage::Format_ARGB32));
    }
    test::savePicture(widget, "dsw-widget-screen-reset.png");
    widget.screen()
        ->grabWindow(widget.winId())
        .save(QString::fromStdString(
            (test::controlsArtefactFolder() / "dsw-widget-screen-reset-window.png").string()));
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
    field.resize(160, 20);
    const auto columnsOf = [&](const QColor& colour) {
        // The leftmost and rightmost columns painted in the colour.
        const QImage picture = field.grab().toImage();
        int first = -1;
        int last = -1;
        for (int x = 0; x < picture.width(); ++x) {
            for (int y = 0; y < picture.height(); ++y) {
                // Anti-aliased glyphs: a pixel near the pure colour counts.
                const QColor pixel = picture.pixelColor(x, y);
                const auto near = [](int channel, int target) {
                    return target > 0 ? channel > 150 : channel < 100;
                };
                if (near(pixel.red(), colour.red()) && near(pixel.green(), colour.green()) &&
                    near(pixel.blue(), colour.blue())) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return std::pair(first, last);
    };
    field.value = QStringLiteral("42");
    field.titleColor = QColor(Qt::red);
    field.valueColor = QColor(Qt::green);
    field.updateText();
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_EQ(columnsOf(Qt::green).first, -1) << "no title, no value either";

    field.title = QStringLiteral("Bid");
    field.updateText();
    EXPECT_EQ(field.text(), QStringLiteral("Bid: 42"));
    const auto [titleFirst, titleLast] = columnsOf(Qt::red);
    const auto [valueFirst, valueLast] = columnsOf(Qt::green);
    ASSERT_GE(titleFirst, 0);
    ASSERT_GE(valueFirst, 0);
    EXPECT_LT(titleLast, valueFirst) << "the title in its colour, then the value in its own";
    EXPECT_GE(field.sizeHint().width(), valueLast);

    // Setting a part alone does not show it; a new colour alone repaints.
    field.value = QStringLiteral("43");
    EXPECT_EQ(field.text(), QStringLiteral("Bid: 42"));
    field.value = QStringLiteral("42");
    field.valueColor = QColor(Qt::blue);
    field.updateText();
    EXPECT_EQ(columnsOf(Qt::green).first, -1);
    EXPECT_GE(columnsOf(Qt::blue).first, valueFirst);

    // A larger face for the value asks for more room.
    const int narrow = field.sizeHint().width();
    QFont large = field.font();
    large.setPixelSize(30);
    field.valueFont = large;
    field.updateText();
    EXPECT_GT(field.sizeHint().width(), narrow);
}

} // namespace
} // namespace quantelo
