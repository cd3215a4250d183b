// Vertical lines set as runs of pixels: the same pixels as the stroker's
// drawLines over the dash patterns, phases, clips, colours and scales the
// grid columns meet, and the stroker's own road where runs would differ.
#include "ChartTestApplication.h"

#include "chart/renderers/VerticalLineRuns.h"
#include "theme/Pen.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// How many pixels of two pictures of one size differ.
int differingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}

constexpr int kWidth = 160;
constexpr int kHeight = 90;

// A background of varied colours and alphas, transparent in its right part,
// so that any difference in blending shows.
void fillBackground(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = x >= image.width() * 3 / 4 ? 0 : 40 + (x * 7 + y * 13) % 216;
            line[x] = qPremultiply(qRgba((x * 37) % 256, (y * 53) % 256, (x * y) % 256, alpha));
        }
    }
}

QImage image(double ratio) {
    QImage out(static_cast<int>(kWidth * ratio), static_cast<int>(kHeight * ratio),
               QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    fillBackground(out);
    return out;
}

// The lines, all one way up or down (as the grid's are): x on whole pixels,
// half pixels and other places of the 1/64 grid, one off it; ends at
// fractions of a pixel, lengths of many dash phases, past the image's top
// and bottom, a very short one; near both sides.
QList<QLineF> lines(bool upwards = false) {
    QList<QLineF> out;
    std::vector<std::pair<double, double>> spans{{10, 80},   {10.3, 79.7}, {7, 80}, {-5, 200},
                                                 {20, 21.5}, {33.9, 34},   {0, 90}, {12.6, 77.1}};
    const std::vector<double> places{0.5, 0, 0.25, 63.0 / 64, 0.5 + 1.0 / 128};
    int column = 1;
    for (auto [from, to] : spans) {
        if (upwards) {
            std::swap(from, to);
        }
        for (const double place : places) {
            out.append(QLineF(column + place, from, column + place, to));
            column += 3;
        }
    }
    const QLineF side(kWidth - 2.5, 10, kWidth - 2.5, 80); // too near the right side
    out.append(upwards ? QLineF(side.p2(), side.p1()) : side);
    return out;
}

struct Case {
    std::string name;
    QPen pen;
    double ratio = 1;
    bool antialiased = false;
    std::optional<QRectF> clip;
    // Lines drawn as runs, at least.
    int leastSet = 0;
    bool upwards = false;
};

QPen dashed(const QColor& colour, DashStyle style, double width = 1) {
    return Pen::make(colour, width, style).qPen();
}

TEST(VerticalLineRunsTest, SameProductAsTheStrokerOverPatternsClipsColoursAndScales) {
    test::chartApplication();
    const QColor grid(0xED, 0xEF, 0xF2);
    const QColor half(200, 30, 60, 128);
    const QColor faint(20, 90, 250, 25);
    QPen cosmetic = dashed(half, DashStyle::dot);
    cosmetic.setWidthF(0);
    // 8 spans × 4 places on the 1/64 grid (a line lighting nothing counts
    // as set).
    const int onGrid = 8 * 4;
    const std::vector<Case> cases{
        {"dotted grid", dashed(grid, DashStyle::dot), 1, false, std::nullopt, onGrid},
        {"dotted half alpha", dashed(half, DashStyle::dot), 1, false, std::nullopt, onGrid},
        {"shaped faint", dashed(faint, DashStyle::shaped), 1, false, std::nullopt, onGrid},
        {"dot-line", dashed(half, DashStyle::dotLine), 1, false, std::nullopt, onGrid},
        {"double dot", dashed(grid, DashStyle::shapedDoubleDot), 1, false, std::nullopt, onGrid},
        {"solid", dashed(half, DashStyle::solid), 1, false, std::nullopt, onGrid},
        {"cosmetic dotted", cosmetic, 1, false, std::nullopt, onGrid},
        {"upwards", dashed(half, DashStyle::shaped), 1, false, std::nullopt, onGrid, true},
        {"upwards clipped", dashed(half, DashStyle::dot), 1, false, QRectF(20.5, 15.4, 60.3, 50.2), 4, true},
        {"whole clip", dashed(half, DashStyle::dot), 1, false, QRectF(20, 15, 60, 50), 8},
        {"fractional clip", dashed(half, DashStyle::dot), 1, false, QRectF(20.5, 15.4, 60.3, 50.2), 4},
        {"clip over everything", dashed(grid, DashStyle::dot), 1, false, QRectF(0, 0, kWidth, kHeight),
         onGrid},
        {"wider pen", dashed(half, DashStyle::dot, 2), 1, false, std::nullopt, 0},
        {"antialiased", dashed(half, DashStyle::dot), 1, true, std::nullopt, 0},
        {"ratio 2", dashed(half, DashStyle::dot), 2, false, std::nullopt, 0},
        {"ratio 2 clipped", dashed(grid, DashStyle::dot), 2, false, QRectF(20, 15, 60, 50), 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QImage stroked = image(each.ratio);
        {
            QPainter painter(&stroked);
            painter.setRenderHint(QPainter::Antialiasing, each.antialiased);
            if (each.clip) {
                painter.setClipRect(*each.clip);
            }
            painter.setPen(each.pen);
            painter.drawLines(lines(each.upwards));
        }
        VerticalLineRuns runs;
        // Twice: the second pass sets the kept runs.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            QImage set = image(each.ratio);
            {
                QPainter painter(&set);
                painter.setRenderHint(QPainter::Antialiasing, each.antialiased);
                if (each.clip) {
                    painter.setClipRect(*each.clip);
                }
                runs.draw(painter, each.pen, lines(each.upwards), each.clip);
                EXPECT_EQ(painter.pen(), each.pen);
            }
            EXPECT_GE(runs.setLastDraw(), each.leastSet);
            if (each.leastSet == 0) {
                EXPECT_EQ(runs.setLastDraw(), 0);
            }
            EXPECT_EQ(differingPixels(set, stroked), 0);
        }
    }
}

// The columns of pixels a draw reports for the lines it set: every pixel it
// changed lies in one, and each column's first and last rows are changed
// (the chart clears and composes only those columns of its grid).
// The runs reported are the pixels set, each at the colour it puts on a
// transparent pixel: what the chart's layers clear and compose without
// reading them back.
TEST(VerticalLineRunsTest, ReportsTheRunsOfPixelsItSet) {
    test::chartApplication();
    const QColor grid(0xED, 0xEF, 0xF2);
    const QColor half(200, 30, 60, 128);
    struct Columns {
        const char* name;
        QPen pen;
        std::optional<QRectF> clip;
    };
    const std::vector<Columns> cases{
        {"dotted", dashed(grid, DashStyle::dot), std::nullopt},
        {"solid, half alpha", dashed(half, DashStyle::solid), std::nullopt},
        {"dotted, under a clip holding them", dashed(half, DashStyle::dot), QRectF(2, 2, kWidth - 4, 86)},
        {"shaped", dashed(grid, DashStyle::shaped), std::nullopt},
    };
    QList<QLineF> lines;
    for (int x = 4; x < kWidth - 4; x += 17) {
        lines.append(QLineF(x + 0.5, 3.25, x + 0.5, 81.5 + (x % 3)));
    }
    for (const Columns& each : cases) {
        SCOPED_TRACE(each.name);
        for (const bool transparent : {true, false}) {
            SCOPED_TRACE(transparent ? "on transparent" : "on a background");
            QImage before = image(1);
            if (transparent) {
                before.fill(Qt::transparent);
            }
            QImage set = before;
            std::vector<PixelRun> runs;
            VerticalLineRuns columns;
            {
                QPainter painter(&set);
                if (each.clip) {
                    painter.setClipRect(*each.clip);
                }
                columns.draw(painter, each.pen, lines, each.clip, &runs);
            }
            ASSERT_EQ(columns.setLastDraw(), lines.size());
            ASSERT_FALSE(runs.empty());
            // Each pixel changed lies in one run; each pixel of a run changed,
            // to the run's colour on a transparent image.
            std::vector<bool> inRuns(static_cast<std::size_t>(set.width() * set.height()));
            const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * set.width() + x); };
            for (const PixelRun& run : runs) {
                ASSERT_LT(run.from, run.to);
                for (int y = run.from; y < run.to; ++y) {
                    ASSERT_FALSE(inRuns[at(run.x, y)]) << "runs overlap at " << run.x << "," << y;
                    inRuns[at(run.x, y)] = true;
                    EXPECT_NE(set.pixel(run.x, y), before.pixel(run.x, y)) << run.x << "," << y;
                    if (transparent) {
                        EXPECT_EQ(reinterpret_cast<const QRgb*>(set.constScanLine(y))[run.x], run.colour);
                    }
                }
            }
            int outside = 0;
            for (int y = 0; y < set.height(); ++y) {
                for (int x = 0; x < set.width(); ++x) {
                    outside += set.pixel(x, y) != before.pixel(x, y) && !inRuns[at(x, y)] ? 1 : 0;
                }
            }
            EXPECT_EQ(outside, 0);
        }
    }
}

