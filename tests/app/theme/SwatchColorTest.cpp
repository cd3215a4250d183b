/*
 * Checks the choice of a caption colour and the label that carries the caption. The first test
 * calls swatchColor with plain values. The other two prepare a well, let makeColorSwatchView put
 * its label into it and then find that label as the well's QLabel child. The well gets its size
 * and palette before that call, because the label's place, font size and colour are judged against
 * them.
 */
#include "theme/SwatchColor.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quantelo {
namespace {

QApplication& swatchApplication() { return test::testApplication(); }

TEST(SwatchColorTest, PicksACaptionColourThatReads) {
    // The change from white to black captions falls between the grays 127 and 128. Alpha counts
    // too: black with alpha 0 expects gray, opaque black expects white.
    const struct {
        const char* name;
        QColor color;
        QColor expected;
    } cases[] = {
        {"yellow", QColor(255, 255, 0), Qt::black},
        {"navy", QColor(0, 0, 128), Qt::white},
        {"transparent black", QColor(0, 0, 0, 0), Qt::gray},
        {"opaque black", QColor(0, 0, 0), Qt::white},
        {"white", QColor(255, 255, 255), Qt::black},
        {"mid gray just dark", QColor(127, 127, 127), Qt::white},
        {"mid gray just light", QColor(128, 128, 128), Qt::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(swatchColor(c.color), c.expected);
    }
}

TEST(SwatchColorTest, PicturesOfCaptionedSwatches) {
    swatchApplication();
    const std::filesystem::path folder = test::artefactFolder("theme");
    const struct {
        const char* file;
        QColor color;
        QColor caption;
    } swatches[] = {
        {"swatch-yellow.png", QColor(255, 255, 0), Qt::black},
        {"swatch-navy.png", QColor(0, 0, 128), Qt::white},
        {"swatch-transparent.png", QColor(0, 0, 0, 0), Qt::gray},
    };
    for (const auto& swatch : swatches) {
        SCOPED_TRACE(swatch.file);
        QWidget well;
        well.resize(80, 30);
        // Lets Qt fill the well with its Window colour, which the palette below sets to the
        // swatch.
        well.setAutoFillBackground(true);
        QPalette palette = well.palette();
        palette.setColor(QPalette::Window, swatch.color);
        well.setPalette(palette);
        // The call gets just the text and the well, so the caption's colour has to come from the
        // palette set above.
        makeColorSwatchView("Aa", &well);
        auto* label = well.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), swatch.caption);
        // QRect::center() rounds to whole pixels, 39 for a well 80 wide, hence the tolerance of
        // one.
        EXPECT_NEAR(label->geometry().center().x(), well.rect().center().x(), 1);
        const QImage picture = well.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((folder / swatch.file).string()));
    }
}

TEST(SwatchColorTest, ACaptionFitsItsWellOrStepsDown) {
    swatchApplication();
    // A pixelSize of 0 stands for no exact size: the font must then be 9 or 10 pixels, since the
    // step that fits depends on the font's metrics.
    const struct {
        const char* text;
        int wellWidth;
        int pixelSize;
    } cases[] = {
        {"Aa", 80, 11},        // fits at the design's size
        {"Background", 60, 0}, // too wide at eleven: smaller, and whole
        {"Background", 200, 11},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.text) + " in " + std::to_string(each.wellWidth));
        QWidget well;
        well.resize(each.wellWidth, 22);
        makeColorSwatchView(each.text, &well);
        auto* label = well.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        if (each.pixelSize > 0) {
            EXPECT_EQ(label->font().pixelSize(), each.pixelSize);
        } else {
            EXPECT_LT(label->font().pixelSize(), 11);
            EXPECT_GE(label->font().pixelSize(), 9);
            // With the next check, the label neither exceeds the well's width nor starts left of
            // it.
            EXPECT_LE(label->width(), well.width());
            EXPECT_GE(label->x(), 0);
        }
    }
}

} // namespace
} // namespace quantelo
