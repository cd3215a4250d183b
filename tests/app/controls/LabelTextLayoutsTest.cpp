// Label texts drawn from kept layouts: the same pixels as drawText, over
// the alignments, clips, positions and scales the scales use, and drawText's
// own road for what the kept layouts do not reproduce.
#include "ControlsTestSupport.h"

#include "controls/text/LabelTextLayouts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// The two pictures of one scene. QImage compares by content, so a single == decides whether both
// roads gave the same pixels.
struct Drawn {
    QImage byDrawText;
    QImage byLayouts;
};

// The same texts drawn both ways into images of the given pixel ratio, each
// over a background strip and a transparent part.
Drawn drawBoth(
    double ratio,
    const std::function<void(QPainter&, const std::function<void(const QRectF&, int, const QString&)>&)>&
        scene,
    LabelTextLayouts& layouts) {
    // The scene runs twice, first through drawText and then through the layouts. It must paint the
    // same things both times, since anything it changes between the runs would show up as a
    // difference.
    Drawn out;
    // The images cover 240 by 160 logical units at whatever ratio is asked for: at 1.5 they are
    // 360 by 240 pixels.
    for (QImage* image : {&out.byDrawText, &out.byLayouts}) {
        *image = QImage(static_cast<int>(240 * ratio), static_cast<int>(160 * ratio),
                        QImage::Format_ARGB32_Premultiplied);
        // The ratio has to be set before the painter opens on the image, because the painter takes
        // its scaling from the device when it begins.
        image->setDevicePixelRatio(ratio);
        image->fill(Qt::transparent);
        QPainter painter(image);
        // The opaque strip covers the left half, so glyph edges are blended both with a solid
        // colour and with transparency.
        painter.fillRect(QRectF(0, 0, 120, 160), QColor(0xF5, 0xF6, 0xF8));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QColor(0x13, 0x17, 0x22));
        // The address of the image in the loop tells which road this run takes.
        const bool cached = image == &out.byLayouts;
        // The scene gets this function instead of calling drawText or the layouts itself, so it
        // cannot tell the two runs apart.
        scene(painter, [&](const QRectF& rectangle, int flags, const QString& text) {
            if (cached) {
                layouts.draw(painter, rectangle, flags, text);
            } else {
                painter.drawText(rectangle, flags, text);
            }
        });
    }
    return out;
}

TEST(LabelTextLayoutsTest, DrawsTheSamePixelsAsDrawText) {
    test::controlsApplication();
    const int vcenter = Qt::AlignVCenter | Qt::TextSingleLine;
    const std::vector<int> flags{Qt::AlignLeft | vcenter,
                                 Qt::AlignRight | vcenter,
                                 Qt::AlignHCenter | vcenter,
                                 Qt::AlignLeft | Qt::AlignTop,
                                 Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                                 Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                                 Qt::TextSingleLine};
    // The texts must differ from one another, as the count at the end expects one kept layout for
    // each. A leading space is among them; trailing spaces belong to the next test.
    const std::vector<QString> texts{QStringLiteral("101.25"), QStringLiteral("12:45"),
                                     QStringLiteral("15 Jan"), QStringLiteral("Januar"),
                                     QStringLiteral(" 2027"),  QStringLiteral("1 234,5678 €"),
                                     QStringLiteral("Wg"),     QStringLiteral("تجربة")};
    // One font is sized in pixels and the other in points, so both ways of giving a size go
    // through the layouts.
    QFont small(QStringLiteral("Sans"));
    small.setPixelSize(11);
    QFont large(QStringLiteral("Sans"));
    large.setPointSizeF(13.5);
    large.setBold(true);
    for (const double ratio : {1.0, 2.0, 1.5}) {
        for (const auto& [font, direction] :
             std::vector<std::pair<QFont, Qt::LayoutDirection>>{{small, Qt::LayoutDirectionAuto},
                                                                {large, Qt::LayoutDirectionAuto},
                                                                {small, Qt::LeftToRight}}) {
            // New layouts for each ratio, font and direction, so the count below covers a single
            // combination.
            LabelTextLayouts layouts;
            // Twice over the same kept layouts: the second pass draws from them.
            for (int pass = 0; pass < 2; ++pass) {
                // Structured bindings cannot be captured directly before C++20, so the lambda
                // makes its own copies of the font and direction.
                const Drawn drawn = drawBoth(
                    ratio,
                    [&, font = font, direction = direction](QPainter& painter, const auto& draw) {
                        painter.setFont(font);
                        painter.setLayoutDirection(direction);
                        double y = 0.3;
                        for (std::size_t i = 0; i < texts.size(); ++i) {
                            // Seven flags meet eight texts, shifted by one in the second pass:
                            // text 0 takes flag 0 and then flag 1, text 7 takes flag 0 and then
                            // flag 1. A layout kept under one alignment is thus drawn again under
                            // another.
                            const int flag = flags[(i + static_cast<std::size_t>(pass)) % flags.size()];
                            // Wide enough, then narrower than the text (clipped), at
                            // fractional positions inside and across the strip's edge.
                            draw(QRectF(4.25 + i * 0.37, y, 100, 17.5), flag, texts[i]);
                            // The first rectangle spans 100.6 to 122.6 and the last 100.6 to
                            // 129.6, so all of them cross the strip's edge at 120.
                            draw(QRectF(100.6, y + 0.5, 22 + i, 15), flag, texts[i]);
                            // Eight rows fit the height: the last starts at 0.3 + 7 * 19.35 =
                            // 135.75 and its taller rectangle ends at 153.25, below 160.
                            y += 19.35;
                        }
                    },
                    layouts);
                ASSERT_EQ(drawn.byDrawText, drawn.byLayouts)
                    << "ratio " << ratio << ", font " << font.toString().toStdString() << ", pass " << pass;
            }
            // Every text was drawn four times, in two rectangles over two passes, yet is kept
            // once: rectangle and alignment add no entries.
            EXPECT_EQ(layouts.size(), static_cast<qsizetype>(texts.size()));
        }
    }
}

