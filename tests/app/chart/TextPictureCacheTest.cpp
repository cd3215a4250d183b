// Texts copied from kept pictures are the pixels drawText gives.
#include "ChartTestApplication.h"

#include "chart/renderers/TextPictureCache.h"
#include "controls/views/Font.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quantelo {
namespace {

const QColor kBackground(250, 248, 235);
const QColor kText(30, 40, 90);
constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// The same drawing into two images: texts through the cache, and straight.
struct Pair {
    QImage kept{QSize(240, 120), QImage::Format_ARGB32_Premultiplied};
    QImage straight{QSize(240, 120), QImage::Format_ARGB32_Premultiplied};

    void paint(const std::function<void(QPainter&)>& setUp,
               const std::function<void(QPainter&, bool)>& draw) {
        for (QImage* image : {&kept, &straight}) {
            image->fill(Qt::transparent);
            QPainter painter(image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            setUp(painter);
            draw(painter, image == &kept);
        }
    }
};

TEST(TextPictureCacheTest, CopiedTextsAreThePixelsDrawTextGives) {
    test::chartApplication();
    TextPictureCache cache;
    Pair images;
    const std::vector<QString> texts = {QStringLiteral("Open:"), QStringLiteral("12,345.67"),
                                        QStringLiteral("---"), QStringLiteral("gjpqy|Wg"),
                                        QStringLiteral("1")};
    const std::vector<QFont> fonts = {Font::chartInfoWindow(), QFont(QStringLiteral("Sans"), 13)};
    // Places a whole pixel apart, the window's edge at fractions, and
    // rectangles reaching over its edge (drawn straight there).
    const std::vector<QPointF> corners = {{10, 10}, {10.5, 10.25}, {37.75, 60.125}, {120.3, 5.9}};
    int compared = 0;
    for (const QFont& font : fonts) {
        for (const int flags :
             {kFlags, static_cast<int>(Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine),
              static_cast<int>(Qt::AlignHCenter | Qt::AlignTop)}) {
            for (int round = 0; round < 3; ++round) {
                for (const QPointF corner : corners) {
                    images.paint(
                        [&](QPainter& painter) {
                            painter.setFont(font);
                            painter.setPen(kText);
                        },
                        [&](QPainter& painter, bool kept) {
                            if (kept) {
                                cache.nextFrame();
                            }
                            const QRectF window(corner,
                                                QSizeF(100.5, 17.0 * static_cast<double>(texts.size())));
                            painter.fillRect(window, kBackground);
                            double y = window.top();
                            for (const QString& text : texts) {
                                for (const double x : {window.left() + 4, window.left() + 60}) {
                                    const QRect rect = QRectF(x, y, 44, 17).toAlignedRect();
                                    if (kept) {
                                        cache.drawText(painter, rect, flags, text, kBackground);
                                    } else {
                                        painter.drawText(rect, flags, text);
                                    }
                                }
                                y += 17;
                            }
                        });
                    ASSERT_EQ(images.kept, images.straight)
                        << "corner " << corner.x() << "," << corner.y() << " round " << round;
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, 2 * 3 * 3 * 4);
    // Texts drawn in two frames in a row are made once and copied after.
    EXPECT_GT(cache.madeCount, 0);
    EXPECT_GT(cache.copiedCount, cache.madeCount);
}

// Rectangles at fractions (a label's text centred by its height) keep a
// picture per place within the first pixel.
TEST(TextPictureCacheTest, TextsInRectanglesAtFractionsAreThePixelsDrawTextGives) {
    test::chartApplication();
    TextPictureCache cache;
    Pair images;
    const QString text = QStringLiteral("12/20/26 14:05");
    int compared = 0;
    for (int round = 0; round < 3; ++round) {
        for (const double fraction : {0.0, 0.25, 0.5, 1.0 / 64, 0.75}) {
            for (const QPointF corner : {QPointF(3, 4), QPointF(71, 40), QPointF(130, 90)}) {
                const QRectF label(corner.x() + fraction, corner.y() + fraction / 2, 90.5 - fraction,
                                   14.3 + fraction);
                images.paint(
                    [&](QPainter& painter) {
                        painter.setFont(Font::chartInfoWindow());
                        painter.setPen(kText);
                    },
                    [&](QPainter& painter, bool kept) {
                        if (kept) {
                            cache.nextFrame();
                        }
                        painter.fillRect(label.adjusted(-3, -3, 3, 3).toAlignedRect(), kBackground);
                        const int flags = Qt::AlignHCenter | Qt::AlignTop;
                        if (kept) {
                            cache.drawText(painter, label, flags, text, kBackground);
                        } else {
                            painter.drawText(label, flags, text);
                        }
                    });
                ASSERT_EQ(images.kept, images.straight) << "fraction " << fraction << " round " << round;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 3 * 5 * 3);
    EXPECT_EQ(cache.madeCount, 5);
    // Per place: seen once, then (the next frame) made and copied at the
    // other two corners, then copied at all three in each later round.
    EXPECT_EQ(cache.copiedCount, 5 * (2 + 3 + 3));
}

TEST(TextPictureCacheTest, OverOtherPixelsOrThroughAnyOtherPainterTheTextIsDrawn) {
    test::chartApplication();
    TextPictureCache cache;
    const QRect rect(20, 20, 60, 17);
    const QString text = QStringLiteral("Close:");
    // Fills the background with a mark under part of the text, or sets up
    // a painter the pictures cannot stand for.
    const std::vector<std::function<void(QPainter&)>> cases = {
        [](QPainter& painter) { painter.fillRect(QRect(22, 26, 3, 3), QColor(255, 0, 0)); },
        [](QPainter& painter) { painter.setClipRect(QRect(0, 0, 40, 120)); },
        [](QPainter& painter) { painter.setOpacity(0.5); },
        [](QPainter& painter) { painter.translate(0.5, 0); },
        [](QPainter& painter) { painter.setPen(QColor(30, 40, 90, 120)); },
        [](QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_Multiply); },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Pair images;
        for (int round = 0; round < 3; ++round) {
            images.paint(
                [&](QPainter& painter) {
                    painter.setFont(Font::chartInfoWindow());
                    painter.setPen(kText);
                    painter.fillRect(QRect(0, 0, 240, 120), kBackground);
                    cases[i](painter);
                },
                [&](QPainter& painter, bool kept) {
                    if (kept) {
                        cache.nextFrame();
                        cache.drawText(painter, rect, kFlags, text, kBackground);
                    } else {
                        painter.drawText(rect, kFlags, text);
                    }
                });
            ASSERT_EQ(images.kept, images.straight) << "case " << i << " round " << round;
        }
    }
    // A translucent background is never kept.
    Pair images;
    for (int round = 0; round < 2; ++round) {
        images.paint([](QPainter& painter) { painter.setPen(kText); },
                     [&](QPainter& painter, bool kept) {
                         const QColor faint(250, 248, 235, 128);
                         painter.fillRect(QRect(0, 0, 240, 120), faint);
                         if (kept) {
                             cache.nextFrame();
                             cache.drawText(painter, rect, kFlags, text, faint);
                         } else {
                             painter.drawText(rect, kFlags, text);
                         }
                     });
        ASSERT_EQ(images.kept, images.straight);
    }
}

} // namespace
} // namespace quantelo
