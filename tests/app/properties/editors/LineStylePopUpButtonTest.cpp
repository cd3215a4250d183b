#include "properties/editors/LineStylePopUpButton.h"

#include "support/TestApplication.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QImage>
#include <QResizeEvent>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

class RecordingStyles final : public LineStylePopUpButtonDelegate {
public:
    void dashStylePicked(DashStyle style) override { styles.push_back(style); }
    std::vector<DashStyle> styles;
};

std::vector<Pen> sevenPens(double width) {
    std::vector<Pen> pens;
    for (DashStyle style : allDashStyles()) {
        pens.push_back(Pen::make(Colors::shared().lightBlackDarkWhiteColor(), width, style));
    }
    return pens;
}

TEST(LineStylePopUpButtonTest, SevenSamplesFollowPicksWidthsAndResizes) {
    test::testApplication();
    LineStylePopUpButton button(sevenPens(2), QRect(0, 0, 100, 22));
    RecordingStyles delegate;
    button.lineStyleDelegate = &delegate;
    const std::vector<PenView*> samples = button.samples();
    ASSERT_EQ(samples.size(), 7U);
    for (PenView* sample : samples) {
        EXPECT_EQ(sample->size(), QSize(150, 20));
        EXPECT_EQ(sample->pen().lineWidth, 2);
        EXPECT_EQ(sample->pen().color, Colors::shared().lightBlackDarkWhiteColor());
    }

    // The third sample picked: the delegate hears shaped, the item is selected.
    samples[2]->pick();
    EXPECT_EQ(delegate.styles, std::vector<DashStyle>{DashStyle::shaped});
    EXPECT_EQ(button.selectedIndex(), 2);

    // Width 3 scales every pattern; solid stays empty; the highlight is white.
    button.setLineWidth(3);
    for (PenView* sample : samples) {
        EXPECT_EQ(sample->pen().lineWidth, 3);
        EXPECT_EQ(sample->pen().linePattern, dashPattern(sample->pen().dashStyle, 3));
        ASSERT_TRUE(sample->selectedPen());
        EXPECT_EQ(sample->selectedPen()->color, QColor(Qt::white));
        EXPECT_EQ(sample->selectedPen()->lineWidth, 3);
    }
    EXPECT_TRUE(samples[0]->pen().linePattern.empty());
    for (const Pen& value : button.values()) {
        EXPECT_EQ(value.linePattern, dashPattern(value.dashStyle, 3));
    }

    // Selecting in code: the first item of the style; a style no pen has (or a
    // pen of another colour) changes nothing and tells nobody.
    button.selectDashStyle(DashStyle::dotLine);
    EXPECT_EQ(button.selectedIndex(), 4);
    LineStylePopUpButton fewer(
        {Pen::make(Qt::black, 1, DashStyle::solid), Pen::make(Qt::black, 1, DashStyle::dot)},
        QRect(0, 0, 100, 22));
    fewer.selectDashStyle(DashStyle::dot);
    fewer.selectDashStyle(DashStyle::shapedDot);
    EXPECT_EQ(fewer.selectedIndex(), 1);
    button.penSelected(Pen::make(Qt::red, 3, DashStyle::dot));
    EXPECT_EQ(button.selectedIndex(), 4);
    EXPECT_EQ(delegate.styles.size(), 1U);

    // 120 wide: every sample 170 wide.
    button.resize(120, 22);
    QResizeEvent resized(QSize(120, 22), QSize(100, 22));
    QApplication::sendEvent(&button, &resized);
    for (PenView* sample : samples) {
        EXPECT_EQ(sample->width(), 170);
    }
}

// A new width: every pen and every sample takes it with its own style's
// lengths at that width and keeps its colour; the highlighted samples are
// white. Without pens the list stays empty.
TEST(LineStylePopUpButtonTest, ANewWidthScalesEachStyleAndKeepsTheColours) {
    test::testApplication();
    LineStylePopUpButton button({Pen::make(Qt::red, 1, DashStyle::solid),
                                 Pen::make(Qt::green, 1, DashStyle::dot),
                                 Pen::make(Qt::blue, 1, DashStyle::shaped)},
                                QRect(0, 0, 100, 22));
    std::vector<QColor> sampleColours;
    for (PenView* sample : button.samples()) {
        sampleColours.push_back(sample->pen().color);
    }
    button.setLineWidth(2);
    const struct {
        QColor colour;
        std::vector<double> pattern;
    } expected[] = {{Qt::red, {}}, {Qt::green, {2, 2}}, {Qt::blue, {8, 10}}};
    ASSERT_EQ(button.values().size(), 3u);
    const std::vector<PenView*> samples = button.samples();
    ASSERT_EQ(samples.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Pen& value = button.values()[i];
        EXPECT_EQ(value.lineWidth, 2);
        EXPECT_EQ(value.linePattern, expected[i].pattern);
        EXPECT_EQ(value.color, expected[i].colour);
        EXPECT_EQ(samples[i]->pen().lineWidth, 2);
        EXPECT_EQ(samples[i]->pen().linePattern, expected[i].pattern);
        EXPECT_EQ(samples[i]->pen().color, sampleColours[i]);
        ASSERT_TRUE(samples[i]->selectedPen());
        EXPECT_EQ(samples[i]->selectedPen()->color, QColor(Qt::white));
        EXPECT_EQ(samples[i]->selectedPen()->linePattern, expected[i].pattern);
    }

    LineStylePopUpButton empty({}, QRect(0, 0, 100, 22));
    empty.setLineWidth(2);
    EXPECT_TRUE(empty.values().empty());
    EXPECT_TRUE(empty.samples().empty());
}

TEST(LineStylePopUpButtonTest, TheButtonDrawsTheSelectedSampleFromFiveToTwentyBeforeTheEdge) {
    test::testApplication();
    // White samples over the flat button's empty (black) ground.
    ColorManager::applyTheme(ColorTheme::dark);
    std::vector<Pen> pens{Pen::make(Qt::red, 2, DashStyle::solid)};
    // The first item is selected at the start.
    LineStylePopUpButton button(pens, QRect(0, 0, 100, 22));
    button.setFlat(true);
    const QImage picture = button.grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const auto at = [&](int x, int y) {
        return picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)).rgb();
    };
    // The samples are drawn in the theme's colour for lines on the window.
    const QRgb line = Colors::shared().lightBlackDarkWhiteColor().rgb();
    EXPECT_EQ(at(50, 11), line);
    EXPECT_EQ(at(6, 11), line);
    EXPECT_NE(at(3, 11), line);
    EXPECT_NE(at(85, 11), line) << "the line stops 20 before the edge";
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
