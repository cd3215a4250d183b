#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/KXTextEdit.h"
#include "platform/NotificationCenter.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAbstractButton;

namespace quantelo {

class InfoPopoverHandle;
class LeftRighthButtonTextEdit;
class ScrollabelTextEdit;

// How a button area of the edit reacts to the mouse.
enum class ButtonTextEditStyle {
    none,    // momentary: checked while the mouse button is down
    checked, // toggle: every press flips the checked state
    hovered, // right area shown while the mouse is over the view; a left area stays checked
};

// Told of the presses of the edit's buttons (held weakly); the checked flags
// are already updated when it is told.
class LeftRighthButtonTextEditDelegate {
public:
    virtual ~LeftRighthButtonTextEditDelegate() = default;
    virtual void leftButtonClicked(LeftRighthButtonTextEdit& edit) = 0;
    virtual void rightButtonClicked(LeftRighthButtonTextEdit& edit) = 0;
};

// A caption drawn in a button area: the text with the colour and font it was
// built with.
struct ButtonCaption {
    QString text;
    QColor color;
    QFont font;
};

// A one-line text edit inside a rounded outline with an optional button area
// at each end. The view draws the outline (in the error colour while
// errorText is set, else the focus colour while its enabled edit has the
// focus), the areas' fills, images or captions and the divider lines; the
// buttons are transparent click targets over the areas that act on the mouse
// going down and coming up. Tab and Backtab released in the view or its edit
// post "focusNextView". The theme colours follow the colour theme. An owner
// that put a value in itself can flash the text (startHighlight) for 1 to
// 1.5 s. Callers ask for a redraw (update()) after changing a plain field and
// run layoutButtons after changing a width, useLeftButton, useRightButton or
// showType. Main thread only.
class LeftRighthButtonTextEdit : public QWidget, public FocusDetectingTextEditDelegate {
    Q_OBJECT
public:
    // The centre this control posts its focus convention on; none: it posts
    // nothing.
    void setNotifications(std::shared_ptr<NotificationCenter> center) {
        focusNotifications_.setCenter(std::move(center));
    }

    explicit LeftRighthButtonTextEdit(QWidget* parent = nullptr);
    ~LeftRighthButtonTextEdit() override;

    // The stored flag: while false both areas draw disabled and the presses
    // are not reported.
    virtual bool isEnabled() const { return isEnabled_; }
    virtual void setIsEnabled(bool enabled);

    ScrollabelTextEdit* textEdit = nullptr;
    QAbstractButton* leftBtn = nullptr;
    QAbstractButton* rightBtn = nullptr;

    bool useLeftButton = true;
    // Also switched by hovering with the hovered right style.
    bool useRightButton = true;
    ButtonTextEditStyle leftButtonStyle = ButtonTextEditStyle::none;
    ButtonTextEditStyle rightButtonStyle = ButtonTextEditStyle::none;
    // Set the flags through the presses or, by hand, followed by
    // updateLeftButtonImage / updateRightButtonImage (which copy them to the
    // buttons).
    bool leftButtonIsChecked = false;
    bool rightButtonIsChecked = false;
    // The whole outline is filled with the disabled colour.
    bool textEditDisabled = false;
    // The right area is drawn disabled and its presses are ignored.
    bool rightButtonDisabled = false;
    // The left area is drawn disabled; its presses still flip it but are not reported.
    bool leftButtonDisabled = false;
    QImage rightActiveImage;
    QImage rightNoActiveImage;
    QImage rightDisabledImage;
    QImage rightImage; // the one drawn
    QImage leftActiveImage;
    QImage leftNoActiveImage;
    QImage leftDisabledImage;
    QImage leftImage; // the one drawn
    bool isInFocuse = false;
    std::optional<QString> errorText;
    // Set by a press of the right button; read by the selector views.
    bool allowIntellisense = false;
    // The mouse is over the view and the hovered right button is shown.
    bool isInHoverRightBtn = false;
    // Room for a type label left of the text (drawn by a subclass).
    bool showType = false;
    // Room kept free right of the text when there is no right area.
    double delayedQuotesOffset = 0;
    // Hover enter and exit are followed (the hovered right style).
    bool trackingArea = false;
    // Where owners keep the popover that explains an error.
    std::unique_ptr<InfoPopoverHandle> infoPopover;

    double textEditPadding = 3;
    double leftButtonWidth = 20;
    double rightButtonWidth = 16;

    QColor defaultStrokeColor;
    QColor strokeSelectColor;
    QColor strokeErrorColor;
    QColor backgroundColor;
    QColor activeColor;
    QColor disabledColor;
    QColor activeTextColor;
    QColor noActiveTextColor;
    QColor disabledTextColor;
    QColor defaulfTextColor;
    QColor highlightedTextColor;
    // The areas' fills now, set by the button looks.
    QColor leftBackgroundColor;
    QColor rightBackgroundColor;

