/*
 * Checks the image and path helpers: tinting, PNG as Base64, initials and the images drawn from
 * them, the default symbol logo, rounded corners, smooth curves and country codes. Results are
 * judged by sampled pixels, path elements or the text stored in an image, so no reference pictures
 * are needed. The initials images come from a memo shared by the whole process, so the order of
 * calls matters in the test that fills it.
 */
#include "ControlsTestSupport.h"

#include "controls/views/ImageUtils.h"
#include "controls/views/Initials.h"
#include "controls/views/InitialsImage.h"
#include "controls/views/PathUtils.h"
#include "controls/views/UIUtils.h"
#include "instruments/SymbolInfo.h"
#include "support/SymbolBuilder.h"
#include "theme/Colors.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class ImageUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
};

// A 4 × 1 icon: opaque red, half-transparent green, clear, opaque blue.
QImage stripIcon() {
    QImage icon(4, 1, QImage::Format_ARGB32);
    icon.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    icon.setPixelColor(1, 0, QColor(0, 255, 0, 128));
    icon.setPixelColor(2, 0, QColor(0, 0, 0, 0));
    icon.setPixelColor(3, 0, QColor(0, 0, 255, 255));
    return icon;
}

TEST_F(ImageUtilsTest, ATintPaintsEveryPixelInTheColourAndKeepsItsAlpha) {
    const QImage icon = stripIcon();
    // Converted to a format without premultiplied alpha, so that the colour of the
    // half-transparent pixel can be compared directly.
    const QImage tinted = tintedImage(icon, QColor(255, 255, 255)).convertToFormat(QImage::Format_ARGB32);
    const int alphas[] = {255, 128, 0, 255};
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        const QColor pixel = tinted.pixelColor(x, 0);
        EXPECT_NEAR(pixel.alpha(), alphas[x], 1);
        // A fully clear pixel need not keep a colour, since premultiplying by an alpha of 0 wipes
        // it out; only its alpha is compared.
        if (alphas[x] > 0) {
            EXPECT_EQ(pixel.red(), 255);
            EXPECT_EQ(pixel.green(), 255);
            EXPECT_EQ(pixel.blue(), 255);
        }
    }
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(255, 0, 0)); // the source is left alone
    EXPECT_TRUE(tintedImage(QImage(), Qt::red).isNull());
}

TEST_F(ImageUtilsTest, PngBase64RoundTripsAndBadTextGivesNoImage) {
    const auto text = pngBase64String(stripIcon());
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->contains(QLatin1Char('\n')));
    const auto back = imageFromPngBase64(*text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), QSize(4, 1));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(back->pixelColor(x, 0).alpha(), stripIcon().pixelColor(x, 0).alpha());
    }
    EXPECT_FALSE(pngBase64String(QImage()));
    EXPECT_FALSE(imageFromPngBase64(u"not base64 at all!"));
    // This text is valid Base64, so decoding succeeds and the refusal has to come from the bytes
    // not being a PNG.
    EXPECT_FALSE(imageFromPngBase64(QString::fromLatin1(QByteArray("GIF89a, not a PNG").toBase64())));
    EXPECT_FALSE(imageFromPngBase64(u""));
}

