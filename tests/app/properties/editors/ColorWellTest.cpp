#include "properties/editors/ColorWell.h"
#include "properties/editors/DoubleColorWell.h"
#include "properties/editors/KXColorWell.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "support/TestApplication.h"
#include "theme/ColorTheme.h"

#include <QApplication>
#include <QColorDialog>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

QApplication& colorWellApplication() { return test::testApplication(); }

class RecordingWellOwner final : public QObject, public ColorWellDelegate {
public:
    void colorWellDidChange(ColorWell&, const QColor& color) override { colors.push_back(color); }
    std::vector<QColor> colors;
};

KXColor lightDarkPair(QColor light, QColor dark) {
    KXColor pair(light);
    pair.dark = dark;
    return pair;
}

TEST(ColorWellTest, EveryColourTheWellShowsReachesTheDelegateOnceItIsSet) {
    colorWellApplication();
    ColorWell well(QRect(0, 0, 60, 22));
    well.color->setColor(Qt::blue); // before the delegate: nobody hears
    RecordingWellOwner owner;
    well.setColorWellDelegate(&owner);
    well.color->setColor(Qt::red); // by code
    well.color->setColor(Qt::red); // the same colour is no change
    // Picked in the panel: activation turns its opacity control on.
    KXColorWell::colorPanel().setOption(QColorDialog::ShowAlphaChannel, false);
    well.color->click();
    EXPECT_TRUE(KXColorWell::colorPanel().testOption(QColorDialog::ShowAlphaChannel));
    KXColorWell::colorPanel().setCurrentColor(QColor(0, 128, 0, 100));
    // The panel may pass through the opaque colour before its alpha.
    ASSERT_GE(owner.colors.size(), 2u);
    EXPECT_EQ(owner.colors.front(), QColor(Qt::red));
    EXPECT_EQ(owner.colors.back(), QColor(0, 128, 0, 100));
    const std::size_t heard = owner.colors.size();

    // Another well taking the panel ends the first one's link.
    ColorWell other(QRect(0, 0, 60, 22));
    other.color->activate();
    KXColorWell::colorPanel().setCurrentColor(Qt::yellow);
    EXPECT_EQ(owner.colors.size(), heard);
    EXPECT_EQ(other.color->color(), QColor(Qt::yellow));
    KXColorWell::colorPanel().hide();

    well.setIsEnabled(false);
    EXPECT_FALSE(well.color->isEnabled());
}

TEST(ColorWellTest, ADoubleWellSplitsItsWidthAroundATenPointGap) {
    colorWellApplication();
    DoubleColorWell pair(QRect(0, 0, 130, 22));
    EXPECT_EQ(pair.color1->geometry(), QRect(0, 0, 60, 22));
    EXPECT_EQ(pair.color2->geometry(), QRect(70, 0, 60, 22));
    pair.setIsEnabled(false);
    EXPECT_FALSE(pair.color1->isEnabled());
    EXPECT_FALSE(pair.color2->isEnabled());
}

// The editors of the colour settings: a pick replaces the half of the theme
// in force; showing the stored value reports nothing back.
TEST(ColorWellTest, AColourEditReplacesOnlyTheCurrentThemesHalf) {
    colorWellApplication();
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(theme == ColorTheme::dark ? "dark" : "light");
        installColorThemeReader([theme] { return theme; });
        std::vector<KXColor> stored;
        auto colour = std::make_shared<ColorDynProperty>(
            lightDarkPair(Qt::white, Qt::black), "back", "", std::nullopt, EPropertyGroupID::colors,
            EPropertySubGroupID::general, [&](const KXColor& pair) { stored.push_back(pair); });
        auto* well = colour->presentationView()->findChild<KXColorWell*>("back_color");
        ASSERT_NE(well, nullptr);
        EXPECT_EQ(well->color(), theme == ColorTheme::dark ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_TRUE(stored.empty());

        well->setColor(Qt::red);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].light, theme == ColorTheme::dark ? QColor(Qt::white) : QColor(Qt::red));
        EXPECT_EQ(stored[0].dark, theme == ColorTheme::dark ? QColor(Qt::red) : QColor(Qt::black));

        // A stored value shown again reaches nobody.
        colour->setValue(lightDarkPair(Qt::gray, Qt::darkGray));
        EXPECT_EQ(well->color(), theme == ColorTheme::dark ? QColor(Qt::darkGray) : QColor(Qt::gray));
        EXPECT_EQ(stored.size(), 2u); // the set value's own report, nothing from the well

        // The pair of wells: each well its own pair, the themed half only.
        auto pairs = std::make_shared<ColorDoubleDynProperty>(
            lightDarkPair(Qt::white, Qt::black), lightDarkPair(Qt::cyan, Qt::magenta), "cells", "", "",
            std::nullopt, EPropertyGroupID::colors, EPropertySubGroupID::general);
        QWidget* editor = pairs->presentationView();
        auto* second = editor->findChild<KXColorWell*>("cells_color2");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->color(), theme == ColorTheme::dark ? QColor(Qt::magenta) : QColor(Qt::cyan));
        second->setColor(Qt::green);
        EXPECT_EQ(pairs->value1()->light, QColor(Qt::white));
        EXPECT_EQ(pairs->value1()->dark, QColor(Qt::black));
        EXPECT_EQ(pairs->value2()->light, theme == ColorTheme::dark ? QColor(Qt::cyan) : QColor(Qt::green));
        EXPECT_EQ(pairs->value2()->dark, theme == ColorTheme::dark ? QColor(Qt::green) : QColor(Qt::magenta));
    }
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