// A clip the caller cannot name, a painter moved by a transform or at an
// opacity: the stroker draws every line.
// Solid lines each drawn as by its own drawLine (the candles' wicks): many
// places of x and of both ends within their pixels, both ways, points,
// lines past the image's edges, under clips, in colours with alpha, at
// ratio 2 (the stroker's road).
TEST(VerticalLineRunsTest, EachLineAsItsOwnDrawLineDraws) {
    test::chartApplication();
    QList<QLineF> set;
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 600; ++i) {
        const double x = 2 + next(kWidth - 4) + next(64) / 64.0 + (i % 7 == 0 ? 1e-3 : 0);
        const double a = next(kHeight * 64 + 640) / 64.0 - 5 + (i % 5 == 0 ? 1.0 / 256 : 0);
        const double b = i % 29 == 0 ? a : next(kHeight * 64 + 640) / 64.0 - 5;
        set.append(QLineF(x, a, x, b));
    }
    struct Each {
        std::string name;
        QColor colour;
        double ratio = 1;
        std::optional<QRectF> clip;
        bool runs = true;
    };
    const std::vector<Each> cases{
        {"opaque", QColor(30, 160, 90), 1, std::nullopt},
        {"alpha", QColor(200, 30, 60, 128), 1, std::nullopt},
        {"faint, clipped", QColor(20, 90, 250, 25), 1, QRectF(20, 15, 60, 50)},
        {"fractional clip", QColor(200, 30, 60, 200), 1, QRectF(20.5, 15.4, 60.3, 50.2)},
        {"ratio 2", QColor(200, 30, 60, 128), 2, QRectF(20, 15, 60, 50), false},
    };
    for (const Each& each : cases) {
        SCOPED_TRACE(each.name);
        const QPen pen = Pen::make(each.colour, 1, DashStyle::solid).qPen();
        QImage stroked = image(each.ratio);
        QImage drawn = image(each.ratio);
        VerticalLineRuns runs;
        {
            QPainter painter(&stroked);
            if (each.clip) {
                painter.setClipRect(*each.clip);
            }
            painter.setPen(pen);
            for (const QLineF& line : set) {
                painter.drawLine(line);
            }
        }
        {
            QPainter painter(&drawn);
            if (each.clip) {
                painter.setClipRect(*each.clip);
            }
            runs.drawEach(painter, pen, set, each.clip);
        }
        if (each.runs) {
            EXPECT_GT(runs.setLastDraw(), set.size() / 2);
        } else {
            EXPECT_EQ(runs.setLastDraw(), 0);
        }
        EXPECT_EQ(differingPixels(drawn, stroked), 0);
    }
}

