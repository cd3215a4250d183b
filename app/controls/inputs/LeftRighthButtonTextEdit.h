#pragma once

#include "controls/inputs/KXTextEdit.h"
#include "controls/inputs/WeakDelegate.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace quantelo {

class LeftRighthButtonTextEdit;
class ScrollabelTextEdit;

// How a button area of the edit behaves.
enum class ButtonTextEditStyle { none, checked, hovered };

// Told of the presses of the edit's buttons (held weakly); the checked flags
// are already updated when it is told.
class LeftRighthButtonTextEditDelegate {
public:
    virtual ~LeftRighthButtonTextEditDelegate() = default;
    virtual void leftButtonClicked(LeftRighthButtonTextEdit& edit) = 0;
    virtual void rightButtonClicked(LeftRighthButtonTextEdit& edit) = 0;
};

// A one-line text edit inside a rounded outline with an optional button area
// at each end. The view draws the outline (in the error colour while
// errorText is set, else the focus colour while its edit has the focus), the
// areas' fills and images; the buttons are transparent click targets over
// the areas. A button of the checked style flips its checked flag on a press.
// Callers ask for a redraw (update()) after changing a field. Main thread only.
class LeftRighthButtonTextEdit : public QWidget, public FocusDetectingTextEditDelegate {
    Q_OBJECT
public:
    explicit LeftRighthButtonTextEdit(QWidget* parent = nullptr);
    ~LeftRighthButtonTextEdit() override;

    // The stored flag: while false the buttons are not reported and the text
    // cannot be edited.
    virtual bool isEnabled() const { return isEnabled_; }
    virtual void setIsEnabled(bool enabled);

    ScrollabelTextEdit* textEdit = nullptr;
    QAbstractButton* leftBtn = nullptr;
    QAbstractButton* rightBtn = nullptr;

    bool useLeftButton = true;
    bool useRightButton = true;
    ButtonTextEditStyle leftButtonStyle = ButtonTextEditStyle::none;
    ButtonTextEditStyle rightButtonStyle = ButtonTextEditStyle::none;
    bool leftButtonIsChecked = false;
    bool rightButtonIsChecked = false;
    bool textEditDisabled = false;
    bool rightButtonDisabled = false;
    QImage rightActiveImage;
    QImage rightNoActiveImage;
    QImage rightDisabledImage;
    QImage rightImage; // the one drawn
    bool isInFocuse = false;
    std::optional<QString> errorText;

    double textEditPadding = 3;
    double leftButtonWidth = 20;
    double rightButtonWidth = 16;

    QColor defaultStrokeColor;
    QColor strokeSelectColor;
    QColor strokeErrorColor;
    QColor backgroundColor;
    QColor activeColor;
    QColor disabledColor;

    // `delegate` must implement FocusDetectingTextEditDelegate; nullptr unsets it.
    void setFocusDelegate(QObject* delegate) { focusDelegate_.reset(delegate); }
    // `delegate` must implement LeftRighthButtonTextEditDelegate; nullptr unsets it.
    void setLrbDelegate(QObject* delegate) { lrbDelegate_.reset(delegate); }

    // Places the two buttons and the text edit in the bounds.
    void layoutButtons();
    // Relayout after a state change.
    virtual void updateLayout();
    // The left area's look for leftButtonIsChecked.
    void updateLeftButtonImage();
    // rightImage for rightButtonIsChecked (and rightButtonDisabled).
    void updateRightButtonImage();
    // The right button was pressed while used, not disabled and the edit
    // enabled: tells lrbDelegate.
    virtual void rightButtonPressed();

    // The outline's colour now: error, else focus, else rest.
    QColor strokeColor() const;
    // The text edit's frame in the bounds.
    QRect textEditFrame() const;

    // FocusDetectingTextEditDelegate (of its own text edit)
    void textEditDidGainFocus(KXTextEdit& edit) override;
    void textEditDidLoseFocus(KXTextEdit& edit) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void leftButtonPressedByUser();
    void rightButtonPressedByUser();

    bool isEnabled_ = true;
    QColor leftBackgroundColor_;
    WeakDelegate<FocusDetectingTextEditDelegate> focusDelegate_;
    WeakDelegate<LeftRighthButtonTextEditDelegate> lrbDelegate_;
};

} // namespace quantelo
