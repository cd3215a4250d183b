#pragma once

namespace quantelo {

// The fixed layout measures of the application, in device-independent
// pixels: controls, tables, panels, chart renderers and the depth views read
// them from here. Compile-time constants: nothing is made at run time.
struct Sizes {
    Sizes() = delete;

    static constexpr double smallRowHeight = 20;
    static constexpr double alignmentRowHeight = 24;
    static constexpr double smallButtonSize = 20;
    static constexpr double fullLogRowHeight = 19;
    static constexpr double controlCornerRadius = 3;
    static constexpr double controlBorderWidth = 1;
    static constexpr double numericEditRightButtonWidth = 16;
    static constexpr double addButtonSize = 21;
    static constexpr double numericEditLeftButtonWidth = 20;
    static constexpr double inputTextPadding = 3;
    static constexpr double selectorHeight = 24;
    static constexpr double selectorSmallSize = 12;
    static constexpr double toolbarItemWidth = 120;
    static constexpr double chartPanelBarHeight = 42;
    static constexpr double chartTradingPanelWidth = 145;
    static constexpr double chartPriceScaleWidth = 46;
    static constexpr double positionToolSize = 32;
    static constexpr double tradingToolHeight = 22;
    static constexpr double tradingToolBlockHeight = 22;
    static constexpr double tradingToolBlockSpacing = 2;
    static constexpr double stopToolViewWidth = 20;
    static constexpr double tradingToolPadding = 10;
    static constexpr double crossHairLabelHeight = 16;
    static constexpr double fontControlWidth = 48;
    static constexpr double lineStyleControlWidth = 30;
    static constexpr double tableScrollBarWidth = 13;
    static constexpr double chartScrollBarHeight = 25;
    static constexpr double tableRowHeight = 22;
    // Points scrolled per unit of wheel delta by the price ladder, the Level 2
    // scroll bar and the table scroll bar.
    static constexpr double depthScrollStep = 7;
    static constexpr double level2RowHeight = 26;
    static constexpr double plateRowHeight = 22;
};

} // namespace quantelo
