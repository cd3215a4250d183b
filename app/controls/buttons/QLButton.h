#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/FocusedButtonDelegate.h"
#include "controls/text/LabelTextLayouts.h"
#include "platform/NotificationCenter.h"
#include "theme/branding/ViewInfoData.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>

#include <optional>

class QPainter;

namespace quantelo {

class FocusedButtonController;

// Whether the pressed look follows the mouse (button: while held down) or the
// checked state (checkBox: while checked; the mouse changes nothing).
enum class QLButtonType { checkBox, button };

// Where a titled button puts its image, as a platform button cell does.
enum class ImagePosition { noImage, imageOnly, imageLeft, imageRight, imageBelow, imageAbove, imageOverlaps };

// Told when the mouse enters or leaves a button (held weakly).
class QLButtonHoverDelegate {
public:
    virtual ~QLButtonHoverDelegate() = default;
    virtual void buttonHoverEntered() = 0;
    virtual void buttonHoverExited() = 0;
};

// The title as last drawn: its text, face and colour.
struct AttributedTitle {
    QString text;
    QFont font;
    QColor color;
};

// The terminal's push button. It paints itself, with no style bezel or focus
// frame, in four looks chosen afresh at each paint (disabled; pressed; normal,
// with the focused fill and outline while focused) from colour fields that
// applyStyle takes from the palette. Its keyboard focus lives in a child focus
// controller: Return posts "enterPressed" with the button, Tab "focusNextView"
// with nextView (or with the button itself and the user info {"": "self"});
// Qt's own Tab traversal is off. It restyles itself on every colour-theme
// change, and stays hidden while the branding forbids its viewInfo.
//
// Geometry of a paint (device-independent pixels):
// - outline: the bounds, inset by 0.4 on every side when hasBorder; corner
//   radius cornerRadius, or square corners when half the outline's width or
//   height is at most that radius; filled with the winding rule, stroked 1 wide;
// - content: the bounds inset horizontally by padding;
// - title: centred in the content;
// - image, without a title: centred in the bounds, its y truncated to a whole
//   pixel; with a title, by imagePosition inside the content: left or right
//   at that edge (vertically centred), above or below at that edge
//   (horizontally centred), otherwise centred; when imageHugsTitle a left or
//   right image sits beside the title's text instead (imageTitleSpacing apart)
//   and moves away from it by imageOffset.
// Main thread only.
class QLButton : public QAbstractButton, public FocusedButtonDelegate {
    Q_OBJECT
public:
    // The centre this control posts its focus convention on; none: it posts
    // nothing.
    void setNotifications(std::shared_ptr<NotificationCenter> center) {
        focusNotifications_.setCenter(std::move(center));
    }

    enum class Look { normal, focused, pressed, disabled };

    // Gap between an image that hugs its title and the title's text.
    static constexpr double imageTitleSpacing = 2.0;

    explicit QLButton(QWidget* parent = nullptr);
    explicit QLButton(const QString& title, QWidget* parent = nullptr);
    ~QLButton() override;

    // Takes the colours from the palette; subclasses choose their own after
    // the base's. Runs at construction and at every colour-theme change.
    virtual void applyStyle();
    // Rebuilds the disabled title: the title's text and face in disabledTextColor.
    virtual void updateDisabledAttributedString();
    // Paints the whole button.
    virtual void drawButton(QPainter& painter);
    // Acts on a key released in focus: Return and Tab (see above).
    virtual void handleKeyUp(QKeyEvent& event);

    // The look the next paint draws.
    Look look() const;
    // The outline's corner radius the next paint uses (0: square).
    double outlineRadius() const;
    // The rectangles of the next paint.
    QRectF contentRect() const;
    QRectF titleRect() const;
    QRectF imageRect() const;

    // --- Colours and geometry (read at the next paint) ---
    double imageOffset = 0;
    double padding = 3.0;
    QColor backgroundColor;
    QColor backgroundFocusedColor;
    QColor highlightedBackgroundColor;
    QColor borderColor;
    QColor borderFocusedColor;
    QColor buttonTextColor;
    QColor disabledBackground;
    QColor disabledBorder;
    QColor disabledTextColor;
    bool hasBorder = true;
    double cornerRadius = 3.0;