TEST_F(ImageUtilsTest, InitialsTakeWholeCharactersOfOneOrTwoWords) {
    // Words are split at any run of white space, the line break included, and only the first two
    // count: "bank", "of", "america" gives BO. A single word gives its first two characters. A
    // character here is what a reader sees as one, so a letter with its combining accent or a pair
    // of regional indicators is not cut apart. Upper-casing can add letters: the sharp s becomes
    // SS, and with the t that follows the result is SST.
    const struct {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"two words", QStringLiteral("apple inc"), QStringLiteral("AI")},
        {"more words", QStringLiteral("  bank\nof  america "), QStringLiteral("BO")},
        {"one word", QStringLiteral("tesla"), QStringLiteral("TE")},
        {"one letter", QStringLiteral("x"), QStringLiteral("X")},
        {"blank", QStringLiteral(" \t\n "), QString()},
        {"empty", QString(), QString()},
        {"combining marks stay on their letter", QStringLiteral("e\u0301cole"), QStringLiteral("E\u0301C")},
        {"emoji with a skin tone", QStringLiteral("\U0001F44D\U0001F3FD ok"),
         QStringLiteral("\U0001F44D\U0001F3FDO")},
        {"a flag is one character", QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"),
         QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7")},
        {"upper case may lengthen", QStringLiteral("\u00DFtrasse"), QStringLiteral("SST")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(initials(c.text), c.expected);
    }
}

TEST_F(ImageUtilsTest, AnInitialsImageIsKeptByItsFiveFieldsAndTheMemoIsBounded) {
    const QSizeF size(40, 40);
    const auto first = initialsImage(QStringLiteral("Quantelo Test"), Qt::white, Qt::darkBlue, size);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(40, 40));
    // The image carries the text it was made from as metadata, which lets the logo test below
    // learn the chosen letter without reading pixels.
    EXPECT_EQ(first->text(QStringLiteral("Description")), QStringLiteral("Quantelo Test"));
    // QImage copies that share their pixels have the same cache key, while a newly drawn image
    // gets another. Equal keys therefore prove that the memo answered, and unequal ones that the
    // image was drawn again.
    EXPECT_EQ(initialsImage(QStringLiteral("Quantelo Test"), Qt::white, Qt::darkBlue, size)->cacheKey(),
              first->cacheKey());
    // A change of any field draws anew.
    EXPECT_NE(initialsImage(QStringLiteral("Quantelo Test!"), Qt::white, Qt::darkBlue, size)->cacheKey(),
              first->cacheKey());
    EXPECT_NE(initialsImage(QStringLiteral("Quantelo Test"), Qt::black, Qt::darkBlue, size)->cacheKey(),
              first->cacheKey());
    EXPECT_NE(initialsImage(QStringLiteral("Quantelo Test"), Qt::white, Qt::darkRed, size)->cacheKey(),
              first->cacheKey());
    EXPECT_NE(
        initialsImage(QStringLiteral("Quantelo Test"), Qt::white, Qt::darkBlue, QSizeF(41, 40))->cacheKey(),
        first->cacheKey());
    // The corner is clear (radius 7.5), the middle of an edge is filled.
    EXPECT_EQ(first->pixelColor(0, 0).alpha(), 0);
    // Halfway down the left edge lies outside both rounded corners and away from the letters, so
    // it shows the plain background.
    EXPECT_EQ(first->pixelColor(0, 20), QColor(Qt::darkBlue));
    // Letters drawn in the text colour lie in the middle band.
    int letterPixels = 0;
    // Only pixels of exactly the text colour are counted. The smoothed edges of the glyphs are
    // blends and drop out, which is why the floor of 20 is low.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            letterPixels += first->pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        }
    }
    EXPECT_GT(letterPixels, 20);

    // Forty more distinct texts than the memo holds, so it must overflow: the count has to stop at
    // the limit, and the entries made earlier in this test have to give way. The variable first
    // keeps its own reference to the pixels, so its key can still be compared after its entry is
    // gone.
    for (int i = 0; i < static_cast<int>(kInitialsImageMemoLimit) + 40; ++i) {
        initialsImage(QString::number(i), Qt::white, Qt::black, QSizeF(8, 8));
    }
    EXPECT_EQ(initialsImageMemoCount(), kInitialsImageMemoLimit);
    // The least recently used went first.
    EXPECT_NE(initialsImage(QStringLiteral("Quantelo Test"), Qt::white, Qt::darkBlue, size)->cacheKey(),
              first->cacheKey());

    // A size with an empty side or an infinite one gives no image at all.
    EXPECT_FALSE(initialsImage(QStringLiteral("A"), Qt::white, Qt::black, QSizeF(0, 10)));
    EXPECT_FALSE(initialsImage(QStringLiteral("A"), Qt::white, Qt::black, QSizeF(qInf(), 10)));
}

