// The plates of a pane's header: how they measure, what they paint and how
// they hold up when their indicator changes.
#include "ChartTestApplication.h"
#include "FakeIndicator.h"
#include "support/GivenBarsCashItem.h"

#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/PlateIndicator.h"
#include "chart/renderers/PlateOverlay.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

using test::FakeIndicator;

class PlateBaseTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }

    // An indicator plate over a series, its lines printing `values`.
    std::shared_ptr<PlateIndicator> plateWith(std::vector<QString> values, bool withSource = true) {
        indicator_ = std::make_shared<FakeIndicator>("RSI");
        indicator_->values = std::move(values);
        if (withSource) {
            indicator_->createDataSource(series_);
        }
        renderer_ = std::make_shared<ChartIndicatorRenderer>(indicator_, 0);
        return std::make_shared<PlateIndicator>(renderer_, indicator_);
    }
    static QImage paint(PlateBase& plate, double height) {
        QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The plate's origin is at (10, 5) in each picture made here; the pixel positions and the
        // expected y of 5 in the tests depend on it.
        plate.draw(painter, 10, 5, height, 40);
        return image;
    }
    static bool anyPixel(const QImage& image, const QRectF& area, const std::function<bool(QColor)>& test) {
        // Cut to the image so that no pixel outside it is read. An area wholly outside leaves an
        // empty box and gives false. The loops include right() and bottom(), which for a QRect are
        // the last pixels inside.
        const QRect box = area.toAlignedRect().intersected(image.rect());
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (test(image.pixelColor(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }

    std::shared_ptr<test::GivenBarsCashItem> series_ = test::GivenBarsCashItem::make(1);
    std::shared_ptr<FakeIndicator> indicator_;
    std::shared_ptr<ChartIndicatorRenderer> renderer_;
};

TEST_F(PlateBaseTest, APlateWithoutLinesMeasuresItsNameAndTwoIconsAndPaintsFiveWider) {
    PlateOverlay overlay;
    // The icons must have loaded, because the expected width below is built from an icon's width.
    ASSERT_FALSE(overlay.indicatorsVisible.isNull());
    ASSERT_FALSE(overlay.closeDef.isNull());
    auto plate = plateWith({});
    const double w = plate->indicatorsVisible.width();
    const double width = plate->calculateWidth(nullptr, 0);
    EXPECT_GT(plate->nameWidth, 0);
    EXPECT_GT(plate->stringHeight, 0);
    // Made up of 11 fixed pixels, two icons and the name, with no value boxes.
    EXPECT_DOUBLE_EQ(width, 11 + 2 * w + plate->nameWidth);
    EXPECT_DOUBLE_EQ(plate->lastWidth, width);
    paint(*plate, 18);
    // The painted rectangle is 5 wider than the measured width, while the width in
    // indicatorTestPlate stays the measured one.
    EXPECT_DOUBLE_EQ(plate->clientRectangle.width(), width + 5);
    ASSERT_TRUE(plate->indicatorTestPlate);
    EXPECT_EQ(plate->indicatorTestPlate->name, "RSI");
    EXPECT_EQ(plate->indicatorTestPlate->y, 5);
    EXPECT_DOUBLE_EQ(plate->indicatorTestPlate->width, width);
}

TEST_F(PlateBaseTest, AValueBoxGrowsToItsTextAndNeverShrinks) {
    auto plate = plateWith({"123"});
    const double narrow = plate->calculateWidth(nullptr, 0);
    const double box3 = plate->lastWidths[0];
    EXPECT_GT(box3, 4);
    EXPECT_EQ(plate->lastTexts[0], "123");

    indicator_->values = {"123456"};
    const double wide = plate->calculateWidth(nullptr, 0);
    const double box6 = plate->lastWidths[0];
    EXPECT_GT(box6, box3);
    // The plate grows by exactly what its value box grew, so nothing else was measured
    // differently.
    EXPECT_NEAR(wide - narrow, box6 - box3, 1e-9);

    indicator_->values = {"1"};
    // The text becomes "1" but the box keeps the width of "123456", so the plate does not jump
    // with each new value.
    EXPECT_DOUBLE_EQ(plate->calculateWidth(nullptr, 0), wide);
    EXPECT_DOUBLE_EQ(plate->lastWidths[0], box6);
    EXPECT_EQ(plate->lastTexts[0], "1");
}

TEST_F(PlateBaseTest, WithoutAValueSourceEveryLineShowsAnEmptyBoxOfItsLastWidth) {
    auto plate = plateWith({"55.5", "7"}, false);
    // Preset so that the widths can be recognized: each box adds its kept width and 2, here 20 + 2
    // + 9 + 2 = 33 on top of the name and icons.
    plate->lastWidths = {20, 9};
    const double width = plate->calculateWidth(nullptr, 0);
    EXPECT_EQ(plate->lastTexts, (std::vector<QString>{"", ""}));
    EXPECT_DOUBLE_EQ(width, 11 + 2 * plate->indicatorsVisible.width() + plate->nameWidth + 20 + 2 + 9 + 2);
}

TEST_F(PlateBaseTest, ALowBoxIsSquareAndATallerOneRounded) {
    struct Case {
        double height;
        bool squareCorner;
    };
    // Heights 11 and 12 must give a square box, 20 a rounded one.
    for (const Case c : {Case{12, true}, Case{11, true}, Case{20, false}}) {
        auto plate = plateWith({"88888"});
        indicator_->colour = QColor(255, 0, 0);
        plate->calculateWidth(nullptr, 0);
        const QImage image = paint(*plate, c.height);
        // The box starts right of the name, 3 below the row top.
        const double boxX =
            plate->closeRectangle.right() + plate->namePadding + plate->nameWidth + plate->linePadding;
        // The box's top left pixel, rounded up to the first whole column inside it and 3 below the
        // row top at 5. It is red only if the corner is filled; a rounded corner leaves it out.
        const QColor corner = image.pixelColor(static_cast<int>(std::ceil(boxX)), 5 + 3);
        EXPECT_EQ(corner.red() > 200 && corner.green() < 60, c.squareCorner) << c.height;
    }
}

TEST_F(PlateBaseTest, ASelectedPlateUsesTheSelectedBrushAndActiveTextWithoutHover) {
    for (const bool selected : {false, true}) {
        auto plate = plateWith({});
        plate->selected = selected;
        plate->plateTextColorActive = QColor(255, 0, 0);
        plate->plateTextColorNotActive = QColor(0, 0, 255);
        plate->plateSelectedBrush = QColor(0, 200, 0);
        plate->plateDefaultBrush = QColor(200, 200, 200);
        plate->calculateWidth(nullptr, 0);
        const QImage image = paint(*plate, 18);
        // Two pixels right of and below the plate's origin, where the brush shows without text.
        EXPECT_EQ(image.pixelColor(12, 7), selected ? QColor(0, 200, 0) : QColor(200, 200, 200));
        const QRectF name(plate->closeRectangle.right() + plate->namePadding, 5, plate->nameWidth, 18);
        // The limits are loose because the edges of smoothed letters blend with the brush, so pure
        // red or blue cannot be demanded.
        const bool reddish = anyPixel(image, name, [](QColor c) { return c.red() > 150 && c.blue() < 100; });
        const bool bluish = anyPixel(image, name, [](QColor c) { return c.blue() > 150 && c.red() < 100; });
        EXPECT_EQ(reddish, selected);
        EXPECT_EQ(bluish, !selected);
        EXPECT_FALSE(plate->hover());
    }
}

TEST_F(PlateBaseTest, ALineAddedLaterIsMeasuredAndPaintedSafely) {
    auto plate = plateWith({"1"});
    plate->calculateWidth(nullptr, 0);
    // Three lines where the first measuring saw one: the kept widths and texts must grow along
    // before the plate is painted.
    indicator_->values = {"1", "22", "333"};
    plate->calculateWidth(nullptr, 0);
    ASSERT_EQ(plate->lastWidths.size(), 3U);
    EXPECT_EQ(plate->lastTexts[2], "333");
    paint(*plate, 18);
    // Hovering the plate marks its renderer selected.
    plate->setHover(true);
    EXPECT_TRUE(renderer_->selected);
}

TEST_F(PlateBaseTest, TheNameIsMeasuredAgainWhenItOrTheFontChanges) {
    auto plate = plateWith({"12.5"});
    plate->calculateWidth(nullptr, 0);
    const double shortName = plate->nameWidth;
    const double box = plate->lastWidths[0];

    indicator_->title = QStringLiteral("RSI(14, close)");
    const double renamed = plate->calculateWidth(nullptr, 0);
    EXPECT_GT(plate->nameWidth, shortName);
    // The value box must keep its width here, as only the name changed.
    EXPECT_DOUBLE_EQ(renamed, 11 + 2 * plate->indicatorsVisible.width() + plate->nameWidth + box + 2);

    QFont larger = plate->font.value_or(QFont());
    // Three times the pixel size, so that the difference cannot disappear in rounding.
    larger.setPixelSize(3 * larger.pixelSize());
    const double longName = plate->nameWidth;
    plate->font = larger;
    plate->calculateWidth(nullptr, 0);
    EXPECT_GT(plate->nameWidth, longName);
    EXPECT_GT(plate->stringHeight, 0);
    // The same value text is measured again in the larger font.
    EXPECT_GT(plate->lastWidths[0], box);
}

TEST_F(PlateBaseTest, ValueBoxesArePaintedAlikeIntoImagesAndOtherDevices) {
    // An image takes the kept box pictures, a pixmap the plain path fill;
    // they must not differ by a pixel, also after the colour or the width
    // of a box changed.
    auto plate = plateWith({"12.5", "-7.25", "---"});
    // Measures once and then draws the same plate on both devices. The fractional position and
    // height put box edges between pixels, where two ways of filling would most easily differ.
    const auto both = [&] {
        plate->calculateWidth(nullptr, 0);
        QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPixmap pixmap(300, 40);
        pixmap.fill(Qt::transparent);
        for (QPaintDevice* device :
             {static_cast<QPaintDevice*>(&image), static_cast<QPaintDevice*>(&pixmap)}) {
            QPainter painter(device);
            plate->draw(painter, 10.3, 5.6, 19.5, 40);
        }
        // Brought to the image's format so that the two can be compared pixel by pixel.
        return std::make_pair(image, pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    };
    const auto [first, firstReference] = both();
    EXPECT_EQ(first, firstReference);

    indicator_->colour = QColor(220, 30, 30, 180);
    const auto [recoloured, recolouredReference] = both();
    EXPECT_EQ(recoloured, recolouredReference);
    // The new colour must really show; a kept picture in the old colour would fail here.
    EXPECT_NE(recoloured, first);

    // A longer text widens the second box, so a picture kept for the old width no longer fits.
    indicator_->values = {"12.5", "-7.25000001", "---"};
    const auto [wider, widerReference] = both();
    EXPECT_EQ(wider, widerReference);
    EXPECT_NE(wider, recoloured);
}

} // namespace
} // namespace quantelo
