#pragma once

namespace quantelo {

// How far a form checks its order again: its own checks only (level0); the
// library's trading check, then its own (level1); its own, keeping an error
// the trading check reported earlier (level2).
enum class ValidationLevel {
    level0,
    level1,
    level2,
};

// The kind of form a form builder serves.
enum class MainDynBuilderPanel {
    // The order entry panel and the modify-order dialog.
    marketOperation,
    // The compact buy and sell control.
    simpleOE,
    // The chart's mouse trading widget.
    chartWidget,
    // The trading panel of charts and of the SuperDOM.
    chart,
    sizeCalculator,
};

// The form that shows a form builder's rows: what a row asks of it after the
// user's edit went into the order. Held weakly by the builder. Main thread.
class MainDynBuilderDelegate {
public:
    virtual ~MainDynBuilderDelegate() = default;
    // Build the rows again and lay the form out anew; with resetPrices the
    // prices first go back to following the market.
    virtual void rebuildProperties(bool resetPrices) = 0;
    // An order parameter that affects the margin changed.
    virtual void updateMarginInfo() {}
    // Check the order again and show its errors at the level.
    virtual void validate(ValidationLevel /*level*/) {}
    // Recalculate the position-sizing information.
    virtual void updateRiskInfo() {}
    // The position-sizing calculator was opened or closed.
    virtual void calculatorToggled() {}
};

} // namespace quantelo
