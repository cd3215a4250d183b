#pragma once

#include "controls/WeakDelegate.h"
#include "controls/tabs/ScrollUnderlinedButtonsGroupDelegate.h"
#include "controls/tabs/UnderlinedButtonDelegate.h"
#include "controls/views/UnderlinedItem.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class ButtonHovered;
class UnderlinedButton;
class UnderlinedScrollView;

// A one-row strip of underlined tabs that scrolls sideways when they are
// wider than the strip. Exactly one tab is selected once there are items: the
// one of selectedID, else the first. A click on an unselected tab selects
// it, scrolls it fully into view and tells the selection delegate; a click
// on the selected one does nothing. The left and right arrows show only
// while there is more to see on their side and page one strip width that
// way, animated over 0.3 s. Main thread only.
class ScrollUnderlinedButtonGroup : public QWidget, public UnderlinedButtonDelegate {
    Q_OBJECT
public:
    static constexpr int arrowWidth = 20;
    static constexpr int pageDurationMs = 300;

    explicit ScrollUnderlinedButtonGroup(QWidget* parent = nullptr);
    ~ScrollUnderlinedButtonGroup() override;

    double buttonOverSpace = 30.0;
    QFont font;
    QColor textColot;
    QColor activeTextColor;
    // The titles' colours, not chosen and chosen; the buttons shown take them
    // at once. Until a caller sets them they are the palette's and follow a
    // switch of the theme.
    void setTextColors(const QColor& text, const QColor& active);
    // The selected item's id; set it before setItems to choose the selection.
    std::optional<QString> selectedID;

    // `delegate` must implement ScrollUnderlinedButtonsGroupDelegate.
    void setSelectionDelegate(QObject* delegate) { selectionDelegate_.reset(delegate); }

    // Makes one button per item, in order, and selects as described above.
    // Tells nobody and scrolls nothing.
    void setItems(const std::vector<std::shared_ptr<UnderlinedItem>>& items);
    // Scrolls at once so that the selected tab is fully seen.
    void scrollToSelected();
    // Selects the button (nothing when it is already selected), tells the
    // delegate and, when asked, scrolls to it.
    void select(UnderlinedButton& button, bool scroll);
    // Lays the buttons out again (titles, widths, the group's height).
    void relayoutButtons();
    // One strip width to the left or right, animated.
    void leftButtonAction();
    void rightButtonAction();
    void updateArrows();

    const std::vector<UnderlinedButton*>& buttons() const { return buttons_; }
    UnderlinedButton* lastSelectedBtn() const { return lastSelectedBtn_; }
    UnderlinedScrollView* scrollView() const { return scrollView_; }
    QWidget* innerView() const { return innerView_; }
    ButtonHovered* leftArrowButton() const { return leftArrowButton_; }
    ButtonHovered* rightArrowButton() const { return rightArrowButton_; }
    // The seen part of the row: x is how far it is scrolled.
    QRect clipBounds() const;
    // The running page animation, if any.
    QPropertyAnimation* pageAnimation() const { return pageAnimation_; }

    // UnderlinedButtonDelegate
    void underlinedButtonTouched(UnderlinedButton& button) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTextColors();
    bool ownTextColors_ = false;
    void loadContent();
    void layoutArrows();
    void scrollAnimated(int x);
    void placeButton(UnderlinedButton& button, int x);
    void setInnerWidth(int width);

    UnderlinedScrollView* scrollView_ = nullptr;
    QWidget* innerView_ = nullptr;
    ButtonHovered* leftArrowButton_ = nullptr;
    ButtonHovered* rightArrowButton_ = nullptr;
    WeakDelegate<ScrollUnderlinedButtonsGroupDelegate> selectionDelegate_;
    std::vector<UnderlinedButton*> buttons_;
    QPointer<UnderlinedButton> lastSelectedBtn_;
    QPointer<QPropertyAnimation> pageAnimation_;
};

} // namespace quantelo
