// The plate row's arrows, scrolling and clicks: selection, removal, the eye,
// the edit area, right clicks, hover and the cursor.
#include "ChartTestApplication.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartPlateRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

// A plate laid out by hand: 100 wide from x, cross, eye and edit area inside.
class HandPlate : public PlateBase {
public:
    HandPlate(double x, bool indicator) : indicator(indicator) {
        clientRectangle = QRectF(x, 0, 100, 19);
        closeRectangle = QRectF(x + 2, 2, 10, 15);
        editRectangle = QRectF(x + 14, 0, 60, 19);
        indicatorsRectangle = QRectF(x + 80, 2, 15, 15);
    }
    QString name() const override { return QStringLiteral("MA 14"); }
    bool indicator;
};

class ChartPlateRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        row.rectangle = QRectF(0, 0, 300, 19);
        row.clientRectangle = row.rectangle;
        for (int i = 0; i < 3; ++i) {
            auto plate = std::make_shared<HandPlate>(i * 100, i > 0);
            row.platesIndicator.push_back(plate);
        }
        row.updatePlates();
        row.chart.isIndicatorPlate = [](const PlateBase& plate) {
            return static_cast<const HandPlate&>(plate).indicator;
        };
        row.chart.removePlate = [this](PlateBase& plate) { removed.push_back(&plate); };
        row.chart.editPlate = [this](PlateBase& plate) { edited.push_back(&plate); };
        row.chart.refresh = [this] { ++refreshes; };
    }

    // A left press and release at a point.
    ChartMouseEvent click(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        ChartMouseEvent down;
        down.location = at;
        down.button = button;
        row.processMouseDown(down);
        ChartMouseEvent up = down;
        row.processMouseUp(up);
        return up;
    }

    HandPlate& plate(int i) { return static_cast<HandPlate&>(*row.plates[i]); }

    ChartPlateRenderer row;
    std::vector<PlateBase*> removed;
    std::vector<PlateBase*> edited;
    int refreshes = 0;
};

TEST_F(ChartPlateRendererTest, ArrowClicksStepTheRowAndStopAtBothEnds) {
    row.platesWidth = 410;
    row.leftArrowRectangle = QRectF(400, 40, 12, 19); // out of the client: only the offset is read
    row.rightArrowRectangle = QRectF(420, 40, 12, 19);
    std::vector<double> left;
    for (int i = 0; i < 4; ++i) {
        click(QPointF(405, 45));
        left.push_back(row.scrollX);
    }
    EXPECT_EQ(left, (std::vector<double>{-25, -50, -75, -110}));
    std::vector<double> right;
    for (int i = 0; i < 5; ++i) {
        click(QPointF(425, 45));
        right.push_back(row.scrollX);
    }
    EXPECT_EQ(right, (std::vector<double>{-85, -60, -35, -10, 0}));
    EXPECT_FALSE(row.leftArrowPressed);
    EXPECT_FALSE(row.rightArrowPressed);

    // A release on an arrow that was not pressed there moves nothing.
    ChartMouseEvent up;
    up.location = QPointF(405, 45);
    up.button = Qt::LeftButton;
    row.processMouseUp(up);
    EXPECT_EQ(row.scrollX, 0);
}

