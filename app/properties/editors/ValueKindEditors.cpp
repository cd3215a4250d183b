#include "properties/editors/ValueKindEditors.h"

#include "properties/editors/BoolStripeControl.h"
#include "properties/editors/InfoDynPropertyControl.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/InfoDynProperty.h"
#include "properties/kinds/NameDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "theme/SwatchColor.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QColorDialog>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeZone>

#include <functional>
#include <limits>
#include <memory>

namespace quantelo {

namespace {

QString editorName(const DynProperty& property, const char* suffix) {
    return QString::fromStdString(property.key.value_or(std::string{}) + suffix);
}

void nameEditorPart(QWidget& part, const QString& name) {
    part.setObjectName(name);
    part.setAccessibleName(name);
}

int editorHeight(const DynProperty& property) { return static_cast<int>(property.height); }

template <typename Kind>
std::weak_ptr<Kind> weakKind(DynProperty& property) {
    return std::static_pointer_cast<Kind>(property.shared_from_this());
}

// Decimal places of a step: none for 1, two for 0.01.
int decimalsOfStep(const std::optional<Decimal>& step) {
    if (!step || step->isNaN()) {
        return 2;
    }
    const std::string text = step->stringValue();
    const auto dot = text.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

QDoubleSpinBox* makeStripeField(const DynProperty& property, int decimals, double minimum, double maximum,
                                double step) {
    auto* field = new QDoubleSpinBox;
    field->resize(200, editorHeight(property));
    field->setDecimals(decimals);
    field->setRange(minimum, maximum);
    field->setSingleStep(step);
    nameEditorPart(*field, editorName(property, "_numeric"));
    return field;
}

// A date field that tells its owner when it loses focus.
class FocusReportingDateEdit : public QDateEdit {
public:
    std::function<void()> focusLost;

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QDateEdit::focusOutEvent(event);
        if (focusLost) {
            focusLost();
        }
    }
};

// A small swatch button: shows one colour with a caption and offers the
// colour dialog when clicked.
class SwatchWellButton : public QPushButton {
public:
    std::function<void(const QColor&)> picked;

    SwatchWellButton(const QString& caption, QSize size) {
        setFlat(true);
        setAutoFillBackground(true);
        resize(size);
        setFixedSize(size);
        makeColorSwatchView(caption, this);
        QObject::connect(this, &QPushButton::clicked, this, [this] {
            const QColor chosen =
                QColorDialog::getColor(color_, this, QString(), QColorDialog::ShowAlphaChannel);
            if (chosen.isValid() && picked) {
                picked(chosen);
            }
        });
    }

    const QColor& color() const { return color_; }

