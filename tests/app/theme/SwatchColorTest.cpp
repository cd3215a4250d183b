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

namespace quantelo {
namespace {

QApplication& swatchApplication() { return test::testApplication(); }

TEST(SwatchColorTest, PicksACaptionColourThatReads) {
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
        well.setAutoFillBackground(true);
        QPalette palette = well.palette();
        palette.setColor(QPalette::Window, swatch.color);
        well.setPalette(palette);
        makeColorSwatchView("Aa", &well);
        auto* label = well.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), swatch.caption);
        EXPECT_NEAR(label->geometry().center().x(), well.rect().center().x(), 1);
        const QImage picture = well.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((folder / swatch.file).string()));
    }
}

} // namespace
} // namespace quantelo