TEST_F(ChartPlateRendererTest, ArrowsShowOnlyWhilePlatesAreHiddenOnTheirSide) {
    struct Case {
        const char* name;
        double platesWidth, scrollX;
        bool left, right;
    };
    const Case cases[] = {
        {"fits", 300, 0, false, false},
        {"fits, offset kept", 200, -40, false, false},
        {"overflow at the start", 410, 0, true, false},
        {"overflow in the middle", 410, -50, true, true},
        {"overflow at the end", 410, -110, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row.clientRectangle = row.rectangle; // the previous drawing's
        row.platesWidth = c.platesWidth;
        row.scrollX = c.scrollX;
        row.layoutArrows();
        EXPECT_EQ(!row.leftArrowRectangle.isNull(), c.left);
        EXPECT_EQ(!row.rightArrowRectangle.isNull(), c.right);
        EXPECT_EQ(row.scrollX, c.scrollX);
        ASSERT_TRUE(row.clientRectangle);
        EXPECT_DOUBLE_EQ(row.clientRectangle->width(),
                         300 - row.leftArrowRectangle.width() - row.rightArrowRectangle.width());
    }
}

TEST_F(ChartPlateRendererTest, CrossRemovesAndResetsTheOffsetEyeTogglesEditOpensTheSettings) {
    row.scrollX = -40;
    click(plate(1).indicatorsRectangle.center());
    EXPECT_FALSE(plate(1).visibility());
    EXPECT_EQ(row.scrollX, -40) << "the eye keeps the offset";
    EXPECT_EQ(row.selectedPlate.get(), &plate(1));
    EXPECT_FALSE(plate(0).selected);
    EXPECT_TRUE(plate(1).selected);

    click(plate(2).editRectangle.center());
    EXPECT_EQ(edited, (std::vector<PlateBase*>{&plate(2)}));
    EXPECT_EQ(row.selectedPlate.get(), &plate(2));
    EXPECT_FALSE(plate(1).selected);

    // An overlay plate is neither selected nor removed nor edited.
    click(plate(0).closeRectangle.center());
    click(plate(0).editRectangle.center());
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(edited.size(), 1u);
    EXPECT_EQ(row.selectedPlate.get(), &plate(2));

    ChartMouseEvent down;
    down.location = plate(2).closeRectangle.center();
    down.button = Qt::LeftButton;
    EXPECT_TRUE(row.processMouseDown(down));
    EXPECT_TRUE(plate(2).closePressed);
    ChartMouseEvent up = down;
    EXPECT_FALSE(row.processMouseUp(up));
    EXPECT_EQ(removed, (std::vector<PlateBase*>{&plate(2)}));
    EXPECT_EQ(row.scrollX, 0);
    EXPECT_FALSE(plate(2).closePressed);
}

TEST_F(ChartPlateRendererTest, RightClicksHoverAndCursor) {
    ChartMouseEvent right;
    right.button = Qt::RightButton;
    right.location = QPointF(150, 10);
    EXPECT_TRUE(row.processMouseDown(right)) << "the strip keeps right clicks";
    right.location = QPointF(150, 40);
    EXPECT_FALSE(row.processMouseDown(right));
    ChartMouseEvent up = right;
    up.location = plate(1).indicatorsRectangle.center();
    row.processMouseUp(up);
    EXPECT_TRUE(plate(1).visibility()) << "a right release changes nothing";

    ChartMouseEvent move;
    move.location = QPointF(150, 10);
    row.processMouseMove(move);
    row.processMouseMove(move);
    EXPECT_TRUE(plate(1).hover());
    EXPECT_EQ(refreshes, 1) << "only a change refreshes";
    EXPECT_TRUE(row.getCursor(move).has_value());
    move.location = QPointF(250, 10);
    row.processMouseMove(move);
    EXPECT_FALSE(plate(1).hover());
    EXPECT_TRUE(plate(2).hover());
    EXPECT_EQ(refreshes, 3);
    row.processMouseExit(move);
    EXPECT_FALSE(plate(2).hover());
    EXPECT_EQ(refreshes, 4);
    move.location = QPointF(150, 40);
    EXPECT_FALSE(row.getCursor(move).has_value());

    row.clientRectangle.reset(); // never drawn: nothing is hit
    ChartMouseEvent down;
    down.button = Qt::LeftButton;
    down.location = plate(1).closeRectangle.center();
    EXPECT_FALSE(row.processMouseDown(down));
}

TEST_F(ChartPlateRendererTest, AnOverflowingRowDrawsItsArrows) {
    for (int i = 0; i < 12; ++i) {
        row.platesIndicator.push_back(std::make_shared<HandPlate>(0, true));
    }
    row.updatePlates();
    ChartWindowContainerBase container;
    QImage image(320, 19, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        row.draw(painter, nullptr, container, nullptr);
    }
    EXPECT_GT(row.platesWidth, 300);
    EXPECT_FALSE(row.leftArrowRectangle.isNull());
    EXPECT_TRUE(row.rightArrowRectangle.isNull());
    click(row.leftArrowRectangle.center());
    EXPECT_EQ(row.scrollX, -25);
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        for (const auto& each : row.plates) {
            each->loadStyle();
        }
        // Three times the size, to be looked at.
        QImage big(960, 57, QImage::Format_ARGB32_Premultiplied);
        big.fill(Colors::shared().color(ColorEntry::chart_headerBackground));
        {
            QPainter painter(&big);
            painter.scale(3, 3);
            row.draw(painter, nullptr, container, nullptr);
        }
        EXPECT_FALSE(row.rightArrowRectangle.isNull());
        const char* name =
            theme == ColorTheme::dark ? "plates-with-arrows-dark.png" : "plates-with-arrows-light.png";
        big.save(QString::fromStdString((test::chartArtefactFolder() / name).string()));
    }
    ColorManager::applyTheme(ColorTheme::light);
}

// The strip: its background and lower edge, and the pane's collapse arrow
// by the pane's state; a row without plates draws nothing at all.
TEST_F(ChartPlateRendererTest, TheStripHasItsBackgroundEdgeAndCollapseArrow) {
    const Colors& colors = Colors::shared();
    const QColor untouched(255, 0, 255);
    ChartWindowContainerBase container;
    ChartPlateRenderer single;
    single.rectangle = QRectF(0, 0, 300, 19);
    single.colloapserRectangle = QRectF(280, 0, 20, 19);
    single.indicatorsArrowDown = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    single.indicatorsArrowDown.fill(Qt::red);
    single.indicarorsArrowUp = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    single.indicarorsArrowUp.fill(Qt::blue);
    const auto drawn = [&](ChartWindow* window) {
        QImage image(300, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(untouched);
        QPainter painter(&image);
        single.draw(painter, window, container, nullptr);
        painter.end();
        return image;
    };
    EXPECT_EQ(drawn(nullptr).pixelColor(150, 5), untouched);

    single.platesIndicator.push_back(std::make_shared<HandPlate>(0, true));
    single.updatePlates();
    ChartWindow pane;
    for (const bool collapsed : {false, true}) {
        SCOPED_TRACE(collapsed ? "collapsed" : "expanded");
        pane.collapsed = collapsed;
        const QImage image = drawn(&pane);
        EXPECT_EQ(image.pixelColor(250, 5), colors.color(ColorEntry::chart_headerBackground));
        EXPECT_EQ(image.pixelColor(150, 18), colors.color(ColorEntry::darkBackgroundColor));
        EXPECT_EQ(image.pixelColor(150, 25), untouched);
        EXPECT_EQ(image.pixelColor(290, 9), collapsed ? QColor(Qt::blue) : QColor(Qt::red));
    }
}

} // namespace
} // namespace quantelo
