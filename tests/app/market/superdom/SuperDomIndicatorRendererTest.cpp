/*
 * Checks the strip that shows the day's low, high and current price, both as painted pixels and as
 * the numbers from which it is laid out. Each test makes a ladder view and reaches the renderer
 * through it; the pixel tests paint onto a cleared image, while the others call geometry or
 * boxWidth with widths of their own, so no font measure enters the result. The renderer keeps
 * state between calls, namely its formatted prices and previousWidth, so the tests that touch it
 * set or reset it before they compare.
 */
#include "market/superdom/SuperDomIndicatorRenderer.h"

#include "LadderFixture.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "support/SymbolBuilder.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

QImage paintDayRange(SuperDOMView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and hasInk counts any pixel that is not fully
    // transparent, so the image must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.indicatorRenderer->draw(painter);
    return image;
}

bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

TEST(SuperDomIndicatorRendererTest, TheSwitchOffDrawsNothingAtAll) {
    auto view = test::makeLadderView(400, 200);
    view->domBackgroundColor = KXColor(QColor(9, 99, 199));
    // Two points below the top edge the sample lies above the range line, so it shows the strip's
    // background and no marker or text.
    EXPECT_EQ(paintDayRange(*view).pixelColor(200, 2), QColor(9, 99, 199));
    view->showDayHighLow = false;
    view->updateAll();
    // With the switch off even the background must be missing, which is why the test looks for any
    // ink and not for one colour.
    EXPECT_FALSE(hasInk(paintDayRange(*view)));
}

TEST(SuperDomIndicatorRendererTest, TheMarkerSitsBetweenLowAndHighOnly) {
    auto view = test::makeLadderView(401, 200);
    const SuperDomIndicatorRenderer& strip = *view->indicatorRenderer;
    ASSERT_EQ(strip.rectangle, QRectF(0, 0, 401, 30));
    struct Case {
        const char* name;
        double low, high, current;
        std::optional<double> markerCentre;
    };
    // Boxes 40 wide: the line runs from 54 over (354 - 47) - 12 = 295 points.
    const Case cases[] = {
        {"halfway, rounded away from zero", 4990, 5010, 5000, 54 + 148},
        {"at the low", 4990, 5010, 4990, std::nullopt},
        {"at the high", 4990, 5010, 5010, std::nullopt},
        {"high equals low", 5000, 5000, 5000, std::nullopt},
        {"no prices", std::nan(""), std::nan(""), 5000, std::nullopt},
    };
    // Only the marker depends on the prices: boxes, line and knobs are expected in the same places
    // in each case, even with NaN prices. Halfway gives 295 / 2 = 147.5, rounded to 148, so the
    // centre is at 202.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parts = strip.geometry(40, 14, c.low, c.high, c.current);
        EXPECT_EQ(parts.lowBox, QRectF(7, 8, 40, 14));
        // The boxes keep 7 points from the sides, so the right one starts at 401 - 7 - 40 = 354,
        // and (30 - 14) / 2 = 8 centres both in height.
        EXPECT_EQ(parts.highBox, QRectF(354, 8, 40, 14));
        // This must stop the test on failure, since the next lines dereference the optional.
        ASSERT_TRUE(parts.line.has_value());
        EXPECT_EQ(*parts.line, QRectF(54, 12, 295, 6));
        EXPECT_EQ(*parts.lowKnob, QRectF(54, 12, 4, 6));
        EXPECT_EQ(*parts.highKnob, QRectF(345, 12, 4, 6));
        EXPECT_EQ(parts.marker.has_value(), c.markerCentre.has_value());
        if (parts.marker && c.markerCentre) {
            EXPECT_DOUBLE_EQ(parts.marker->center().x(), *c.markerCentre);
            EXPECT_DOUBLE_EQ(parts.marker->width(), 4);
        }
    }
}

