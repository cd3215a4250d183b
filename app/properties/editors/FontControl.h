#pragma once

#include "properties/editors/StripeTextField.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace quantelo {

class KXPopUpButton;
class QLButton;

// The owner of a FontControl (held weakly): the font the user made.
class FontControlDelegate {
public:
    virtual ~FontControlDelegate() = default;
    virtual void setFontValue(const QFont& font) = 0;
};

// A font as a family pop-up, a size field (6 to 32 points) and a bold
// toggle. Each change the user makes builds the font of the chosen family at
// the size, in bold when asked and the family has a bold face, and hands it
// to the delegate; a family the font database does not have hands nothing
// on. "Trebuchet MS" is the terminal's design face (the bundled face here).
// Main thread only.
class FontControl : public QWidget, public StripeTextFieldDelegate {
    Q_OBJECT
public:
    FontControl(const std::optional<QFont>& font, const QRect& frame, QWidget* parent = nullptr);
    // Unsets itself as the size field's delegate: the field, deleted with the
    // widget's children, commits its text when it loses the focus.
    ~FontControl() override;

    QPointer<KXPopUpButton> popUpButton;
    QPointer<QLButton> boldButton;
    QPointer<StripeTextField> stripeControl;
    std::optional<QString> selectedFont;
    QString fontName;
    double fontSize() const { return fontSize_; }
    // Also shows the size in the size field.
    void setFontSize(double size);
    bool fontBold = false;

    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool enabled);

    // `delegate` must implement FontControlDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate);

    // Shows a font without handing it on; no font changes nothing.
    void setFont(const std::optional<QFont>& font);
    void refreshSelection();
    void applyFont();

    void popUpButtonClicked();
    void boldButtonClicked(bool on);
    void stripeTextFieldValueChanged(StripeTextField& field, const Decimal& value) override;

    // The font of a family at a size in points; none when the database
    // has no such family.
    static std::optional<QFont> namedFont(const QString& family, double pointSize);

private:
    void showBold(bool on);

    double fontSize_ = 12;
    bool isEnabled_ = true;
    QPointer<QObject> delegateObject_;
    FontControlDelegate* delegate_ = nullptr;
};

} // namespace quantelo