// Paints in its paint event what it is given.
class LinesView : public QWidget {
public:
    std::function<void(QPainter&)> paint;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        paint(painter);
    }
};

// A widget's painter goes to the window's image (or a render's target) moved
// by the widget's place in it, inside the part Qt repaints: the runs land
// there, on the stroker's pixels. A move by part of a pixel is the
// stroker's.
TEST(VerticalLineRunsTest, SameProductFromAWidgetsPaintAtAPlaceInItsTarget) {
    test::chartApplication();
    QList<QLineF> set;
    std::uint32_t seed = 777;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 300; ++i) {
        const double x = 2 + next(kWidth - 4) + next(64) / 64.0;
        set.append(QLineF(x, next(kHeight * 64) / 64.0 - 3, x, next(kHeight * 64) / 64.0 + 3));
    }
    struct Place {
        std::string name;
        QPoint offset;
        QRegion part;
        std::optional<QRectF> clip;
        bool runs = true;
        double move = 0;
        QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    };
    const std::vector<Place> places{
        {"whole view", QPoint(17, 11), QRegion(), std::nullopt},
        {"a part repainted", QPoint(17, 11), QRegion(25, 8, 90, 61), std::nullopt},
        {"clipped too", QPoint(3, 29), QRegion(25, 8, 90, 61), QRectF(10.5, 20.25, 70, 40)},
        {"two parts", QPoint(17, 11), QRegion(5, 5, 30, 30) + QRegion(60, 40, 30, 30), std::nullopt, false},
        {"moved by part of a pixel", QPoint(17, 11), QRegion(), std::nullopt, false, 0.5},
        {"a window's RGB32 image", QPoint(17, 11), QRegion(25, 8, 90, 61), std::nullopt, true, 0,
         QImage::Format_RGB32},
    };
    const QPen solid = Pen::make(QColor(200, 30, 60, 128), 1, DashStyle::solid).qPen();
    const QPen dotted = dashed(QColor(30, 160, 90), DashStyle::dot);
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        for (const bool each : {true, false}) {
            SCOPED_TRACE(each ? "each line alone" : "grid columns");
            const QList<QLineF> drawn = each ? set : lines();
            const QPen& pen = each ? solid : dotted;
            VerticalLineRuns runs;
            const auto picture = [&](bool asRuns) {
                LinesView view;
                view.resize(kWidth, kHeight);
                view.paint = [&](QPainter& painter) {
                    painter.translate(place.move, 0);
                    if (place.clip) {
                        painter.setClipRect(*place.clip);
                    }
                    if (!asRuns) {
                        painter.setPen(pen);
                        if (each) {
                            for (const QLineF& line : drawn) {
                                painter.drawLine(line);
                            }
                        } else {
                            painter.drawLines(drawn);
                        }
                    } else if (each) {
                        runs.drawEach(painter, pen, drawn, place.clip);
                    } else {
                        runs.draw(painter, pen, drawn, place.clip);
                    }
                };
                QImage target(kWidth + 40, kHeight + 40, QImage::Format_ARGB32_Premultiplied);
                fillBackground(target);
                target = target.convertToFormat(place.format);
                view.render(&target, place.offset, place.part, QWidget::RenderFlags());
                return target;
            };
            const QImage stroked = picture(false);
            const QImage set = picture(true);
            if (place.runs) {
                EXPECT_GT(runs.setLastDraw(), 0);
            } else {
                EXPECT_EQ(runs.setLastDraw(), 0);
            }
            EXPECT_EQ(differingPixels(set, stroked), 0);
        }
    }
}

