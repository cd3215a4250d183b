// The docked toolbar's border: filled as the pixels its pen lights, so it
// must give exactly what stroking the pen gives, wherever the strip lies.
#include "chart/tools/ChartToolBarBaseRenderer.h"
#include "app/chart/ChartTestApplication.h"

#include "chart/renderers/ChartWindowContainerBase.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

namespace quantelo {
namespace {

// Each check paints one strip into two images, once through the renderer and once with plain
// QPainter calls, and then asks for equal pixels.
class ChartToolBarBaseRendererTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }

    // The strip drawn by the renderer, and as background plus stroked pen.
    static std::pair<QImage, QImage> drawnAndStroked(ChartToolBarBaseRenderer& bar, const Pen& pen,
                                                     bool smooth) {
        // Both images start fully transparent, so a pixel touched outside the strip in only one of
        // them counts as a difference too.
        std::pair<QImage, QImage> images{QImage(90, 90, QImage::Format_ARGB32_Premultiplied),
                                         QImage(90, 90, QImage::Format_ARGB32_Premultiplied)};
        images.first.fill(Qt::transparent);
        images.second.fill(Qt::transparent);
        ChartWindowContainerBase container;
        {
            QPainter painter(&images.first);
            painter.setRenderHint(QPainter::Antialiasing, smooth);
            bar.draw(painter, nullptr, container, nullptr);
        }
        QPainter painter(&images.second);
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        // The background goes down first because the half-transparent pen blends with what lies
        // under it; the other order would give other pixels.
        painter.fillRect(bar.rectangle, bar.backgroundColor);
        painter.setPen(pen.qPen());
        const QRectF& r = bar.rectangle;
        // The border runs along the edge opposite the docking side, so a left bar gets its right
        // edge.
        switch (bar.direction) {
        case ToolBarDirection::left: painter.drawLine(r.topRight(), r.bottomRight()); break;
        case ToolBarDirection::right: painter.drawLine(r.topLeft(), r.bottomLeft()); break;
        case ToolBarDirection::top: painter.drawLine(r.bottomLeft(), r.bottomRight()); break;
        case ToolBarDirection::bottom: painter.drawLine(r.topLeft(), r.topRight()); break;
        case ToolBarDirection::no: break;
        }
        return images;
    }
};

TEST_F(ChartToolBarBaseRendererTest, TheBorderIsThePixelsItsPenStrokes) {
    ChartToolBarBaseRenderer bar;
    bar.backgroundColor = QColor(230, 232, 236);
    Pen pen;
    // The callback reads the local pen whenever it is called, so the loop only has to assign a new
    // one.
    bar.chart.borderPen = [&pen]() -> std::optional<Pen> { return pen; };
    std::mt19937 random(5);
    std::uniform_real_distribution<double> fraction(0, 1);
    // Places on the stroker's grid and between its steps, near whole pixels.
    const auto place = [&](int i, double base) {
        // With base 7 the kinds are a random multiple of 1/128, then 7.9921875 (the last such step
        // before 8), 7.5, and an arbitrary fraction.
        switch (i % 4) {
        case 0: return base + std::floor(fraction(random) * 128) / 128;
        case 1: return base + 1 - 1.0 / 128;
        case 2: return base + 0.5;
        default: return base + fraction(random);
        }
    };
    // Each later pen changes one property of the first: width 0, alpha 128, width 2, dash style.
    // The index in a failure message therefore names the property.
    const std::vector<Pen> pens{Pen::make(QColor(90, 96, 110), 1, DashStyle::solid),
                                Pen::make(QColor(90, 96, 110), 0, DashStyle::solid),
                                Pen::make(QColor(90, 96, 110, 128), 1, DashStyle::solid),
                                Pen::make(QColor(90, 96, 110), 2, DashStyle::solid),
                                Pen::make(QColor(90, 96, 110), 1, DashStyle::shaped)};
    int cases = 0;
    for (int i = 0; i < 400; ++i) {
        // The divided indexes mix the kinds within one strip: i = 5 gives x 7.9921875 but width
        // 5.5. Right edges stay below 62 and bottoms below 68, inside the 90 pixel images.
        const QRectF strip(place(i, 2 + i % 20), place(i / 4, 1 + i % 17), place(i / 2, i % 40),
                           place(i / 3, i % 50));
        for (const ToolBarDirection direction : {ToolBarDirection::left, ToolBarDirection::right,
                                                 ToolBarDirection::top, ToolBarDirection::bottom}) {
            pen = pens[static_cast<std::size_t>(i) % pens.size()];
            bar.rectangle = strip;
            bar.direction = direction;
            // Pens repeat every 5 strips and smoothing every 7, so each pen is met both with and
            // without antialiasing.
            const auto [drawn, stroked] = drawnAndStroked(bar, pen, i % 7 == 0);
            ASSERT_TRUE(drawn == stroked)
                << "strip " << strip.x() << "," << strip.y() << " " << strip.width() << "x" << strip.height()
                << " side " << static_cast<int>(direction) << " pen " << i % pens.size();
            ++cases;
        }
    }
    EXPECT_EQ(cases, 1600);
}

} // namespace
} // namespace quantelo
