/*
 * Builds the widget that edits each value kind of property and keeps the two in step. A maker
 * casts the property to its concrete kind, fills the widget, and wires it through a lambda or a
 * small link object. An edit then travels from the widget through that wiring to the property, and
 * the show functions carry a stored value back. Starting values are written before the wiring
 * exists or with signals blocked, so building an editor does not count as an edit. The casts to a
 * concrete kind are unchecked except in showTextValue, so a function must be given a property of
 * its own kind.
 */
#include "properties/editors/ValueKindEditors.h"

#include "controls/pickers/DatePeriodControl.h"
#include "controls/pickers/DatePickerControl.h"
#include "properties/editors/AligmentControl.h"
#include "properties/editors/BoolStripeControl.h"
#include "properties/editors/ColorWell.h"
#include "properties/editors/DoubleColorWell.h"
#include "properties/editors/InfoDynPropertyControl.h"
#include "properties/editors/KXColorWell.h"
#include "properties/editors/LabelControl.h"
#include "properties/editors/StripeTextField.h"
#include "properties/editors/WeakKind.h"
#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DatePeriodControlDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/InfoDynProperty.h"
#include "properties/kinds/NameDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "theme/Colors.h"
#include "theme/SwatchColor.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimeZone>

#include <functional>
#include <limits>
#include <memory>

namespace quantelo {

namespace {

// A key "lots" with the suffix "_numeric" gives "lots_numeric"; a property without a key gives the
// bare suffix, which may be empty.
QString valueEditorName(const DynProperty& property, const char* suffix) {
    return QString::fromStdString(property.key.value_or(std::string{}) + suffix);
}

// The same string serves for finding the part by object name and for what accessibility tools read
// out.
void nameEditorPart(QWidget& part, const QString& name) {
    part.setObjectName(name);
    part.setAccessibleName(name);
}

// The cast drops the fraction: a height of 22.5 becomes 22.
int valueEditorHeight(const DynProperty& property) { return static_cast<int>(property.height); }

// Hands a number field's reports to its number property. While it reports,
// the property's echo leaves the field alone, so a wrong typed text stays
// as typed while its proposal is stored.
class NumberPropertyFieldLink final : public QObject, public StripeTextFieldDelegate {
public:
    // The field is the parent, so the link lives exactly as long as the field needs its delegate
    // and callers need not keep the pointer.
    NumberPropertyFieldLink(std::function<void(const Decimal&)> changed, std::function<void()> ended,
                            StripeTextField& field)
        : QObject(&field), changed_(std::move(changed)), ended_(std::move(ended)) {
        field.delegate = this;
    }

    // The flag covers only the synchronous call: changed_ may store the number and lead back to
    // showFieldNumber for this field, which then skips its write. An echo arriving after the
    // return would be written normally.
    void stripeTextFieldValueChanged(StripeTextField&, const Decimal& value) override {
        reporting = true;
        changed_(value);
        reporting = false;
    }
    // The end callback is optional; the integer editor passes an empty one.
    void stripeTextFieldDidEndEditing() override {
        if (ended_) {
            ended_();
        }
    }

