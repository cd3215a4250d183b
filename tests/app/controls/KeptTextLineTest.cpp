// A kept text line against drawText: centred texts in rectangles around
// their own width, at fractional places and pixel ratios, where the clip
// drawText sets starts and stops (the centred bounds are not moved to whole
// device pixels for the clip test: drawText does not move them).
#include "ControlsTestSupport.h"

#include "controls/text/KeptTextLine.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

QImage drawn(double ratio, const QFont& font, const QString& text, const QRectF& rect, int flags,
             const KeptTextLine* kept) {
    QImage image(static_cast<int>(120 * ratio), static_cast<int>(30 * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    painter.setPen(QColor(0x13, 0x17, 0x22));
    if (kept != nullptr) {
        kept->draw(painter, rect, flags);
    } else {
        painter.drawText(rect, flags, text);
    }
    return image;
}

TEST(KeptTextLineTest, CentredTextsClipWhereDrawTextClips) {
    test::controlsApplication();
    QFont font;
    font.setPixelSize(11);
    const QString text = QStringLiteral("W 1.2345 Mg");
    KeptTextLine line;
    ASSERT_TRUE(line.layOut(text, font, Qt::LeftToRight));
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    // Rectangles where the clip drawText sets cuts glyphs, or the sweep
    // would not see where the clip starts.
    int clipped = 0;
    for (const double ratio : {1.0, 1.5, 2.0}) {
        for (const double x : {4.0, 4.3, 4.5, 4.75}) {
            for (double grow = -2; grow <= 2; grow += 0.125) {
                const QRectF rect(x, 3, line.width() + grow, 20);
                const QImage expected = drawn(ratio, font, text, rect, flags, nullptr);
                EXPECT_EQ(drawn(ratio, font, text, rect, flags, &line), expected)
                    << "ratio " << ratio << " x " << x << " grow " << grow;
                if (drawn(ratio, font, text, rect, flags | Qt::TextDontClip, nullptr) != expected) {
                    ++clipped;
                }
            }
        }
    }
    EXPECT_GT(clipped, 0);
}

TEST(KeptTextLineTest, SeveralLinesAreRefused) {
    test::controlsApplication();
    KeptTextLine line;
    EXPECT_TRUE(line.layOut(QStringLiteral("one"), QFont(), Qt::LeftToRight));
    EXPECT_FALSE(line.layOut(QStringLiteral("one\x2028two"), QFont(), Qt::LeftToRight));
}

} // namespace
} // namespace quantelo
