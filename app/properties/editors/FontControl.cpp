/*
 * Keeps a family, a size and a bold flag in step with three widgets and makes a QFont of them.
 * Each user handler stores its part of the state and then calls applyFont, which builds the font,
 * settles whether bold is possible and reports the result. setFont runs the other way: it takes a
 * font apart into state and widgets without calling applyFont.
 */
#include "properties/editors/FontControl.h"

#include "controls/buttons/QLButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/Font.h"
#include "controls/views/FontHelpers.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>

namespace quantelo {

namespace {

// The family the font database knows a design family by.
QString installedFamily(const QString& family) {
    // The design family is resolved through Font::face, whose family name may differ from the one
    // asked for; the 12 does not matter, as only the name is used. Other families must match the
    // database exactly, and an empty string means not found.
    if (family == Font::regularFaceName()) {
        return Font::face(family, 12).family();
    }
    return QFontDatabase::families().contains(family) ? family : QString();
}

// The name a font goes by: its family without blanks, "-Bold" for bold.
QString postScriptName(const QString& family, bool bold) {
    // "Courier New" in bold gives "CourierNew-Bold".
    QString name = family;
    name.remove(QLatin1Char(' '));
    return bold ? name + QStringLiteral("-Bold") : name;
}

} // namespace

FontControl::FontControl(const std::optional<QFont>& font, const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setGeometry(frame);
    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);

    auto* families = new KXPopUpButton(this);
    popUpButton = families;
    families->addItems(fontFamilyNames());
    // Filling an empty combo box selects its first item; clearing that avoids showing a family
    // that was not chosen.
    families->setCurrentIndex(-1);
    families->setFixedSize(100, 20);
    // activated fires for the user's choice but not for setCurrentIndex, so refreshSelection does
    // not lead back into applyFont.
    connect(families, &QComboBox::activated, this, [this](int) { popUpButtonClicked(); });
    stack->addWidget(families, 0, Qt::AlignLeft | Qt::AlignVCenter);

    auto* size = new StripeTextField(KXColoringStyle::kxColoring, false, QRect(0, 0, 48, 22), this);
    stripeControl = size;
    size->maxValue = Decimal::fromSigned(32);
    size->minValue = Decimal::fromSigned(6);
    size->setValue(Decimal::fromDouble(fontSize_));
    // Joined after the first value is set, so no size report can arrive while the control is still
    // being built.
    size->delegate = this;
    size->setFixedWidth(48);
    stack->addWidget(size, 0, Qt::AlignVCenter);

    auto* bold = new QLButton(QStringLiteral("B"), this);
    boldButton = bold;
    bold->setButtonType(QLButtonType::checkBox);
    bold->setCheckable(true);
    bold->setFixedSize(30, 20);
    // clicked, unlike toggled, is not emitted by setChecked, so showBold can update the button
    // without starting another applyFont.
    connect(bold, &QAbstractButton::clicked, this, [this](bool on) { boldButtonClicked(on); });
    stack->addWidget(bold, 0, Qt::AlignVCenter);
    stack->addStretch(1);

    setFont(font);
}

FontControl::~FontControl() {
    if (stripeControl) {
        stripeControl->delegate = nullptr;
    }
}

// An object that does not implement the interface leaves delegate_ null and gets no reports. The
// QPointer is kept beside it because the plain interface pointer does not notice the object's
// deletion.
void FontControl::setDelegate(QObject* delegate) {
    delegateObject_ = delegate;
    delegate_ = dynamic_cast<FontControlDelegate*>(delegate);
}

void FontControl::setFontSize(double size) {
    fontSize_ = size;
    if (stripeControl) {
        stripeControl->setValue(Decimal::fromDouble(size));
    }
}

void FontControl::showBold(bool on) {
    fontBold = on;
    if (boldButton) {
        boldButton->setChecked(on);
    }
}

void FontControl::setIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    if (boldButton) {
        boldButton->setEnabled(enabled);
    }
    if (popUpButton) {
        popUpButton->setEnabled(enabled);
    }
    if (stripeControl) {
        stripeControl->setIsEnabled(enabled);
    }
}

void FontControl::setFont(const std::optional<QFont>& font) {
    if (!font) {
        return;
    }
    // A design family is known by the name it was asked for.
    const QString family =
        font->family() == installedFamily(Font::regularFaceName()) ? Font::regularFaceName() : font->family();
    selectedFont = family.isEmpty() ? std::nullopt : std::optional<QString>(family);
    // Some faces carry their weight only in the style name, so "Bold Italic" counts as bold too.
    const bool bold = font->bold() || font->styleName().contains(QStringLiteral("Bold"));
    fontName = postScriptName(family, bold);
    refreshSelection();
    // pointSizeF is -1 for a font sized in pixels; QFontInfo then gives the size in points.
    setFontSize(font->pointSizeF() > 0 ? font->pointSizeF() : QFontInfo(*font).pointSizeF());
    // Comes after refreshSelection, which turns bold on for any name containing "Bold", even a
    // regular face of a family so named. The font's own weight has the last word.
    showBold(bold);
}

void FontControl::refreshSelection() {
    if (fontName.contains(QStringLiteral("Bold"))) {
        showBold(true);
    }
    if (popUpButton) {
        // findText gives -1 for a family not in the list, which leaves the pop-up without a
        // selection.
        popUpButton->setCurrentIndex(selectedFont ? popUpButton->findText(*selectedFont) : -1);
    }
}

std::optional<QFont> FontControl::namedFont(const QString& family, double pointSize) {
    const QString installed = installedFamily(family);
    if (installed.isEmpty()) {
        return std::nullopt;
    }
    QFont font(installed);
    font.setPointSizeF(pointSize);
    return font;
}

void FontControl::applyFont() {
    if (!selectedFont) {
        return;
    }
    std::optional<QFont> font = namedFont(*selectedFont, fontSize_);
    if (fontBold) {
        if (font) {
            font = boldVariant(*font);
            // The flag follows the face obtained, not the one requested: if boldVariant returns a
            // lighter weight, the toggle goes back off.
            showBold(font->weight() >= QFont::Bold);
        } else {
            showBold(false);
        }
    }
    if (boldButton) {
        boldButton->setActivated(fontBold);
    }
    if (!font) {
        return;
    }
    // Name and selection are updated before the report, so a delegate that reads them sees the new
    // font.
    fontName = postScriptName(*selectedFont, font->weight() >= QFont::Bold);
    refreshSelection();
    if (!delegateObject_.isNull() && delegate_ != nullptr) {
        delegate_->setFontValue(*font);
    }
}

void FontControl::popUpButtonClicked() {
    if (!popUpButton || popUpButton->currentIndex() < 0) {
        return;
    }
    selectedFont = popUpButton->currentText();
    // A newly picked family starts regular: going from bold Arial to Georgia gives regular
    // Georgia.
    showBold(false);
    applyFont();
}

void FontControl::boldButtonClicked(bool on) {
    showBold(on);
    applyFont();
}

void FontControl::stripeTextFieldValueChanged(StripeTextField&, const Decimal& value) {
    // Stored directly, since setFontSize would write the value back into the field that is
    // reporting it.
    fontSize_ = value.doubleValue();
    applyFont();
}

} // namespace quantelo