TEST_F(ImageUtilsTest, TheSymbolLogoChoosesItsLetter) {
    // The placeholder keeps a missing image apart from an image drawn for an empty text.
    const auto letterOf = [](const std::optional<QImage>& image) {
        return image ? image->text(QStringLiteral("Description")) : QStringLiteral("<none>");
    };
    const QSizeF size(20, 20);
    // Without a symbol the letter comes from the given name, in its own case ("euro" gives e). A
    // name that is absent and one that is empty both fall back to S.
    EXPECT_EQ(letterOf(defaultSymbolLogo(nullptr, std::nullopt, Qt::white, std::nullopt, size)),
              QStringLiteral("S"));
    EXPECT_EQ(letterOf(defaultSymbolLogo(nullptr, QString(), Qt::white, std::nullopt, size)),
              QStringLiteral("S"));
    EXPECT_EQ(letterOf(defaultSymbolLogo(nullptr, QStringLiteral("euro"), Qt::white, std::nullopt, size)),
              QStringLiteral("e"));

    SymbolInfo plain = test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").build();
    // The overview goes before the symbol's name: while it is set the letter is W from "Widgets
    // Corp", and once it is cleared the full symbol name is used.
    plain.setDefaultOverview(std::string("Widgets Corp"));
    EXPECT_EQ(letterOf(defaultSymbolLogo(&plain, std::nullopt, Qt::white, std::nullopt, size)),
              QStringLiteral("W"));
    plain.setDefaultOverview(std::nullopt);
    plain.setDefaultFullSymbolName("ACME.NYSE");
    // The expected letter is taken from fullSymbolName() and not written out, so the test does not
    // depend on how that name is put together.
    const QString plainName = QString::fromStdString(plain.fullSymbolName());
    ASSERT_FALSE(plainName.isEmpty());
    EXPECT_EQ(letterOf(defaultSymbolLogo(&plain, std::nullopt, Qt::white, std::nullopt, size)),
              plainName.left(1));

    SymbolInfo continuous = test::SymbolBuilder().id(SymbolID(7, 1002, true, 55)).name("@ES").build();
    continuous.setDefaultFullSymbolName("@ES.CME");
    const QString continuousName = QString::fromStdString(continuous.fullSymbolName());
    ASSERT_GE(continuousName.size(), 2);
    // For this symbol the second character of the full name is used instead of the first, hence
    // the check above that there are at least two.
    EXPECT_EQ(letterOf(defaultSymbolLogo(&continuous, std::nullopt, Qt::white, std::nullopt, size)),
              continuousName.mid(1, 1));

    // Without a background the palette's logo colour fills it.
    const auto logo =
        defaultSymbolLogo(nullptr, QStringLiteral("z"), Qt::white, std::nullopt, QSizeF(32, 32));
    ASSERT_TRUE(logo);
    // The point lies on the middle of the left edge, clear of the corners and the letter.
    // Comparing rgb() leaves alpha out.
    EXPECT_EQ(logo->pixelColor(0, 16).rgb(), Colors::shared().defaultLogoSymbolBack().rgb());
}

