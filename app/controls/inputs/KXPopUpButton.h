#pragma once

#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/FocusedButtonDelegate.h"
#include "controls/inputs/KXPopUpButtonArrowType.h"

#include <QColor>
#include <QComboBox>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

namespace quantelo {

class FocusedButtonController;

// The terminal's pop-up button: a QComboBox that paints its own rounded box,
// an arrow stripe at its right end with its chevrons, and a focus border;
// inside, the selected item's image (when it has one) and then its title,
// dropped when too narrow for two letters beside the image. The keys go through a focus controller: Return
// released in focus opens the menu (again each time the menu has closed or the focus came back), Tab posts
// "focusNextView" with nextView, or with the pop-up and {"": "self"}. Colours
// come from the palette when it is made and on changeColorTheme (a pop-up made
// in code follows the theme only when its owner calls that). Main thread only.
class KXPopUpButton : public QComboBox, public FocusedButtonDelegate {
    Q_OBJECT
public:
    // The centre this control posts its focus convention on; none: it posts
    // nothing.
    void setNotifications(std::shared_ptr<NotificationCenter> center) {
        focusNotifications_.setCenter(std::move(center));
    }

    explicit KXPopUpButton(QWidget* parent = nullptr);
    ~KXPopUpButton() override;

    QWidget* nextView() const { return nextView_; }
    void setNextView(QWidget* view) { nextView_ = view; }

    double stripeButtonWidth = 16;
    QColor disabledBackground;
    QColor activeBackground;
    QColor borderColor;
    QColor borderFocusedColor;
    QColor ecArrowColor;
    double arrowHeight = 4;
    double arrowHalfWidth = 4;
    double arrowPadding = 2;
    KXPopUpButtonArrowType arrowType = KXPopUpButtonArrowType::double_;
    // Return may open the menu: cleared when it does, set again when the menu
    // closes and when the pop-up takes the focus.
    bool allowClick = true;

    bool isFocused() const { return isFocused_; }
    // What the box is filled and stroked with now.
    QColor fillColor() const { return isEnabled() ? activeBackground : disabledBackground; }
    QColor strokeColor() const { return isFocused_ ? borderFocusedColor : borderColor; }

    // The standard selection, then the accessibility texts.
    void selectItemAtIndex(int index);
    void selectItemWithTitle(const QString& title);
    // The selected index in decimal ("-1" with none) and the selected title
    // (none with no selection).
    QString accessibilityLabel() const { return accessibilityLabel_; }
    std::optional<QString> accessibilityValue() const { return accessibilityValue_; }

    void changeColorTheme();
    void hidePopup() override;

    // FocusedButtonDelegate
    void keyUpInFocus(QKeyEvent& event) override;
    void didBecomeFocused() override;
    void didResignFocus() override;

protected:
    virtual void applyColors();
    virtual QPainterPath downArrowPath(const QRectF& box) const;
    virtual QPainterPath pullDownArrowPath(const QRectF& box) const;
    virtual QPainterPath upArrowPath(const QRectF& box) const;
    virtual void handleKeyUp(QKeyEvent& event);
    virtual void updateAccessibility();

    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    FocusNotifications focusNotifications_;
    // What the cached box picture was drawn for.
    struct ChromeKey {
        QSize size;
        qreal ratio = 0;
        QRgb fill = 0;
        QRgb stroke = 0;
        QRgb arrow = 0;
        KXPopUpButtonArrowType arrowType = KXPopUpButtonArrowType::none;
        double stripe = 0;
        double arrowHeight = 0;
        double arrowHalfWidth = 0;
        double arrowPadding = 0;
        bool operator==(const ChromeKey&) const = default;
    };

    ChromeKey chromeKey_;
    QPixmap chrome_;
    QPointer<QWidget> nextView_;
    FocusedButtonController* focusedView_ = nullptr;
    bool isFocused_ = false;
    QString accessibilityLabel_ = QStringLiteral("-1");
    std::optional<QString> accessibilityValue_;
};

} // namespace quantelo