// A grid's columns share one pattern and are written a row across them all;
// a draw of more patterns than are kept lets the kept ones go part way
// through. Both give the stroker's pixels, over a blended background.
TEST(VerticalLineRunsTest, SameProductForGridColumnsAndForMorePatternsThanAreKept) {
    test::chartApplication();
    QList<QLineF> grid;
    for (int x = 4; x < kWidth - 8; x += 6) {
        grid.append(QLineF(x + 0.5, 3, x + 0.5, 86.5));
    }
    // Every line its own span: 75 patterns.
    QList<QLineF> many;
    for (int i = 0; i < 75; ++i) {
        const double x = 3.5 + 2 * i;
        many.append(QLineF(x, 2 + i * 0.25, x, 60 + (i % 9)));
    }
    QList<QLineF> mixed = grid.mid(0, 6);
    mixed.append(QLineF(50.25, 5, 50.25, 70));
    mixed += grid.mid(10, 6);
    const std::vector<std::pair<std::string, QList<QLineF>>> sets{
        {"grid", grid}, {"many patterns", many}, {"grid broken by another", mixed}};
    for (const QColor& colour : {QColor(0xED, 0xEF, 0xF2), QColor(200, 30, 60, 128)}) {
        const QPen pen = dashed(colour, DashStyle::dot);
        for (const auto& [name, set] : sets) {
            SCOPED_TRACE(name + " " + colour.name(QColor::HexArgb).toStdString());
            QImage stroked = image(1);
            {
                QPainter painter(&stroked);
                painter.setPen(pen);
                painter.drawLines(set);
            }
            VerticalLineRuns runs;
            // Twice: the second pass sets the kept runs.
            for (int pass = 0; pass < 2; ++pass) {
                QImage drawn = image(1);
                {
                    QPainter painter(&drawn);
                    runs.draw(painter, pen, set, std::nullopt);
                }
                EXPECT_EQ(runs.setLastDraw(), set.size());
                EXPECT_TRUE(drawn == stroked);
            }
        }
    }
}