TEST(LabelTextLayoutsTest, WhatTheyDoNotReproduceTakesDrawTextsRoad) {
    test::controlsApplication();
    QFont underlined(QStringLiteral("Sans"));
    underlined.setPixelSize(12);
    underlined.setUnderline(true);
    QFont plain(QStringLiteral("Sans"));
    plain.setPixelSize(12);
    struct Case {
        const char* name;
        QFont font;
        int flags;
        QString text;
        Qt::LayoutDirection direction;
    };
    // Without TextSingleLine a line feed breaks the line, which the first case needs.
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    // The last two cases share text, size and flags, so the direction alone, or the underline
    // alone, is enough to leave the kept layouts.
    const std::vector<Case> cases{
        {"two lines", plain, left, QStringLiteral("12:45\n15 Jan"), Qt::LeftToRight},
        {"a line feed on one line", plain, left | Qt::TextSingleLine, QStringLiteral("12:45\n15"),
         Qt::LeftToRight},
        {"a tab", plain, left | Qt::TextExpandTabs, QStringLiteral("a\tb"), Qt::LeftToRight},
        {"a mnemonic", plain, left | Qt::TextShowMnemonic, QStringLiteral("&File"), Qt::LeftToRight},
        {"wrapped", plain, left | Qt::TextWordWrap, QStringLiteral("one two three four five six"),
         Qt::LeftToRight},
        {"trailing spaces", plain, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("101.25  "),
         Qt::LeftToRight},
        {"right to left", plain, left, QStringLiteral("101.25"), Qt::RightToLeft},
        {"underlined", underlined, left, QStringLiteral("101.25"), Qt::LeftToRight},
    };
    for (const Case& each : cases) {
        // Fresh layouts make the zero below speak for this case alone.
        LabelTextLayouts layouts;
        const Drawn drawn = drawBoth(
            1,
            [&](QPainter& painter, const auto& draw) {
                painter.setFont(each.font);
                painter.setLayoutDirection(each.direction);
                draw(QRectF(6.5, 10.25, 60, 40), each.flags, each.text);
                // A small rectangle that also reaches over the strip's edge, from 90.5 to 120.5,
                // so clipping is compared as well.
                draw(QRectF(90.5, 70, 30, 12), each.flags, each.text);
            },
            layouts);
        EXPECT_EQ(drawn.byDrawText, drawn.byLayouts) << each.name;
        // Equal pixels would not tell which road was taken; the empty store shows that nothing was
        // laid out and kept.
        EXPECT_EQ(layouts.size(), 0) << each.name;
    }
}