    // Public because showFieldNumber reads it from outside.
    bool reporting = false;

private:
    std::function<void(const Decimal&)> changed_;
    std::function<void()> ended_;
};

// Shared by the integer and decimal editors. The constructor's flag is true only for a minimum
// below zero: -5 sets it, 0 does not. No value or delegate is set here, so the caller must do
// both.
StripeTextField* makeStripeField(const DynProperty& property, const Decimal& minimum, const Decimal& maximum,
                                 const Decimal& step) {
    auto* field = new StripeTextField(KXColoringStyle::kxColoring, minimum < Decimal::zero(),
                                      QRect(0, 0, 200, valueEditorHeight(property)));
    field->minValue = minimum;
    field->maxValue = maximum;
    field->step = step;
    nameEditorPart(*field, valueEditorName(property, "_numeric"));
    return field;
}

// Shows a stored number unless the field itself is reporting it.
void showFieldNumber(QWidget& editor, const Decimal& number) {
    // An editor of another widget class is left untouched.
    auto* field = qobject_cast<StripeTextField*>(&editor);
    if (field == nullptr) {
        return;
    }
    // The delegate is held as a plain interface, so a dynamic cast is needed to reach the flag. A
    // field with no delegate, or with another kind of delegate, is always written.
    const auto* link = dynamic_cast<const NumberPropertyFieldLink*>(field->delegate);
    if (link == nullptr || !link->reporting) {
        field->setValue(number);
    }
}

// Tells a date property when its field's picker loses the focus.
class DatePropertyFocusLink final : public QObject, public KXDatePickerDelegate {
public:
    // The parent owns the link, while the property is held weakly, so an editor on screen does not
    // keep a removed property alive.
    DatePropertyFocusLink(std::weak_ptr<DatePickerDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    // The interface asks for this method, but only the loss of focus matters to the property.
    void datePickerDidGainFocus(KXDatePicker&) override {}
    void datePickerDidLoseFocus(KXDatePicker&) override {
        if (auto owner = property_.lock()) {
            owner->focusLost();
        }
    }

private:
    std::weak_ptr<DatePickerDynProperty> property_;
};

// Hands the colours a single well shows to its colour property.
class ColorPropertyWellLink final : public QObject, public ColorWellDelegate {
public:
    ColorPropertyWellLink(std::weak_ptr<ColorDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    // The colour arrives as the well shows it; turning it into the stored form is left to the
    // property. Once the property is gone the lock fails and the change is dropped.
    void colorWellDidChange(ColorWell&, const QColor& color) override {
        if (auto owner = property_.lock()) {
            owner->colorWellDidChange(color);
        }
    }

private:
    std::weak_ptr<ColorDynProperty> property_;
};

// Shows a colour in a well without it reaching the well's owner.
void showWellColor(KXColorWell& well, const QColor& color) {
    // The blocker lasts until the function returns. Without it, colorChanged would come back as if
    // the user had picked the colour.
    const QSignalBlocker blocker(&well);
    well.setColor(color);
}

} // namespace

QWidget* makeIntEditor(DynProperty& property) {
    auto& kind = static_cast<IntDynProperty&>(property);
    // The integer property uses the same decimal field as the decimal one: its bounds are
    // converted, and a step of one keeps the stepping on whole numbers.
    auto* field = makeStripeField(property, Decimal::fromSigned(kind.minValue),
                                  Decimal::fromSigned(kind.maxValue), Decimal::one());
    field->setValue(Decimal::fromSigned(kind.value()));
    // Created after setValue, so the starting number is not reported. The pointer is not stored
    // because the link registers itself as the field's delegate and is owned by the field.
    new NumberPropertyFieldLink(
        [weak = weakKind<IntDynProperty>(property)](const Decimal& number) {
            if (auto owner = weak.lock()) {
                // The integer property takes the typed number as a double, so bringing it to a
                // whole number is the property's task, not the editor's.
                owner->valueChanged(number.doubleValue());
            }
        },
        {}, *field);
    return field;
}

void showIntValue(DynProperty& property, QWidget& editor) {
    showFieldNumber(editor, Decimal::fromSigned(static_cast<IntDynProperty&>(property).value()));
}

QWidget* makeDecimalNumberEditor(DynProperty& property) {
    auto& kind = static_cast<DecimalNumberDynProperty&>(property);
    // Without bounds the field takes any 64-bit whole part.
    const Decimal widest = Decimal::fromSigned(9223372036854775807LL);
    // A bound that is missing is replaced on its own: with only a minimum of 0 the range is 0 to
    // 9223372036854775807, and with neither it starts at -9223372036854775807. A missing step
    // becomes 0.01.
    auto* field =
        makeStripeField(property, kind.minValue.value_or(Decimal::zero().subtracting(widest)),
                        kind.maxValue.value_or(widest), kind.step.value_or(Decimal::fromString("0.01")));
    field->setFixedSize(200, valueEditorHeight(property));
    field->setValue(kind.value());
    const auto weak = weakKind<DecimalNumberDynProperty>(property);
    // Two reports go to the property: each changed number, and the end of editing. Both lambdas
    // share one weak pointer and do nothing once the property is gone.
    new NumberPropertyFieldLink(
        [weak](const Decimal& number) {
            if (auto owner = weak.lock()) {
                owner->valueChanged(number);
            }
        },
        [weak] {
            if (auto owner = weak.lock()) {
                owner->editingEnded();
            }
        },
        *field);
    return field;
}

void showDecimalNumberValue(DynProperty& property, QWidget& editor) {
    showFieldNumber(editor, static_cast<DecimalNumberDynProperty&>(property).value());
}

QWidget* makeBoolEditor(DynProperty& property) {
    auto& kind = static_cast<BoolDynProperty&>(property);
    auto* box = new QCheckBox(QString::fromStdString(kind.label().value_or(std::string{})));
    // The box is at least 80 wide and grows with its caption: a size hint of 120 gives 120, one of
    // 45 gives 80.
    box->resize(qMax(80, box->sizeHint().width()), 18);
    if (kind.descrip2 && !kind.descrip2->empty()) {
        box->setToolTip(QString::fromStdString(*kind.descrip2));
    }
    nameEditorPart(*box, valueEditorName(property, ""));
    box->setChecked(kind.value());
    // clicked is emitted when the box is pressed, not by setChecked, so showing a stored flag
    // cannot report itself. With the box as context object, the connection ends when the box is
    // destroyed.
    QObject::connect(box, &QCheckBox::clicked, box,
                     [weak = weakKind<BoolDynProperty>(property)](bool checked) {
                         if (auto owner = weak.lock()) {
                             owner->boolControlDidChange(nullptr, checked);
                         }
                     });
    return box;
}

void showBoolValue(DynProperty& property, QWidget& editor) {
    if (auto* box = qobject_cast<QCheckBox*>(&editor)) {
        // Keeps other listeners of the box, such as those on toggled, from taking a shown value
        // for a user's change.
        const QSignalBlocker blocker(box);
        box->setChecked(static_cast<BoolDynProperty&>(property).value());
    }
}

QWidget* makeBoolStripeEditor(DynProperty& property) {
    auto& kind = static_cast<BoolStripeDynProperty&>(property);
    auto* control =
        new BoolStripeControl(QString::fromStdString(kind.label().value_or(std::string{})),
                              QString::fromStdString(kind.descrip2.value_or(std::string{})), kind.boolValue(),
                              kind.minValue, kind.maxValue, QRect(0, 0, 200, valueEditorHeight(property)));
    control->setFixedHeight(valueEditorHeight(property));
    // The pair is shown before the delegate is set, so the starting flag and number are not sent
    // back to the property.
    control->showPair(kind.boolValue(), kind.intValue());
    // This delegate is a raw pointer, unlike the weak ones of the other editors. It is valid only
    // while the property lives, which is why the release callback below has to clear it.
    control->delegate = &kind;
    // A control kept by a window outlives its property: it stops reporting.
    kind.editorListener.release = [](QWidget& editor) {
        // The editor comes in as an argument and nothing is captured, so the callback holds no
        // pointer to a control that may already be destroyed.
        if (auto* stripe = dynamic_cast<BoolStripeControl*>(&editor)) {
            stripe->delegate = nullptr;
        }
    };
    nameEditorPart(*control->boolControl, valueEditorName(property, "_chB"));
    nameEditorPart(*control->stripeControl, valueEditorName(property, "_numeric"));
    return control;
}

void showBoolStripeValue(DynProperty& property, QWidget& editor) {
    if (auto* control = dynamic_cast<BoolStripeControl*>(&editor)) {
        // The box follows the flag; the number shown is the user's own.
        auto& kind = static_cast<BoolStripeDynProperty&>(property);
        // The control's own number is handed back to it: if the property holds 5 while the control
        // shows 7 and the flag goes off, the control gets the pair off and 7.
        control->showPair(kind.boolValue(), control->number());
    }
}

namespace {

// Shared by the string and name rows. The value is passed in because each kind has its own
// value(), while the report needs only the base class.
QWidget* makeTextEditor(DynProperty& property, const std::string& value) {
    auto* field = new QLineEdit;
    field->resize(185, valueEditorHeight(property));
    field->setPlaceholderText(QString::fromStdString(property.descrip.value_or(std::string{})));
    field->setText(QString::fromStdString(value));
    nameEditorPart(*field, valueEditorName(property, ""));
    // textEdited fires for the user's edits but not for setText, so neither the starting text nor
    // a later shown value is reported as typing.
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [weak = property.weak_from_this()](const QString& text) {
                         if (auto owner = weak.lock()) {
                             owner->applyTextChange(text.toStdString());
                         }
                     });
    return field;
}

} // namespace

QWidget* makeStringEditor(DynProperty& property) {
    auto& row = static_cast<StringDynProperty&>(property);
    QWidget* editor = makeTextEditor(property, row.value());
    // The cast holds because makeTextEditor always creates a QLineEdit. A read-only field still
    // shows its text and lets it be selected and copied.
    static_cast<QLineEdit*>(editor)->setReadOnly(row.readOnly);
    return editor;
}

QWidget* makeNameEditor(DynProperty& property) {
    return makeTextEditor(property, static_cast<NameDynProperty&>(property).value());
}

void showTextValue(DynProperty& property, QWidget& editor) {
    auto* field = qobject_cast<QLineEdit*>(&editor);
    if (field == nullptr) {
        return;
    }
    // One show function serves two unrelated value classes, so the kind is found at run time. A
    // property of neither kind shows an empty text.
    const std::string* value = nullptr;
    if (const auto* text = dynamic_cast<const StringDynProperty*>(&property)) {
        value = &text->value();
    } else if (const auto* name = dynamic_cast<const NameDynProperty*>(&property)) {
        value = &name->value();
    }
    const QString shown = value ? QString::fromStdString(*value) : QString();
    // While the user types, the property's echo usually equals the field's text. Writing it again
    // would move the cursor to the end and clear the undo history, so equal text is skipped.
    if (field->text() != shown) {
        const QSignalBlocker blocker(field);
        field->setText(shown);
    }
}

QWidget* makeInfoEditor(DynProperty& property) {
    auto& kind = static_cast<InfoDynProperty&>(property);
    auto* control = new InfoDynPropertyControl(QRect(0, -4, 180, valueEditorHeight(property)));
    // The texts and colours are copied once, and no link is made, since this row only displays and
    // has nothing to report.
    control->setValues(QString::fromStdString(kind.value1), QString::fromStdString(kind.value2), kind.color1,
                       kind.color2);
    // Either label may be absent, so each is checked before it is named.
    if (control->label1) {
        nameEditorPart(*control->label1, valueEditorName(property, "_label1"));
    }
    if (control->label2) {
        nameEditorPart(*control->label2, valueEditorName(property, "_label2"));
    }
    return control;
}

QWidget* makeDatePickerEditor(DynProperty& property) {
    auto& kind = static_cast<DatePickerDynProperty&>(property);
    // The date row has a fixed height of 20 and does not follow the property's height.
    auto* control = new DatePickerControl(QRect(0, 0, 165, 20));
    control->setFixedHeight(20);
    control->setToday(kind.needMinDate);
    control->setDateValue(kind.value());
    nameEditorPart(*control, valueEditorName(property, ""));
    const auto weak = weakKind<DatePickerDynProperty>(property);
    // A day typed or picked keeps the time of day the field holds.
    QObject::connect(control->datePicker, &QDateTimeEdit::dateTimeChanged, control,
                     [weak, control](const QDateTime& reading) {
                         if (auto owner = weak.lock()) {
                             owner->validateProposedDate(control->momentOfReading(reading));
                         }
                     });
    // Focus loss is a second report beside the date change: it calls focusLost on the property.
    // The control owns the link.
    control->setDpFocusDelegate(new DatePropertyFocusLink(weak, control));
    return control;
}

void showDatePickerValue(DynProperty& property, QWidget& editor) {
    if (auto* control = qobject_cast<DatePickerControl*>(&editor); control && control->datePicker) {
        // The block sits on the inner picker, not on the control, because the picker is the object
        // whose signal reaches the property.
        const QSignalBlocker blocker(control->datePicker);
        control->setDateValue(static_cast<DatePickerDynProperty&>(property).value());
    }
}

namespace {

// Hands the periods a row's control settles to the row.
class DatePeriodPropertyLink final : public QObject, public DatePeriodControlDelegate {
public:
    DatePeriodPropertyLink(std::weak_ptr<DatePeriodControlDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}
    void datePeriodChanged(DatePeriodControl& control, const QDateTime& from, const QDateTime& to) override {
        if (auto owner = property_.lock()) {
            // A control with no period type set reports its dates as daily.
            owner->periodChosen(control.periodType.value_or(DatePeriodControl::PeriodType::daily), from, to);
        }
    }

private:
    std::weak_ptr<DatePeriodControlDynProperty> property_;
};

} // namespace

QWidget* makeDatePeriodControlEditor(DynProperty& property) {
    auto& kind = static_cast<DatePeriodControlDynProperty&>(property);
    auto* control = new DatePeriodControl();
    control->setObjectName(valueEditorName(property, ""));
    control->setAlertEnvironment(kind.alertEnvironment);
    // A row without a starting type leaves the control as its constructor made it. Otherwise the
    // type is stored first, and the view and buttons are then brought in line with it.
    if (const auto type = kind.periodType()) {
        control->periodType = *type;
        control->setupView(*type);
        control->updateButtonsVisibility();
    }
    // Set last, so that preparing the starting type does not reach the row as a chosen period.
    control->setDelegate(
        new DatePeriodPropertyLink(weakKind<DatePeriodControlDynProperty>(property), control));
    return control;
}

QWidget* makeColorEditor(DynProperty& property) {
    auto& kind = static_cast<ColorDynProperty&>(property);
    auto* control = new ColorWell(QRect(0, 0, 60, 22));
    control->setFixedWidth(60);
    makeColorSwatchView(QString::fromStdString(kind.descrip.value_or(std::string{})), control->color);
    // The well shows a single colour, so the stored value goes through themedHalf first, here and
    // in showColorValue.
    showWellColor(*control->color, themedHalf(kind.value()));
    nameEditorPart(*control->color, valueEditorName(property, "_color"));
    // The delegate belongs to the outer control, while the colour is shown in its inner well. The
    // control owns the link.
    control->setColorWellDelegate(new ColorPropertyWellLink(weakKind<ColorDynProperty>(property), control));
    return control;
}

void showColorValue(DynProperty& property, QWidget& editor) {
    if (auto* control = dynamic_cast<ColorWell*>(&editor); control && control->color) {
        showWellColor(*control->color, themedHalf(static_cast<ColorDynProperty&>(property).value()));
    }
}

QWidget* makeColorDoubleEditor(DynProperty& property) {
    auto& kind = static_cast<ColorDoubleDynProperty&>(property);
    auto* pair = new DoubleColorWell(QRect(0, 0, 130, valueEditorHeight(property)));
    pair->setFixedSize(130, valueEditorHeight(property));
    const std::string captions[2] = {kind.descrip.value_or(std::string{}),
                                     kind.descrip2.value_or(std::string{})};
    const char* suffixes[2] = {"_color1", "_color2"};
    KXColorWell* wells[2] = {pair->color1, pair->color2};
    const auto weak = weakKind<ColorDoubleDynProperty>(property);
    // Both wells are wired alike. The captured index tells the property which colour changed: 0
    // for the first well, 1 for the second.
    for (int index = 0; index < 2; ++index) {
        makeColorSwatchView(QString::fromStdString(captions[index]), wells[index]);
        nameEditorPart(*wells[index], valueEditorName(property, suffixes[index]));
        QObject::connect(wells[index], &KXColorWell::colorChanged, pair, [weak, index](const QColor& color) {
            if (auto owner = weak.lock()) {
                owner->colorWellDidChange(index, color);
            }
        });
    }
    // The wells take colours only when both pairs are there.
    if (kind.value1() && kind.value2()) {
        showColorDoubleValue(property, *pair);
    }
    return pair;
}

void showColorDoubleValue(DynProperty& property, QWidget& editor) {
    auto& kind = static_cast<ColorDoubleDynProperty&>(property);
    auto* pair = dynamic_cast<DoubleColorWell*>(&editor);
    if (pair == nullptr) {
        return;
    }
    KXColorWell* wells[2] = {pair->color1, pair->color2};
    // Pointers to the stored optionals let one loop serve both wells without copying the values.
    const std::optional<KXColor>* values[2] = {&kind.value1(), &kind.value2()};
    for (int index = 0; index < 2; ++index) {
        // Each side is handled alone: a missing value leaves its well showing what it had, and the
        // other well is still updated.
        if (*values[index] && wells[index] != nullptr) {
            showWellColor(*wells[index], themedHalf(**values[index]));
        }
    }
}

namespace {

// A 1-point rule across the whole width, centred vertically, in the theme's
// line colour at the time of painting.
class LineRowView final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        // Half a point is taken off the middle so the rule is centred: a height of 21 puts its top
        // at 10, a height of 20 at 9.5. The colour is looked up at each paint, so a repaint is
        // enough after a theme change.
        painter.fillRect(QRectF(0, height() / 2.0 - 0.5, width(), 1), Colors::shared().lineColor());
    }
};

// Hands the segment picked in an alignment switch to its property.
class AlignmentPropertyLink final : public QObject, public AligmentControlDelegate {
public:
    AlignmentPropertyLink(std::weak_ptr<AlignmentDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    // The switch speaks in Qt alignments and the property in TextAlignment; textAlignment converts
    // on the way in and qtAlignment on the way out.
    void setAlignmentValue(Qt::Alignment alignment) override {
        if (auto owner = property_.lock()) {
            owner->setValue(textAlignment(alignment));
        }
    }

private:
    std::weak_ptr<AlignmentDynProperty> property_;
};

} // namespace

QWidget* makeLabelEditor(DynProperty& property) {
    auto* control = new LabelControl(QRect(0, 0, 200, valueEditorHeight(property)));
    // The text must be set before updateAttributedLabel, which builds what is displayed from it.
    control->label = QString::fromStdString(property.label().value_or(std::string()));
    control->updateAttributedLabel();
    // A label row without a key keeps an empty object name.
    if (property.key) {
        nameEditorPart(*control, QString::fromStdString(*property.key));
    }
    return control;
}

QWidget* makeLineEditor(DynProperty& property) {
    // The row has no value, so the widget gets no name and no link to the property.
    auto* line = new LineRowView;
    line->resize(200, valueEditorHeight(property));
    return line;
}

QWidget* makeAlignmentEditor(DynProperty& property) {
    auto& kind = static_cast<AlignmentDynProperty&>(property);
    auto* control = new AligmentControl(QRect(0, 0, 132, valueEditorHeight(property)));
    // Justified and natural select no segment.
    const TextAlignment value = kind.value();
    if (value == TextAlignment::left || value == TextAlignment::center || value == TextAlignment::right) {
        control->selectAlignment(qtAlignment(value));
    }
    // Attached after the starting segment is selected, so that selection is not stored back as a
    // user's choice.
    auto* link = new AlignmentPropertyLink(weakKind<AlignmentDynProperty>(property), control);
    control->delegate = link;
    // The name goes to the inner segment control, the part the user operates, and only if both it
    // and a key exist.
    if (property.key && control->segmentControl) {
        control->segmentControl->setObjectName(QString::fromStdString(*property.key));
    }
    return control;
}

void showAlignmentValue(DynProperty& property, QWidget& editor) {
    auto* control = dynamic_cast<AligmentControl*>(&editor);
    const TextAlignment value = static_cast<AlignmentDynProperty&>(property).value();
    // For justified and natural the switch is left as it is, since it has no segment for them.
    if (control != nullptr &&
        (value == TextAlignment::left || value == TextAlignment::center || value == TextAlignment::right)) {
        control->selectAlignment(qtAlignment(value));
    }
}

} // namespace quantelo
