#pragma once

#include "properties/editors/ColorWell.h"
#include "properties/editors/LineStylePopUpButton.h"
#include "properties/editors/StripeTextField.h"
#include "theme/Pen.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace quantelo {

// The owner of a LineStyleControl: handed the whole new pen after each change
// the user makes.
class LineStyleControlDelegate {
public:
    virtual ~LineStyleControlDelegate() = default;
    virtual void setPen(const Pen& pen) = 0;
};

// The editor of a pen in one row: a colour well (60 wide), a dash-style pop-up
// whose samples are drawn in the pen's width, and a whole-number width field
// (1 to 5) with a stepper. The width field shows the width rounded (halves
// away from zero); a width entered there is taken whole. Each user change
// reports the whole pen, its dash lengths recomputed for its style and width;
// a pen shown with setPen is not reported back. Built in code only. Main
// thread.
class LineStyleControl : public QWidget,
                         public ColorWellDelegate,
                         public StripeTextFieldDelegate,
                         public LineStylePopUpButtonDelegate {
public:
    LineStyleControl(const Pen& pen, const QRect& frame, QWidget* parent = nullptr);
    ~LineStyleControl() override;

    const std::optional<Pen>& pen() const { return pen_; }
    // Shows the pen in the three parts without reporting it.
    void setPen(const Pen& pen);
    // The width the field shows.
    double lineWidth() const { return lineWidth_; }

    QPointer<ColorWell> color1;
    QPointer<LineStylePopUpButton> lineStylePopUpButton;
    QPointer<StripeTextField> stripeControl;
    LineStyleControlDelegate* lineStyleDelegate = nullptr;

    void colorWellDidChange(ColorWell& well, const QColor& color) override;
    void stripeTextFieldValueChanged(StripeTextField& field, const Decimal& value) override;
    void dashStylePicked(DashStyle style) override;

private:
    void report();

    std::optional<Pen> pen_;
    double lineWidth_ = 1;
};

} // namespace quantelo
