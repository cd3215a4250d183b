// Pictures of the five Fibonacci drawings, selected with their labels, and of
// the line-style pop-up's menu, in both themes.

#include "app/chart/ChartTestApplication.h"
#include "app/chart/tools/FibonacciTestSupport.h"
#include "properties/editors/LineStylePopUpButton.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QMenu>
#include <QPaintEvent>
#include <QWidget>

#include <functional>
#include <string>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;

// A widget that paints the pane's drawings over the chart background.
class FibonacciCanvas : public QWidget {
public:
    // Must be set before the first paint, since calling an empty std::function throws.
    std::function<void(QPainter&)> paintDrawings;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The background goes first, because the drawings are painted over it and a later fill
        // would cover them.
        painter.fillRect(rect(), Colors::shared().color(ColorEntry::chart_BackgroundColor));
        paintDrawings(painter);
    }
};

class FibonacciPicturesTest : public test::FibonacciPane {};

// Saves one picture for each pair of kind and theme, ten in all. The checks cover only that a
// picture was made and kept, not what it looks like.
TEST_F(FibonacciPicturesTest, EachKindSelectedWithItsLabels) {
    struct Case {
        Kind kind;
        std::vector<QPointF> anchors;
        const char* name;
    };
    // Anchors are screen points inside the 800 × 600 pane, in the order the kind expects. By the
    // fixture's yOf, y 400 is the height of price 100, since 600 - 100 * 2 = 400.
    const std::vector<Case> cases{
        {Kind::fibonacciRetracement, {{100, 400}, {250, 250}}, "retracement"},
        {Kind::fibonacciExpansion, {{100, 450}, {250, 300}, {400, 380}}, "expansion"},
        {Kind::fibonacciFans, {{100, 450}, {300, 250}}, "fans"},
        {Kind::fibonacciPhiChannel, {{100, 480}, {400, 390}, {250, 410}}, "phi-channel"},
        {Kind::fibonacciTimeGoal, {{100, 300}, {180, 300}}, "time-goal"},
    };
    for (const auto theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        const std::string themeName = theme == ColorTheme::light ? "light" : "dark";
        for (const Case& c : cases) {
            // Removes the previous case's drawing, so each picture shows a single one.
            tools->tools.clear();
            // Made without anchors, because an initializer list cannot be built from the case's
            // vector. The loop below places the points with the same conversion as fib.
            const auto tool = fib(c.kind, {});
            for (std::size_t i = 0; i < c.anchors.size(); ++i) {
                tool->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(c.anchors[i].x()),
                                                                                  priceAt(c.anchors[i].y())}),
                                      static_cast<int>(i));
            }
            const auto view = add(tool);
            ASSERT_NE(view, nullptr);
            // Selected before the layout and the painting, so that both see the selected state.
            view->currentSelection->currentState = SelectionState::selected;
            layout();
            FibonacciCanvas canvas;
            // The same size as the pane, so screen coordinates and canvas pixels agree.
            canvas.resize(800, 600);
            canvas.paintDrawings = [&](QPainter& painter) {
                ChartRendererDrawingAdvancedParams params;
                tools->drawTools(painter, window.get(), &params);
            };
            // grab paints the widget at once without showing it, so the captured references are
            // still valid when the lambda runs.
            const QImage picture = canvas.grab().toImage();
            ASSERT_FALSE(picture.isNull());
            EXPECT_TRUE(test::keepChartPicture(picture, "fibonacci-" + std::string(c.name) + "-" + themeName +
                                                            ".png"));
        }
    }
    // The theme is set for the whole program, so light is put back for whatever runs next.
    ColorManager::applyTheme(ColorTheme::light);
}

// Pictures the pop-up button and its menu with the line width set to 3, once per theme.
TEST_F(FibonacciPicturesTest, TheLineStyleMenuAtWidthThree) {
    for (const auto theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        std::vector<Pen> pens;
        for (DashStyle style : allDashStyles()) {
            // Built after the theme is applied, because the colour depends on it. The pens start
            // at width 1, and setLineWidth below moves the button to 3.
            pens.push_back(Pen::make(Colors::shared().lightBlackDarkWhiteColor(), 1, style));
        }
        LineStylePopUpButton button(pens, QRect(0, 0, 100, 22));
        button.setLineWidth(3);
        button.selectDashStyle(DashStyle::dotLine);
        QMenu& menu = *button.popUpMenu();
        // The menu is never opened, so nothing has sized it to its entries yet, and grab takes the
        // widget at its current size.
        menu.adjustSize();
        const QImage picture = menu.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        const std::string themeName = theme == ColorTheme::light ? "light" : "dark";
        EXPECT_TRUE(test::keepChartPicture(picture, "line-style-menu-width-3-" + themeName + ".png"));
        EXPECT_TRUE(
            test::keepChartPicture(button.grab().toImage(), "line-style-button-" + themeName + ".png"));
    }
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