    QLButtonType buttonType() const { return buttonType_; }
    void setButtonType(QLButtonType type);
    // A button that cannot act, for the reason given: drawn in the disabled
    // look, it still takes clicks, and a click acts not but shows the reason
    // at the button. None: the button acts as its enabled state says.
    void setCannotActReason(std::optional<QString> reason);
    const std::optional<QString>& cannotActReason() const { return cannotActReason_; }
    // Shows the reason the button cannot act, at the button; nothing without one.
    void showCannotActReason();
    bool isActivated() const { return isActivated_; }
    void setActivated(bool activated);
    bool isFocused() const { return isFocused_; }
    // Drawn in the disabled look while it still takes presses: a control
    // that cannot act now and tells why when pressed.
    bool isDrawnDisabled() const { return drawnDisabled_; }
    void setDrawnDisabled(bool drawnDisabled);

    // The next control of the panel's Tab order.
    QWidget* nextView() const { return nextView_; }
    void setNextView(QWidget* view) { nextView_ = view; }
    // The child that holds the keyboard focus; none until the button first
    // takes the focus.
    FocusedButtonController* focusedView() const { return focusedView_; }

    // The title's colour as last written (each paint of the normal or pressed
    // look writes its colour, as the styled title of the platform did).
    const AttributedTitle& attributedTitle() const { return attributedTitle_; }
    const std::optional<AttributedTitle>& disabledAttributedString() const {
        return disabledAttributedString_;
    }

    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    // Drawn pressed, and in the dark theme; the image when there is none.
    const QImage& alternateImage() const { return alternateImage_; }
    void setAlternateImage(const QImage& image);
    // The image of the pressed look (a switch that is on) when it differs
    // from the alternate one; none: the alternate image.
    void setPressedImage(const QImage& image);
    const QImage& disabledImage() const { return disabledImage_; }
    ImagePosition imagePosition() const { return imagePosition_; }
    void setImagePosition(ImagePosition position);
    bool imageHugsTitle() const { return imageHugsTitle_; }
    void setImageHugsTitle(bool hugs);

    // `delegate` must implement QLButtonHoverDelegate; nullptr unsets it.
    void setHoverDelegate(QObject* delegate) { hoverDelegate_.reset(delegate); }

    // A view the branding can forbid; while it is forbidden the button stays
    // hidden, whatever setVisible asks.
    const std::optional<ViewInfoData>& viewInfo() const { return viewInfo_; }
    void setViewInfo(std::optional<ViewInfoData> info);
    bool isForbiddenByBranding() const;

    // The tooltips while enabled and while disabled (none clears it).
    void setEnabledTooltip(std::optional<QString> tooltip);
    void setDisabledTooltip(std::optional<QString> tooltip);

    void setVisible(bool visible) override;
    // The platform's own size: the title's text and the image side by side.
    QSize sizeHint() const override;

    // FocusedButtonDelegate
    void keyUpInFocus(QKeyEvent& event) override;
    void didBecomeFocused() override;
    void didResignFocus() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // The image a paint chose for its look.
    const QImage& lookImage(Look look) const;
    void setTitleColor(const QColor& color) { attributedTitle_.color = color; }

private:
    // The focus child, made on first use.
    FocusedButtonController* focusController();
    FocusNotifications focusNotifications_;
    void updateTooltip();

    QLButtonType buttonType_ = QLButtonType::button;
    bool isActivated_ = false;
    std::optional<QString> cannotActReason_;
    bool isFocused_ = false;
    QPointer<QWidget> nextView_;
    FocusedButtonController* focusedView_ = nullptr;
    AttributedTitle attributedTitle_;
    std::optional<AttributedTitle> disabledAttributedString_;
    bool drawnDisabled_ = false;
    // The title's line laid out once: drawText lays it out and shapes it
    // again at every paint, and a chart repaints its buttons with each frame.
    LabelTextLayouts titleLayouts_;
    // The title's advance in its font, measured once for imageRect() (which
    // would shape the text at every call).
    struct TitleAdvance {
        QString text;
        QFont font;
        double advance = 0;
    };
    mutable std::optional<TitleAdvance> titleAdvance_;
    QImage image_;
    QImage alternateImage_;
    QImage pressedImage_;
    QImage disabledImage_;
    ImagePosition imagePosition_ = ImagePosition::imageLeft;
    bool imageHugsTitle_ = false;
    WeakDelegate<QLButtonHoverDelegate> hoverDelegate_;
    std::optional<ViewInfoData> viewInfo_;
    std::optional<QString> enabledTooltip_;
    std::optional<QString> disabledTooltip_;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