    void setColor(const QColor& color) {
        if (color == color_) {
            return;
        }
        color_ = color;
        QPalette palette = this->palette();
        palette.setColor(QPalette::Button, color);
        palette.setColor(QPalette::Window, color);
        setPalette(palette);
        if (auto* caption = findChild<QLabel*>()) {
            // A style sheet, so that a window re-themed later keeps the
            // caption readable on its swatch.
            caption->setStyleSheet(QString("color: %1").arg(swatchColor(color).name(QColor::HexArgb)));
        }
        update();
    }

private:
    QColor color_{0, 0, 0, 0};
};

} // namespace

QWidget* makeIntEditor(DynProperty& property) {
    auto& kind = static_cast<IntDynProperty&>(property);
    auto* field = makeStripeField(property, 0, static_cast<double>(kind.minValue),
                                  static_cast<double>(kind.maxValue), 1);
    field->setValue(static_cast<double>(kind.value()));
    QObject::connect(field, &QDoubleSpinBox::valueChanged, field,
                     [weak = weakKind<IntDynProperty>(property)](double number) {
                         if (auto owner = weak.lock()) {
                             owner->valueChanged(number);
                         }
                     });
    return field;
}

void showIntValue(DynProperty& property, QWidget& editor) {
    if (auto* field = qobject_cast<QDoubleSpinBox*>(&editor)) {
        const QSignalBlocker blocker(field);
        field->setValue(static_cast<double>(static_cast<IntDynProperty&>(property).value()));
    }
}

QWidget* makeDecimalNumberEditor(DynProperty& property) {
    auto& kind = static_cast<DecimalNumberDynProperty&>(property);
    constexpr double kUnbounded = 1e15;
    auto* field = makeStripeField(property, decimalsOfStep(kind.step),
                                  kind.minValue ? kind.minValue->doubleValue() : -kUnbounded,
                                  kind.maxValue ? kind.maxValue->doubleValue() : kUnbounded,
                                  kind.step ? kind.step->doubleValue() : 0.01);
    field->setFixedSize(200, editorHeight(property));
    field->setValue(kind.value().doubleValue());
    const auto weak = weakKind<DecimalNumberDynProperty>(property);
    QObject::connect(field, &QDoubleSpinBox::valueChanged, field, [weak](double number) {
        if (auto owner = weak.lock()) {
            owner->valueChanged(Decimal::fromDouble(number));
        }
    });
    QObject::connect(field, &QDoubleSpinBox::editingFinished, field, [weak] {
        if (auto owner = weak.lock()) {
            owner->editingEnded();
        }
    });
    return field;
}

void showDecimalNumberValue(DynProperty& property, QWidget& editor) {
    if (auto* field = qobject_cast<QDoubleSpinBox*>(&editor)) {
        const QSignalBlocker blocker(field);
        field->setValue(static_cast<DecimalNumberDynProperty&>(property).value().doubleValue());
    }
}

QWidget* makeBoolEditor(DynProperty& property) {
    auto& kind = static_cast<BoolDynProperty&>(property);
    auto* box = new QCheckBox(QString::fromStdString(kind.label().value_or(std::string{})));
    box->resize(qMax(80, box->sizeHint().width()), 18);
    if (kind.descrip2 && !kind.descrip2->empty()) {
        box->setToolTip(QString::fromStdString(*kind.descrip2));
    }
    nameEditorPart(*box, editorName(property, ""));
    box->setChecked(kind.value());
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
        const QSignalBlocker blocker(box);
        box->setChecked(static_cast<BoolDynProperty&>(property).value());
    }
}

QWidget* makeBoolStripeEditor(DynProperty& property) {
    auto& kind = static_cast<BoolStripeDynProperty&>(property);
    auto* control =
        new BoolStripeControl(QString::fromStdString(kind.label().value_or(std::string{})),
                              QString::fromStdString(kind.descrip2.value_or(std::string{})), kind.boolValue(),
                              kind.minValue, kind.maxValue, QRect(0, 0, 200, editorHeight(property)));
    control->setFixedHeight(editorHeight(property));
    control->showPair(kind.boolValue(), kind.intValue());
    control->delegate = &kind;
    nameEditorPart(*control->boolControl, editorName(property, "_chB"));
    nameEditorPart(*control->stripeControl, editorName(property, "_numeric"));
    return control;
}

void showBoolStripeValue(DynProperty& property, QWidget& editor) {
    if (auto* control = dynamic_cast<BoolStripeControl*>(&editor)) {
        // The box follows the flag; the number shown is the user's own.
        auto& kind = static_cast<BoolStripeDynProperty&>(property);
        control->showPair(kind.boolValue(), control->number());
    }
}

