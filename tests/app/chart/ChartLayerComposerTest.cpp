// The row-by-row composition of a chart's layers gives exactly the pixels of
// filling the background and drawing each layer's painted rectangles with
// QPainter, as the chart composes them otherwise.
#include "ChartTestApplication.h"

#include "chart/view/ChartLayerComposer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace quantelo {
namespace {

// A layer of antialiased, translucent and opaque ink over transparent, as
// the chart's renderers leave one, plus stray pixels of every alpha.
QImage inkedLayer(QSize size, unsigned seed) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    std::mt19937 random(seed);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 40; ++i) {
            const QColor colour(static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                                static_cast<int>(random() % 256), static_cast<int>(random() % 256));
            painter.setPen(QPen(colour, 0.5 + (random() % 5)));
            painter.drawLine(QPointF(random() % size.width(), random() % size.height()),
                             QPointF(random() % size.width(), random() % size.height()));
            painter.fillRect(QRectF(random() % size.width(), random() % size.height(), 1 + random() % 9,
                                    1 + random() % 30),
                             colour.alpha() > 128 ? QColor(colour.rgb()) : colour);
        }
        painter.setPen(Qt::black);
        painter.drawText(QPointF(5, size.height() - 4), QStringLiteral("12:45 1.2345"));
    }
    for (int i = 0; i < 300; ++i) {
        const QColor colour(static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                            static_cast<int>(random() % 256), static_cast<int>(random() % 256));
        image.setPixel(static_cast<int>(random() % size.width()), static_cast<int>(random() % size.height()),
                       qPremultiply(colour.rgba()));
    }
    return image;
}

// The composition the chart makes with QPainter.
void composeWithPainter(QImage& target, QPoint origin, double scale, QRgb background,
                        const std::vector<QImage>& layers, const std::vector<std::vector<QRect>>& painted) {
    QPainter painter(&target);
    painter.translate(origin / scale);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(layers.front().size()) / scale), QColor(background));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        for (const QRect& area : painted[i]) {
            const QRectF source(area);
            painter.drawImage(QRectF(source.topLeft() / scale, source.size() / scale), layers[i], source);
        }
    }
}

