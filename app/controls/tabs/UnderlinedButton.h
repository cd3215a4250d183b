#pragma once

#include "controls/WeakDelegate.h"
#include "controls/tabs/UnderlinedButtonDelegate.h"
#include "controls/views/UnderlinedItem.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace quantelo {

class ColoredView;
class UnderlinedColoredPoint;

// The tab-like text button: an optional coloured dot and a label (the item's
// name, with " (count)" when it has a count), a line under them while
// selected, a faint white background while the pointer is over it. Selected,
// the label and the line take activeTextColor; not selected the label takes
// textColot and the line hides. A click only tells the delegate, which
// decides the selection. The button keeps its item. Main thread only.
class UnderlinedButton : public QWidget {
    Q_OBJECT
public:
    // Diameter of the dot and the gap between the dot and the label.
    static constexpr int pointSize = 6;
    static constexpr int stackSpacing = 4;
    // Thickness of the underline.
    static constexpr int lineThickness = 2;

    UnderlinedButton(std::shared_ptr<UnderlinedItem> item, const QRect& frame, QWidget* parent = nullptr);
    ~UnderlinedButton() override;

    double buttonOverSpace = 30.0;
    QColor shadowColor = QColor(255, 255, 255, 25);

    const std::shared_ptr<UnderlinedItem>& item() const { return item_; }
    QLabel* textLbl() const { return textLbl_; }
    UnderlinedColoredPoint* point() const { return point_; }
    ColoredView* bottomLine() const { return bottomLine_; }
    ColoredView* backView() const { return backView_; }

    // `delegate` must implement UnderlinedButtonDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    // The label from the item's name and count.
    void updateTitle();
    // The label's text width plus buttonOverSpace (plus the dot and the gap
    // with a dot colour) as width; origin and height stay.
    void updateWidth();

    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);
    const std::optional<QColor>& pointColor() const { return pointColor_; }
    void setPointColor(std::optional<QColor> color);
    const QColor& activeTextColor() const { return activeTextColor_; }
    void setActiveTextColor(const QColor& color);
    const QColor& textColot() const { return textColot_; }
    void setTextColot(const QColor& color);
    void setLabelFont(const QFont& font);

    bool isHovered() const { return isHovered_; }
    void mouseEntered();
    void mouseExited();
    // The click target's action: tells the delegate, if any.
    void onTouch();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void loadContent();
    void layoutContent();
    void setLabelColor(const QColor& color);

    std::shared_ptr<UnderlinedItem> item_;
    ColoredView* backView_ = nullptr;
    UnderlinedColoredPoint* point_ = nullptr;
    QLabel* textLbl_ = nullptr;
    ColoredView* bottomLine_ = nullptr;
    WeakDelegate<UnderlinedButtonDelegate> delegate_;
    std::optional<QColor> pointColor_;
    QColor textColot_;
    QColor activeTextColor_;
    bool isSelected_ = false;
    bool isHovered_ = false;
};

} // namespace quantelo