namespace {

QWidget* makeTextEditor(DynProperty& property, const std::string& value) {
    auto* field = new QLineEdit;
    field->resize(185, editorHeight(property));
    field->setPlaceholderText(QString::fromStdString(property.descrip.value_or(std::string{})));
    field->setText(QString::fromStdString(value));
    nameEditorPart(*field, editorName(property, ""));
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
    return makeTextEditor(property, static_cast<StringDynProperty&>(property).value());
}

QWidget* makeNameEditor(DynProperty& property) {
    return makeTextEditor(property, static_cast<NameDynProperty&>(property).value());
}

void showTextValue(DynProperty& property, QWidget& editor) {
    auto* field = qobject_cast<QLineEdit*>(&editor);
    if (field == nullptr) {
        return;
    }
    const std::string* value = nullptr;
    if (const auto* text = dynamic_cast<const StringDynProperty*>(&property)) {
        value = &text->value();
    } else if (const auto* name = dynamic_cast<const NameDynProperty*>(&property)) {
        value = &name->value();
    }
    const QString shown = value ? QString::fromStdString(*value) : QString();
    if (field->text() != shown) {
        const QSignalBlocker blocker(field);
        field->setText(shown);
    }
}

QWidget* makeInfoEditor(DynProperty& property) {
    auto& kind = static_cast<InfoDynProperty&>(property);
    auto* control = new InfoDynPropertyControl(QRect(0, -4, 180, editorHeight(property)));
    control->setValues(QString::fromStdString(kind.value1), QString::fromStdString(kind.value2), kind.color1,
                       kind.color2);
    if (control->label1) {
        nameEditorPart(*control->label1, editorName(property, "_label1"));
    }
    if (control->label2) {
        nameEditorPart(*control->label2, editorName(property, "_label2"));
    }
    return control;
}

QWidget* makeDatePickerEditor(DynProperty& property) {
    auto& kind = static_cast<DatePickerDynProperty&>(property);
    auto* picker = new FocusReportingDateEdit;
    picker->resize(165, 20);
    picker->setFixedHeight(20);
    picker->setCalendarPopup(true);
    picker->setTimeSpec(Qt::UTC);
    if (kind.needMinDate) {
        picker->setMinimumDate(DatePickerDynProperty::startOfCurrentUtcDay().date());
    }
    picker->setDate(kind.value().toUTC().date());
    nameEditorPart(*picker, editorName(property, ""));
    const auto weak = weakKind<DatePickerDynProperty>(property);
    QObject::connect(picker, &QDateEdit::dateChanged, picker, [weak](QDate date) {
        if (auto owner = weak.lock()) {
            owner->validateProposedDate(QDateTime(date, owner->value().toUTC().time(), QTimeZone::utc()));
        }
    });
    picker->focusLost = [weak] {
        if (auto owner = weak.lock()) {
            owner->focusLost();
        }
    };
    return picker;
}

void showDatePickerValue(DynProperty& property, QWidget& editor) {
    if (auto* picker = qobject_cast<QDateEdit*>(&editor)) {
        const QSignalBlocker blocker(picker);
        picker->setDate(static_cast<DatePickerDynProperty&>(property).value().toUTC().date());
    }
}

QWidget* makeColorEditor(DynProperty& property) {
    auto& kind = static_cast<ColorDynProperty&>(property);
    auto* well =
        new SwatchWellButton(QString::fromStdString(kind.descrip.value_or(std::string{})), QSize(60, 22));
    well->setColor(themedHalf(kind.value()));
    nameEditorPart(*well, editorName(property, "_color"));
    well->picked = [weak = weakKind<ColorDynProperty>(property)](const QColor& color) {
        if (auto owner = weak.lock()) {
            owner->colorWellDidChange(color);
        }
    };
    return well;
}

void showColorValue(DynProperty& property, QWidget& editor) {
    if (auto* well = dynamic_cast<SwatchWellButton*>(&editor)) {
        well->setColor(themedHalf(static_cast<ColorDynProperty&>(property).value()));
    }
}

QWidget* makeColorDoubleEditor(DynProperty& property) {
    auto& kind = static_cast<ColorDoubleDynProperty&>(property);
    auto* pair = new QWidget;
    pair->resize(130, editorHeight(property));
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const std::string captions[2] = {kind.descrip.value_or(std::string{}),
                                     kind.descrip2.value_or(std::string{})};
    const char* suffixes[2] = {"_color1", "_color2"};
    const auto weak = weakKind<ColorDoubleDynProperty>(property);
    for (int index = 0; index < 2; ++index) {
        auto* well = new SwatchWellButton(QString::fromStdString(captions[index]), QSize(60, 22));
        nameEditorPart(*well, editorName(property, suffixes[index]));
        well->picked = [weak, index](const QColor& color) {
            if (auto owner = weak.lock()) {
                owner->colorWellDidChange(index, color);
            }
        };
        layout->addWidget(well);
    }
    // The wells take colours only when both pairs are there.
    if (kind.value1() && kind.value2()) {
        showColorDoubleValue(property, *pair);
    }
    return pair;
}

void showColorDoubleValue(DynProperty& property, QWidget& editor) {
    auto& kind = static_cast<ColorDoubleDynProperty&>(property);
    const auto wells = editor.findChildren<SwatchWellButton*>(Qt::FindDirectChildrenOnly);
    const std::optional<KXColor>* values[2] = {&kind.value1(), &kind.value2()};
    for (int index = 0; index < 2 && index < wells.size(); ++index) {
        if (*values[index]) {
            wells[index]->setColor(themedHalf(**values[index]));
        }
    }
}

} // namespace quantelo