TEST(LabelTextLayoutsTest, AnotherFontOrResolutionLaysTheTextsOutAgain) {
    test::controlsApplication();
    QFont first(QStringLiteral("Sans"));
    first.setPixelSize(11);
    QFont second = first;
    second.setPixelSize(14);
    // Shared by all the steps below, so each step meets what the one before it left behind.
    LabelTextLayouts layouts;
    const QRectF rectangle(2.5, 3, 80, 20);
    const auto drawInto = [&](QImage& image, const QFont& font, const QString& text) {
        QPainter painter(&image);
        painter.setFont(font);
        layouts.draw(painter, rectangle, Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    // The image comes in by value: the copy keeps the size and resolution of the caller's image,
    // and clearing it leaves the caller's pixels alone.
    const auto expected = [&](QImage image, const QFont& font, const QString& text) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(rectangle, Qt::AlignLeft | Qt::AlignVCenter, text);
        // Painting must end before the image is returned, since the painter would otherwise still
        // be open on it.
        painter.end();
        return image;
    };
    QImage screen(100, 30, QImage::Format_ARGB32_Premultiplied);
    QImage printer = screen;
    // 300 dots an inch: the same point size is three times as many pixels.
    printer.setDotsPerMeterX(11811);
    // 11811 dots a metre times 0.0254 is 299.9994, which rounds to 300 dots an inch.
    printer.setDotsPerMeterY(11811);
    QFont points(QStringLiteral("Sans"));
    points.setPointSize(6);
    // The third and fourth steps differ in resolution alone, with an equal font and text. The last
    // step returns to the first font, whose layout must be made again correctly after the others.
    for (const auto& [image, font, text] :
         std::vector<std::tuple<QImage*, QFont, QString>>{{&screen, first, QStringLiteral("12:45")},
                                                          {&screen, second, QStringLiteral("12:45")},
                                                          {&screen, points, QStringLiteral("12:45")},
                                                          {&printer, points, QStringLiteral("12:45")},
                                                          {&screen, first, QStringLiteral("12:45")}}) {
        image->fill(Qt::transparent);
        drawInto(*image, font, text);
        EXPECT_EQ(*image, expected(*image, font, text)) << font.toString().toStdString();
        // Four different pairs of font and resolution pass through, but the count stays at one: a
        // change replaces what was kept rather than adding to it.
        EXPECT_EQ(layouts.size(), 1);
    }
}

// The advance of a kept line tells what elidedText tells: a text whose
// advance is within the width is kept whole, one a 64th of a pixel wider is
// cut (a single character never is); texts the kept lines do not reproduce
// tell nothing.
TEST(LabelTextLayoutsTest, TheAdvanceTellsWhetherElidedTextKeepsTheText) {
    test::controlsApplication();
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(11);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    // The painter supplies the font and resolution to measure with; the pixels of this image are
    // not looked at.
    QPainter painter(&image);
    painter.setFont(font);
    const int dpi = LabelTextLayouts::logicalDpiY(painter);
    const QFontMetricsF metrics(font);
    // The advances and elidedText can be compared only if both measure at the same resolution, so
    // the test stops here otherwise.
    ASSERT_EQ(dpi, metrics.fontDpi());
    LabelTextLayouts layouts;
    for (const QString& text :
         {QStringLiteral("104.25"), QStringLiteral("-0.000125"), QStringLiteral("1 234.5"),
          QStringLiteral("9:40 AM"), QStringLiteral("W"), QStringLiteral("Auto")}) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<qreal> advance = layouts.advance(painter, text, dpi);
        ASSERT_TRUE(advance);
        for (const double delta : {-1.0, -1.0 / 64, 0.0, 1.0 / 64, 1.0}) {
            const double width = *advance + delta;
            // Both sides are rounded to 64ths of a pixel. An advance of 30 is 1920 units: a width
            // of 30 fits, while 30 - 1/64 gives 1919 and does not.
            const bool fits = std::lround(*advance * 64) <= std::lround(width * 64);
            const bool kept = metrics.elidedText(text, Qt::ElideRight, width) == text;
            // elidedText never cuts a single character.
            EXPECT_EQ(fits || text.size() == 1, kept) << "width " << width;
        }
    }
    // An empty text has no advance to tell either; the other two are texts that the earlier test
    // shows are not kept.
    EXPECT_FALSE(layouts.advance(painter, QString(), dpi));
    EXPECT_FALSE(layouts.advance(painter, QStringLiteral("101.25  "), dpi));
    EXPECT_FALSE(layouts.advance(painter, QStringLiteral("12:45\n15"), dpi));
}

} // namespace
} // namespace quantelo
