#pragma once

#include "controls/inputs/NumericControlServices.h"

namespace quantelo {

// The numeric controls' filter and popover: DecimalValueFormatter
// and the workspace's info popover at the control's right edge.
class NumericInputServices : public NumericControlServices {
public:
    std::unique_ptr<DecimalInputFilter> makeDecimalValueFormatter(bool allowNegativeValues) override;
    std::unique_ptr<InfoPopoverHandle> showInfoPopover(QWidget& anchor, const QString& text) override;
};

} // namespace quantelo