TEST(SuperDomIndicatorRendererTest, ANarrowLadderDrawsNoRangeLine) {
    auto view = test::makeLadderView(110, 200);
    const auto parts = view->indicatorRenderer->geometry(40, 14, 4990, 5010, 5000);
    // (63 - 47) - 12 leaves 4 points; one point narrower leaves none.
    EXPECT_TRUE(parts.line.has_value());
    // Boxes of 42 end at 49 and start again at 61, so (61 - 49) - 12 = 0 points are left; without
    // a line its knobs and marker must go as well.
    const auto narrower = view->indicatorRenderer->geometry(42, 14, 4990, 5010, 5000);
    EXPECT_FALSE(narrower.line.has_value());
    EXPECT_FALSE(narrower.lowKnob.has_value());
    EXPECT_FALSE(narrower.highKnob.has_value());
    EXPECT_FALSE(narrower.marker.has_value());
}

TEST(SuperDomIndicatorRendererTest, BoxesGrowAtOnceAndShrinkOnlyByFivePoints) {
    auto view = test::makeLadderView(400, 200);
    SuperDomIndicatorRenderer& strip = *view->indicatorRenderer;
    struct Case {
        double previous;
        double boxForTexts; // the texts' width with the padding
        double expected;
    };
    // From 50, a need of 45.5 keeps the box at 50, while 45 is a full five points less and is
    // taken; 60 is taken at once.
    for (const Case& c : {Case{0, 42, 42}, Case{50, 47, 50}, Case{50, 45.5, 50}, Case{50, 45, 45},
                          Case{50, 60, 60}, Case{50, 50, 50}}) {
        SCOPED_TRACE(c.boxForTexts);
        strip.previousWidth = c.previous;
        // boxWidth takes the width of the texts alone, so the padding on both sides is taken off
        // the wanted box width first.
        EXPECT_DOUBLE_EQ(strip.boxWidth(c.boxForTexts - 2 * strip.textPadding), c.expected);
        EXPECT_DOUBLE_EQ(strip.previousWidth, c.expected);
    }
}

// The strip keeps its formatted prices from one paint to the next: each
// change it must follow is drawn as a ladder made fresh in that state draws it.
TEST(SuperDomIndicatorRendererTest, ThePricesFollowTheDayTheInstrumentAndTheColours) {
    const auto coarserSymbol = [](const std::shared_ptr<const SymbolInfo>& like) {
        auto instrument = std::make_shared<Instrument>();
        instrument->barType = QuoteBarType::trade;
        auto symbol = test::SymbolBuilder()
                          .id(SymbolID(7, 1002))
                          .name("EX")
                          .tickSize(0.5, 1)
                          .instrument(instrument)
                          .shared();
        // The new symbol gets a copy of the old one's quote, so the prices stay equal and only the
        // instrument differs, here by its tick size of 0.5.
        auto live = std::make_shared<Quote>(*like->quote());
        live->setSymbol(symbol);
        symbol->liveQuote()->publish(live);
        return symbol;
    };
    struct Case {
        const char* name;
        std::function<void(SuperDOMView&)> change;
    };
    const Case cases[] = {
        {"a new high",
         [](SuperDOMView& view) { test::editLadderQuote(view, [](Quote& q) { q.highTrade = 5012.75; }); }},
        {"a new low",
         [](SuperDOMView& view) { test::editLadderQuote(view, [](Quote& q) { q.lowTrade = 4987.25; }); }},
        {"another instrument at the same prices",
         [&](SuperDOMView& view) { view.symbol = coarserSymbol(view.symbol); }},
        {"new text colours",
         [](SuperDOMView& view) {
             view.highTextColor = KXColor(QColor(200, 0, 0));
             view.lowTextColor = KXColor(QColor(0, 0, 200));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto drawn = test::makeLadderView(400, 200);
        // This first paint makes the renderer keep its prices; without it nothing stale could show
        // up later and the comparison would prove nothing.
        paintDayRange(*drawn);
        c.change(*drawn);
        auto fresh = test::makeLadderView(400, 200);
        c.change(*fresh);
        // The boxes' width history is another matter: both start afresh.
        drawn->indicatorRenderer->previousWidth = 0;
        fresh->indicatorRenderer->previousWidth = 0;
        EXPECT_EQ(paintDayRange(*drawn), paintDayRange(*fresh));
    }
}

} // namespace
} // namespace quantelo
