/*
 * Supplies numeric controls with an input filter and an info popover, both behind interfaces, so
 * the controls need not know the concrete classes. The caller owns each returned object.
 */
#include "tables/panel/NumericInputServices.h"

#include "controls/views/InfoPopoverViewController.h"
#include "tables/cells/DecimalValueFormatter.h"

namespace quantelo {

namespace {

// Ties the popover's life to the handle: destroying the handle deletes the popover. Copying is
// deleted because two handles would delete the same popover twice.
class TablesInfoPopover final : public InfoPopoverHandle {
public:
    explicit TablesInfoPopover(InfoPopoverViewController* popover) : popover_(popover) {}
    ~TablesInfoPopover() override { delete popover_; }
    TablesInfoPopover(const TablesInfoPopover&) = delete;
    TablesInfoPopover& operator=(const TablesInfoPopover&) = delete;

    bool isShown() const override { return popover_->isVisible(); }
    QString text() const override { return popover_->text(); }
    // Null while the popover is hidden, so a caller must check the result before using it.
    QWidget* window() const override { return popover_->isVisible() ? popover_ : nullptr; }

private:
    InfoPopoverViewController* popover_;
};

} // namespace

std::unique_ptr<DecimalInputFilter>
NumericInputServices::makeDecimalValueFormatter(bool allowNegativeValues) {
    auto formatter = std::make_unique<DecimalValueFormatter>();
    formatter->setAllowsNegativeValues(allowNegativeValues);
    return formatter;
}

std::unique_ptr<InfoPopoverHandle> NumericInputServices::showInfoPopover(QWidget& anchor,
                                                                         const QString& text) {
    return std::make_unique<TablesInfoPopover>(
        InfoPopoverViewController::showPopover(anchor, QRect(), text, PopoverEdge::maxX));
}

} // namespace quantelo
