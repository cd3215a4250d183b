#include "../ChartTestApplication.h"
#include "TradingLineTestViews.h"

#include "chart/trading/TradingToolMetrics.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace quantelo {
namespace {

using test::TradingLineTestView;

class TradingToolBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }

    static QImage transparentPicture() {
        QImage picture(200, 60, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        return picture;
    }

    // A block of solid colours: a blue background, white content.
    static CommonTradingToolBlock::Content plainContent(std::optional<QString> text) {
        CommonTradingToolBlock::Content content;
        content.text = [text] { return text; };
        content.background = [](bool) { return QColor(0, 0, 255); };
        content.contentColor = [] { return QColor(Qt::white); };
        content.height = [] { return 22.0; };
        content.isVisible = [] { return true; };
        return content;
    }

    // The horizontal extent of the white (content) pixels in the row band.
    static std::pair<int, int> whiteExtent(const QImage& picture, int top, int bottom) {
        int from = picture.width();
        int to = -1;
        for (int yy = top; yy < bottom; ++yy) {
            for (int xx = 0; xx < picture.width(); ++xx) {
                const QColor c = picture.pixelColor(xx, yy);
                if (c.red() > 128 && c.green() > 128) {
                    from = std::min(from, xx);
                    to = std::max(to, xx);
                }
            }
        }
        return {from, to};
    }
};

TEST_F(TradingToolBlocksTest, OnlyTheRowsOuterCornersAreRounded) {
    struct Case {
        bool first;
        bool last;
        bool leftRounded;
        bool rightRounded;
    };
    const Case cases[] = {{true, true, true, true},
                          {true, false, true, false},
                          {false, true, false, true},
                          {false, false, false, false}};
    for (const Case& c : cases) {
        QImage picture = transparentPicture();
        QPainter painter(&picture);
        // A blank text: the button gets its minimum width.
        ButtonTradingToolBlock wide({}, plainContent(QStringLiteral(" ")), 40, nullptr);
        const QRectF rect = wide.draw(20, 30, painter, c.first, c.last);
        painter.end();
        ASSERT_EQ(rect, QRectF(20, 19, 40, 22));
        const auto corner = [&picture](int xx, int yy) { return qAlpha(picture.pixel(xx, yy)); };
        const int left = 20;
        const int right = 59;
        const int top = 19;
        const int bottom = 40;
        EXPECT_EQ(corner(left, top) < 200, c.leftRounded) << c.first << c.last;
        EXPECT_EQ(corner(left, bottom) < 200, c.leftRounded) << c.first << c.last;
        EXPECT_EQ(corner(right, top) < 200, c.rightRounded) << c.first << c.last;
        EXPECT_EQ(corner(right, bottom) < 200, c.rightRounded) << c.first << c.last;
        // The middle is always filled.
        EXPECT_EQ(corner(40, 30), 255);
    }
}

