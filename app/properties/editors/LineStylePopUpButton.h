#pragma once

#include "properties/editors/PenView.h"
#include "theme/Pen.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace quantelo {

// Told the dash style the user picked from the pop-up.
class LineStylePopUpButtonDelegate {
public:
    virtual ~LineStylePopUpButtonDelegate() = default;
    virtual void dashStylePicked(DashStyle style) = 0;
};

// The dash-style pop-up: a pull-down button showing the chosen style, whose
// menu has one sample (a PenView 20 points high, as wide as the button plus
// menuUpperSize) per pen. The samples are drawn in the current width. A style
// picked by the user goes to the delegate; one selected in code does not.
// Built in code only. Main thread.
class LineStylePopUpButton : public QPushButton, public PenViewDelegate {
public:
    static constexpr int menuUpperSize = 50;

    // The width starts as the first pen's (0 without pens).
    LineStylePopUpButton(std::vector<Pen> pens, const QRect& frame, QWidget* parent = nullptr);

    const std::vector<Pen>& values() const { return values_; }
    double lineWidth() const { return lineWidth_; }
    // Rebuilds every pen and sample for the width, dash lengths included.
    void setLineWidth(double width);
    // Shows the style as chosen without telling the delegate.
    void selectDashStyle(DashStyle style);
    DashStyle selectedDashStyle() const { return selected_; }

    // The menu's samples, in pen order.
    std::vector<PenView*> samples() const;
    QMenu* popUpMenu() const { return menu_; }

    LineStylePopUpButtonDelegate* lineStyleDelegate = nullptr;

    void penViewPicked(const Pen& pen) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMenu();

    std::vector<Pen> values_;
    double lineWidth_ = 0;
    DashStyle selected_ = DashStyle::solid;
    QPointer<QMenu> menu_;
    std::vector<QPointer<PenView>> samples_;
};

} // namespace quantelo
