/*
 * Fills a Qt palette from the theme's colours and sets it on the application. The Active and
 * Inactive groups come first, then the bevel shades worked out from the button colour, and the
 * Disabled group last, because part of it is copied from Active.
 */
#include "theme/WidgetPalette.h"

#include "theme/Colors.h"

#include <QApplication>
#include <QStyle>

namespace quantelo {

namespace {

// An invalid colour leaves the role as it was, so the base palette shows through where the theme
// has none.
void setRole(QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& color) {
    if (color.isValid()) {
        palette.setColor(group, role, color);
    }
}

// Both groups get the same colour, so these roles look alike whether or not the window is active.
void setEnabledRole(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    setRole(palette, QPalette::Active, role, color);
    setRole(palette, QPalette::Inactive, role, color);
}

} // namespace

QPalette WidgetPalette::fromColors(const Colors& colors, const QPalette& base) {
    QPalette palette = base;
    setEnabledRole(palette, QPalette::Window, colors.windowsBackground());
    setEnabledRole(palette, QPalette::WindowText, colors.textFieldTextColor());
    setEnabledRole(palette, QPalette::Base, colors.ecBackgroundColor());
    setEnabledRole(palette, QPalette::AlternateBase, colors.tableCellAlternativeBackgroundColor());
    setEnabledRole(palette, QPalette::Text, colors.ecActiveTextColor());
    setEnabledRole(palette, QPalette::PlaceholderText, colors.placeHolderTextColor());
    setEnabledRole(palette, QPalette::Button, colors.buttonBackground());
    setEnabledRole(palette, QPalette::ButtonText, colors.buttonTextColor());
    setEnabledRole(palette, QPalette::BrightText, colors.lightBlackDarkWhiteColor());
    setEnabledRole(palette, QPalette::Highlight, colors.tableSelectedRowBackgroundColor());
    setEnabledRole(palette, QPalette::HighlightedText, colors.tableSelectedRowTextColor());
    setEnabledRole(palette, QPalette::ToolTipBase, colors.chart_toolTipBackgroundColor());
    setEnabledRole(palette, QPalette::ToolTipText, colors.chart_toolTipTextColor());
    setEnabledRole(palette, QPalette::Link, colors.hyperlinkTextColor());
    setEnabledRole(palette, QPalette::LinkVisited, colors.hyperlinkTextColor());
    // The frame shades the styles bevel with, around the button colour.
    if (const QColor button = colors.buttonBackground(); button.isValid()) {
        // A dark button gets a lighter shade of itself as its light edge, any other gets plain
        // white.
        const bool darkButton = button.lightnessF() < 0.5;
        setEnabledRole(palette, QPalette::Light, darkButton ? button.lighter(160) : QColor(Qt::white));
        setEnabledRole(palette, QPalette::Midlight, button.lighter(125));
        setEnabledRole(palette, QPalette::Mid,
                       colors.borderColor().isValid() ? colors.borderColor() : button.darker(150));
        // darker divides the HSV value by the factor over 100: a dark button of value 60 goes to
        // about 40 at 150, a light one of 200 to about 100 at 200.
        setEnabledRole(palette, QPalette::Dark, button.darker(darkButton ? 150 : 200));
        setEnabledRole(palette, QPalette::Shadow, button.darker(300));
    }
    // These roles look the same in disabled widgets. The copy has to run after the Active colours
    // are set, or it would take those of the base palette.
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Mid,
          QPalette::Dark, QPalette::Shadow, QPalette::AlternateBase, QPalette::ToolTipBase,
          QPalette::ToolTipText, QPalette::BrightText, QPalette::Link, QPalette::LinkVisited}) {
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    }
    // The roles from here on are not in the copy above, so an invalid colour leaves the base
    // palette's own Disabled entry, not the Active one.
    setRole(palette, QPalette::Disabled, QPalette::Base, colors.ecDisabledColor());
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
        setRole(palette, QPalette::Disabled, role, colors.ecDisabledTextColor());
    }
    setRole(palette, QPalette::Disabled, QPalette::Highlight, colors.disabledButtonBackground());
    setRole(palette, QPalette::Disabled, QPalette::HighlightedText, colors.disabledButtonText());
    return palette;
}

void WidgetPalette::applyToApplication() {
    // The cast also gives null when there is no application or one without widgets; nothing is set
    // then.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    // Starts from the style's standard palette, not the application's current one, so a role the
    // new theme leaves unset does not keep the previous theme's colour.
    QApplication::setPalette(fromColors(Colors::shared(), QApplication::style()->standardPalette()));
}

} // namespace quantelo