TEST(ChartLayerComposerTest, GivesThePixelsOfQPaintersComposition) {
    test::chartApplication();
    // Each pixel pair: the lane arithmetic against the one-pixel rule.
    const std::array<QRgb, 6> sources{0x00000000U, 0xff102030U, 0x80402010U,
                                      0x01010001U, 0xfe0000feU, 0x7f7f7f7fU};
    for (const QRgb source : sources) {
        for (const QRgb ground : {0xffffffffU, 0xff000000U, 0xff8a3c11U}) {
            QImage one(1, 1, QImage::Format_RGB32);
            one.fill(ground);
            QImage layer(1, 1, QImage::Format_ARGB32_Premultiplied);
            layer.setPixel(0, 0, source);
            QPainter(&one).drawImage(0, 0, layer);
            EXPECT_EQ(ChartLayerComposer::sourceOver(source, ground), one.pixel(0, 0)) << std::hex << source;
        }
    }

    const QSize size(203, 61);
    const std::vector<QImage> layers{inkedLayer(size, 1), inkedLayer(size, 2), inkedLayer(size, 3)};
    // One layer whole, one in bands (the price scale's rows), one empty.
    const std::vector<std::vector<QRect>> painted{
        {QRect(QPoint(0, 0), size)},
        {QRect(0, 0, 203, 9), QRect(150, 9, 53, 40), QRect(0, 49, 203, 1), QRect(3, 52, 190, 9)},
        {}};
    std::vector<ChartLayerPart> parts;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        parts.push_back({&layers[i], &painted[i]});
    }
    struct Case {
        QImage::Format format;
        QSize target;
        QPoint origin;
    };
    const std::array<Case, 4> cases{{
        {QImage::Format_RGB32, size, QPoint(0, 0)},
        {QImage::Format_ARGB32_Premultiplied, QSize(230, 80), QPoint(17, 9)},
        // The layers reach past the target's right and bottom edges.
        {QImage::Format_RGB32, QSize(150, 50), QPoint(7, 3)},
        {QImage::Format_ARGB32_Premultiplied, size, QPoint(0, 0)},
    }};
    for (const Case& each : cases) {
        QImage expected(each.target, each.format);
        expected.fill(0xff336699U);
        QImage composed = expected.copy();
        composeWithPainter(expected, each.origin, 1, 0xfff4f5f7U, layers, painted);
        ASSERT_TRUE(ChartLayerComposer::composesInto(each.format));
        ChartLayerComposer::compose(composed, each.origin, QRect(QPoint(0, 0), size), 0xfff4f5f7U, parts);
        EXPECT_EQ(composed, expected) << each.target.width() << " at " << each.origin.x();
    }

    // A clipped part only: the rest of the target is left as it was.
    QImage clipped(size, QImage::Format_RGB32);
    clipped.fill(0xff336699U);
    QImage expected = clipped.copy();
    {
        QImage whole = expected.copy();
        composeWithPainter(whole, QPoint(0, 0), 1, 0xff202020U, layers, painted);
        QPainter(&expected).drawImage(QRect(40, 5, 100, 30), whole, QRect(40, 5, 100, 30));
    }
    ChartLayerComposer::compose(clipped, QPoint(0, 0), QRect(40, 5, 100, 30), 0xff202020U, parts);
    EXPECT_EQ(clipped, expected);

    // At twice the scale QPainter draws one layer pixel a target pixel too.
    QImage doubled(size, QImage::Format_RGB32);
    doubled.setDevicePixelRatio(2);
    doubled.fill(0xff000000U);
    QImage direct(size, QImage::Format_RGB32);
    direct.fill(0xff000000U);
    composeWithPainter(doubled, QPoint(0, 0), 2, 0xffffffffU, layers, painted);
    ChartLayerComposer::compose(direct, QPoint(0, 0), QRect(QPoint(0, 0), size), 0xffffffffU, parts);
    direct.setDevicePixelRatio(2);
    EXPECT_EQ(direct, doubled);

    EXPECT_FALSE(ChartLayerComposer::composesInto(QImage::Format_ARGB32));
    EXPECT_FALSE(ChartLayerComposer::composesInto(QImage::Format_RGB888));
}

// Runs of pixels beside a layer's parts (a grid's dots): composed from their
// colours where nothing above covers them, from the image under a higher
// layer's part, always as QPainter draws them one pixel wide.
TEST(ChartLayerComposerTest, ComposesRunsOfPixelsAsQPainterDrawsThem) {
    test::chartApplication();
    const QSize size(120, 50);
    std::vector<QImage> layers{inkedLayer(size, 4), QImage(size, QImage::Format_ARGB32_Premultiplied),
                               QImage(size, QImage::Format_ARGB32_Premultiplied)};
    layers[1].fill(Qt::transparent);
    layers[2].fill(Qt::transparent);
    // The middle layer: a block of ink, and dotted columns beside and
    // through it (their rows inside the block are the block's), translucent
    // and opaque.
    const QRect block(30, 10, 40, 20);
    QPainter(&layers[1]).fillRect(block, QColor(20, 120, 60, 200));
    std::vector<PixelRun> runs;
    for (const int x : {5, 31, 64, 90, 119}) {
        const QRgb colour = x == 64 ? 0xff0a0b0cU : qPremultiply(qRgba(200, 30, 60, 128));
        for (int y = 2; y < 48; y += 3) {
            const int to = std::min(y + (x == 90 ? 2 : 1), 48);
            for (int row = y; row < to; ++row) {
                if (!block.contains(x, row)) {
                    reinterpret_cast<QRgb*>(layers[1].scanLine(row))[x] = colour;
                }
            }
            if (x >= block.left() && x <= block.right()) {
                // Cut round the block, as the chart keeps them.
                if (y < block.top()) {
                    runs.push_back({x, y, std::min(to, block.top()), colour});
                } else if (to > block.bottom() + 1) {
                    runs.push_back({x, std::max(y, block.bottom() + 1), to, colour});
                }
            } else {
                runs.push_back({x, y, to, colour});
            }
        }
    }
    // The top layer covers the run at 90 from row 20 to 35 and the one at 5
    // at row 40 (one pixel of ink each).
    const std::vector<QRect> topParts{QRect(85, 20, 10, 16), QRect(5, 40, 1, 1)};
    {
        QPainter painter(&layers[2]);
        painter.fillRect(QRect(85, 20, 10, 16), QColor(0, 0, 255, 90));
    }
    reinterpret_cast<QRgb*>(layers[2].scanLine(40))[5] = 0xff00ff00U;
    std::vector<std::vector<QRect>> painted{{QRect(QPoint(0, 0), size)}, {block}, topParts};
    std::vector<ChartLayerPart> parts;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        parts.push_back({&layers[i], &painted[i], i == 1 ? &runs : nullptr});
    }
    // QPainter's composition with each run drawn as its own one-pixel part.
    std::vector<std::vector<QRect>> withRuns = painted;
    for (const PixelRun& run : runs) {
        withRuns[1].push_back(QRect(run.x, run.from, 1, run.to - run.from));
    }
    struct Case {
        const char* name;
        QSize target;
        QPoint origin;
        QRect area;
    };
    const std::array<Case, 3> cases{{
        {"whole", size, QPoint(0, 0), QRect(QPoint(0, 0), size)},
        {"moved, runs past the target's edges", QSize(110, 40), QPoint(-3, 4), QRect(QPoint(0, 0), size)},
        {"an area cutting runs", size, QPoint(0, 0), QRect(4, 7, 87, 30)},
    }};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QImage expected(each.target, QImage::Format_RGB32);
        expected.fill(0xff336699U);
        QImage composed = expected.copy();
        {
            QImage whole = expected.copy();
            composeWithPainter(whole, each.origin, 1, 0xfff4f5f7U, layers, withRuns);
            const QRect area = each.area.translated(each.origin) & expected.rect();
            QPainter(&expected).drawImage(area, whole, area);
        }
        ChartLayerComposer::compose(composed, each.origin, each.area, 0xfff4f5f7U, parts);
        EXPECT_EQ(composed, expected);
    }
}

