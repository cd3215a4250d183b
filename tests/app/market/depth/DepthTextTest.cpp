#include "market/depth/DepthText.h"

#include "../MarketTestApplication.h"
#include "controls/views/Font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

QImage drawn(const DepthText& text, const QRectF& box) {
    QImage image(120, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    text.draw(painter, box);
    return image;
}

// A text that took the layout of one made earlier measures and draws as the
// same text made afresh: the layout goes only to the same words in the same
// face, whatever their colour or alignment.
TEST(DepthTextTest, ASharedLayoutOnlyGoesToTheSameWordsInTheSameFace) {
    test::marketApplication();
    const QFont small = Font::face(Font::regularFaceName(), 12);
    const QFont large = Font::face(Font::regularFaceName(), 20);
    DepthText::Layouts layouts;
    // Made, measured and drawn first, as a row build and its draw leave it.
    DepthText first("1,234.50", small, Qt::black, Qt::AlignLeft);
    layouts.share(first);
    drawn(first, QRectF(0, 0, 120, 24));
    struct Case {
        const char* name;
        QString text;
        QFont font;
        QColor colour;
        Qt::Alignment alignment;
        QRectF box;
    };
    const Case cases[] = {
        {"the same words and face, recoloured and right-aligned", "1,234.50", small, Qt::red, Qt::AlignRight,
         QRectF(0, 0, 120, 24)},
        {"the same words in a larger face", "1,234.50", large, Qt::black, Qt::AlignLeft,
         QRectF(0, 0, 120, 24)},
        {"other words in the same face", "1,234.75", small, Qt::black, Qt::AlignLeft, QRectF(0, 0, 120, 24)},
        {"the same words cut in a narrow box", "1,234.50", small, Qt::black, Qt::AlignLeft,
         QRectF(0, 0, 30, 24)},
        // The cut the last case left with the shared layout is not this box's.
        {"the same words cut in a less narrow box", "1,234.50", small, Qt::black, Qt::AlignLeft,
         QRectF(0, 0, 38, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DepthText shared(c.text, c.font, c.colour, c.alignment);
        layouts.share(shared);
        const DepthText fresh(c.text, c.font, c.colour, c.alignment);
        EXPECT_EQ(shared.size(), fresh.size());
        EXPECT_EQ(drawn(shared, c.box), drawn(fresh, c.box));
    }
}

// A text too wide for its box draws what the painter draws for its words
// cut at the tail, in every alignment, at its first paint and from the cut
// it keeps for the box (also after paints into boxes of other widths).
TEST(DepthTextTest, ATextTooWideForItsBoxDrawsAsItsWordsCutAtTheTail) {
    test::marketApplication();
    const QFont font = Font::face(Font::regularFaceName(), 12);
    const QString words = "EDGX 12,345,678.25";
    const auto expected = [&font, &words](Qt::Alignment alignment, const QRectF& box) {
        QImage image(120, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box, static_cast<int>(alignment | Qt::AlignTop | Qt::TextSingleLine),
                         QFontMetricsF(font).elidedText(words, Qt::ElideRight, box.width()));
        return image;
    };
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    // More widths than a layout keeps cuts for, so that later passes also
    // cut anew.
    const QRectF boxes[] = {QRectF(3, 2, 61.5, 20), QRectF(10, 0, 40, 24), QRectF(0, 0, 52, 24),
                            QRectF(0, 0, 70, 24), QRectF(1, 1, 33, 22)};
    for (const Qt::Alignment alignment : alignments) {
        const DepthText text(words, font, Qt::black, alignment);
        for (int pass = 0; pass < 2; ++pass) {
            for (const QRectF& box : boxes) {
                SCOPED_TRACE(testing::Message()
                             << "alignment " << alignment << ", pass " << pass << ", width " << box.width());
                ASSERT_GT(text.width(), box.width());
                EXPECT_EQ(drawn(text, box), expected(alignment, box));
                EXPECT_EQ(drawn(text, box), expected(alignment, box));
            }
        }
    }
}

} // namespace
} // namespace quantelo
