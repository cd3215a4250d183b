// A text laid out once must measure and draw exactly as QFontMetricsF and
// QPainter::drawText do, for every text, font, place and painter, whether it
// takes its kept layout or goes through Qt.
#include "ChartTestApplication.h"

#include "chart/renderers/SingleLineText.h"
#include "controls/views/Font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace quantelo {
namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;

class SingleLineTextTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }

    static QRectF boundsOf(const QString& text, const QFont& font) {
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), kLeft, text);
    }

    // The text drawn into `rect` by `drawing` on a painter `setUp` prepared.
    static QImage painted(const QRectF& rect, const QFont& font, const std::function<void(QPainter&)>& setUp,
                          const std::function<void(QPainter&, const QRectF&)>& drawing) {
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        setUp(painter);
        painter.setFont(font);
        painter.setPen(QColor(20, 40, 60));
        drawing(painter, rect);
        return image;
    }
};

TEST_F(SingleLineTextTest, MeasuresAndDrawsAsQtDoes) {
    const QFont plate = Font::chartPlate();
    QFont bold = plate;
    bold.setBold(true);
    QFont points;
    points.setPointSizeF(10.5);
    QFont underlined = plate;
    underlined.setUnderline(true);
    const std::vector<QFont> fonts{plate, bold, points, underlined};
    std::vector<QString> texts{"IND0(14)", "123.45", "-0.0012", "---", "12.50%", "1,234.5678", "A.V. To",
                               "W fi ffl", "a&b", "  12  ", QString(), QString::fromUtf8("Ünïcödé €"),
                               // Through Qt: controls, marks, other scripts.
                               "a\tb", "x\ny", QString::fromUtf8("x\u0301y"), QString::fromUtf8("שלום 12"),
                               QString::fromUtf8("中文 12")};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> fraction(0, 1);
    for (int i = 0; i < 40; ++i) {
        QString text;
        const int length = 1 + static_cast<int>(fraction(random) * 12);
        for (int k = 0; k < length; ++k) {
            text += QChar(0x20 + static_cast<int>(fraction(random) * 0x5e));
        }
        texts.push_back(text);
    }
    // Painters as the chart's layers and tests set them up.
    const std::vector<std::function<void(QPainter&)>> painters{
        [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); },
        [](QPainter&) {},
        [](QPainter& p) { p.translate(0.5, 0.25); },
        [](QPainter& p) { p.scale(1.5, 1.5); },
        [](QPainter& p) { p.setLayoutDirection(Qt::RightToLeft); },
    };
    int cases = 0;
    for (const QFont& font : fonts) {
        for (const QString& text : texts) {
            SingleLineText kept;
            kept.set(text, font);
            const QRectF bounds = boundsOf(text, font);
            ASSERT_EQ(kept.width(), bounds.width()) << text.toStdString();
            ASSERT_EQ(kept.height(), bounds.height()) << text.toStdString();
            for (std::size_t p = 0; p < painters.size(); ++p) {
                for (const int flags : {kLeft, kCentred}) {
                    // Exactly the text's size, wider, and narrower (clipped).
                    const double extra = p % 3 == 0 ? 0 : (p % 3 == 1 ? 17 * fraction(random) : -6);
                    const QRectF rect(3 + 9 * fraction(random), 2 + 9 * fraction(random),
                                      std::max(0.0, bounds.width() + extra), bounds.height());
                    const auto qtDraws = [&](QPainter& painter, const QRectF& r) {
                        painter.drawText(r, flags, text);
                    };
                    // After many other tests in one process, Qt's first
                    // drawing of a text with a combining mark may place the
                    // mark a pixel away from where every later drawing of
                    // it does: the pixels compared are a later drawing's.
                    painted(rect, font, painters[p], qtDraws);
                    const QImage qt = painted(rect, font, painters[p], qtDraws);
                    const QImage ours =
                        painted(rect, font, painters[p],
                                [&](QPainter& painter, const QRectF& r) { kept.draw(painter, r, flags); });
                    ASSERT_TRUE(qt == ours) << text.toStdString() << " painter " << p << " flags " << flags
                                            << " at " << rect.x() << "," << rect.y() << " " << rect.width();
                    ++cases;
                }
            }
        }
    }
    EXPECT_GT(cases, 2000);
}

TEST_F(SingleLineTextTest, FollowsItsTextAndFont) {
    const QFont plate = Font::chartPlate();
    QFont larger = plate;
    larger.setPixelSize(plate.pixelSize() * 3);
    SingleLineText kept;
    kept.set("12.5", plate);
    const double narrow = kept.width();
    kept.set("12.5", larger);
    EXPECT_EQ(kept.width(), boundsOf("12.5", larger).width());
    EXPECT_GT(kept.width(), narrow);
    kept.set("12.50", larger);
    EXPECT_EQ(kept.text(), "12.50");
    EXPECT_EQ(kept.width(), boundsOf("12.50", larger).width());
    // A painter in another font gets the painter's font, as drawText does.
    const QRectF rect(4, 4, 150, 30);
    const auto plain = [](QPainter&) {};
    const QImage qt = painted(
        rect, plate, plain, [](QPainter& painter, const QRectF& r) { painter.drawText(r, kLeft, "12.50"); });
    const QImage ours = painted(rect, plate, plain,
                                [&](QPainter& painter, const QRectF& r) { kept.draw(painter, r, kLeft); });
    EXPECT_TRUE(qt == ours);
}

} // namespace
} // namespace quantelo
