/*
 * Checks the variants built on QLButton: the colours each one takes, the side a trade button
 * remembers, the sizes and the progress spinner. Expected colours are read from the shared palette
 * at run time and not written as numbers, so they follow the theme in force. Most checks read a
 * button's fields or geometry right after construction; only the spinner test shows its panel,
 * because visibility is part of what it checks.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/AlternativeButton.h"
#include "controls/buttons/KXAddButton.h"
#include "controls/buttons/ProgressIndicatorQLButton.h"
#include "controls/buttons/QLPositiveButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quantelo {
namespace {

class ButtonVariantsTest : public ::testing::Test {
protected:
    // The tests construct widgets, which need an application object first.
    void SetUp() override { test::controlsApplication(); }
};

// Takes the colour by value, so the palette's own colour is left as it was.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// The colours each variant shows after applyStyle; fields not listed keep
// the plain button's palette colours.
TEST_F(ButtonVariantsTest, EachVariantTakesItsColours) {
    const Colors& p = Colors::shared();
    // Filled by position, and the eight colours share one type, so the compiler does not notice
    // two swapped entries. A new field has to be added at the same place in every case.
    struct Expect {
        QColor background, focused, highlighted, border, text, disabledBg, disabledBorder, disabledText;
        bool hasBorder;
    };
    const Expect plain{p.buttonBackground(),     p.buttonBackground(),   p.buttonEmbededColor(),
                       p.ecStrokeDefaultColor(), p.textFieldTextColor(), p.disabledButtonBackground(),
                       p.disabledBorderColor(),  p.disabledButtonText(), true};
    // Each case holds a function and not a button, so the button is made within its own pass. It
    // comes back as a QLButton, which means the checks read the base class fields that the variant
    // has filled.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QLButton>()> make;
        Expect expected;
    } cases[] = {
        {"plain", [] { return std::make_unique<QLButton>(); }, plain},
        {"positive",
         [] { return std::make_unique<QLPositiveButton>(); },
         {p.buyButtonColor(), p.buyButtonFocusedColor(), p.buyButtonColorHighlighted(), plain.border,
          plain.text, plain.disabledBg, plain.disabledBorder, plain.disabledText, true}},
        {"trade, before a side is chosen",
         [] { return std::make_unique<QLTradeButton>(); },
         {p.sellButtonColor(), p.sellButtonFocusedColor(), p.sellButtonColorHighlighted(), Qt::transparent,
          Qt::white, p.sellButtonColorDisable(), p.disabledBorderColor(), plain.disabledText, false}},
        {"trade, buy",
         [] {
             // The case above expects the sell colours while no side is chosen. Choosing buy
             // changes the four fill colours (normal, focused, highlighted and disabled) and
             // leaves border and text alone.
             auto button = std::make_unique<QLTradeButton>();
             button->setBuyStyle();
             return button;
         },
         {p.buyButtonColor(), p.buyButtonFocusedColor(), p.buyButtonColorHighlighted(), Qt::transparent,
          Qt::white, p.buyButtonColorDisable(), p.disabledBorderColor(), plain.disabledText, false}},
        {"modify, buy",
         [] {
             // Differs from the buy trade button in its text, which takes the palette's text
             // colour where the trade button uses white.
             auto button = std::make_unique<QLModifyButton>();
             button->setBuyStyle();
             return button;
         },
         {p.buyButtonColor(), p.buyButtonFocusedColor(), p.buyButtonColorHighlighted(), Qt::transparent,
          p.textFieldTextColor(), p.buyButtonColorDisable(), p.disabledBorderColor(), p.disabledButtonText(),
          false}},
        {"alternative",
         [] { return std::make_unique<AlternativeButton>(); },
         {Qt::transparent, plain.focused, withAlpha(p.hotButtonColor(), 0.2),
          withAlpha(p.hotButtonColor(), 0.8), plain.text, p.disabledAlternativeButtonBackground(),
          withAlpha(p.hotButtonColor(), 0.3), plain.disabledText, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto button = c.make();
        const Expect& e = c.expected;
        EXPECT_EQ(button->backgroundColor, e.background);
        EXPECT_EQ(button->backgroundFocusedColor, e.focused);
        EXPECT_EQ(button->highlightedBackgroundColor, e.highlighted);
        EXPECT_EQ(button->borderColor, e.border);
        EXPECT_EQ(button->buttonTextColor, e.text);
        EXPECT_EQ(button->disabledBackground, e.disabledBg);
        EXPECT_EQ(button->disabledBorder, e.disabledBorder);
        EXPECT_EQ(button->disabledTextColor, e.disabledText);
        EXPECT_EQ(button->hasBorder, e.hasBorder);
    }
}

TEST_F(ButtonVariantsTest, ATradeButtonKeepsItsSideAcrossAThemeChange) {
    QLTradeButton buy(QStringLiteral("Buy"));
    buy.setBuyStyle();
    QLModifyButton modify(QStringLiteral("Modify"));
    modify.setBuyStyle();
    // The theme changes after both sides were set. A button that fell back to its starting style
    // here would show the sell colours of the dark palette.
    test::ScopedTheme dark(ColorTheme::dark);
    EXPECT_EQ(buy.side(), QLTradeButton::Side::buy);
    EXPECT_EQ(buy.backgroundColor, Colors::shared().buyButtonColor());
    EXPECT_EQ(buy.disabledBackground, Colors::shared().buyButtonColorDisable());
    EXPECT_FALSE(buy.hasBorder);
    EXPECT_EQ(modify.backgroundColor, Colors::shared().buyButtonColor());
    EXPECT_EQ(modify.buttonTextColor, Colors::shared().textFieldTextColor());
}

TEST_F(ButtonVariantsTest, AnAlternativeButtonAddsThePaddingAndFourToItsOwnSize) {
    AlternativeButton button;
    QImage image(60, 18, QImage::Format_ARGB32);
    image.fill(Qt::red);
    button.setImage(image);
    // The qualified call bypasses the override and gives the bare size of the image, 60 by 18. The
    // variant's own hint adds 6 to the width and 4 to the height, and sizeToFit() applies it
    // without moving the button.
    EXPECT_EQ(button.QLButton::sizeHint(), QSize(60, 18));
    EXPECT_EQ(button.sizeHint(), QSize(66, 22));
    button.move(7, 9);
    button.sizeToFit();
    EXPECT_EQ(button.geometry(), QRect(7, 9, 66, 22));
}

TEST_F(ButtonVariantsTest, ProgressIndicatingStartsAndStops) {
    QWidget panel;
    auto* save = new ProgressIndicatorQLButton(QStringLiteral("Save"), &panel);
    auto* cancel = new QLButton(QStringLiteral("Cancel"), &panel);
    save->resize(100, 30);
    // The list contains the button itself, so starting disables both Save and Cancel and stopping
    // enables both again.
    save->btnsIndicate = {save, cancel};
    // The spinner of 20 by 20 is centred in 100 by 30: (100 - 20) / 2 = 40 and (30 - 20) / 2 = 5.
    EXPECT_EQ(save->progressIndicator()->geometry(), QRect(40, 5, 20, 20));
    // Until the panel is shown, isVisible() is false for its children whatever their own state.
    panel.show();
    EXPECT_FALSE(save->progressIndicator()->isVisible());

    // Without an indicator text the title stays while it spins.
    save->startIndicating();
    EXPECT_TRUE(save->progressIndicator()->isAnimating());
    EXPECT_TRUE(save->progressIndicator()->isVisible());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    save->stopIndicating();
    EXPECT_FALSE(save->progressIndicator()->isAnimating());
    EXPECT_FALSE(save->progressIndicator()->isVisible());
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(save->isEnabled());

    // With one it shows that text, and a second start keeps the saved title.
    save->textIndicator = QStringLiteral("Saving…");
    save->startIndicating();
    // If this second start saved the current text as the title, stopping would bring back
    // "Saving…" in place of "Save".
    save->startIndicating();
    EXPECT_EQ(save->text(), QStringLiteral("Saving…"));
    save->stopIndicating();
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    test::savePicture(*save, "progress-button.png");
}

TEST_F(ButtonVariantsTest, TheAddButtonIsASmallSquareWithItsIconCentred) {
    KXAddButton button;
    EXPECT_EQ(button.size(), QSize(21, 21));
    ASSERT_FALSE(button.image().isNull());
    EXPECT_EQ(button.image().height(), 11);
    // Pixel (10, 10) is the middle of a 21 pixel square. An icon 11 high and centred covers rows 5
    // to 15, so (3, 3) lies outside it.
    const QImage picture = test::savePicture(button, "add-button.png");
    // The icon's bar crosses the middle; the fill shows beside it.
    EXPECT_NE(picture.pixelColor(10, 10), picture.pixelColor(3, 3));
    // rgb() leaves the alpha out, so only red, green and blue are compared.
    EXPECT_EQ(picture.pixelColor(3, 3).rgb(), button.addSymbolButtonBackgroundColor.rgb());
}

} // namespace
} // namespace quantelo
