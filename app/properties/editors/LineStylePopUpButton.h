#pragma once

#include "properties/editors/PenView.h"
#include "theme/Pen.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <optional>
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
// menuUpperSize, following the button's resizes) per pen. The samples are
// drawn in the current width, and white while highlighted. A style picked by
// the user goes to the delegate; one selected in code does not. Built in code
// only. Main thread.
class LineStylePopUpButton : public QPushButton, public PenViewDelegate {
public:
    static constexpr int menuUpperSize = 50;

    // The width starts as the first pen's (0 without pens); the first item
    // is selected.
    LineStylePopUpButton(std::vector<Pen> pens, const QRect& frame, QWidget* parent = nullptr);

    const std::vector<Pen>& values() const { return values_; }
    double lineWidth() const { return lineWidth_; }
    // Every pen and sample takes the width, dash lengths scaled with it
    // (even for the same width); the button is redrawn.
    void setLineWidth(double width);
    // Selects the first item of the style; a style no pen has changes
    // nothing. The delegate is not told.
    void selectDashStyle(DashStyle style);
    // The selected item's style (solid when none is selected).
    DashStyle selectedDashStyle() const;
    std::optional<int> selectedIndex() const { return selectedIndex_; }

    // The menu's samples, in pen order.
    std::vector<PenView*> samples() const;
    QMenu* popUpMenu() const { return menu_; }

    LineStylePopUpButtonDelegate* lineStyleDelegate = nullptr;

    // A sample was clicked: the menu closes; the first pen of the same
    // colour, width and style is selected and its style told to the
    // delegate. A pen that is none of them changes nothing.
    void penSelected(const Pen& pen);
    void penViewPicked(const Pen& pen) override { penSelected(pen); }

protected:
    // The selected sample from x 5 to 20 before the right edge, through the
    // middle, without antialiasing.
    void paintEvent(QPaintEvent* event) override;
    // The samples follow the width.
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu();
    void selectIndex(int index);

    std::vector<Pen> values_;
    double lineWidth_ = 0;
    std::optional<int> selectedIndex_;
    QPointer<QMenu> menu_;
    std::vector<QPointer<PenView>> samples_;
};

} // namespace quantelo
