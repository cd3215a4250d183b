#pragma once

#include "controls/views/TransientPopover.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QToolButton;

namespace quantelo {

// A toolbar's row of fields and buttons, laid left to right at their own
// sizes. At a width that no longer holds them all, the last ones go to the
// overflow button at the row's right end: its popover holds them, in
// order, until it closes, when they come back to the row. A field is never
// drawn narrower than its size nor over another. Main thread only.
class OverflowRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 4;
    static constexpr int buttonSide = 20;

    explicit OverflowRow(QWidget* parent = nullptr);
    ~OverflowRow() override;

    // Takes the view at the row's end, shown.
    void addView(QWidget* view);
    // The views added after this stand at the row's right end while all
    // fit; once some do not, the row is packed from the left in order.
    void addStretch();
    // Whether the view is wanted at all (the owner's own choice: a control
    // that does not apply now); a wanted view is shown in the row or held by
    // the overflow.
    void setViewShown(QWidget* view, bool shown);
    bool isViewShown(const QWidget* view) const;

    QToolButton* overflowButton() const { return button_; }
    // The wanted views that did not fit at the last layout, in order.
    const std::vector<QWidget*>& overflowedViews() const { return overflowed_; }
    // The open overflow popover, if any.
    TransientPopover* popover() const { return popover_; }
    // Opens the popover with the overflowed views (the button's click);
    // closes it when open.
    void toggleOverflow();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        QPointer<QWidget> view;
        bool wanted = true;
    };
    void relayout();
    void takeBack();

    std::vector<Item> items_;
    // The first item laid from the right end while all fit.
    std::size_t stretchAt_ = SIZE_MAX;
    std::vector<QWidget*> overflowed_;
    QToolButton* button_ = nullptr;
    QPointer<TransientPopover> popover_;
    // Laid out once the row has a width of its own: before that every
    // wanted view stays shown.
    bool laidOut_ = false;
};

} // namespace quantelo