// The row scan the chart bounds a layer's ink with: every pair of inked
// pixels in rows of every length round the 8- and 32-pixel blocks, pixels
// with only alpha or only colour bits, and a row as wide as the view.
TEST(ChartLayerComposerTest, FindsTheFirstAndLastInkedPixelOfARow) {
    const auto expect = [](const std::vector<quint32>& row, const char* what) {
        int first = -7;
        int last = -7;
        const bool inked =
            ChartLayerComposer::inkedSpan(row.data(), static_cast<int>(row.size()), first, last);
        const auto begin = std::find_if(row.begin(), row.end(), [](quint32 pixel) { return pixel != 0; });
        if (begin == row.end()) {
            EXPECT_FALSE(inked) << what << " " << row.size();
            EXPECT_EQ(first, -7);
            EXPECT_EQ(last, -7);
            return;
        }
        const auto end = std::find_if(row.rbegin(), row.rend(), [](quint32 pixel) { return pixel != 0; });
        ASSERT_TRUE(inked) << what << " " << row.size();
        EXPECT_EQ(first, begin - row.begin()) << what << " " << row.size();
        EXPECT_EQ(last, static_cast<int>(row.size()) - 1 - (end - row.rbegin())) << what << " " << row.size();
    };
    for (int count = 0; count <= 72; ++count) {
        std::vector<quint32> row(static_cast<std::size_t>(count), 0);
        expect(row, "empty");
        for (int a = 0; a < count; ++a) {
            for (int b = a; b < count; ++b) {
                std::fill(row.begin(), row.end(), 0);
                row[static_cast<std::size_t>(a)] = (a + b) % 2 == 0 ? 0x01000000U : 0x00000001U;
                row[static_cast<std::size_t>(b)] = 0xff102030U;
                expect(row, "pair");
            }
        }
    }
    for (const int at : {0, 1, 31, 32, 1000, 1567, 1568, 1598, 1599}) {
        std::vector<quint32> row(1600, 0);
        row[static_cast<std::size_t>(at)] = 0x80402010U;
        expect(row, "one of 1600");
        row[1599 - static_cast<std::size_t>(at)] = 0x80402010U;
        expect(row, "two of 1600");
    }
}

} // namespace
} // namespace quantelo