TEST_F(ImageUtilsTest, CornerMasksRoundOnlyTheChosenCorners) {
    const QRectF box(0, 0, 40, 20);
    const auto filled = [&](RectCorners corners, QPointF point) {
        QPainterPath path;
        addCornerRoundedRect(path, box, corners, 8);
        return path.contains(point);
    };
    // Each point lies half a unit inside the box at its corner. The arc of radius 8 at the top
    // left is centred on (8, 8), about 10.6 away from (0.5, 0.5), so a rounded corner leaves the
    // point outside the path and a square one keeps it inside.
    const QPointF topLeft(0.5, 0.5), topRight(39.5, 0.5), bottomLeft(0.5, 19.5), bottomRight(39.5, 19.5);
    const auto left = RectCorners::topLeft | RectCorners::bottomLeft;    // 5
    const auto right = RectCorners::topRight | RectCorners::bottomRight; // 10
    EXPECT_TRUE(filled(RectCorners::none, topLeft));
    EXPECT_FALSE(filled(left, topLeft));
    EXPECT_FALSE(filled(left, bottomLeft));
    EXPECT_TRUE(filled(left, topRight));
    EXPECT_TRUE(filled(left, bottomRight));
    EXPECT_TRUE(filled(right, topLeft));
    EXPECT_FALSE(filled(right, bottomRight));
    // Adding a corner to the full mask must change nothing: the other corners stay rounded.
    EXPECT_FALSE(filled(RectCorners::allCorners | RectCorners::topLeft, bottomRight));
    EXPECT_TRUE(filled(left, QPointF(20, 10)));
}

TEST_F(ImageUtilsTest, ASmoothCurveNeverLeavesTheRangeOfItsSegments) {
    QPainterPath twoPoints;
    addSmoothCurve(twoPoints, {{0, 0}, {10, 10}});
    // Two points are too few for a curve, and the path is left untouched, without even a move.
    EXPECT_EQ(twoPoints.elementCount(), 0);

    QPainterPath three;
    addSmoothCurve(three, {{0, 0}, {10, 10}, {20, 0}});
    // Elements 1 and 2 are the controls of the first curve and 3 its end; 4, 5 and 6 are the same
    // for the second. The outermost controls coincide with the end points of the curve.
    ASSERT_EQ(three.elementCount(), 7); // a move and two curves of three elements
    EXPECT_TRUE(three.elementAt(0).isMoveTo());
    EXPECT_EQ(QPointF(three.elementAt(1)), QPointF(0, 0));  // control 1 of the first curve
    EXPECT_EQ(QPointF(three.elementAt(5)), QPointF(20, 0)); // control 2 of the last curve
    EXPECT_EQ(QPointF(three.elementAt(6)), QPointF(20, 0));

    // Steep runs next to nearly flat ones are where a smoothed curve tends to overshoot, for
    // example between 50 and 48 just before the drop to -30.
    const std::vector<QPointF> points{{0, 0}, {10, 50}, {20, 48}, {30, -30}, {40, -29}, {50, 5}, {60, 90}};
    QPainterPath zigzag;
    addSmoothCurve(zigzag, points);
    ASSERT_EQ(zigzag.elementCount(), 1 + 3 * static_cast<int>(points.size() - 1));
    for (std::size_t k = 1; k < points.size(); ++k) {
        SCOPED_TRACE(k);
        const double low = std::min(points[k - 1].y(), points[k].y());
        const double high = std::max(points[k - 1].y(), points[k].y());
        for (int control = 0; control < 2; ++control) {
            // Segment k has its controls at elements 1 + 3(k - 1) and the one after, so 4 and 5
            // for k = 2. A cubic Bézier curve stays within the hull of its four points, so
            // controls between the heights of the two ends keep the whole segment there. The 1e-9
            // allows for rounding.
            const double y = zigzag.elementAt(static_cast<int>(1 + 3 * (k - 1)) + control).y;
            EXPECT_GE(y, low - 1e-9);
            EXPECT_LE(y, high + 1e-9);
        }
    }
}

TEST_F(ImageUtilsTest, CountryCodesComeFromTheCountryTable) {
    const struct {
        std::optional<std::int32_t> id;
        // An id without a code gives an empty text and not an error, whether it is absent, zero,
        // negative or a positive number such as 115.
        QString code;
    } cases[] = {{1, QStringLiteral("AF")},
                 {std::nullopt, QString()},
                 {115, QString()},
                 {0, QString()},
                 {-4, QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.value_or(-1000));
        EXPECT_EQ(UIUtils::countryCode(c.id), c.code);
    }
}

} // namespace
} // namespace quantelo