TEST_F(TradingToolBlocksTest, AButtonIsWidenedToItsMinimumAndCentresItsContent) {
    const double p = TradingToolMetrics::textMargin;
    const QImage mark = TradingToolView::closeSellImg();
    ASSERT_FALSE(mark.isNull());
    const double markWidth = mark.deviceIndependentSize().width();
    const double letterWidth =
        QFontMetricsF(TradingToolMetrics::font()).horizontalAdvance(QStringLiteral("A"));
    const QString longText = QStringLiteral("Stp Lmt (stop) 1.25");
    const double longWidth = QFontMetricsF(TradingToolMetrics::font()).horizontalAdvance(longText);

    struct Case {
        const char* what;
        std::optional<QString> text;
        bool image;
        double width;
    };
    const Case cases[] = {
        {"a narrow text", QStringLiteral("A"), false, 40},
        {"a narrow image", std::nullopt, true, 40},
        {"a wide text", longText, false, longWidth + 2 * p},
        {"image and wide text", longText, true, markWidth + p + longWidth + 2 * p},
        {"neither", std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        QImage picture = transparentPicture();
        QPainter painter(&picture);
        ButtonTradingToolBlock button({}, plainContent(c.text), 40, [c, mark]() -> std::optional<QImage> {
            return c.image ? std::optional<QImage>(mark) : std::nullopt;
        });
        const QRectF rect = button.draw(20, 30, painter, true, true);
        painter.end();
        EXPECT_NEAR(rect.width(), c.width, 1e-9) << c.what;
        EXPECT_EQ(rect.left(), 20) << c.what;
        EXPECT_TRUE(button.rect()) << c.what;
        if (c.width == 40) {
            // The content sits in the middle of the widened block.
            const auto [from, to] = whiteExtent(picture, 19, 41);
            ASSERT_LE(from, to) << c.what;
            EXPECT_NEAR((from + to + 1) / 2.0, 40, 1.5) << c.what;
        }
    }
    EXPECT_LT(letterWidth + 2 * p, 40);
}

TEST_F(TradingToolBlocksTest, AnEditTextBlockIsAtLeastThirtyWide) {
    const double p = TradingToolMetrics::textMargin;
    const QString wide = QStringLiteral("123456789 ticks");
    const double wideWidth = QFontMetricsF(TradingToolMetrics::font()).horizontalAdvance(wide);
    struct Case {
        std::optional<QString> text;
        double width;
    };
    const Case cases[] = {{QStringLiteral("5"), 30}, {wide, wideWidth + 2 * p}, {std::nullopt, 0}};
    for (const Case& c : cases) {
        QImage picture = transparentPicture();
        QPainter painter(&picture);
        QString done = QStringLiteral("untouched");
        EditTextTradingToolBlock block(
            {}, plainContent(c.text), [&done](const QString& text) { done = text; }, [] { return true; });
        EXPECT_NEAR(block.draw(10, 30, painter, true, true).width(), c.width, 1e-9)
            << c.text.value_or("none").toStdString();
        // A click on it is not the block's.
        ASSERT_TRUE(block.tapAction());
        EXPECT_FALSE(block.tapAction()());
        EXPECT_FALSE(block.customTooltip(QPointF(15, 30)));
        // Without an edit field the done action gets the empty text.
        block.finishEditing();
        EXPECT_EQ(done, QString());
    }

    // An edit field takes the block's place, less the padding each side.
    QImage picture = transparentPicture();
    QPainter painter(&picture);
    QLineEdit field;
    field.setText(QStringLiteral("12"));
    QString done;
    EditTextTradingToolBlock block(
        {}, plainContent(QStringLiteral("5")), [&done](const QString& text) { done = text; },
        [] { return true; });
    block.editView = &field;
    EXPECT_EQ(block.draw(10, 30, painter, true, true), QRectF(10, 19, 65, 22));
    EXPECT_EQ(field.geometry(), QRect(14, 19, 57, 22));
    block.donePressed();
    EXPECT_EQ(done, QStringLiteral("12"));
}

TEST_F(TradingToolBlocksTest, AHandleIsItsFullWidthWithTwoGripLines) {
    QImage picture = transparentPicture();
    QPainter painter(&picture);
    DragTradingToolBlock handle({}, plainContent(std::nullopt), 10, nullptr);
    EXPECT_EQ(handle.draw(20, 30, painter, false, true), QRectF(20, 19, 10, 22));
    painter.end();
    const auto white = [&picture](int xx, int yy) { return picture.pixelColor(xx, yy).green() > 200; };
    EXPECT_TRUE(white(23, 30));
    EXPECT_TRUE(white(26, 30));
    EXPECT_FALSE(white(24, 30));
    EXPECT_FALSE(white(23, 20));
}

TEST_F(TradingToolBlocksTest, AnUndrawnBlockIsNeverHoveredTappedOrExplained) {
    auto view = std::make_shared<TradingLineTestView>(std::weak_ptr<TradingToolsRenderer>());
    int taps = 0;
    CommonTradingToolBlock::Content content = plainContent(QStringLiteral("Lmt"));
    content.tapAction = [&taps] {
        ++taps;
        return true;
    };
    content.tooltip = [] { return std::optional<QString>(QStringLiteral("Cancel")); };
    auto block = std::make_shared<ButtonTradingToolBlock>(view, content, 30, nullptr);
    view->toolBlocks.push_back(block);
    view->fullRect = QRectF(0, 0, 100, 22);

    EXPECT_FALSE(block->rect());
    EXPECT_FALSE(block->updateHover(QPointF(5, 5)));
    EXPECT_FALSE(block->isHovered());
    EXPECT_FALSE(block->customTooltip(QPointF(5, 5)));
    // The click reaches the tool's body instead.
    EXPECT_TRUE(view->processClick(QPointF(5, 5)));
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(view->isActive());

    // Once drawn it is all three.
    QImage picture = transparentPicture();
    QPainter painter(&picture);
    const QRectF rect = block->draw(0, 11, painter, true, true);
    EXPECT_TRUE(block->updateHover(QPointF(5, 5)));
    EXPECT_EQ(block->customTooltip(QPointF(5, 5)),
              (CustomTooltip{QStringLiteral("Cancel"), PopoverEdge::maxY, rect}));
    EXPECT_FALSE(block->customTooltip(QPointF(5, 50)));
    EXPECT_TRUE(view->processClick(QPointF(5, 5)));
    EXPECT_EQ(taps, 1);
    // A tooltip closure that answers none offers none, even inside.
    CommonTradingToolBlock::Content silent = plainContent(QStringLiteral("Lmt"));
    silent.tooltip = [] { return std::optional<QString>(); };
    ButtonTradingToolBlock quiet(view, silent, 30, nullptr);
    quiet.draw(0, 11, painter, true, true);
    EXPECT_FALSE(quiet.customTooltip(QPointF(5, 5)));
}

TEST_F(TradingToolBlocksTest, TheTextIsRebuiltOnlyWhenTextFontOrColourChange) {
    QString text = QStringLiteral("Lmt");
    QColor color = Qt::white;
    std::optional<QFont> font;
    CommonTradingToolBlock::Content content;
    content.text = [&text] { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
    content.contentColor = [&color] { return color; };
    content.font = [&font] { return font; };
    CommonTradingToolBlock block({}, content);

    block.updateAttributedText();
    const auto first = block.attributedText();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), QStringLiteral("Lmt"));
    EXPECT_EQ(first->font(), TradingToolMetrics::font());
    block.updateAttributedText();
    EXPECT_EQ(block.attributedText(), first);

    color = Qt::black;
    block.updateAttributedText();
    const auto recoloured = block.attributedText();
    EXPECT_NE(recoloured, first);
    EXPECT_EQ(recoloured->color(), QColor(Qt::black));

    font = QFont(TradingToolMetrics::font().family(), 20);
    block.updateAttributedText();
    EXPECT_NE(block.attributedText(), recoloured);
    const auto refont = block.attributedText();

    text = QStringLiteral("Stp");
    block.updateAttributedText();
    EXPECT_NE(block.attributedText(), refont);
    EXPECT_EQ(block.attributedText()->text(), QStringLiteral("Stp"));

    text.clear();
    block.updateAttributedText();
    EXPECT_FALSE(block.attributedText());
    block.updateAttributedText();
    EXPECT_FALSE(block.attributedText());

    // The base block draws nothing.
    QImage picture = transparentPicture();
    QPainter painter(&picture);
    EXPECT_EQ(block.draw(0, 0, painter, true, true), QRectF());
    EXPECT_FALSE(block.rect());
}

} // namespace
} // namespace quantelo