// Lines one stroke draws otherwise than each alone: one way and the other
// (the turn caps a line), and two ends meeting in one column.
TEST(VerticalLineRunsTest, StrokesLinesThatDependOnTheLineBefore) {
    test::chartApplication();
    const QPen pen = dashed(QColor(200, 30, 60, 128), DashStyle::dot);
    const std::vector<std::pair<std::string, QList<QLineF>>> sets{
        {"both ways", lines() + lines(true)},
        {"meeting ends", {QLineF(10.5, 5, 10.5, 40), QLineF(10.5, 40, 10.5, 80), QLineF(20.5, 5, 20.5, 80)}},
        {"a point", {QLineF(10.5, 5, 10.5, 80), QLineF(20.5, 30, 20.5, 30)}},
    };
    for (const auto& [name, set] : sets) {
        SCOPED_TRACE(name);
        QImage stroked = image(1);
        QImage drawn = image(1);
        VerticalLineRuns runs;
        {
            QPainter painter(&stroked);
            painter.setPen(pen);
            painter.drawLines(set);
        }
        {
            QPainter painter(&drawn);
            runs.draw(painter, pen, set, std::nullopt);
        }
        EXPECT_EQ(runs.setLastDraw(), 0);
        EXPECT_TRUE(drawn == stroked);
    }
}

TEST(VerticalLineRunsTest, StrokesEveryLineUnderStatesItCannotReproduce) {
    test::chartApplication();
    const QPen pen = dashed(QColor(200, 30, 60, 128), DashStyle::dot);
    const std::vector<std::pair<std::string, std::function<void(QPainter&)>>> states{
        {"unnamed clip", [](QPainter& p) { p.setClipRect(QRectF(20, 15, 60, 50)); }},
        {"moved by part of a pixel", [](QPainter& p) { p.translate(2.5, 0); }},
        {"scaled", [](QPainter& p) { p.scale(1.5, 1); }},
        {"opacity", [](QPainter& p) { p.setOpacity(0.5); }},
        {"composition", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Plus); }},
    };
    for (const auto& [name, state] : states) {
        SCOPED_TRACE(name);
        QImage stroked = image(1);
        QImage set = image(1);
        VerticalLineRuns runs;
        {
            QPainter painter(&stroked);
            state(painter);
            painter.setPen(pen);
            painter.drawLines(lines());
        }
        {
            QPainter painter(&set);
            state(painter);
            runs.draw(painter, pen, lines(), std::nullopt);
        }
        EXPECT_EQ(runs.setLastDraw(), 0);
        EXPECT_TRUE(set == stroked);
    }
}

} // namespace
} // namespace quantelo