    // The highlight: the edit's font while it is shown, the moment (seconds
    // of the steady clock) after which it may end, and whether a check is
    // scheduled.
    std::optional<QFont> fontBeforeHighlight;
    double highlightExpTime = 0;
    bool highlightTimerInProgress = false;
    bool isHightlighted() const { return isHightlighted_; }
    // A change shows or takes away the highlight look.
    void setIsHightlighted(bool highlighted);
    // Shows the highlight until at least 1 s from now (a start during a
    // running highlight only moves the end).
    void startHighlight();

    // The captions: setting one rebuilds its drawn caption in the inactive
    // text colour and becomes the button's title.
    const std::optional<QString>& leftButtonText() const { return leftButtonText_; }
    void setLeftButtonText(const std::optional<QString>& text);
    const std::optional<QString>& rightButtonText() const { return rightButtonText_; }
    void setRightButtonText(const std::optional<QString>& text);
    const std::optional<ButtonCaption>& leftAttributedText() const { return leftAttributedText_; }
    const std::optional<ButtonCaption>& rightAttributedText() const { return rightAttributedText_; }

    // `delegate` must implement FocusDetectingTextEditDelegate; nullptr unsets it.
    void setFocusDelegate(QObject* delegate) { focusDelegate_.reset(delegate); }
    // `delegate` must implement LeftRighthButtonTextEditDelegate; nullptr unsets it.
    void setLrbDelegate(QObject* delegate) { lrbDelegate_.reset(delegate); }

    // Whether the instrument lookup opened from a hovered right button is the
    // key window: a hover exit then keeps the button. Installed by the lookup;
    // answers false until then.
    static std::function<bool()>& instrumentLookupIsKeyWindow();

    // One highlight check 500 ms from now (the view held weakly).
    virtual void scheduleHighlightCheck();
    // Takes the theme colours again and redraws.
    virtual void applyThemeColors();
    // The edit lost the focus: tells focusDelegate, clears isInFocuse, redraws.
    virtual void focusLost(KXTextEdit& sender);
    // On the next turn of the event loop, focuses the edit if the view still
    // lives and is shown.
    virtual void focusTextEdit();
    // Places the two buttons and the text edit in the bounds.
    virtual void layoutButtons();
    // The text edit's frame in the bounds.
    virtual QRect textEditFrame() const;
    // Lays out and configures the buttons and the text edit.
    virtual void buildSubviews();
    // Full set-up, run once by the constructor; an override runs this first.
    virtual void updateLayout();
    // The shapes of the two areas and the divider lines.
    virtual QPainterPath leftButtonPath() const;
    virtual QPainterPath rightButtonPath() const;
    virtual QPainterPath dividerPath() const;
    // The right button was pressed while used, not disabled and the edit
    // enabled: tells lrbDelegate.
    virtual void rightButtonPressed();
    // Choose the drawn image, the title colour and the fill of an area.
    virtual void updateLeftButtonLook(bool checked, bool disabled);
    virtual void updateRightButtonLook(bool checked, bool disabled);
    // Posts "focusNextView" with the edit's nextView, or with the edit and
    // the user info {"": "self"}.
    virtual void moveFocusToNextView();

    // The looks for the checked flags now (and the disabled flags), copied to
    // the buttons.
    void updateLeftButtonImage();
    void updateRightButtonImage();

    // The outline's colour now: error, else focus (while the edit is
    // enabled), else rest.
    QColor strokeColor() const;

    // FocusDetectingTextEditDelegate (of its own text edit)
    void textEditDidGainFocus(KXTextEdit& edit) override;
    void textEditDidLoseFocus(KXTextEdit& edit) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusNotifications focusNotifications_;
    void leftUpDownClick(bool down);
    void rightUpDownClick(bool down);
    void changeColorTheme();
    void highlightCheck();
    void applyLeftLook(bool checked, bool disabled);
    void applyRightLook(bool checked, bool disabled);
    void copyCheckedStates();
    void setHoverShown(bool shown);

    bool isEnabled_ = true;
    bool isHightlighted_ = false;
    // The states the buttons' looks were last given (checked, disabled):
    // a switch of the theme gives them again in its colours.
    std::pair<bool, bool> leftLook_{false, false};
    std::pair<bool, bool> rightLook_{false, false};
    qint64 leftIconKey_ = 0;  // the image the left button holds
    qint64 rightIconKey_ = 0; // the image the right button holds
    std::optional<QString> leftButtonText_;
    std::optional<QString> rightButtonText_;
    std::optional<ButtonCaption> leftAttributedText_;
    std::optional<ButtonCaption> rightAttributedText_;
    WeakDelegate<FocusDetectingTextEditDelegate> focusDelegate_;
    WeakDelegate<LeftRighthButtonTextEditDelegate> lrbDelegate_;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
